// A disabled form on a real X server takes none of the user's input: clicks and keys from
// the X server, and the window manager's close request (Alt+F4, the close box).
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

#include "DesktopSupport.h"
#include "Program.h"

namespace {

const std::string kAccount =
    "1\r\n20240101\x01"
    "100\r\n20240105\x01Loyer\x01"
    "10\x01"
    "110\r\n";

std::string WindowId(TForm* form) { return std::to_string(form->Widget()->winId()); }

// A left click of the X server at the centre of a control.
void XClick(TWinControl* c) {
    QWidget* w = c->Widget();
    QPoint p = w->mapTo(w->window(), w->rect().center());
    ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(ParentFormOf(c)), std::to_string(p.x()),
                         std::to_string(p.y()), "click", "1"}));
}

void XKey(const char* keys) { ASSERT_TRUE(Xdotool({"key", "--clearmodifiers", keys})); }

TEST(DisabledForm, ThePickerBehindTheCreationDialogTakesNoClickKeyOrCloseRequest) {
    Program p;
    p.writeAccount("Courant", kAccount);
    p.boxes.answers = {IDNO};  // keep the account when asked
    Activate(FormUtilisateur);
    // "Creer": the picker is disabled while the creation dialog is up.
    FormUtilisateur->BtmCreerCompte->SetFocus();
    XKey("space");
    ASSERT_TRUE(WaitFor([] { return FormCreationCompte->Visible && !FormUtilisateur->Enabled; }));

    Activate(FormUtilisateur);
    FormUtilisateur->BtmOuvrirCompte->SetFocus();
    XKey("Return");
    XClick(FormUtilisateur->BtmSupprimer);  // would ask whether to delete the account
    XKey("alt+F4");
    // The window manager handles the keys above before it activates the dialog, and the
    // program gets what it sent in that order: once the dialog is active, all has arrived.
    Activate(FormCreationCompte);
    EXPECT_TRUE(FormUtilisateur->Visible) << "the close request closed the disabled picker";
    EXPECT_TRUE(FormCreationCompte->Visible);
    EXPECT_FALSE(FormCompte->Visible) << "Return opened the account";
    EXPECT_TRUE(p.boxes.boxes.empty()) << "the click reached \"Supprimer\"";

    // The dialog's own close gives the picker back, which then takes the same input.
    XKey("alt+F4");
    ASSERT_TRUE(WaitFor([] { return !FormCreationCompte->Visible; }));
    EXPECT_TRUE(FormUtilisateur->Enabled);
    Activate(FormUtilisateur);
    XClick(FormUtilisateur->BtmSupprimer);
    EXPECT_TRUE(WaitFor([&] { return p.boxes.boxes.size() == 1; }));
    XKey("alt+F4");
    EXPECT_TRUE(WaitFor([] { return !FormUtilisateur->Visible; }));
}

}  // namespace
