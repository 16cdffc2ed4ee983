// One Qt application and one application object per test binary, set up as the program's
// own process does; offscreen by default.
#include <cstdlib>

#include <gtest/gtest.h>

#include "Startup.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RunInApplication(argc, argv, [] { return RUN_ALL_TESTS(); });
}
