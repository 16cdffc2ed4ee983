// The one way from Qt into the program's handlers: no exception ever crosses into Qt.
#pragma once

#include <functional>

#include "SysUtils.h"

// Runs a call from Qt into the program: an Exception is shown with
// Application->ShowException, anything else as a box with an empty text; never throws.
void Dispatch(const std::function<void()>& call);

// Who shows what Dispatch caught. The application object installs itself; while `show` is
// empty or returns false, a plain error box with an empty caption shows the message.
void SetDispatchReporter(std::function<bool(Exception&)> show);
