"""One journey's session: its desktop, the program on it, and the steps a user takes.

A journey is a function taking a Session, registered with @journey; run.py runs each one in
its own process, on its own desktop, under a time limit.
"""

import os

from desktop import Accessibility, Desktop, JourneyFailure, Program, Window, wait_for

JOURNEYS = {}  # name -> (function, time limit in seconds)


def journey(timeout=60):
    def register(fn):
        JOURNEYS[fn.__name__] = (fn, timeout)
        return fn
    return register


def expect_bytes(what, actual, expected):
    if actual != expected:
        raise JourneyFailure(f"{what}:\n    expected {expected!r}\n    found    {actual!r}")


def expect(what, actual, expected):
    if actual != expected:
        raise JourneyFailure(f"{what}: expected {expected!r}, found {actual!r}")


class Box:
    """A message box of the program, found by its caption."""

    def __init__(self, session, caption, wid):
        self.session = session
        self.caption = caption
        self.wid = wid

    def text(self):
        a11y = self.session.a11y
        app = a11y.app()
        for i in range(app.get_child_count()):
            top = app.get_child_at_index(i)
            if top is None or top.get_name() != self.caption or not a11y.showing(top):
                continue
            for c in a11y.descendants(top):
                if c.get_role_name() == "label" and c.get_name():
                    return c.get_name()
        return None

    def answer_default(self):
        """Return: the box's default button ("Yes" of a question, "OK" of an error)."""
        wait_for(f"the box {self.caption!r} to take the keyboard",
                 lambda: self.session.desktop.active_window() == self.wid)
        self.session.desktop.key("Return")
        wait_for(f"the box {self.caption!r} to close",
                 lambda: self.wid not in self.session.desktop.windows(self.caption))


class Session:
    def __init__(self, root, executable):
        self.root = root
        self.desktop = Desktop(root)
        self.program = Program(self.desktop, executable)
        self.a11y = None

    # ---- the program ------------------------------------------------------------------

    def start(self):
        self.program.start()
        self.a11y = Accessibility(self.desktop, self.program)
        return self.program

    def ended(self, what, code=0, timeout=5.0):
        """The program ended by itself with exit code `code` after `what`."""
        got = self.program.exit_code(timeout)
        if got != code:
            raise JourneyFailure(f"after {what} the program ended with code {got}, not {code}")

    # ---- windows ----------------------------------------------------------------------

    def window(self, caption, unit, timeout=None):
        """Waits until the window of that caption and of the layout's client size is
        on screen, has the keyboard, and shows in the accessibility tree."""
        w = Window(self, caption, unit, None)
        size = (w.layout.client_width, w.layout.client_height)

        def find():
            for wid in self.desktop.windows(caption):
                if self.desktop.client_size(wid) == size:
                    return wid
            return None
        w.wid = wait_for(f"{w} to be shown", find, **({"timeout": timeout} if timeout else {}))
        wait_for(f"{w} to take the keyboard", w.active)
        wait_for(f"{w} in the accessibility tree", lambda: self.a11y.toplevel(caption, size))
        return w

    def gone(self, window):
        wait_for(f"{window} to be hidden", lambda: not window.visible())

    def box(self, caption, text=None):
        wid = wait_for(f"a box captioned {caption!r}",
                       lambda: (self.desktop.windows(caption) or [None])[0])
        b = Box(self, caption, wid)
        if text is not None:
            shown = wait_for(f"the text of the box {caption!r}", b.text)
            expect(f"the text of the box {caption!r}", shown, text)
        return b

    def shown_windows(self):
        """The captions of the program's top-level windows that are on screen."""
        out = self.desktop.xdotool("search", "--all", "--onlyvisible", "--pid",
                                   str(self.program.process.pid), "--name", "")
        return sorted(self.desktop.xdotool("getwindowname", w).rstrip("\n") for w in out.split())

    # ---- files ------------------------------------------------------------------------

    def expect_file(self, name, expected):
        path = self.program.path(name)
        if not os.path.exists(path):
            raise JourneyFailure(f"{name} was not written (program folder: "
                                 f"{self.program.files()})")
        expect_bytes(name, self.program.read(name), expected)
