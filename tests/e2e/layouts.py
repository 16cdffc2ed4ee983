"""Where each control of a form lies, read from the form layouts in forms/*.dfm.

A control's place is its Left/Top/Width/Height in the form's client coordinates; a control
inside a group box is placed relative to that box, so the offsets of its parents are added.
"""

import os
import re

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "forms")

_OBJECT = re.compile(r"^\s*object\s+(\w+)\s*:\s*(\w+)\s*$")
_NUMBER = re.compile(r"^\s*(Left|Top|Width|Height|ClientWidth|ClientHeight)\s*=\s*(-?\d+)\s*$")
_END = re.compile(r"^\s*end\s*$")


class Rect:
    def __init__(self, left, top, width, height):
        self.left, self.top, self.width, self.height = left, top, width, height

    @property
    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2

    def __repr__(self):
        return f"Rect({self.left}, {self.top}, {self.width}, {self.height})"


class Layout:
    """The controls of one form: layout.place("BtmAjout") -> Rect in client coordinates."""

    def __init__(self, form, client_width, client_height, places):
        self.form = form
        self.client_width = client_width
        self.client_height = client_height
        self._places = places

    def place(self, control):
        try:
            return self._places[control]
        except KeyError:
            raise KeyError(f"{self.form} has no control {control!r} in its layout") from None


def load(unit):
    """The layout of forms/<unit>.dfm (for instance load("Tformcompte"))."""
    path = os.path.join(FORMS, unit + ".dfm")
    stack = []  # [name, props] of the open objects, outermost first
    places = {}
    form = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = _OBJECT.match(line)
            if m:
                stack.append([m.group(1), {}])
                if form is None:
                    form = stack[0]
                continue
            m = _NUMBER.match(line)
            if m and stack:
                stack[-1][1][m.group(1)] = int(m.group(2))
                continue
            if _END.match(line) and stack:
                name, props = stack.pop()
                if stack and "Left" in props and "Top" in props:
                    # Offsets of the enclosing controls (not of the form itself).
                    left = props["Left"] + sum(p[1].get("Left", 0) for p in stack[1:])
                    top = props["Top"] + sum(p[1].get("Top", 0) for p in stack[1:])
                    places[name] = Rect(left, top, props.get("Width", 0), props.get("Height", 0))
    props = form[1]
    return Layout(form[0], props["ClientWidth"], props["ClientHeight"], places)
