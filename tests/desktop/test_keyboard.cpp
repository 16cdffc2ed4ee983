// The keyboard on a real X server: the keyboard order of every form, the date picker as one
// stop whose sections the arrows walk, Return on a focused button, and the dialogs a user
// fills with the keyboard alone.
#include <QApplication>
#include <QDateTimeEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DesktopSupport.h"
#include "Program.h"

namespace {

const std::string kAccount =
    "1\r\n20240101\x01"
    "100\r\n20240105\x01Loyer\x01"
    "10\x01"
    "110\r\n";
// An account just created: its starting balance and date are asked for when it opens.
const std::string kNewAccount = "0";

std::vector<std::string> Names(const std::vector<TWinControl*>& controls) {
    std::vector<std::string> names;
    for (const TWinControl* c : controls) names.push_back(NameOf(c));
    return names;
}

// Each form shown as the program shows it, every button it has enabled where the program
// allows it, so that the order runs through all of them.
struct OrderCase {
    const char* layout;
    std::function<TForm*(Program&)> show;
};

TForm* Picker(Program& p) {
    p.writeAccount("Courant", kAccount);
    FormUtilisateur->Show();
    return FormUtilisateur;
}

TForm* AccountWindow(Program& p) {
    p.writeAccount("Courant", kAccount);
    p.openInWindow("Courant");
    FormCompte->ComboBoxLibelle->Text = "Essence";
    FormCompte->EditMontant->Text = "12.5";  // a valid entry: "Ajout" is enabled
    return FormCompte;
}

TEST(KeyboardOrder, TabAndShiftTabVisitEachStopOfTheLayoutOnceInOrder) {
    const OrderCase cases[] = {
        {"Tformutilisateur.dfm", Picker},
        {"Tformcreationcompte.dfm",
         [](Program&) -> TForm* {
             FormCreationCompte->Show();
             FormCreationCompte->EditNomCompte->Text = "Epargne";
             return FormCreationCompte;
         }},
        {"Tformcompte.dfm", AccountWindow},
        {"Tformsolde.dfm",
         [](Program&) -> TForm* {
             FormSolde->Show();
             FormSolde->EditSolde->Text = "100";
             return FormSolde;
         }},
        {"Tcorbeille.dfm",
         [](Program&) -> TForm* {
             FormCorbeille->Show();
             return FormCorbeille;
         }},
        {"Tformpropos.dfm",
         [](Program&) -> TForm* {
             FormPropos->Show();
             return FormPropos;
         }},
        {"Tformimpression.dfm",
         [](Program&) -> TForm* {
             FormImpression->Show();
             return FormImpression;
         }},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.layout);
        Program p;
        TForm* form = c.show(p);
        Activate(form);
        std::vector<TWinControl*> stops = LayoutTabStops(form, c.layout);
        if (stops.empty()) continue;  // nothing on the form takes the keyboard

        stops.front()->SetFocus();
        ASSERT_EQ(NameOf(FocusedControl(form)), NameOf(stops.front()));
        std::vector<TWinControl*> forward, backward;
        for (size_t i = 0; i < stops.size(); ++i) {
            PressKey(form, Qt::Key_Tab);
            forward.push_back(FocusedControl(form));
        }
        for (size_t i = 0; i < stops.size(); ++i) {
            PressKey(form, Qt::Key_Tab, Qt::ShiftModifier);
            backward.push_back(FocusedControl(form));
        }
        // Tab: the second stop to the last, then the first again; Shift+Tab: back the same way.
        std::vector<TWinControl*> expectForward(stops.begin() + 1, stops.end());
        expectForward.push_back(stops.front());
        std::vector<TWinControl*> expectBackward(stops.rbegin(), stops.rend());
        EXPECT_EQ(Names(forward), Names(expectForward));
        EXPECT_EQ(Names(backward), Names(expectBackward));
    }
}

// Radio buttons of one parent are one stop: the chosen one, from either side.
TEST(KeyboardOrder, TheRadioGroupIsEnteredAtTheChosenButton) {
    Program p;
    AccountWindow(p);
    Activate(FormCompte);
    for (bool credit : {false, true}) {
        SCOPED_TRACE(credit ? "credit chosen" : "debit chosen");
        (credit ? FormCompte->RadioButtonCredit : FormCompte->RadioButtonDebit)->Checked = true;
        const std::string chosen = credit ? "RadioButtonCredit" : "RadioButtonDebit";
        FormCompte->DateTimePicker->SetFocus();
        PressKey(FormCompte, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(NameOf(FocusedControl(FormCompte)), chosen);
        PressKey(FormCompte, Qt::Key_Tab);
        EXPECT_EQ(NameOf(FocusedControl(FormCompte)), "DateTimePicker");
        FormCompte->BtmListCompte->SetFocus();
        PressKey(FormCompte, Qt::Key_Tab);
        EXPECT_EQ(NameOf(FocusedControl(FormCompte)), chosen);
    }
}

// ---- the date picker: one stop, its sections walked with the arrows ------------------

TEST(KeyboardOrder, ArrowsWalkThePickersSectionsAndTabLeavesItFromAnySection) {
    // Day, month, year, as the program's users have them (the picker takes the format
    // when it is made).
    AnsiString savedFormat = ShortDateFormat;
    ShortDateFormat = "dd/mm/yyyy";
    Program p;
    ShortDateFormat = savedFormat;
    FormSolde->DateTimePickerSolde->Date = EncodeDate(2024, 3, 1);
    Activate(FormSolde);
    auto* picker = static_cast<QDateTimeEdit*>(FormSolde->DateTimePickerSolde->Widget());
    FormSolde->EditSolde->SetFocus();
    PressKey(FormSolde, Qt::Key_Tab);
    ASSERT_EQ(NameOf(FocusedControl(FormSolde)), "DateTimePickerSolde");

    struct Step {
        Qt::Key key;
        QDateTimeEdit::Section section;
    } steps[] = {
        {Qt::Key_Right, QDateTimeEdit::MonthSection}, {Qt::Key_Right, QDateTimeEdit::YearSection},
        {Qt::Key_Right, QDateTimeEdit::YearSection},  // the last section stays
        {Qt::Key_Left, QDateTimeEdit::MonthSection},  {Qt::Key_Left, QDateTimeEdit::DaySection},
        {Qt::Key_Left, QDateTimeEdit::DaySection},    {Qt::Key_Right, QDateTimeEdit::MonthSection},
    };
    for (const Step& s : steps) {
        PressKey(FormSolde, s.key);
        EXPECT_EQ(picker->currentSection(), s.section) << "after key " << s.key;
        EXPECT_EQ(NameOf(FocusedControl(FormSolde)), "DateTimePickerSolde");
    }
    // The month is chosen: Up changes it, Tab leaves from there.
    PressKey(FormSolde, Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2024, 4, 1));
    PressKey(FormSolde, Qt::Key_Tab);
    EXPECT_EQ(NameOf(FocusedControl(FormSolde)), "BtmOK");
    PressKey(FormSolde, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(NameOf(FocusedControl(FormSolde)), "DateTimePickerSolde");
    PressKey(FormSolde, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(NameOf(FocusedControl(FormSolde)), "EditSolde");
}

// ---- Return ------------------------------------------------------------------------

struct ReturnCase {
    const char* what;
    // Shows the form, puts the keyboard where the case says, and returns the form.
    std::function<TForm*(Program&)> prepare;
    // What Return must have done.
    std::function<bool(Program&)> done;
};

TEST(Return, PressesTheFocusedButtonAndKeepsItsOwnMeaningElsewhere) {
    const ReturnCase cases[] = {
        {"picker, on \"Ouvrir\": the account opens",
         [](Program& p) -> TForm* {
             Picker(p);
             Activate(FormUtilisateur);
             FormUtilisateur->BtmOuvrirCompte->SetFocus();
             return FormUtilisateur;
         },
         [](Program&) { return FormCompte->Visible && !FormUtilisateur->Visible; }},
        {"picker, on \"Creer\": the creation dialog",
         [](Program& p) -> TForm* {
             Picker(p);
             Activate(FormUtilisateur);
             FormUtilisateur->BtmCreerCompte->SetFocus();
             return FormUtilisateur;
         },
         [](Program&) { return FormCreationCompte->Visible && !FormUtilisateur->Enabled; }},
        {"picker, in the list: the account opens",
         [](Program& p) -> TForm* {
             Picker(p);
             Activate(FormUtilisateur);
             FormUtilisateur->ListBoxCompte->SetFocus();
             return FormUtilisateur;
         },
         [](Program&) { return FormCompte->Visible && !FormUtilisateur->Visible; }},
        {"account window, in the amount: the entry is added",
         [](Program& p) -> TForm* {
             AccountWindow(p);
             Activate(FormCompte);
             FormCompte->EditMontant->SetFocus();
             return FormCompte;
         },
         [](Program& p) { return p.compte.Transactions.size() == 2; }},
        {"account window, on \"Ajout\": the entry is added",
         [](Program& p) -> TForm* {
             AccountWindow(p);
             Activate(FormCompte);
             FormCompte->BtmAjout->SetFocus();
             return FormCompte;
         },
         [](Program& p) { return p.compte.Transactions.size() == 2; }},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        TForm* form = c.prepare(p);
        PressKey(form, Qt::Key_Return);
        EXPECT_TRUE(WaitFor([&] { return c.done(p); }, 1000));
    }
}

// ---- whole dialogs with the keyboard alone -------------------------------------------

// Types text on the form's window, key by key.
void TypeText(TForm* form, const char* text) {
    for (const char* k = text; *k; ++k) {
        QTest::keyClick(form->Widget()->windowHandle(), *k);
        QTest::qWait(5);
    }
}

TEST(Keyboard, AnAccountOpensFromThePickerAndItsStartingBalanceIsGivenWithKeysAlone) {
    Program p;
    SeparatorGuard comma(',');
    p.writeAccount("Neuf", kNewAccount);
    Activate(FormUtilisateur);
    ASSERT_EQ(NameOf(FocusedControl(FormUtilisateur)), "ListBoxCompte")
        << "the first control of the keyboard order has the keyboard";

    bool dialogSeen = false;
    std::string focusAtDialog;
    QObject scope;  // the timers die with the test
    QTimer::singleShot(200, &scope, [&] {
        // Inside the dialog's modal loop.
        if (!WaitFor([] { return FormSolde->Visible && FormSolde->Widget()->isActiveWindow(); }))
            return;
        dialogSeen = true;
        focusAtDialog = NameOf(FocusedControl(FormSolde));
        PressKey(FormSolde, Qt::Key_A, Qt::ControlModifier);
        TypeText(FormSolde, "1234,56");
        PressKey(FormSolde, Qt::Key_Tab);
        PressKey(FormSolde, Qt::Key_Tab);
        PressKey(FormSolde, Qt::Key_Space);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the starting-balance dialog was still open";
        FormSolde->ModalResult = mrCancel;
    });
    watchdog.start(8000);

    PressKey(FormUtilisateur, Qt::Key_Tab);
    ASSERT_EQ(NameOf(FocusedControl(FormUtilisateur)), "BtmOuvrirCompte");
    PressKey(FormUtilisateur, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([] { return (bool)FormCompte->Visible; }));
    watchdog.stop();

    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(focusAtDialog, "EditSolde");
    EXPECT_EQ(p.compte.SoldeDepart, 1234.56);
    EXPECT_EQ(p.compte.DateDepart, DateNumber(Date()));
    EXPECT_FALSE(FormUtilisateur->Visible);
}

}  // namespace
