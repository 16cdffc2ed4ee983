// Message boxes: a real modal Qt box, or the test hook.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "Codepage.h"
#include "Windows.h"

namespace {

// Built on first use, so a hook can be set even while the statics of other files are still being
// constructed.
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

QString fromCp1252(LPCSTR s) { return QString::fromUtf8(Cp1252ToUtf8(s ? s : "").c_str()); }

}  // namespace

// The address of a static int serves as a non-null handle that stays the same between calls;
// MessageBoxA ignores its owner argument.
HWND GetDesktopWindow() {
    static int desktop;
    return &desktop;
}

void SetMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT flags) {
    // The hook is asked before Qt is looked at, so it answers without a QApplication; null texts
    // become empty because a std::string cannot be built from null.
    if (hook()) return hook()(MessageBoxCall{text ? text : "", caption ? caption : "", flags});
    if (!QCoreApplication::instance()) return IDOK;

    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(fromCp1252(caption));
    box.setText(fromCp1252(text));
    // The icon sits in bits 4 to 7, the buttons in bits 0 to 3. For example 0x134 gives 0x30, the
    // warning icon, then 0x04, Yes and No, and its 0x100 bit makes No the default.
    switch (flags & 0xF0) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (flags & 0x0F) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(flags & MB_DEFBUTTON2 ? QMessageBox::Cancel : QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(flags & MB_DEFBUTTON2 ? QMessageBox::No : QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // clicked may be null; NoButton then leads to the default branch, whose answers must stay in
    // step with the escape buttons set above.
    switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Ok: return IDOK;
        default:
            // Closed without a button: the escape answer.
            switch (flags & 0x0F) {
                case MB_OKCANCEL: return IDCANCEL;
                case MB_YESNO: return IDNO;
                default: return IDOK;
            }
    }
}
