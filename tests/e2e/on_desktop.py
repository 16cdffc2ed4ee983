#!/usr/bin/python3
"""Runs a command on a fresh private desktop (Xvfb on a free display, the openbox window
manager), then stops the desktop. The command's exit code is ours.

Usage: on_desktop.py COMMAND [ARG...]
The command gets DISPLAY; the rest of its environment is the caller's.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    root = tempfile.mkdtemp(prefix="lirvan-desktop-")
    desktop = Desktop(root)
    try:
        desktop.start(accessibility=False)
        env = dict(os.environ, DISPLAY=desktop.display)
        print(f"(desktop on display {desktop.display})", flush=True)
        code = subprocess.call(sys.argv[1:], env=env)
    finally:
        desktop.stop()
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(code)


if __name__ == "__main__":
    main()
