"""A private desktop for one journey, and the user's hands and eyes on it.

Desktop: an X server (Xvfb, on a display number it picks itself), the openbox window
manager, a private session bus (which starts the accessibility bus on demand) and a private
HOME and XDG tree, all inside one folder. Program: the real executable, copied into a fresh
program folder and started from there. Window: a top-level window found by its caption and
client size, driven with xdotool at the places of its layout, read through the
accessibility tree (AT-SPI) as a screen reader reads it.
"""

import os
import re
import select
import shlex
import shutil
import struct
import subprocess
import time
import zlib

import layouts

SCREEN = (1024, 768)
WAIT = 5.0  # seconds any single expected change on screen may take


class JourneyFailure(AssertionError):
    pass


def wait_for(what, probe, timeout=WAIT):
    """Polls probe() until it returns something true; fails naming `what` after timeout."""
    deadline = time.monotonic() + timeout
    error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except JourneyFailure:
            raise
        except Exception as e:  # the window may be going away while it is read
            error = e
        if time.monotonic() > deadline:
            detail = f" (last error: {error})" if error else ""
            raise JourneyFailure(f"waited {timeout:g} s for {what}{detail}")
        time.sleep(0.05)


def _ere(text):
    """text as an anchored POSIX extended regular expression (xdotool's --name)."""
    return "^" + re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text) + "$"


def _read_line(fd, failure, timeout=10):
    """The first line a starting server writes to fd (its display number, its address)."""
    line = b""
    deadline = time.monotonic() + timeout
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise JourneyFailure(failure)
        chunk = os.read(fd, 256)
        if not chunk:
            raise JourneyFailure(failure)
        line += chunk
    return line.decode().strip()


def _write_png(path, width, height, rgb_rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rgb_rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


class Desktop:
    def __init__(self, root):
        self.root = root
        self.home = os.path.join(root, "home")
        self.xdg_data = os.path.join(root, "xdg", "data")
        self.xdg_config = os.path.join(root, "xdg", "config")
        self.runtime = os.path.join(root, "xdg", "runtime")
        self.fbdir = os.path.join(root, "framebuffer")
        for d in (self.home, os.path.join(self.xdg_data, "applications"), self.xdg_config,
                  self.runtime, self.fbdir):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        # GIO guesses content types from the MIME database it finds in the data folder.
        os.symlink("/usr/share/mime", os.path.join(self.xdg_data, "mime"))
        self.display = None
        self.bus = None
        self._procs = []  # (name, Popen), in start order

    # ---- start and stop ----------------------------------------------------------------

    def _log(self, name):
        return open(os.path.join(self.root, name + ".log"), "wb")

    def _spawn(self, name, argv, env, **kw):
        with self._log(name) as log:
            p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stderr=log, **kw)
        self._procs.append((name, p))
        return p

    def base_env(self):
        """The environment of everything on this desktop: nothing of the caller's session."""
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "LANG": os.environ.get("LANG", "C.UTF-8"),
        }
        for k in ("LOCPATH", "LC_ALL"):
            if k in os.environ:
                env[k] = os.environ[k]
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def start(self, accessibility=True):
        # -displayfd: the server takes the first free display number and tells us which.
        r, w = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0",
                             f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp",
                             "-fbdir", self.fbdir],
                    self.base_env(), pass_fds=(w,), stdout=subprocess.DEVNULL)
        os.close(w)
        self.display = ":" + _read_line(r, "Xvfb did not start (see xvfb.log)")
        os.close(r)

        if accessibility:
            self._start_bus()

        ready = os.path.join(self.root, "wm-ready")
        self._spawn("openbox", ["openbox", "--sm-disable", "--startup",
                                f"touch {shlex.quote(ready)}"],
                    self.base_env(), stdout=subprocess.DEVNULL)
        wait_for("the window manager to start", lambda: os.path.exists(ready), 10)

    def _start_bus(self):
        # The session bus, in the foreground so that it and the accessibility bus it
        # starts stay in this journey's process group.
        bus = self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   "--print-address=1"],
                          self.base_env(), stdout=subprocess.PIPE)
        self.bus = _read_line(bus.stdout.fileno(), "the session bus did not start (see dbus.log)")

    def stop(self):
        for name, p in reversed(self._procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(3)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self._procs.clear()

    # ---- what a user sees and does ----------------------------------------------------

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.base_env(), capture_output=True,
                           text=True, timeout=10)
        return r.stdout

    def screenshot(self, path):
        """The whole screen as a PNG, from the server's frame buffer (an XWD image)."""
        with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        h = struct.unpack(">25I", data[:100])
        header_size, width, height = h[0], h[4], h[5]
        byte_order, bytes_per_line, ncolors = h[7], h[12], h[19]
        offset = header_size + ncolors * 12
        rows = []
        for y in range(height):
            line = data[offset + y * bytes_per_line:offset + y * bytes_per_line + width * 4]
            px = bytearray(width * 3)
            if byte_order == 0:  # least significant byte first: B G R x
                px[0::3], px[1::3], px[2::3] = line[2::4], line[1::4], line[0::4]
            else:
                px[0::3], px[1::3], px[2::3] = line[1::4], line[2::4], line[3::4]
            rows.append(bytes(px))
        _write_png(path, width, height, rows)
        return path

    def windows(self, caption):
        """Ids of the mapped top-level windows whose caption is exactly `caption`."""
        out = self.xdotool("search", "--onlyvisible", "--name", _ere(caption))
        return [w for w in out.split() if self.xdotool("getwindowname", w).rstrip("\n") == caption]

    def client_size(self, wid):
        out = self.xdotool("getwindowgeometry", "--shell", wid)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def active_window(self):
        return self.xdotool("getactivewindow").strip()

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        # Beyond ASCII xdotool rebinds spare keys while it types, racing the program's
        # reload of the keymap: characters get lost or swapped.
        if not text.isascii():
            raise ValueError(f"only ASCII text can be typed reliably: {text!r}")
        self.xdotool("type", "--delay", "25", text)


class Program:
    """The executable, run from a fresh program folder (its accounts live beside it and its
    labels files in the folder it is started from: here both are that folder)."""

    def __init__(self, desktop, executable):
        self.desktop = desktop
        self.folder = os.path.join(desktop.root, "program")
        os.makedirs(self.folder, exist_ok=True)
        self.executable = os.path.join(self.folder, "Lirvan")
        shutil.copy2(executable, self.executable)
        self.process = None

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def files(self):
        return sorted(n for n in os.listdir(self.folder) if n != "Lirvan")

    def start(self):
        env = self.desktop.base_env()
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            # Qt shows its widgets to the accessibility bus only when asked to.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "XDG_DATA_HOME": self.desktop.xdg_data,
            "XDG_DATA_DIRS": self.desktop.xdg_data,
            "XDG_CONFIG_HOME": self.desktop.xdg_config,
            "XDG_CONFIG_DIRS": self.desktop.xdg_config,
        })
        with self.desktop._log("program") as log:
            self.process = subprocess.Popen([self.executable], cwd=self.folder, env=env,
                                            stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT)
        self.desktop._procs.append(("program", self.process))
        return self

    def exit_code(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailure(f"the program did not end within {timeout:g} s") from None

    def running(self):
        return self.process.poll() is None


class Accessibility:
    """The program's accessibility tree, as a screen reader sees it."""

    def __init__(self, desktop, program):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.bus
        os.environ["DISPLAY"] = desktop.display
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi
        Atspi.init()
        # Short timeouts: a program that hangs makes a read fail in seconds.
        Atspi.set_timeout(2000, 2000)
        self.pid = program.process.pid
        self._app = None

    def app(self):
        if self._app is not None:
            return self._app
        desk = self.Atspi.get_desktop(0)
        for i in range(desk.get_child_count()):
            a = desk.get_child_at_index(i)
            if a is not None and a.get_process_id() == self.pid:
                a.set_cache_mask(self.Atspi.Cache.NONE)
                self._app = a
                return a
        return None

    def toplevel(self, caption, size):
        app = self.app()
        if app is None:
            return None
        for i in range(app.get_child_count()):
            a = app.get_child_at_index(i)
            if a is None or a.get_name() != caption:
                continue
            e = a.get_extents(self.Atspi.CoordType.SCREEN)
            if (e.width, e.height) == size and self.showing(a):
                return a
        return None

    def showing(self, a):
        return a.get_state_set().contains(self.Atspi.StateType.SHOWING)

    def enabled(self, a):
        return a.get_state_set().contains(self.Atspi.StateType.ENABLED)

    def checked(self, a):
        return a.get_state_set().contains(self.Atspi.StateType.CHECKED)

    def descendants(self, a):
        for i in range(a.get_child_count()):
            c = a.get_child_at_index(i)
            if c is None:
                continue
            yield c
            yield from self.descendants(c)

    def at(self, top, left, topy, roles=None):
        """The descendant of `top` whose upper-left corner is at client (left, topy)."""
        t = top.get_extents(self.Atspi.CoordType.SCREEN)
        for c in self.descendants(top):
            if roles and c.get_role_name() not in roles:
                continue
            e = c.get_extents(self.Atspi.CoordType.SCREEN)
            if (e.x - t.x, e.y - t.y) == (left, topy):
                return c
        return None

    def text(self, a):
        """What a control shows: the text of an edit, else its name (a label's caption)."""
        try:
            t = a.get_text_iface()
        except Exception:
            t = None
        if t is not None:
            return t.get_text(0, t.get_character_count())
        return a.get_name()

    def children(self, a):
        return [a.get_child_at_index(i) for i in range(a.get_child_count())]


class Window:
    """A top-level window of the program, found by caption and client size."""

    def __init__(self, session, caption, unit, wid):
        self.session = session
        self.caption = caption
        self.layout = layouts.load(unit)
        self.wid = wid

    def __repr__(self):
        return f"window {self.caption!r} ({self.layout.form})"

    # -- the hands --
    def click(self, control, dx=None, dy=None):
        """A left click on a control of the layout: its centre, or (dx, dy) inside it."""
        r = self.layout.place(control)
        x, y = r.centre
        if dx is not None:
            x = r.left + dx
        if dy is not None:
            y = r.top + dy
        self.click_at(x, y)

    def click_at(self, x, y, times=1):
        self.session.desktop.xdotool("mousemove", "--window", self.wid, str(x), str(y),
                                     "click", "--repeat", str(times), "1")

    def double_click(self, control, dx=None, dy=None):
        r = self.layout.place(control)
        x, y = r.centre
        self.click_at(r.left + dx if dx is not None else x, r.top + dy if dy is not None else y,
                      times=2)

    def visible(self):
        return self.wid in self.session.desktop.windows(self.caption)

    def active(self):
        return self.session.desktop.active_window() == self.wid

    # -- the eyes (accessibility tree) --
    def _acc(self):
        a = self.session.a11y.toplevel(self.caption, (self.layout.client_width,
                                                      self.layout.client_height))
        if a is None:
            raise JourneyFailure(f"{self} is not in the accessibility tree")
        return a

    def control(self, name, roles=None):
        r = self.layout.place(name)
        c = self.session.a11y.at(self._acc(), r.left, r.top, roles)
        if c is None:
            raise JourneyFailure(f"{self}: no control {name} at {r.left}, {r.top}")
        return c

    def text(self, name):
        return self.session.a11y.text(self.control(name))

    def grid_row(self, name, row):
        """The texts of the cells of a grid's row, left to right."""
        a11y = self.session.a11y
        grid = self.control(name, roles=["table"])
        top = grid.get_extents(a11y.Atspi.CoordType.SCREEN).y + row * 24
        cells = []
        for c in a11y.children(grid):
            if c is not None and c.get_role_name() == "table cell":
                e = c.get_extents(a11y.Atspi.CoordType.SCREEN)
                if e.y == top:
                    cells.append((e.x, c.get_name()))
        return [name for _, name in sorted(cells)]

    def items(self, name):
        """The lines a list or combo box offers."""
        a11y = self.session.a11y
        return [c.get_name() for c in a11y.descendants(self.control(name))
                if c.get_role_name() == "list item"]

    def marks(self, name):
        """The ticks of a check-list box, item by item."""
        a11y = self.session.a11y
        return [a11y.checked(c) for c in a11y.descendants(self.control(name, roles=["list"]))
                if c.get_role_name() == "list item"]

    def enabled(self, name):
        return self.session.a11y.enabled(self.control(name))
