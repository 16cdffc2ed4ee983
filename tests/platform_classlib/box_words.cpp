// Shows a question box and an error box as the program does and prints the words of their
// buttons, one box a line ("Yes|No"): a test starts it under the locale it checks.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "Startup.h"
#include "Windows.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return RunInApplication(argc, argv, [] {
        for (UINT flags : {MB_YESNO | MB_ICONQUESTION, MB_OK | MB_ICONERROR}) {
            QTimer::singleShot(0, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) {
                    std::printf("(no box)\n");
                    QApplication::activeModalWidget()->close();
                    return;
                }
                QString words;
                for (QMessageBox::StandardButton b :
                     {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
                    if (QAbstractButton* button = box->button(b)) {
                        if (!words.isEmpty()) words += QLatin1Char('|');
                        words += button->text().remove(QLatin1Char('&'));
                    }
                }
                std::printf("%s\n", words.toUtf8().constData());
                box->buttons().first()->click();
            });
            MessageBoxA(GetDesktopWindow(), "?", "Lirvan", flags);
        }
        return 0;
    });
}
