// What the desktop tests share: a form brought to the front with the real keyboard focus,
// keys sent through its window as the X server delivers them, the keyboard order a layout
// file asks for, and the window manager's keys through xdotool.
#pragma once

#include <Qt>

#include <functional>

#include <string>
#include <vector>

#include "ClassLibrary.h"

// Shows the form, asks the window manager to activate it and waits until it has the keyboard.
void Activate(TForm* form);

// A key pressed and released on the form's window (QTest's window overload: the path of a
// real key event, focus widget and shortcuts included), then the events it caused.
void PressKey(TForm* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The control of `form` holding the keyboard focus (the control whose widget is or holds
// Qt's focus widget), or null.
TWinControl* FocusedControl(TForm* form);
std::string NameOf(const TComponent* c);  // "(none)" for null

// The controls a user reaches with Tab, in order, as the form's layout file gives them:
// siblings by TabOrder, a container's controls right after it; only those that take the
// keyboard now (visible and enabled with their parents, TabStop, a radio button when it is
// the chosen one, never a group box).
std::vector<TWinControl*> LayoutTabStops(TForm* form, const AnsiString& layoutFile);

// Runs xdotool with these arguments on this desktop and waits for it; false when it failed.
bool Xdotool(const std::vector<std::string>& args);

// Processes events until `done` holds or `ms` milliseconds passed; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
