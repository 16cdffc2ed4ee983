#!/usr/bin/python3
"""Runs the end-to-end journeys of the real Lirvan executable, each on its own desktop.

Usage: run.py EXECUTABLE [JOURNEY...] [--out FOLDER]

Each journey runs in a process of its own under a time limit; a failure or a hang prints
the reason, the path of a screenshot of the screen at that moment and the journey's folder
(program folder, logs), which is kept. The journeys run under the fr_FR.UTF-8 locale, built
here with localedef, so dates, amounts and the bytes written are the same on every machine.
"""

import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

LOCALE = "fr_FR.UTF-8"


def make_locale(folder):
    """A private copy of the French locale, so no system locale setting is needed."""
    target = os.path.join(folder, LOCALE)
    os.makedirs(folder, exist_ok=True)
    if not os.path.isdir(target):
        r = subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", target],
                           capture_output=True, text=True)
        # localedef warns (exit 1) on harmless things; only a missing result is fatal.
        if not os.path.isdir(target):
            sys.exit(f"cannot build the {LOCALE} locale with localedef:\n{r.stderr}")
    return folder


def run_one(name, root, executable):
    """In the journey's own process: run it on a new desktop, screenshot on failure."""
    import journeys  # noqa: F401  (registers the journeys)
    from session import JOURNEYS, Session
    fn, _ = JOURNEYS[name]
    session = Session(root, executable)
    try:
        session.desktop.start()
        fn(session)
        return 0
    except Exception as e:
        shot = os.path.join(root, "failure.png")
        try:
            session.desktop.screenshot(shot)
        except Exception as e2:
            shot = f"(no screenshot: {e2})"
        kind = "" if isinstance(e, AssertionError) else f"{type(e).__name__}: "
        print(f"{kind}{e}", flush=True)
        if not isinstance(e, AssertionError):
            traceback.print_exc(file=sys.stdout)
        print(f"  screenshot: {shot}", flush=True)
        return 1
    finally:
        session.desktop.stop()


def screenshot_of_hung(root):
    sys.path.insert(0, HERE)
    from desktop import Desktop
    d = Desktop.__new__(Desktop)
    d.fbdir = os.path.join(root, "framebuffer")
    shot = os.path.join(root, "failure.png")
    try:
        return d.screenshot(shot)
    except Exception as e:
        return f"(no screenshot: {e})"


def end_group(pgid):
    """Ends whatever the journey left running (its process group) and reaps it all."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            os.killpg(pgid, signal.SIGKILL)
        except ProcessLookupError:
            return
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass
        time.sleep(0.05)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("executable")
    ap.add_argument("journeys", nargs="*", help="the journeys to run (default: all)")
    ap.add_argument("--out", help="folder for the journeys' folders (default: a new one in /tmp)")
    ap.add_argument("--one", help=argparse.SUPPRESS)
    ap.add_argument("--root", help=argparse.SUPPRESS)
    args = ap.parse_args()
    executable = os.path.abspath(args.executable)

    if args.one:
        sys.exit(run_one(args.one, args.root, executable))

    import journeys  # noqa: F401
    from session import JOURNEYS
    names = args.journeys or list(JOURNEYS)
    unknown = [n for n in names if n not in JOURNEYS]
    if unknown:
        sys.exit(f"no such journey: {', '.join(unknown)} (there are: {', '.join(JOURNEYS)})")
    if not os.access(executable, os.X_OK):
        sys.exit(f"no executable at {executable}")
    out = os.path.abspath(args.out) if args.out else tempfile.mkdtemp(prefix="lirvan-e2e-")
    os.makedirs(out, exist_ok=True)

    env = dict(os.environ)
    env.update({"LOCPATH": make_locale(os.path.join(out, "locale")), "LANG": LOCALE})
    env.pop("LC_ALL", None)
    env.pop("LANGUAGE", None)
    # Services the journeys' buses start are reparented here, not to init, and reaped.
    ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER

    passed, failed = [], []
    for name in names:
        fn, limit = JOURNEYS[name]
        root = os.path.join(out, name)
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        start = time.monotonic()
        p = subprocess.Popen([sys.executable, os.path.abspath(__file__), executable,
                              "--one", name, "--root", root],
                             env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, start_new_session=True)
        try:
            output, _ = p.communicate(timeout=limit)
            code = p.returncode
        except subprocess.TimeoutExpired:
            shot = screenshot_of_hung(root)
            os.killpg(p.pid, signal.SIGKILL)
            output, _ = p.communicate()
            output += (f"the journey did not finish within its limit of {limit} s\n"
                       f"  screenshot: {shot}\n")
            code = -1
        end_group(p.pid)
        took = time.monotonic() - start
        if code == 0:
            passed.append(name)
            print(f"PASS {name} ({took:.1f} s)", flush=True)
            shutil.rmtree(root, ignore_errors=True)
        else:
            failed.append(name)
            print(f"FAIL {name} ({took:.1f} s)", flush=True)
            for line in output.rstrip("\n").split("\n"):
                print(f"    {line}", flush=True)
            print(f"    journey folder: {root} (program folder, logs)", flush=True)
    if not failed and not args.out:
        shutil.rmtree(out, ignore_errors=True)
    print(f"{len(passed)} passed, {len(failed)} failed", flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
