// The start-up of the Qt application, shared by the process entry and the test entry so
// that the tests run the program's real set-up.
#pragma once

#include <functional>

// Builds the Qt application and the application object (`Application`), runs `body`, then
// destroys the forms and returns what `body` returned. The Qt application keeps every
// exception out of Qt, never quits when its last window closes, shows the application icon
// and speaks the user's language in Qt's own words (the message boxes' buttons); the C
// runtime's number formatting stays "C" whatever the user's locale.
int RunInApplication(int& argc, char** argv, const std::function<int()>& body);
