// One QApplication and one application object per test binary, offscreen by default.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "ClassLibrary.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TApplication app;
    Application = &app;
    int rc = RUN_ALL_TESTS();
    app.DestroyForms();
    Application = nullptr;
    return rc;
}
