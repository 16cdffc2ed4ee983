// The controls over real Qt widgets (offscreen): which program writes and user actions
// fire which events, and the properties the program relies on.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ClassLibrary.h"
#include "QtText.h"

namespace {

// Drives the class library's controls over real Qt widgets, by program writes and by simulated
// mouse and keys, then compares the events fired and the values read back from both the control
// and its widget. The fixture shows a new form before each test, and make places controls on it,
// so their pointers are of use only while that form lives. A typical check prepares the control,
// attaches a counting handler, acts, and compares the count. The rule table renews the form for
// each row, StringGridTest adds a ready-made grid, and TFormControls loads a layout and logs its
// handlers' calls. Tests that change the global date formats put them back.
class ControlsTest : public ::testing::Test {
protected:
    // Also called by hand from tests that need a second form. The size is set before Show, so the
    // window appears with room for controls placed up to 400 by 300.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->ClientWidth = 400;
        form->ClientHeight = 300;
        form->Show();
        // Simulated clicks and grabs need a window that is really on screen. When GoogleTest
        // itself calls SetUp, a failure here makes it skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    }
    // Leaves form null, and resetting a null pointer does nothing, so GoogleTest's own call after
    // a manual one does no harm.
    void TearDown() override { form.reset(); }

public:
    // Qt gives the keyboard focus only within the active window, so the form is activated and
    // waited for first. A failed ASSERT returns from this helper, not from the test that called
    // it.
    void focus(QWidget* w) {
        QApplication::setActiveWindow(form->Widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
    }
    // Public because the rule table's lambdas call it through a ControlsTest reference, where a
    // protected member could not be reached even from a derived test.
    template <class C>
    C* make(int left, int top, int width, int height, TWinControl* parent = nullptr) {
        C* c = new C(form.get());
        // Left and Top count from this parent, the form when none is given: a control at 208
        // inside a box at 16 appears at 224 on the form.
        c->SetParent(parent ? parent : form.get());
        c->Left = left;
        c->Top = top;
        c->Width = width;
        c->Height = height;
        return c;
    }

protected:
    std::unique_ptr<TForm> form;
};

// The result is in viewport coordinates, so clicks using it must go to the view's viewport() and
// not to the view itself. The row has to be laid out and visible for the rectangle to mean
// anything.
QPoint rowCentre(QAbstractItemView* v, int row, int col = 0) {
    return v->visualRect(v->model()->index(row, col)).center();
}

// This and the next helpers build the values SetLayoutProperty takes, so a test can set a layout
// property without a layout file.
LayoutValue ident(const char* s) {
    LayoutValue v;
    v.kind = LayoutValue::Identifier;
    v.text = s;
    return v;
}
LayoutValue list(std::vector<AnsiString> items) {
    LayoutValue v;
    v.kind = LayoutValue::List;
    v.items = std::move(items);
    return v;
}
// Filled just like list; kind alone tells a set of options from a list of strings.
LayoutValue set(std::vector<AnsiString> items) {
    LayoutValue v;
    v.kind = LayoutValue::Set;
    v.items = std::move(items);
    return v;
}
// A whole number becomes an Integer and the rest Float: 24 is an Integer, 45000.5 a Float. Both
// value fields are filled either way, integer by cutting the fraction off, so 45000.5 also carries
// 45000.
LayoutValue number(double d) {
    LayoutValue v;
    v.kind = d == std::floor(d) ? LayoutValue::Integer : LayoutValue::Float;
    v.integer = (long long)d;
    v.number = d;
    return v;
}

// ---- program writes against user actions -----------------------------------------

struct RuleCase {
    const char* what;
    // Builds its controls on the form, does its action and returns how many times the
    // event under test fired during the action.
    std::function<int(ControlsTest&, TForm*)> run;
    // Usually the plain count of events. Many cases return -1 when the control ended in the wrong
    // state, so a right count with a wrong state still fails.
    int expected;
};

class ControlEventRules : public ControlsTest {};

// Handlers are attached after the setup writes wherever those might fire, so n counts the action
// alone. The lambdas keep n on their own stack and return before the form is renewed.
TEST_F(ControlEventRules, ProgramWritesAndUserActions) {
    const RuleCase cases[] = {
        {"edit: program write of a new text fires OnChange",
         [](ControlsTest& t, TForm*) {
             auto* e = t.make<TEdit>(10, 10, 120, 21);
             e->Text = "12";
             int n = 0;
             e->OnChange = [&](TObject*) { n++; };
             e->Text = "13";
             return n;
         },
         1},
        {"edit: program write of the same text fires nothing",
         [](ControlsTest& t, TForm*) {
             auto* e = t.make<TEdit>(10, 10, 120, 21);
             e->Text = "12";
             int n = 0;
             e->OnChange = [&](TObject*) { n++; };
             // The same text as before: the write must be recognised as no change, unlike the case
             // above where "12" becomes "13".
             e->Text = "12";
             return n;
         },
         0},
        {"edit: user typing fires OnChange for each character",
         [](ControlsTest& t, TForm*) {
             auto* e = t.make<TEdit>(10, 10, 120, 21);
             int n = 0;
             e->OnChange = [&](TObject*) { n++; };
             QTest::keyClicks(e->Widget(), "abc");
             return n;
         },
         3},
        {"combo: Text, Items->Add, ItemIndex and Items->Clear written by the program fire nothing",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TComboBox>(10, 10, 150, 21);
             int n = 0;
             // Attached before the first write, so that each of the six writes below is covered by
             // the single count of 0.
             c->OnChange = [&](TObject*) { n++; };
             c->Text = "x";
             c->Items->Add("Janvier");
             c->Items->Add("F\xE9vrier");
             c->ItemIndex = 1;
             c->Text = "";
             c->Items->Clear();
             return n;
         },
         0},
        {"combo: user typing fires OnChange for each character",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TComboBox>(10, 10, 150, 21);
             // No line begins with "a", so completion has nothing to add to the typed letters and
             // each key is one change.
             c->Items->Add("Loyer");
             int n = 0;
             c->OnChange = [&](TObject*) { n++; };
             // Keys go to the inner line edit, which is the part of an editable combo that takes
             // typing.
             QTest::keyClicks(static_cast<QComboBox*>(c->Widget())->lineEdit(), "abcd");
             return n;
         },
         4},
        {"combo: the user's choice of a line in the list fires OnChange once",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TComboBox>(10, 10, 150, 21);
             c->Items->Add("Loyer");
             c->Items->Add("Salaire");
             auto* w = static_cast<QComboBox*>(c->Widget());
             int n = 0;
             c->OnChange = [&](TObject*) { n++; };
             // The list has to be open before rowCentre is asked for a row, since a closed popup
             // has no laid-out rows to click.
             w->showPopup();
             QAbstractItemView* view = w->view();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, 1));
             // Packs two results into one number: one event and the right text give 11, two events
             // would give 21, and one event with a wrong text 10.
             return n * 10 + (c->Text == AnsiString("Salaire") ? 1 : 0);
         },
         11},
        {"combo: Enter on a text matching a line is no choice",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TComboBox>(10, 10, 150, 21);
             c->Items->Add("Loyer");
             c->Text = "Loyer";
             int n = 0;
             c->OnChange = [&](TObject*) { n++; };
             QTest::keyClick(static_cast<QComboBox*>(c->Widget())->lineEdit(), Qt::Key_Return);
             return n;
         },
         0},
        {"radio: program check of a button not chosen fires its OnClick",
         [](ControlsTest& t, TForm*) {
             auto& f = t;
             auto* a = f.make<TRadioButton>(10, 10, 80, 17);
             auto* b = f.make<TRadioButton>(10, 30, 80, 17);
             a->Checked = true;
             int n = 0;
             b->OnClick = [&](TObject*) { n++; };
             // An event from the button that loses its mark would add 100, so the expected 1 means
             // that b fired once and a stayed silent.
             a->OnClick = [&](TObject*) { n += 100; };
             b->Checked = true;
             // Checking b must also untick a; if a is still checked the case fails through -1,
             // whatever was counted.
             return (bool)a->Checked ? -1 : n;
         },
         1},
        {"radio: program check of the chosen button fires nothing",
         [](ControlsTest& t, TForm*) {
             auto* a = t.make<TRadioButton>(10, 10, 80, 17);
             a->Checked = true;
             int n = 0;
             a->OnClick = [&](TObject*) { n++; };
             a->Checked = true;
             return n;
         },
         0},
        {"radio: a user's click on a button not chosen fires OnClick once",
         [](ControlsTest& t, TForm*) {
             auto& f = t;
             auto* a = f.make<TRadioButton>(10, 10, 80, 17);
             auto* b = f.make<TRadioButton>(10, 30, 80, 17);
             a->Checked = true;
             int n = 0;
             b->OnClick = [&](TObject*) { n++; };
             // Far right of the control: the class library's click area is all of it.
             QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, QPoint(75, 8));
             return (bool)b->Checked && !(bool)a->Checked ? n : -1;
         },
         1},
        {"radio: a user's click on the chosen button fires nothing",
         [](ControlsTest& t, TForm*) {
             auto* a = t.make<TRadioButton>(10, 10, 80, 17);
             a->Checked = true;
             int n = 0;
             a->OnClick = [&](TObject*) { n++; };
             // The button already holds the mark, so the click changes nothing: it must stay
             // checked and stay silent.
             QTest::mouseClick(a->Widget(), Qt::LeftButton, {}, QPoint(8, 8));
             return (bool)a->Checked ? n : -1;
         },
         0},
        {"check list: program writes of marks fire no OnClickCheck",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TCheckListBox>(10, 10, 14, 120);
             for (int i = 0; i < 4; i++) c->Items->Add("");
             int n = 0;
             c->OnClickCheck = [&](TObject*) { n++; };
             c->Checked[1] = true;
             c->Checked[2] = true;
             // Item 1 is set and cleared again while item 2 stays set, so the final state shows
             // that the silent writes took effect.
             c->Checked[1] = false;
             return (bool)c->Checked[2] && !(bool)c->Checked[1] ? n : -1;
         },
         0},
        {"check list: a user's click toggles the mark and fires OnClickCheck",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TCheckListBox>(10, 10, 14, 120);
             // Fixes the row height, so the click below can be worked out from the row number.
             c->ItemHeight = 24;
             for (int i = 0; i < 4; i++) c->Items->Add("");
             auto* v = static_cast<QListWidget*>(c->Widget());
             int n = 0;
             c->OnClickCheck = [&](TObject*) { n++; };
             // y is 2 * 24 + 20 = 68, inside item 2, which covers 48 to 71. It lies near the row's
             // lower edge, so the click has to count well away from the middle of the row too.
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, 2 * 24 + 20));
             return (bool)c->Checked[2] ? n : -1;
         },
         1},
        {"check list: the space bar toggles the current item's mark",
         [](ControlsTest& t, TForm*) {
             auto* c = t.make<TCheckListBox>(10, 10, 14, 120);
             for (int i = 0; i < 4; i++) c->Items->Add("");
             // The space bar acts on the current item, so one has to be chosen first; no mouse has
             // touched the list.
             c->ItemIndex = 3;
             int n = 0;
             c->OnClickCheck = [&](TObject*) { n++; };
             QTest::keyClick(c->Widget(), Qt::Key_Space);
             return (bool)c->Checked[3] ? n : -1;
         },
         1},
        {"list box: a program write of ItemIndex fires nothing",
         [](ControlsTest& t, TForm*) {
             auto* l = t.make<TListBox>(10, 10, 150, 100);
             l->Items->Add("Courant");
             l->Items->Add("Epargne");
             int n = 0;
             l->OnClick = [&](TObject*) { n++; };
             l->ItemIndex = 1;
             return (int)l->ItemIndex == 1 ? n : -1;
         },
         0},
        {"list box: a user's click on an item fires OnClick",
         [](ControlsTest& t, TForm*) {
             auto* l = t.make<TListBox>(10, 10, 150, 100);
             l->Items->Add("Courant");
             l->Items->Add("Epargne");
             auto* v = static_cast<QListWidget*>(l->Widget());
             int n = 0;
             l->OnClick = [&](TObject*) { n++; };
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(v, 1));
             return (int)l->ItemIndex == 1 ? n : -1;
         },
         1},
        {"list box: an arrow key moving the selection fires OnClick",
         [](ControlsTest& t, TForm*) {
             auto* l = t.make<TListBox>(10, 10, 150, 100);
             l->Items->Add("Courant");
             l->Items->Add("Epargne");
             l->ItemIndex = 0;
             int n = 0;
             l->OnClick = [&](TObject*) { n++; };
             QTest::keyClick(l->Widget(), Qt::Key_Down);
             return (int)l->ItemIndex == 1 ? n : -1;
         },
         1},
        {"picker: program writes of Date, DateTime and Time fire nothing",
         [](ControlsTest& t, TForm*) {
             auto* p = t.make<TDateTimePicker>(10, 10, 100, 21);
             int n = 0;
             p->OnChange = [&](TObject*) { n++; };
             p->Date = EncodeDate(2024, 3, 1);
             // Each of the three writes changes the value: a day, then the next day at noon, then
             // 6:00 on that day. None may be taken for a user's change.
             p->DateTime = EncodeDate(2024, 3, 2) + 0.5;
             p->Time = 0.25;
             return n;
         },
         0},
        {"picker: the user's change of the day fires OnChange once",
         [](ControlsTest& t, TForm*) {
             auto* p = t.make<TDateTimePicker>(10, 10, 100, 21);
             p->Date = EncodeDate(2024, 3, 10);
             auto* w = static_cast<QDateTimeEdit*>(p->Widget());
             // Up steps the section that is current, so the day must be selected for the key to
             // turn 10 March into 11 March.
             w->setCurrentSection(QDateTimeEdit::DaySection);
             int n = 0;
             p->OnChange = [&](TObject*) { n++; };
             QTest::keyClick(w, Qt::Key_Up);
             // A picker's Date also carries the time of day, so floor drops it before the days are
             // compared.
             return std::floor(p->Date) == EncodeDate(2024, 3, 11) ? n : -1;
         },
         1},
        {"picker: Return after a change fires no second OnChange",
         [](ControlsTest& t, TForm*) {
             auto* p = t.make<TDateTimePicker>(10, 10, 100, 21);
             p->Date = EncodeDate(2024, 3, 10);
             auto* w = static_cast<QDateTimeEdit*>(p->Widget());
             w->setCurrentSection(QDateTimeEdit::DaySection);
             // The change happens before the handler is attached, so whatever is counted
             // afterwards comes from Return alone.
             QTest::keyClick(w, Qt::Key_Up);
             int n = 0;
             p->OnChange = [&](TObject*) { n++; };
             QTest::keyClick(w, Qt::Key_Return);
             return n;
         },
         0},
        {"spin edit: user typing fires OnChange, a program write does not",
         [](ControlsTest& t, TForm*) {
             auto* s = t.make<TCSpinEdit>(10, 10, 60, 21);
             int n = 0;
             s->OnChange = [&](TObject*) { n++; };
             // The handler is already attached, so the expected 1 can only come from the digit
             // typed next.
             s->Value = 4;
             QTest::keyClicks(s->Widget()->findChild<QLineEdit*>(), "2");
             return n;
         },
         1},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a fresh form.
        TearDown();
        SetUp();
        // form.get() is taken after SetUp has renewed the form, so the case gets the new one.
        EXPECT_EQ(c.run(*this, form.get()), c.expected);
    }
}

// ---- Enter and other keys reach OnKeyPress -------------------------------------------

TEST_F(ControlsTest, EnterReachesOnKeyPressOfEachFocusableControl) {
    struct Target {
        const char* what;
        TWinControl* control;
        QWidget* keyTarget;  // the widget that has the keyboard focus in it
    };
    // The combo appears twice in the table, once through its line edit and once as itself, because
    // either widget can receive the key.
    auto* edit = make<TEdit>(10, 10, 100, 21);
    auto* combo = make<TComboBox>(10, 40, 100, 21);
    auto* picker = make<TDateTimePicker>(10, 70, 100, 21);
    auto* radio = make<TRadioButton>(10, 100, 100, 17);
    auto* list = make<TListBox>(150, 10, 100, 80);
    auto* spin = make<TCSpinEdit>(150, 100, 60, 21);
    list->Items->Add("a");
    const Target targets[] = {
        {"edit", edit, edit->Widget()},
        {"combo's line edit", combo, static_cast<QComboBox*>(combo->Widget())->lineEdit()},
        {"combo", combo, combo->Widget()},
        {"picker's line edit", picker, picker->Widget()->findChild<QLineEdit*>()},
        {"radio button", radio, radio->Widget()},
        {"list box", list, list->Widget()},
        {"spin edit's line edit", spin, spin->Widget()->findChild<QLineEdit*>()},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        // findChild returns null when there is no such child, and a key sent to null would crash
        // the test.
        ASSERT_NE(t.keyTarget, nullptr);
        std::vector<int> keys;
        // The handler holds references to keys and t, which end with this round of the loop. That
        // is why it is taken off again below, before the control can call it later.
        t.control->OnKeyPress = [&](TObject* sender, char& k) {
            EXPECT_EQ(sender, t.control);
            // char may be signed, and the detour by unsigned char keeps a byte above 127 from
            // turning negative.
            keys.push_back((unsigned char)k);
        };
        QTest::keyClick(t.keyTarget, Qt::Key_Return);
        // Exactly one entry: a key that travels from an inner line edit to its parent widget must
        // not be reported twice. Return arrives as 13, the carriage return.
        EXPECT_EQ(keys, std::vector<int>{13});
        t.control->OnKeyPress = nullptr;
    }
}

// ---- TEdit -----------------------------------------------------------------------------

TEST_F(ControlsTest, EditMaxLengthBlocksTheCharacterPastIt) {
    auto* e = make<TEdit>(10, 10, 200, 21);
    e->MaxLength = 25;
    // 26 letters against a limit of 25: the z is dropped and the first 25 stay.
    QTest::keyClicks(e->Widget(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(AnsiString(e->Text), "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ((int)e->MaxLength, 25);

    e->MaxLength = 0;  // no limit
    // With the limit gone, five more characters join the 25 already there, which gives 30.
    QTest::keyClicks(e->Widget(), "z0123");
    EXPECT_EQ(AnsiString(e->Text).size(), 30u);
}

// Follows the text through both conversions: bytes written by the program become Unicode in the
// line edit, and reading Text gives the same bytes back. The euro sign tells Windows-1252 from
// Latin-1, where 0x80 is a control character.
TEST_F(ControlsTest, EditTextRoundTripsWindows1252) {
    auto* e = make<TEdit>(10, 10, 200, 21);
    e->Text =
        "D\xE9"
        "bit 12\x80";
    EXPECT_EQ(static_cast<QLineEdit*>(e->Widget())->text(),
              QString::fromUtf8("D\xC3\xA9"
                                "bit 12\xE2\x82\xAC"));
    EXPECT_EQ(AnsiString(e->Text),
              "D\xE9"
              "bit 12\x80");
}

TEST_F(ControlsTest, EditEnteredByKeyboardOrOpeningSelectsItsTextButNotByTheMouse) {
    auto* e = make<TEdit>(10, 10, 100, 21);
    auto* other = make<TEdit>(10, 40, 100, 21);
    e->Text = "1234";
    auto* w = static_cast<QLineEdit*>(e->Widget());
    for (Qt::FocusReason r : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        // The focus has to leave first: setFocus on a widget that already has it causes no focus
        // event, so nothing would select the text.
        focus(other->Widget());
        w->setFocus(r);
        // Lets any work queued by the focus change run before the selection is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(w->selectedText(), "1234") << r;
    }
    focus(other->Widget());
    // A press gives the focus with the mouse reason and places the cursor. Selecting everything
    // here would undo the spot the user pointed at.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(80, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->hasFocus());
    EXPECT_EQ(w->selectedText(), "");
}

// ---- TComboBox -------------------------------------------------------------------------

TEST_F(ControlsTest, ComboNeverAddsTypedTextAndCompletesFromItsLines) {
    auto* c = make<TComboBox>(10, 10, 150, 21);
    c->Items->Add("Janvier");
    c->Items->Add("F\xE9vrier");
    auto* w = static_cast<QComboBox*>(c->Widget());
    EXPECT_EQ(AnsiString(c->Text), "");  // adding to an empty list chose nothing
    EXPECT_EQ((int)c->ItemIndex, -1);

    QTest::keyClicks(w->lineEdit(), "Nouveau");
    // By default an editable QComboBox inserts the typed text as a new line on Return; the count
    // of 2 shows that this does not happen.
    QTest::keyClick(w->lineEdit(), Qt::Key_Return);
    EXPECT_EQ((int)c->Items->Count, 2);
    EXPECT_EQ(AnsiString(c->Text), "Nouveau");

    // Case-insensitive inline completion (the completer works for the focused field).
    w->lineEdit()->clear();
    focus(w);
    // One small f is enough: completion finds the line in spite of its capital and Text reads as
    // the whole word.
    QTest::keyClicks(w->lineEdit(), "f");
    EXPECT_EQ(AnsiString(c->Text), "F\xE9vrier");
}

// A month typed rather than chosen is the month read back; a text no line spells is none.
TEST_F(ControlsTest, ComboItemIndexFollowsTheTypedText) {
    auto* c = make<TComboBox>(10, 10, 150, 21);
    c->SetLayoutProperty("Items.Strings", list({"Mai", "Juin", "Juillet"}));
    c->ItemIndex = 0;
    auto* w = static_cast<QComboBox*>(c->Widget());
    focus(w);
    // An index needs a whole line, with case ignored: "juillet" gives 2, while "Jui", the start of
    // two lines, gives -1, as does an empty text.
    struct Case {
        const char* typed;
        int index;
    } cases[] = {{"Juin", 1}, {"juillet", 2}, {"Jui", -1}, {"Avril", -1}, {"", -1}};
    for (const Case& k : cases) {
        w->lineEdit()->selectAll();
        // Empties the field by a key, as a user would, instead of by a program write.
        QTest::keyClick(w->lineEdit(), Qt::Key_Backspace);
        // With completion on, "Jui" would grow into a full month and the -1 could not be tested.
        w->lineEdit()->setCompleter(nullptr);  // the text exactly as typed
        QTest::keyClicks(w->lineEdit(), k.typed);
        EXPECT_EQ((int)c->ItemIndex, k.index) << k.typed;
    }
    // After all the typing, a program write of the index still replaces the text with that line.
    c->ItemIndex = 2;
    EXPECT_EQ((int)c->ItemIndex, 2);
    EXPECT_EQ(AnsiString(c->Text), "Juillet");
}

TEST_F(ControlsTest, ComboItemsClearEmptiesTheListOnly) {
    auto* c = make<TComboBox>(10, 10, 150, 21);
    c->Items->Add("Loyer");
    c->Items->Add("Salaire");
    c->ItemIndex = 1;
    EXPECT_EQ(AnsiString(c->Text), "Salaire");
    c->Items->Clear();
    EXPECT_EQ((int)c->Items->Count, 0);
    // The text the user sees outlives the lines it came from, so a caller who wants an empty field
    // has to write Text as well, as the next line does.
    EXPECT_EQ(AnsiString(c->Text), "Salaire");
    c->Text = "";
    EXPECT_EQ(AnsiString(c->Text), "");
    // The list is empty, so even index 0 is out of range and raises the class library's Exception.
    EXPECT_THROW(c->Items->Get(0), Exception);
}

TEST_F(ControlsTest, ComboDropDownListIsNotEditable) {
    auto* c = make<TComboBox>(10, 10, 150, 21);
    // Style comes before the lines here, so they are added to a combo that is already not
    // editable.
    c->SetLayoutProperty("Style", ident("csDropDownList"));
    c->SetLayoutProperty("Items.Strings", list({"Janvier", "F\xE9vrier", "Mars"}));
    auto* w = static_cast<QComboBox*>(c->Widget());
    EXPECT_FALSE(w->isEditable());
    EXPECT_EQ((int)c->Style, csDropDownList);
    c->ItemIndex = 2;
    EXPECT_EQ(AnsiString(c->Text), "Mars");
    int n = 0;
    c->OnChange = [&](TObject*) { n++; };
    c->Text = "F\xE9vrier";
    EXPECT_EQ((int)c->ItemIndex, 1);
    EXPECT_EQ(n, 0);
}

// ---- TButton ---------------------------------------------------------------------------

TEST_F(ControlsTest, ButtonClickRunsOnClickUnlessDisabled) {
    auto* b = make<TButton>(10, 10, 75, 25);
    int n = 0;
    b->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, b);
        n++;
    };
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    // Click is the program's way to press the button and counts like the mouse: one event each
    // makes 2.
    b->Click();
    EXPECT_EQ(n, 2);

    // Disabling stops both ways, the direct call to Click included, so n stays at 2.
    b->Enabled = false;
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    b->Click();
    EXPECT_EQ(n, 2);

    // Return and the keypad's Enter press the focused button, which is no default button.
    b->Enabled = true;
    // A disabled widget loses the keyboard focus, so it is given back before the keys are sent.
    b->SetFocus();
    QTest::keyClick(b->Widget(), Qt::Key_Return);
    // The keypad key has a code of its own in Qt, so it is tested apart from Return. With the
    // click and the Click call before, the two keys bring n to 4.
    QTest::keyClick(b->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(n, 4);
    EXPECT_FALSE((bool)b->Default);
    // Ctrl+Return must not press the button, so n stays at 4.
    QTest::keyClick(b->Widget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(n, 4);
}

TEST_F(ControlsTest, ButtonWithModalResultEndsShowModalAfterItsOnClick) {
    // The fixture has already shown the form, so it is hidden first and ShowModal does the
    // showing.
    form->Hide();
    auto* ok = make<TButton>(10, 10, 75, 25);
    ok->SetLayoutProperty("ModalResult", number(1));
    // Starts at a value the form would not report, so a handler that never ran is told apart from
    // one that saw 0.
    int modalDuringClick = -1;
    ok->OnClick = [&](TObject*) { modalDuringClick = form->ModalResult; };
    bool clicked = false;
    // Queued before ShowModal blocks; the zero timer fires as soon as the modal loop runs.
    QTimer::singleShot(0, [&] {
        clicked = true;
        QTest::mouseClick(ok->Widget(), Qt::LeftButton);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the click fails to close the form, this ends the loop after five seconds with 99, so the
    // test fails on the result instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [&] { form->ModalResult = 99; });
    watchdog.start(5000);
    int r = form->ShowModal();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(modalDuringClick, 0);  // OnClick runs first
}

// ---- TRadioButton ----------------------------------------------------------------------

TEST_F(ControlsTest, RadioSiblingsFormOneGroupPerParent) {
    // debit and credit sit in the box and other on the form itself, which makes two groups without
    // any call to set them up.
    auto* box = make<TGroupBox>(10, 10, 200, 100);
    auto* debit = make<TRadioButton>(16, 24, 65, 17, box);
    auto* credit = make<TRadioButton>(16, 48, 65, 17, box);
    auto* other = make<TRadioButton>(250, 10, 65, 17);
    debit->Checked = true;
    other->Checked = true;
    EXPECT_TRUE((bool)debit->Checked);  // another parent, another group
    credit->Checked = true;
    EXPECT_FALSE((bool)debit->Checked);
    EXPECT_TRUE((bool)other->Checked);

    // Writing false unticks even the chosen one, and fires nothing.
    int n = 0;
    credit->OnClick = [&](TObject*) { n++; };
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so a plain
    // pass-through to the widget would leave credit ticked.
    credit->Checked = false;
    EXPECT_FALSE((bool)credit->Checked);
    EXPECT_FALSE((bool)debit->Checked);
    EXPECT_EQ(n, 0);
}

TEST_F(ControlsTest, RadioFontPerButton) {
    auto* debit = make<TRadioButton>(16, 24, 65, 17);
    auto* credit = make<TRadioButton>(16, 48, 65, 17);
    debit->Caption =
        "D\xE9"
        "bit";
    credit->Caption =
        "Cr\xE9"
        "dit";
    // The styles are changed through Font in place, and the change has to reach that button's
    // widget without touching its neighbour.
    debit->Font->Style = TFontStyles() << fsBold;
    credit->Font->Style = TFontStyles();
    EXPECT_TRUE(debit->Widget()->font().bold());
    EXPECT_FALSE(credit->Widget()->font().bold());
    EXPECT_EQ(static_cast<QRadioButton*>(debit->Widget())->text(), QString::fromUtf8("D\xC3\xA9"
                                                                                     "bit"));
}

// ---- TCheckListBox ---------------------------------------------------------------------

TEST_F(ControlsTest, CheckListClickCheckSeesTheToggledItemAndMayRefuseIt) {
    auto* c = make<TCheckListBox>(10, 10, 14, 120);
    c->SetLayoutProperty("ItemHeight", number(24));
    c->SetLayoutProperty("Items.Strings", list({"", "", "", ""}));
    c->SetLayoutProperty("BorderStyle", ident("bsNone"));
    auto* v = static_cast<QListWidget*>(c->Widget());
    // The height of 24 and the top at 24 show that rows follow each other without gaps, so row i
    // starts at i * 24, which the clicks below rely on.
    EXPECT_EQ(v->visualItemRect(v->item(1)).height(), 24);
    EXPECT_EQ(v->visualItemRect(v->item(1)).top(), 24);

    std::vector<std::pair<int, bool>> seen;
    bool refuse = false;
    c->OnClickCheck = [&](TObject*) {
        // Inside the event ItemIndex already names the clicked item and Checked already holds the
        // new mark, so a handler can judge the change.
        int i = c->ItemIndex;
        seen.push_back({i, (bool)c->Checked[i]});
        // Taking the mark back is a program write, which fires no event, so the handler does not
        // call itself.
        if (refuse) c->Checked[i] = false;
    };
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, 1 * 24 + 5));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(10, 3 * 24 + 20));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, 1 * 24 + 5));
    refuse = true;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, 2 * 24 + 5));
    // The clicks at y 29, 92, 29 and 53 hit items 1, 3, 1 and 2. Item 1 goes on and off again;
    // item 2 is recorded as ticked because the note is made before the refusal.
    std::vector<std::pair<int, bool>> expected = {{1, true}, {3, true}, {1, false}, {2, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE((bool)c->Checked[2]);  // the refusal stuck, without firing again
    EXPECT_TRUE((bool)c->Checked[3]);
    EXPECT_FALSE((bool)c->Checked[1]);
    // Four items end at index 3. The cast to bool is what makes the read happen, since Checked[4]
    // alone gives an object standing for the mark.
    EXPECT_THROW((void)(bool)c->Checked[4], Exception);
}

// ---- TListBox --------------------------------------------------------------------------

TEST_F(ControlsTest, ListBoxDoubleClickAndItems) {
    auto* l = make<TListBox>(10, 10, 150, 100);
    l->ItemHeight = 16;
    EXPECT_EQ((int)l->ItemIndex, -1);
    l->Items->Add("Courant");
    l->Items->Add("Epargne");
    auto* v = static_cast<QListWidget*>(l->Widget());
    std::vector<std::string> events;
    l->OnClick = [&](TObject*) { events.push_back("click " + std::to_string((int)l->ItemIndex)); };
    l->OnDblClick = [&](TObject*) {
        events.push_back("dblclick " + std::to_string((int)l->ItemIndex));
    };
    // A real double click: press, release, double-click press, release.
    QPoint at = rowCentre(v, 1);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    // The second press of the pair adds no further click: one click, then one double click.
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "dblclick 1"}));
    EXPECT_EQ(v->visualItemRect(v->item(1)).height(), 16);

    // Clearing takes the selection with it, so the index goes back from 1 to -1.
    l->Items->Clear();
    EXPECT_EQ((int)l->ItemIndex, -1);
    EXPECT_EQ((int)l->Items->Count, 0);
}

// ---- TLabel ----------------------------------------------------------------------------

TEST_F(ControlsTest, LabelAutoSizeFollowsEachCaption) {
    auto* l = make<TLabel>(10, 10, 5, 5);
    l->Caption = "Solde :";
    // Read into an int now, because Width changes when the next caption is written.
    int shortWidth = l->Width;
    l->Caption = "Solde de d\xE9part du compte :";
    EXPECT_GT((int)l->Width, shortWidth);
    EXPECT_EQ((int)l->Left, 10);
    EXPECT_GT((int)l->Height, 5);

    auto* fixed = make<TLabel>(10, 40, 89, 16);
    // Switched off before the caption is written; otherwise the label would shrink or grow to fit
    // "Date" and lose its 89 by 16.
    fixed->AutoSize = false;
    fixed->Alignment = taCenter;
    fixed->Caption = "Date";
    EXPECT_EQ((int)fixed->Width, 89);
    EXPECT_EQ((int)fixed->Height, 16);
    EXPECT_TRUE(static_cast<QLabel*>(fixed->Widget())->alignment() & Qt::AlignHCenter);
}

TEST_F(ControlsTest, TransparentLabelDrawsNoBackground) {
    QPalette p = form->Widget()->palette();
    // A white form under red labels makes each pixel tell which of the two painted it.
    p.setColor(QPalette::Window, Qt::white);
    form->Widget()->setPalette(p);
    form->Widget()->setAutoFillBackground(true);
    // Colour before and after Transparent: neither may paint the label's own background.
    auto* before = make<TLabel>(10, 10, 60, 20);
    before->AutoSize = false;
    before->Color = clRed;
    before->Transparent = true;
    auto* after = make<TLabel>(10, 40, 60, 20);
    after->AutoSize = false;
    after->Transparent = true;
    after->Color = clRed;
    auto* opaque = make<TLabel>(10, 70, 60, 20);
    opaque->AutoSize = false;
    opaque->Color = clRed;
    QImage shot = form->Widget()->grab().toImage();
    // The points lie inside the labels at tops 10, 40 and 70. The labels have no caption, so no
    // letter can colour the pixel read.
    EXPECT_EQ(shot.pixelColor(40, 20), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(40, 50), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(40, 80), QColor(Qt::red));

    // The red set while the label was transparent has been kept, and shows once the background is
    // drawn again.
    after->Transparent = false;
    shot = form->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(40, 50), QColor(Qt::red));
}

// ---- TImage ----------------------------------------------------------------------------

TEST_F(ControlsTest, ImageTransparentBitmapMasksWhite) {
    auto* img = new TImage(form.get());
    img->SetParent(form.get());
    img->Left = 10;
    img->Top = 10;
    img->Width = 10;
    img->Height = 10;
    img->SetLayoutProperty("Transparent", ident("True"));
    // The picture is given by text alone, the name of the bitmap file, with kind left as it is
    // constructed.
    LayoutValue pic;
    pic.text = "mask.bmp";
    img->SetLayoutProperty("Picture", pic);
    QPixmap shown = static_cast<QLabel*>(img->Widget())->pixmap();
    ASSERT_FALSE(shown.isNull());
    QImage im = shown.toImage();
    EXPECT_EQ(qAlpha(im.pixel(0, 0)), 0);    // white
    EXPECT_EQ(qAlpha(im.pixel(2, 0)), 255);  // black
    // Colours other than white stay visible, while the white pixel just below this one turns
    // transparent like the one at the corner.
    EXPECT_EQ(QColor(im.pixel(3, 0)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(im.pixel(3, 1)), 0);

    // White comes back opaque, so the masking must leave the loaded picture intact and be undone
    // on request.
    img->Transparent = false;
    im = static_cast<QLabel*>(img->Widget())->pixmap().toImage();
    EXPECT_EQ(qAlpha(im.pixel(0, 0)), 255);

    // A file that cannot be found raises an Exception instead of leaving an empty picture.
    EXPECT_THROW(img->LoadPicture("missing.bmp"), Exception);

    int clicks = 0;
    img->OnClick = [&](TObject*) { clicks++; };
    QTest::mouseClick(img->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);
}

// ---- TStringGrid -----------------------------------------------------------------------

class StringGridTest : public ControlsTest {
protected:
    // Everything fits without scrolling: eight rows of 24 take 192 of 240 pixels, and the widths
    // 90, 120 and 60 with their lines take 273 of 300. With range set, the user may select several
    // rows.
    TStringGrid* grid(bool range) {
        auto* g = make<TStringGrid>(10, 10, 300, 240);
        // Without a border or fixed cells, row and column offsets start at the viewport's corner,
        // which the pixel checks depend on.
        g->SetLayoutProperty("BorderStyle", ident("bsNone"));
        g->SetLayoutProperty("ColCount", number(3));
        g->SetLayoutProperty("RowCount", number(8));
        g->SetLayoutProperty("FixedCols", number(0));
        g->SetLayoutProperty("FixedRows", number(0));
        g->SetLayoutProperty("DefaultRowHeight", number(24));
        g->SetLayoutProperty("ColWidths", list({"90", "120", "60"}));
        std::vector<AnsiString> opts = {"goVertLine", "goRowSelect"};
        if (range) opts.push_back("goRangeSelect");
        g->SetLayoutProperty("Options", set(opts));
        g->SetLayoutProperty("ScrollBars", ident("ssNone"));
        return g;
    }
    // Holds for as long as TStringGrid is built on a QTableWidget; the cast is not checked at run
    // time.
    static QTableWidget* view(TStringGrid* g) { return static_cast<QTableWidget*>(g->Widget()); }
};

TEST_F(StringGridTest, SelectionStartsOnRowZeroAndSurvivesRewritesAndGrowth) {
    auto* g = grid(false);
    TGridRect sel = g->Selection;
    EXPECT_EQ(sel.Top, 0);
    EXPECT_EQ(sel.Bottom, 0);
    EXPECT_EQ(sel.Left, 0);
    EXPECT_EQ(sel.Right, 2);  // a whole row

    // Cells takes the column first and then the row, so this is column 1 of row 3.
    g->Cells[1][3] = "Loyer";
    g->Cells[2][3] = "12,50\x80";
    EXPECT_EQ(AnsiString(g->Cells[1][3]), "Loyer");
    EXPECT_TRUE(g->Cells[2][3] == "12,50\x80");
    EXPECT_EQ(AnsiString(g->Cells[0][3]), "");
    // Reading outside the grid gives an empty text instead of an error, for a column past the end
    // as for a negative row.
    EXPECT_EQ(AnsiString(g->Cells[5][3]), "");  // out of range
    EXPECT_EQ(AnsiString(g->Cells[1][-1]), "");

    g->Row = 4;
    // Rewrites the first column of every row, the selected one included; row 4 must stay selected.
    for (int r = 0; r < 8; r++) g->Cells[0][r] = "x";
    EXPECT_EQ(((TGridRect)g->Selection).Top, 4);
    // Growth from 8 to 12 rows keeps the selection and the texts, and the new rows start empty.
    g->RowCount = 12;
    EXPECT_EQ(((TGridRect)g->Selection).Top, 4);
    EXPECT_EQ((int)g->Row, 4);
    EXPECT_EQ(AnsiString(g->Cells[1][3]), "Loyer");
    EXPECT_EQ(AnsiString(g->Cells[1][11]), "");
    g->RowCount = 3;  // the selected row went: the selection stays inside the grid
    sel = g->Selection;
    // Which row is selected now is left open; it just has to lie within rows 0 to 2.
    EXPECT_GE(sel.Top, 0);
    EXPECT_LE(sel.Bottom, 2);
    EXPECT_EQ(AnsiString(g->Cells[0][2]), "x");
}

TEST_F(StringGridTest, UserSelectionOneRowOrARange) {
    auto* single = grid(false);
    QTableWidget* v = view(single);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(v, 2, 1));
    // Without goRangeSelect, Shift has no effect: the selection moves to row 5 instead of
    // stretching from 2 to 5.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(v, 5, 1));
    TGridRect sel = single->Selection;
    EXPECT_EQ(sel.Top, 5);
    EXPECT_EQ(sel.Bottom, 5);
    EXPECT_EQ(sel.Left, 0);
    EXPECT_EQ(sel.Right, 2);

    // The second half starts on a new form. single and v point into the old one, so neither may be
    // used until v is set again.
    TearDown();
    SetUp();
    auto* range = grid(true);
    v = view(range);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rowCentre(v, 5, 0));
    // The range is dragged upwards, from row 5 to row 2, yet Top is reported as the smaller row.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(v, 2, 2));
    sel = range->Selection;
    EXPECT_EQ(sel.Top, 2);
    EXPECT_EQ(sel.Bottom, 5);
    // Row 5 is the fixed end, so Shift+Down moves the other end from 2 to 3 and the range shrinks.
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    sel = range->Selection;
    EXPECT_EQ(sel.Top, 3);
    EXPECT_EQ(sel.Bottom, 5);

    // The fields run left, top, right, bottom, so this selects rows 1 to 3 over all three columns.
    range->Selection = TGridRect{0, 1, 2, 3};
    sel = range->Selection;
    EXPECT_EQ(sel.Top, 1);
    EXPECT_EQ(sel.Bottom, 3);
}

TEST_F(StringGridTest, SizesAndVerticalLinesOnly) {
    auto* g = grid(false);
    QTableWidget* v = view(g);
    g->Cells[0][0] = "";
    EXPECT_EQ((int)g->ColWidths[1], 120);
    EXPECT_EQ((int)g->DefaultRowHeight, 24);
    EXPECT_EQ(v->rowHeight(7), 24);     // no horizontal line: the row is its height
    EXPECT_EQ(v->columnWidth(1), 121);  // the cell plus its vertical line
    // Qt's own grid would draw lines in both directions, so it is off and the vertical lines are
    // drawn another way.
    EXPECT_FALSE(v->showGrid());
    EXPECT_FALSE(v->horizontalHeader()->isVisible());
    EXPECT_FALSE(v->verticalHeader()->isVisible());
    EXPECT_EQ(v->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The selection is moved out of the way, because its colour would hide the plain background
    // that the pixels are compared with.
    g->Row = 7;  // row 2 unselected
    QImage shot = v->viewport()->grab().toImage();
    QColor base = shot.pixelColor(40, 2 * 24 + 12);
    // Column 0 covers x 0 to 89, so its line is at 90; y is 60, the middle of row 2.
    EXPECT_NE(shot.pixelColor(90, 2 * 24 + 12), base);  // the line after column 0
    // y is 71, the last pixel of row 2, where a horizontal line would be.
    EXPECT_EQ(shot.pixelColor(40, 2 * 24 + 23), base);  // no line under row 2
    // An unknown property name raises an Exception, so a misspelt or unsupported layout entry does
    // not pass unnoticed.
    EXPECT_THROW(g->SetLayoutProperty("Nonsense", number(1)), Exception);
}

TEST_F(StringGridTest, TopRowScrollsWithoutScrollBars) {
    auto* g = grid(false);
    // 30 rows of 24 need 720 pixels against a height of 240, so there is something to scroll and
    // row 12 can really reach the top.
    g->RowCount = 30;
    EXPECT_EQ((int)g->TopRow, 0);
    g->TopRow = 12;
    EXPECT_EQ((int)g->TopRow, 12);
}

// ---- TDateTimePicker -------------------------------------------------------------------

TEST_F(ControlsTest, PickerDateWriteKeepsTheTimeOfDay) {
    auto* p = make<TDateTimePicker>(10, 10, 100, 21);
    p->DateTime = EncodeDate(2024, 1, 15) + EncodeTime(14, 30, 0, 0);
    // The 0.75 would be 18:00, but the time stays at the 14:30 written before.
    p->Date = EncodeDate(2024, 2, 20) + 0.75;  // only the days of the value count
    EXPECT_DOUBLE_EQ((double)p->Date, EncodeDate(2024, 2, 20) + EncodeTime(14, 30, 0, 0));
    EXPECT_DOUBLE_EQ((double)p->DateTime, EncodeDate(2024, 2, 20) + EncodeTime(14, 30, 0, 0));
    // The reverse of a Date write: the day stays at 20 February and only the time changes.
    p->Time = EncodeTime(8, 0, 0, 0);
    EXPECT_DOUBLE_EQ((double)p->Date, EncodeDate(2024, 2, 20) + EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(static_cast<QDateTimeEdit*>(p->Widget())->date(), QDate(2024, 2, 20));

    p->SetLayoutProperty("Kind", ident("dtkDate"));
    p->SetLayoutProperty("DateFormat", ident("dfShort"));
    // Date brings day 45000 and leaves the 8:00 from above; its own half day is dropped. Time then
    // sets noon, which gives 45000.5.
    p->SetLayoutProperty("Date", number(45000.5));
    p->SetLayoutProperty("Time", number(0.5));
    EXPECT_DOUBLE_EQ((double)p->Date, 45000.5);
}

// The whole part is the day and the fraction's magnitude the time, on both sides of
// 30 December 1899 (-1.25 is 29 December 1899 at 6:00).
TEST_F(ControlsTest, PickerDaysOnBothSidesOf1899December30) {
    struct Case {
        TDateTime value;
        QDate shown;
        int hour;
    } cases[] = {
        {EncodeDate(1752, 9, 14) - 0.5, QDate(1752, 9, 14), 12},  // the first day it holds
        {EncodeDate(1800, 1, 1) - 0.75, QDate(1800, 1, 1), 18},
        {-1.25, QDate(1899, 12, 29), 6},
        {-1, QDate(1899, 12, 29), 0},
        {0.75, QDate(1899, 12, 30), 18},
        {1.25, QDate(1899, 12, 31), 6},
        {EncodeDate(2024, 3, 1) + 0.5, QDate(2024, 3, 1), 12},
    };
    auto* p = make<TDateTimePicker>(10, 10, 100, 21);
    auto* w = static_cast<QDateTimeEdit*>(p->Widget());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        p->DateTime = c.value;
        EXPECT_EQ(w->date(), c.shown);
        // Compared exactly, since quarters and halves of a day have an exact binary form and
        // should return without any rounding.
        EXPECT_EQ((double)p->DateTime, c.value);
        unsigned short y, m, d, h, n, s, ms;
        // DecodeDate and DecodeTime have to split a negative value just as the picker does: -1.25
        // is day -1 with a quarter of a day, so hour 6 of 29 December.
        DecodeDate(p->Date, y, m, d);
        DecodeTime(p->Date, h, n, s, ms);
        EXPECT_EQ(QDate(y, m, d), c.shown);
        EXPECT_EQ(h, c.hour);
    }
    // A date written keeps the time of day, counted away from the day before 1899.
    p->Time = EncodeTime(6, 0, 0, 0);
    p->Date = EncodeDate(1800, 1, 1);
    // The day number of 1800 is negative, so 6:00 is taken away from it; adding 0.25 would name
    // the day after.
    EXPECT_EQ((double)p->Date, EncodeDate(1800, 1, 1) - 0.25);
    EXPECT_EQ(DateToStr(p->Date), DateToStr(EncodeDate(1800, 1, 1)));
    p->Date = EncodeDate(1800, 1, 1) - 0.9;  // only the day of the value counts
    EXPECT_EQ((double)p->Date, EncodeDate(1800, 1, 1) - 0.25);
    // Time is read as a positive fraction even though the whole value is negative.
    EXPECT_EQ((double)p->Time, 0.25);
}

TEST_F(ControlsTest, PickerRefusesADayItCannotHold) {
    // The message spells dates in these global formats, so they are fixed for the test and put
    // back at the end for the tests that follow.
    AnsiString savedFormat = ShortDateFormat;
    char savedSep = DateSeparator;
    ShortDateFormat = "dd/mm/yyyy";
    DateSeparator = '/';
    auto* p = make<TDateTimePicker>(10, 10, 100, 21);
    auto* w = static_cast<QDateTimeEdit*>(p->Widget());
    const TDateTime before = EncodeDate(2024, 3, 1) + 0.5;
    p->DateTime = before;
    const struct {
        // The date as the message should show it. A value too far out to be a calendar day appears
        // as a plain number, and NaN as NAN.
        TDateTime value;
        const char* shown;
    } cases[] = {
        {EncodeDate(1752, 9, 13), "13/09/1752"},
        {EncodeDate(1752, 9, 13) - 0.5, "13/09/1752"},
        {EncodeDate(1600, 1, 1), "01/01/1600"},
        {-1e12, "-1000000000000"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Stays in place if nothing is thrown, so the comparison then fails with a readable text.
        std::string message = "(no Exception)";
        try {
            p->DateTime = c.value;
        } catch (const Exception& e) {
            message = e.Message;
        }
        EXPECT_EQ(message, std::string("The date ") + c.shown +
                               " is outside the dates a date picker holds (14/09/1752 to "
                               "31/12/9999)");
        // A refused value leaves both the stored value and the day on screen as they were, noon
        // included.
        EXPECT_EQ((double)p->DateTime, before) << "nothing changed";
        EXPECT_EQ(w->date(), QDate(2024, 3, 1));
    }
    ShortDateFormat = savedFormat;
    DateSeparator = savedSep;
}

TEST_F(ControlsTest, PickerShowsTheShortDateFormat) {
    AnsiString savedFormat = ShortDateFormat;
    char savedSep = DateSeparator;
    ShortDateFormat = "dd/mm/yyyy";
    // The slash in the format stands for DateSeparator, so a dot here gives 05.03.2024.
    DateSeparator = '.';
    auto* p = make<TDateTimePicker>(10, 10, 100, 21);
    p->Date = EncodeDate(2024, 3, 5);
    auto* w = static_cast<QDateTimeEdit*>(p->Widget());
    // The month turns from mm to MM because Qt reads a small mm as minutes.
    EXPECT_EQ(w->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(w->findChild<QLineEdit*>()->text(), QStringLiteral("05.03.2024"));
    EXPECT_TRUE(w->calendarPopup());
    ShortDateFormat = "M/d/yy";
    DateSeparator = '/';
    // A second picker is made after the formats change, to show that it takes the values in force
    // when it is created.
    auto* q = make<TDateTimePicker>(10, 40, 100, 21);
    EXPECT_EQ(static_cast<QDateTimeEdit*>(q->Widget())->displayFormat(), QStringLiteral("M/d/yy"));
    ShortDateFormat = savedFormat;
    DateSeparator = savedSep;
}

// ---- TCSpinEdit ------------------------------------------------------------------------

TEST_F(ControlsTest, SpinEditReadsItsText) {
    auto* s = make<TCSpinEdit>(10, 10, 60, 21);
    s->MinValue = 1;
    s->MaxValue = 12;
    s->Text = "7";
    EXPECT_EQ((int)s->Value, 7);
    s->Text = "douze";
    // Reading Value also writes: the result is MinValue, 1, while the text is replaced by "0", so
    // the two differ after this call.
    EXPECT_EQ((int)s->Value, 1);  // not an integer: MinValue, and the text becomes "0"
    EXPECT_EQ(AnsiString(s->Text), "0");
    // With the bounds 1 and 12 in force, 40 is cut to 12.
    s->Value = 40;
    EXPECT_EQ(AnsiString(s->Text), "12");

    // MinValue is 1 as well, and equal bounds switch the limits off, so the 40 refused before is
    // now kept.
    s->MaxValue = 1;  // equal bounds: none
    s->Value = 40;
    EXPECT_EQ((int)s->Value, 40);

    int n = 0;
    s->OnChange = [&](TObject*) { n++; };
    QTest::keyClick(s->Widget(), Qt::Key_Up);  // the up button's step
    EXPECT_EQ((int)s->Value, 41);
    EXPECT_EQ(n, 1);

    // The buttons themselves, by the mouse; a text that is no number steps from MinValue.
    auto* w = static_cast<QAbstractSpinBox*>(s->Widget());
    // The style decides where the arrows are, so the test asks it for their rectangles instead of
    // guessing pixels.
    QStyleOptionSpinBox opt;
    opt.initFrom(w);
    opt.rect = w->rect();
    opt.subControls = QStyle::SC_All;
    opt.frame = true;
    auto button = [&](QStyle::SubControl sc) {
        return w->style()->subControlRect(QStyle::CC_SpinBox, &opt, sc, w).center();
    };
    QTest::mouseClick(w, Qt::LeftButton, {}, button(QStyle::SC_SpinBoxDown));
    EXPECT_EQ(AnsiString(s->Text), "40");
    QTest::mouseClick(w, Qt::LeftButton, {}, button(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(AnsiString(s->Text), "41");
    s->MinValue = 5;
    s->MaxValue = 5;
    // An empty text is no number, so the up button starts from MinValue: 5 + 1 = 6. The bounds 5
    // and 5 are equal and do not hold the step back.
    s->Text = "";
    QTest::mouseClick(w, Qt::LeftButton, {}, button(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(AnsiString(s->Text), "6");
    // One key and three button clicks; the writes to Text, Value and the bounds in between added
    // nothing.
    EXPECT_EQ(n, 4);

    // A step stops at the ends of the integer range.
    s->Value = INT_MAX;
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ((int)s->Value, INT_MAX);
    s->Value = INT_MIN;
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ((int)s->Value, INT_MIN);
}

// ---- TGroupBox -------------------------------------------------------------------------

TEST_F(ControlsTest, GroupBoxHoldsItsChildren) {
    auto* box = make<TGroupBox>(16, 8, 300, 81);
    box->Caption = " Ajout d'un montant : ";
    auto* e = make<TEdit>(208, 40, 80, 21, box);
    EXPECT_EQ(e->Widget()->parentWidget(), box->Widget());
    // The edit's place counts from the box, so on the form it is (224, 48).
    EXPECT_EQ(e->Widget()->mapTo(form->Widget(), QPoint(0, 0)), QPoint(16 + 208, 8 + 40));
    EXPECT_EQ(static_cast<QGroupBox*>(box->Widget())->title(),
              QStringLiteral(" Ajout d'un montant : "));
}

// ---- the controls built from a layout ------------------------------------------------

class TFormControls : public TForm {
public:
    // Controls and handlers are registered by name first, so that LoadLayout can fill the pointers
    // and connect the events. The call belongs in this body: the members below are set to null
    // after TForm's constructor, which would wipe pointers filled any earlier.
    explicit TFormControls(TComponent* owner) : TForm(owner) {
        REGISTER_CONTROL(GroupBoxTransaction);
        REGISTER_CONTROL(RadioButtonDebit);
        REGISTER_CONTROL(RadioButtonCredit);
        REGISTER_CONTROL(DateTimePicker);
        REGISTER_CONTROL(LabelFiche);
        REGISTER_CONTROL(EditNomCompte);
        REGISTER_CONTROL(ComboBoxLibelle);
        REGISTER_CONTROL(ImageDebut);
        REGISTER_CONTROL(StringGridCompte);
        REGISTER_CONTROL(CheckListBoxEtat);
        REGISTER_CONTROL(ListBoxCompte);
        REGISTER_CONTROL(BtmOK);
        REGISTER_CONTROL(SpinEditCopies);
        REGISTER_HANDLER(RadioClick);
        REGISTER_HANDLER(AnyChange);
        REGISTER_HANDLER(AnyKeyPress);
        REGISTER_HANDLER(ImageClick);
        REGISTER_HANDLER(CheckClick);
        REGISTER_HANDLER(ListClick);
        LoadLayout("Tcontrols.dfm");
    }
    TGroupBox* GroupBoxTransaction = nullptr;
    TRadioButton* RadioButtonDebit = nullptr;
    TRadioButton* RadioButtonCredit = nullptr;
    TDateTimePicker* DateTimePicker = nullptr;
    TLabel* LabelFiche = nullptr;
    TEdit* EditNomCompte = nullptr;
    TComboBox* ComboBoxLibelle = nullptr;
    TImage* ImageDebut = nullptr;
    TStringGrid* StringGridCompte = nullptr;
    TCheckListBox* CheckListBoxEtat = nullptr;
    TListBox* ListBoxCompte = nullptr;
    TButton* BtmOK = nullptr;
    TCSpinEdit* SpinEditCopies = nullptr;
    // The log shared by all the handlers, in the order in which they ran.
    std::vector<std::string> events;

    // Both radio buttons share this handler, which tells them apart by sender; anything but the
    // debit button is logged as credit.
    void RadioClick(TObject* s) { events.push_back(s == RadioButtonDebit ? "debit" : "credit"); }
    void AnyChange(TObject*) { events.push_back("change"); }
    void AnyKeyPress(TObject*, char& k) { events.push_back("key " + std::to_string((int)k)); }
    void ImageClick(TObject*) { events.push_back("image"); }
    void CheckClick(TObject*) { events.push_back("check"); }
    void ListClick(TObject*) { events.push_back("list"); }
};

TEST(ControlsLayout, TheLayoutPropertiesReachTheWidgets) {
    std::unique_ptr<TFormControls> f(new TFormControls(nullptr));
    // Loading fires none of the program's events (Checked = True, Text, Date, items).
    EXPECT_EQ(f->events, std::vector<std::string>{});

    // The layout ticks debit, and yet the log above is empty: setting properties while loading
    // counts as a program write.
    EXPECT_TRUE((bool)f->RadioButtonDebit->Checked);
    EXPECT_FALSE((bool)f->RadioButtonCredit->Checked);
    EXPECT_EQ(f->RadioButtonDebit->Widget()->parentWidget(), f->GroupBoxTransaction->Widget());
    EXPECT_TRUE(f->RadioButtonDebit->Widget()->font().bold());
    EXPECT_FALSE(f->RadioButtonCredit->Widget()->font().bold());
    EXPECT_EQ(AnsiString(f->RadioButtonDebit->Caption),
              "D\xE9"
              "bit");
    EXPECT_DOUBLE_EQ((double)f->DateTimePicker->Date, 45000.25);  // the days of Date, then Time

    // Position and size must reach the Qt widget itself, not just the control's properties.
    EXPECT_EQ(f->LabelFiche->Widget()->geometry(), QRect(280, 8, 89, 16));
    EXPECT_EQ(AnsiString(f->EditNomCompte->Text), "Courant");
    EXPECT_EQ((int)f->EditNomCompte->MaxLength, 25);
    EXPECT_EQ((int)f->ComboBoxLibelle->Items->Count, 2);
    EXPECT_EQ(AnsiString(f->ComboBoxLibelle->Text), "");
    EXPECT_FALSE(static_cast<QLabel*>(f->ImageDebut->Widget())->pixmap().isNull());

    EXPECT_EQ((int)f->StringGridCompte->ColCount, 3);
    EXPECT_EQ((int)f->StringGridCompte->RowCount, 5);
    EXPECT_EQ((int)f->StringGridCompte->ColWidths[2], 50);
    EXPECT_EQ(((TGridRect)f->StringGridCompte->Selection).Top, 0);
    EXPECT_EQ((int)f->CheckListBoxEtat->Items->Count, 5);
    EXPECT_EQ((int)f->CheckListBoxEtat->ItemHeight, 24);
    EXPECT_EQ((int)f->ListBoxCompte->Items->Count, 2);
    // Loading two lines selects neither of them.
    EXPECT_EQ((int)f->ListBoxCompte->ItemIndex, -1);
    EXPECT_EQ((int)f->BtmOK->ModalResult, 1);
    EXPECT_FALSE((bool)f->BtmOK->Enabled);
    EXPECT_EQ((int)f->SpinEditCopies->Value, 2);

    // The bound handlers run on the user's actions.
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f->Widget()));
    QTest::mouseClick(f->RadioButtonCredit->Widget(), Qt::LeftButton);
    // Debit lost its mark to the click on credit, but Return does not tick it again: the log gets
    // a key and no second radio entry.
    QTest::keyClick(f->RadioButtonDebit->Widget(), Qt::Key_Return);
    QTest::mouseClick(f->ImageDebut->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    auto* checks = static_cast<QListWidget*>(f->CheckListBoxEtat->Widget());
    // y 28 falls in item 1, which covers 24 to 47 at the height of 24 checked above.
    QTest::mouseClick(checks->viewport(), Qt::LeftButton, {}, QPoint(4, 28));
    QTest::keyClicks(f->EditNomCompte->Widget(), "x");
    // One entry per action. The click on credit unticks debit without a debit entry, and the typed
    // x logs a change but no key.
    std::vector<std::string> expected = {"credit", "key 13", "image", "check", "change"};
    EXPECT_EQ(f->events, expected);
    EXPECT_EQ((int)f->CheckListBoxEtat->ItemIndex, 1);
}

}  // namespace
