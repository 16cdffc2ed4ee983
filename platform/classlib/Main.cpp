// The process entry: the Qt application, then the program's WinMain.
#include <QApplication>
#include <QIcon>
#include <clocale>

#include "ClassLibrary.h"

namespace {

// The backstop behind Dispatch: no exception may leave a Qt event handler.
class LirvanApplication : public QApplication {
public:
    LirvanApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        Dispatch([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

}  // namespace

int main(int argc, char** argv) {
    LirvanApplication app(argc, argv);
    // The C runtime's number formatting never follows the user's locale behind our back.
    std::setlocale(LC_NUMERIC, "C");
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(":/forms/lirvan.ico"));
    TApplication application;
    Application = &application;
    int rc = WinMain(nullptr, nullptr, nullptr, 0);
    application.DestroyForms();
    Application = nullptr;
    return rc;
}
