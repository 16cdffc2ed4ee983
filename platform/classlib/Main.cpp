// The process entry: the Qt application, then the program's WinMain.
#include "ClassLibrary.h"
#include "Startup.h"

int main(int argc, char** argv) {
    return RunInApplication(argc, argv, [] { return WinMain(nullptr, nullptr, nullptr, 0); });
}
