#include "Startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

#include "Dispatch.h"
#include "Forms.h"
#include "Resources.h"

namespace {

// The backstop behind Dispatch: no exception may leave a Qt event handler.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        Dispatch([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

// Qt's own words (the message boxes' buttons) in the user's language, from Qt's
// translations installed on the system; English when there are none for it.
void LoadQtTranslations(QApplication& app) {
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
}

}  // namespace

int RunInApplication(int& argc, char** argv, const std::function<int()>& body) {
    GuardedApplication app(argc, argv);
    // The C runtime's number formatting never follows the user's locale behind our back.
    std::setlocale(LC_NUMERIC, "C");
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(ResourcePath(ApplicationIconFile)));
    LoadQtTranslations(app);
    TApplication application;
    Application = &application;
    int rc = body();
    application.DestroyForms();
    Application = nullptr;
    return rc;
}
