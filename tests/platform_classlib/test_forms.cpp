// Forms and the application object: the event rules the program relies on.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <stdexcept>

#include "ClasslibTest.h"
#include "TestSupport.h"

namespace {

// A form with one button, built in code.
class TPlainForm : public TForm {
public:
    explicit TPlainForm(TComponent* owner) : TForm(owner) {
        Button = new TButton(this);
        // Owner and parent are two separate links: the constructor argument names the form as
        // owner, and this call puts the button's widget inside the form's.
        Button->SetParent(this);
        Button->Left = 10;
        Button->Top = 10;
        Button->Width = 80;
        Button->Height = 25;
        Button->Caption = "OK";
        // The client area leaves room for the whole button, which spans x 10 to 90 and y 10 to 35,
        // so a click at its centre lands on it.
        ClientWidth = 200;
        ClientHeight = 100;
    }
    TButton* Button;
};

// ---- OnShow ----------------------------------------------------------------

struct ShowStep {
    const char* what;
    std::function<void(TForm*)> act;
    int shows;     // OnShow calls so far
    bool visible;  // afterwards
};

// The rows run in order on one form, so a row starts from the state the row before it left and the
// counts add up. A row that asks for the state the form already has leaves the count alone: over
// the ten rows it goes 1, 1, 1, 1, 1, 2, 2, 3, 3, 4.
TEST_F(FormsTest, OnShowFiresOnEachHiddenToVisibleChangeOnly) {
    const ShowStep steps[] = {
        {"Visible = true on a hidden form", [](TForm* f) { f->Visible = true; }, 1, true},
        {"Visible = true on a visible form", [](TForm* f) { f->Visible = true; }, 1, true},
        {"Show on a visible form", [](TForm* f) { f->Show(); }, 1, true},
        {"Visible = false", [](TForm* f) { f->Visible = false; }, 1, false},
        {"Visible = false again", [](TForm* f) { f->Visible = false; }, 1, false},
        {"Show on a hidden form", [](TForm* f) { f->Show(); }, 2, true},
        {"Hide", [](TForm* f) { f->Hide(); }, 2, false},
        {"Visible = true after Hide", [](TForm* f) { f->Visible = true; }, 3, true},
        {"Close", [](TForm* f) { f->Close(); }, 3, false},
        {"Show after Close", [](TForm* f) { f->Show(); }, 4, true},
    };
    TPlainForm form(nullptr);
    int shows = 0;
    // Starts as true, the opposite of what is expected at the end, so the last check cannot pass
    // unless the handler ran and found the widget hidden.
    bool visibleInHandler = true;
    form.OnShow = [&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        ++shows;
        visibleInHandler = form.Widget()->isVisible();
    };
    EXPECT_FALSE(form.Visible);
    for (const ShowStep& s : steps) {
        s.act(&form);
        EXPECT_EQ(shows, s.shows) << s.what;
        EXPECT_EQ((bool)form.Visible, s.visible) << s.what;
        // The form's property and the Qt widget are checked separately, since one could change
        // without the other.
        EXPECT_EQ(form.Widget()->isVisible(), s.visible) << s.what;
    }
    EXPECT_FALSE(visibleInHandler) << "OnShow runs just before the window shows";
}

TEST_F(FormsTest, ShowModalFiresOnShow) {
    Watchdog dog;
    TPlainForm form(nullptr);
    int shows = 0;
    form.OnShow = [&](TObject*) { ++shows; };
    // Has to be scheduled before ShowModal, which does not return until the form is closed.
    After(20, [&] { form.Close(); });
    form.ShowModal();
    EXPECT_EQ(shows, 1);
}

// ---- Close -----------------------------------------------------------------

struct CloseCase {
    const char* what;
    // What the handler writes into its action argument; caNone refuses the close.
    TCloseAction action;
    bool userClose;  // the close box rather than Close()
    bool visibleAfter;
};

// A close first offers the handler caHide, then obeys what the handler leaves in the argument.
// Both ways in, the form's Close() and the close of the Qt widget, have to call OnClose exactly
// once.
TEST_F(FormsTest, CloseRunsOnCloseAndHidesUnlessRefused) {
    // One case a line.
    // clang-format off
    const CloseCase cases[] = {
        {"Close, caHide", caHide, false, false},
        {"Close, caNone", caNone, false, true},
        {"Close, caFree", caFree, false, false},
        {"close box, caHide", caHide, true, false},
        {"close box, caNone", caNone, true, true},
    };
    // clang-format on
    for (const CloseCase& c : cases) {
        // The form is a local that is read again after the close, so the caFree row also relies on
        // the object still being alive when Close() returns.
        TPlainForm form(nullptr);
        int closes = 0;
        // Starts as caNone so that the later comparison with caHide fails if the handler never
        // stored anything.
        TCloseAction given = caNone;
        form.OnClose = [&](TObject* sender, TCloseAction& action) {
            EXPECT_EQ(sender, &form);
            ++closes;
            // The offered action is saved before the next line overwrites it with the row's own.
            given = action;
            action = c.action;
        };
        form.Show();
        if (c.userClose)
            form.Widget()->close();
        else
            form.Close();
        EXPECT_EQ(closes, 1) << c.what;
        EXPECT_EQ(given, caHide) << c.what;
        EXPECT_EQ((bool)form.Visible, c.visibleAfter) << c.what;
        // Qt never destroys the window behind a form.
        EXPECT_FALSE(form.Widget()->testAttribute(Qt::WA_DeleteOnClose)) << c.what;
    }
}

// ---- ShowModal -------------------------------------------------------------

struct ModalCase {
    const char* what;
    // Takes the form as a parameter because the table is built before the form of each round
    // exists.
    std::function<void(TPlainForm*)> end;  // run from a timer during the modal loop
    int result;
};

// Each row ends the modal loop in a different way. Whatever the way, the return value and the
// form's ModalResult must agree, the form must be hidden, and OnClose must have run once, even
// when a handler merely wrote ModalResult.
TEST_F(FormsTest, ShowModalReturnsTheButtonsResultOrCancelWhenClosed) {
    const ModalCase cases[] = {
        {"button with ModalResult 1",
         [](TPlainForm* f) { QTest::mouseClick(f->Button->Widget(), Qt::LeftButton); }, mrOk},
        {"close box (window system close)",
         [](TPlainForm* f) { f->Widget()->windowHandle()->close(); }, mrCancel},
        {"close event on the widget", [](TPlainForm* f) { f->Widget()->close(); }, mrCancel},
        {"Close()", [](TPlainForm* f) { f->Close(); }, mrCancel},
        {"ModalResult written by a handler", [](TPlainForm* f) { f->ModalResult = mrYes; }, mrYes},
    };
    for (const ModalCase& c : cases) {
        Watchdog dog;
        TPlainForm form(nullptr);
        // The button carries mrOk in all rows but is clicked in the first alone, so the mrCancel
        // rows also show that an unused button result does not leak into the outcome.
        form.Button->ModalResult = mrOk;
        int clicks = 0, closes = 0;
        form.Button->OnClick = [&](TObject*) { ++clicks; };
        form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
        bool modalWhileShown = false;
        // The lambda holds c and form by reference. Both are still alive when it runs, because
        // ShowModal blocks in this scope until the loop is over.
        After(20, [&] {
            modalWhileShown =
                QApplication::activeModalWidget() == form.Widget() && form.Widget()->isVisible();
            c.end(&form);
        });
        int r = form.ShowModal();
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ((int)form.ModalResult, c.result) << c.what;
        EXPECT_TRUE(modalWhileShown) << c.what;
        EXPECT_FALSE(form.Visible) << c.what;
        EXPECT_EQ(closes, 1) << c.what << ": OnClose runs once whatever ends the loop";
        // ShowModal makes the window modal for the time of the loop and must undo that, or a later
        // plain Show would block the other windows.
        EXPECT_EQ(form.Widget()->windowModality(), Qt::NonModal) << c.what;
        if (c.result == mrOk) {
            EXPECT_EQ(clicks, 1) << c.what;
        }
    }
}

// A refused close must also withdraw the result that caused it. The click asks for mrOk and is
// refused, so ModalResult goes back to mrNone; the second close is accepted and yields mrCancel,
// not the earlier mrOk.
TEST_F(FormsTest, OnCloseRefusingKeepsTheModalLoopGoing) {
    Watchdog dog;
    TPlainForm form(nullptr);
    form.Button->ModalResult = mrOk;
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction& action) {
        // The first call makes closes 1 and refuses; the second makes it 2 and leaves the offered
        // action as it is, which lets the form close.
        if (++closes == 1) action = caNone;
    };
    bool stillShownAfterRefusal = false;
    After(20, [&] { QTest::mouseClick(form.Button->Widget(), Qt::LeftButton); });
    After(60, [&] {
        // Read before the next line closes the form, since that close changes both the visibility
        // and the result.
        stillShownAfterRefusal = form.Widget()->isVisible() && form.ModalResult == mrNone;
        form.Widget()->close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(stillShownAfterRefusal);
    EXPECT_EQ(closes, 2);
}

TEST_F(FormsTest, OtherWindowsTakeNoInputDuringShowModal) {
    Watchdog dog;
    TPlainForm behind(nullptr);
    int behindClicks = 0;
    behind.Button->OnClick = [&](TObject*) { ++behindClicks; };
    behind.Show();
    // Waits until the window is on screen, so that a count of zero later on comes from the modal
    // loop and not from a window that was not ready for a click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(behind.Widget()));

    TPlainForm dialog(nullptr);
    dialog.Button->ModalResult = mrOk;
    // -1 tells a timer that never ran from one that ran and counted 0 clicks.
    int clicksDuringModal = -1;
    bool behindEnabledFlag = false;
    After(30, [&] {
        // This click comes first because the one on the dialog ends the loop. Both take the same
        // route, so the mrOk that the second produces shows that the route works while the first
        // is blocked.
        ClickThroughWindow(behind.Button->Widget());
        clicksDuringModal = behindClicks;
        behindEnabledFlag = behind.Enabled;
        ClickThroughWindow(dialog.Button->Widget());
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(clicksDuringModal, 0);
    EXPECT_TRUE(behindEnabledFlag) << "the program's own Enabled flag is untouched";
    // The same click reaches the window once the modal loop is over.
    ClickThroughWindow(behind.Button->Widget());
    EXPECT_EQ(behindClicks, 1);
}

// A button's ModalResult closes the form during ShowModal only; on a form opened with Show the
// click leaves it visible.
TEST_F(FormsTest, ButtonModalResultOutsideAModalLoopKeepsTheFormOpen) {
    TPlainForm form(nullptr);
    form.Button->ModalResult = mrOk;
    form.Show();
    QTest::mouseClick(form.Button->Widget(), Qt::LeftButton);
    EXPECT_TRUE(form.Visible);
}

// ---- Run and the main form ---------------------------------------------------

class TMainForm : public TPlainForm {
public:
    explicit TMainForm(TComponent* owner) : TPlainForm(owner) {}
};
// Both pointers have the same form class, so which one is the main form depends on the order of
// the CreateForm calls and not on the type.
TMainForm* MainFormRef = nullptr;
TMainForm* OtherFormRef = nullptr;

// The timers run inside Run, 20 apart, and add a step after their action. Had any action on the
// other form ended the loop, the later steps would be missing from the list; the main form's close
// comes last and lets Run return.
TEST_F(FormsTest, OnlyTheMainFormsCloseEndsRun) {
    Watchdog dog;
    Application->CreateForm(&MainFormRef);
    Application->CreateForm(&OtherFormRef);
    ASSERT_EQ(Application->MainForm, MainFormRef);
    int mainShows = 0;
    MainFormRef->OnShow = [&](TObject*) { ++mainShows; };

    std::vector<std::string> steps;
    After(20, [&] {
        OtherFormRef->Show();
        steps.push_back("other shown");
    });
    After(40, [&] {
        OtherFormRef->Close();
        steps.push_back("other closed");
    });
    After(60, [&] {
        // Shown again because the step before left the form closed, and closing a hidden form
        // would prove nothing.
        OtherFormRef->Show();
        OtherFormRef->Widget()->close();
        steps.push_back("other close box");
    });
    After(80, [&] {
        OtherFormRef->Show();
        OtherFormRef->Hide();
        steps.push_back("other hidden");
    });
    After(100, [&] {
        steps.push_back("loop still running");
        MainFormRef->Widget()->close();
    });

    Application->Run();
    // The test never shows the main form itself, so the single OnShow comes from Run.
    EXPECT_EQ(mainShows, 1);
    EXPECT_FALSE(MainFormRef->Visible);
    EXPECT_EQ(steps, (std::vector<std::string>{"other shown", "other closed", "other close box",
                                               "other hidden", "loop still running"}));
}

// Two loops are nested here: Run, and inside it the ShowModal of the other form. Closing the main
// form has to unwind both, the inner one with mrCancel and a hidden form, before Run can return.
TEST_F(FormsTest, MainFormCloseFromAModalLoopEndsRunToo) {
    Watchdog dog;
    Application->CreateForm(&MainFormRef);
    Application->CreateForm(&OtherFormRef);
    int modalResult = -1;
    After(20, [&] {
        // Scheduled before ShowModal blocks the outer timer's handler, so it fires inside the
        // inner loop.
        After(20, [&] { MainFormRef->Close(); });
        modalResult = OtherFormRef->ShowModal();
    });
    Application->Run();
    EXPECT_EQ(modalResult, mrCancel);
    EXPECT_FALSE(OtherFormRef->Visible);

    // A later modal loop works as usual.
    After(20, [&] { OtherFormRef->ModalResult = mrOk; });
    // If the request that ended Run were still pending, or the old mrCancel were kept, this call
    // would not return mrOk.
    EXPECT_EQ(OtherFormRef->ShowModal(), mrOk);
}

// ---- exceptions from handlers --------------------------------------------------

struct ThrowCase {
    const char* what;
    // A function that throws rather than a stored exception, so that each row throws its own type,
    // an int included.
    std::function<void()> raise;
    std::string text;
};

// An Exception, or a class caught as one, shows its message in the box. Other types give an empty
// text: neither "foreign" nor 42 appears. In all four rows there is one box, and the loop goes on.
TEST_F(FormsTest, AHandlersExceptionReachesTheStandardBoxAndTheLoopGoesOn) {
    const ThrowCase cases[] = {
        {"Exception", [] { throw Exception("Montant \xE9rron\xE9"); }, "Montant \xE9rron\xE9"},
        {"EConvertError", [] { throw EConvertError("'x' is not a valid number"); },
         "'x' is not a valid number"},
        {"std::runtime_error", [] { throw std::runtime_error("foreign"); }, ""},
        {"int", [] { throw 42; }, ""},
    };
    Application->Title = "Lirvan";
    for (const ThrowCase& c : cases) {
        // The first form created becomes the main form. Without this, the form of the first round
        // would stay the main one, and closing the form of the second round would not end Run.
        Application->DestroyForms();
        Watchdog dog;
        BoxRecorder boxes;
        Application->CreateForm(&MainFormRef);
        MainFormRef->Button->OnClick = [&](TObject*) { c.raise(); };
        bool after = false;
        After(20, [&] { QTest::mouseClick(MainFormRef->Button->Widget(), Qt::LeftButton); });
        // Fires after the click at 20, so it runs only if the loop survived the exception, and its
        // Close is what ends Run.
        After(40, [&] {
            after = true;
            MainFormRef->Close();
        });
        Application->Run();
        EXPECT_TRUE(after) << c.what << ": the loop went on after the exception";
        // An assertion that stops the test, because the lines below read element 0.
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes[0].text, c.text) << c.what;
        EXPECT_EQ(boxes.boxes[0].caption, "Lirvan") << c.what;
        EXPECT_EQ(boxes.boxes[0].flags, 0x10u) << c.what;
    }
}

// Dispatch is called here directly, with no event loop around it. It shows the box itself and
// returns normally even if showing the box throws.
TEST_F(FormsTest, DispatchNeverLetsAnExceptionThrough) {
    BoxRecorder boxes;
    Application->Title = "T\xEAte";
    EXPECT_NO_THROW(Dispatch([] { throw Exception("un"); }));
    EXPECT_NO_THROW(Dispatch([] { throw std::logic_error("deux"); }));
    // The box itself failing must not escape either.
    boxes.onBox = [](const MessageBoxCall&) { throw Exception("box"); };
    EXPECT_NO_THROW(Dispatch([] { throw Exception("trois"); }));
    // The third call is counted although its hook throws, so the recorder stores a box before it
    // runs the hook.
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "un");
    EXPECT_EQ(boxes.boxes[0].caption, "T\xEAte");
    EXPECT_EQ(boxes.boxes[1].text, "");
}

// ---- CreateForm ----------------------------------------------------------------

class TCheckedForm;
// Declared ahead of the class because the constructor compares this global with its own address.
TCheckedForm* CheckedForm = nullptr;
bool GlobalSetBeforeConstructor = false;

class TCheckedForm : public TForm {
public:
    explicit TCheckedForm(TComponent* owner) : TForm(owner) {
        // True only if CreateForm stored the address before it ran the constructor. Code in a
        // form's constructor can therefore already reach the form through its global.
        GlobalSetBeforeConstructor = CheckedForm == this;
        EXPECT_EQ(owner, Application);
    }
};

class TFailingForm;
TFailingForm* FailingForm = nullptr;

class TFailingForm : public TForm {
public:
    // The TForm base is complete when the body throws, so C++ runs the base's destructor but not
    // that of TFailingForm.
    explicit TFailingForm(TComponent* owner) : TForm(owner) { throw Exception("layout broken"); }
};

TEST_F(FormsTest, CreateFormSetsTheGlobalFirstAndTheFirstFormIsTheMainForm) {
    Application->CreateForm(&CheckedForm);
    EXPECT_TRUE(GlobalSetBeforeConstructor);
    EXPECT_EQ(Application->MainForm, CheckedForm);
    // Kept because the second CreateForm overwrites CheckedForm with the new form, while the main
    // form stays the first one. After DestroyForms this pointer must no longer be followed.
    TCheckedForm* first = CheckedForm;
    Application->CreateForm(&CheckedForm);
    EXPECT_EQ(Application->MainForm, first);
    Application->DestroyForms();
    EXPECT_EQ(Application->MainForm, nullptr);
}

TEST_F(FormsTest, AConstructorsExceptionLeavesThePointerNullAndPropagates) {
    int componentsBefore = Application->ComponentCount();
    // A value that is neither null nor a real form, and is never followed. The null found
    // afterwards must therefore have been written by CreateForm.
    FailingForm = reinterpret_cast<TFailingForm*>(0x1);
    try {
        Application->CreateForm(&FailingForm);
        ADD_FAILURE() << "no exception";
    } catch (Exception& e) {
        EXPECT_EQ(e.Message, "layout broken");
    }
    EXPECT_EQ(FailingForm, nullptr);
    EXPECT_EQ(Application->MainForm, nullptr);
    // The form that failed must not stay in the application's list of components, or a later
    // clean-up would meet an object that is already gone.
    EXPECT_EQ(Application->ComponentCount(), componentsBefore);
}

// ---- window properties ---------------------------------------------------------

TEST_F(FormsTest, CaptionAndClientSize) {
    TForm form(nullptr);
    // The bytes are Windows-1252: E9 is e acute and 80 the euro sign. The widget gets them as
    // Unicode, the property gives the same bytes back, and the two leading spaces survive both
    // ways.
    form.Caption = "  Solde D\xE9part \x80";
    form.ClientWidth = 201;
    form.ClientHeight = 153;
    EXPECT_EQ(form.Widget()->windowTitle(),
              QString::fromUtf8("  Solde D\xC3\xA9part \xE2\x82\xAC"));
    EXPECT_EQ(form.Caption(), "  Solde D\xE9part \x80");
    form.Show();
    EXPECT_EQ(form.Widget()->size(), QSize(201, 153));
    EXPECT_EQ((int)form.ClientWidth, 201);
    EXPECT_EQ((int)form.ClientHeight, 153);
}

struct BorderCase {
    const char* what;
    TFormBorderStyle style;
    TBorderIcons icons;
    bool fixedSize, frameless, closeButton, minimize, maximize;
};

TEST_F(FormsTest, BorderStyleAndIcons) {
    const BorderCase cases[] = {
        {"bsSingle, system menu + minimize", bsSingle, TBorderIcons() << biSystemMenu << biMinimize,
         true, false, true, true, false},
        {"bsDialog, system menu", bsDialog, TBorderIcons() << biSystemMenu, true, false, true,
         false, false},
        {"bsSizeable, all icons", bsSizeable,
         TBorderIcons() << biSystemMenu << biMinimize << biMaximize, false, false, true, true,
         true},
        {"bsSingle, no icons", bsSingle, TBorderIcons(), true, false, false, false, false},
        {"bsNone", bsNone, TBorderIcons() << biSystemMenu, true, true, false, false, false},
    };
    for (const BorderCase& c : cases) {
        TForm form(nullptr);
        form.BorderStyle = c.style;
        form.BorderIcons = c.icons;
        form.ClientWidth = 300;
        form.ClientHeight = 200;
        form.Show();
        QWidget* w = form.Widget();
        Qt::WindowFlags f = w->windowFlags();
        // A form that cannot be resized has equal minimum and maximum sizes; a sizeable one has
        // different ones.
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixedSize) << c.what;
        EXPECT_EQ(w->size(), QSize(300, 200)) << c.what;
        EXPECT_EQ(f.testFlag(Qt::FramelessWindowHint), c.frameless) << c.what;
        // The close button depends on both properties: bsSingle without biSystemMenu has none, and
        // bsNone has none although biSystemMenu is set.
        EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.closeButton) << c.what;
        EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), c.minimize) << c.what;
        EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), c.maximize) << c.what;
        EXPECT_TRUE(w->isVisible()) << c.what;
    }
}

TEST_F(FormsTest, DesktopCentreAtFirstShowThenWhereItWas) {
    TForm form(nullptr);
    form.Position = poDesktopCenter;
    form.ClientWidth = 300;
    form.ClientHeight = 200;
    form.Show();
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint centre = form.Widget()->frameGeometry().center();
    // Whole-pixel centres can be off by one in x and one in y after halving, so a summed distance
    // of up to 2 is accepted.
    EXPECT_LE((centre - area.center()).manhattanLength(), 2);
    form.Widget()->move(10, 20);
    form.Hide();
    // The second show must keep the place the window was moved to; centring again would lose (10,
    // 20).
    form.Show();
    EXPECT_EQ(form.Widget()->pos(), QPoint(10, 20));
}

TMainForm* PositionMain = nullptr;

TEST_F(FormsTest, MainFormCentreAtFirstShow) {
    Application->CreateForm(&PositionMain);
    PositionMain->ClientWidth = 400;
    PositionMain->ClientHeight = 300;
    PositionMain->Show();
    // Moved away from the middle of the screen so that centring on the desktop would be noticed.
    // Frames aside, the main form's centre is (249, 209), which puts the dialog of 100 by 80 at
    // (200, 170).
    PositionMain->Widget()->move(50, 60);
    TForm dialog(nullptr);
    dialog.Position = poMainFormCenter;
    dialog.ClientWidth = 100;
    dialog.ClientHeight = 80;
    dialog.Show();
    QPoint d = dialog.Widget()->frameGeometry().center();
    QPoint m = PositionMain->Widget()->frameGeometry().center();
    EXPECT_LE((d - m).manhattanLength(), 2);
}

// ---- a disabled form -----------------------------------------------------------

// What a user does to a form, through its window as the platform delivers it.
struct InputCase {
    const char* what;
    std::function<void(TPlainForm&, TEdit*)> act;
    // What the input did: a click of the button, a close, the edit's text.
    int clicks;
    int closes;
    const char* text;
};

// Each input is sent twice to the same form. While the form is disabled nothing may happen; after
// it is enabled the same input must have the effect the row gives, which shows that the input
// itself works.
TEST_F(FormsTest, ADisabledFormTakesNoInputItsCloseBoxIncluded) {
    auto keyOn = [](TWinControl* c, Qt::Key k) {
        c->SetFocus();
        // The key goes to the window and not to the control, so Qt has to pass it on to the
        // control with the focus, as it does for real typing.
        QTest::keyClick(c->Widget()->window()->windowHandle(), k);
    };
    const InputCase cases[] = {
        {"a click on the button",
         [](TPlainForm& f, TEdit*) { ClickThroughWindow(f.Button->Widget()); }, 1, 0, ""},
        {"Space on the button", [&](TPlainForm& f, TEdit*) { keyOn(f.Button, Qt::Key_Space); }, 1,
         0, ""},
        {"Return on the button", [&](TPlainForm& f, TEdit*) { keyOn(f.Button, Qt::Key_Return); }, 1,
         0, ""},
        {"typing into the edit",
         [](TPlainForm& f, TEdit* e) {
             e->SetFocus();
             QTest::keyClick(f.Widget()->windowHandle(), '1');
             QTest::keyClick(f.Widget()->windowHandle(), '2');
         },
         0, 0, "12"},
        {"the close box",
         [](TPlainForm& f, TEdit*) {
             QCloseEvent close;
             QCoreApplication::sendEvent(f.Widget(), &close);
         },
         0, 1, ""},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPlainForm form(nullptr);
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->Left = 10;
        edit->Top = 50;
        int clicks = 0, closes = 0;
        form.Button->OnClick = [&](TObject*) { ++clicks; };
        form.OnClose = [&](TObject*, TCloseAction& a) {
            ++closes;
            // The refusal keeps the form open, so its state can still be read after the close box
            // row.
            a = caNone;
        };
        form.Show();
        QApplication::setActiveWindow(form.Widget());
        // Qt passes keys to the focus control of the active window, so the form has to be active
        // before any key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));

        form.Enabled = false;
        c.act(form, edit);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(AnsiString(edit->Text), "");
        EXPECT_FALSE(form.Enabled);

        form.Enabled = true;
        c.act(form, edit);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(AnsiString(edit->Text), c.text);
    }
}

// Disabling a Qt widget disables and greys its children as well. The form's Enabled must therefore
// not reach the widgets: the picture stays the same and the button's widget still counts as
// enabled.
TEST_F(FormsTest, ADisabledFormIsDrawnAsItWasAndADisabledControlGreyed) {
    TPlainForm form(nullptr);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    const QImage before = form.Widget()->grab().toImage();
    form.Enabled = false;
    EXPECT_EQ(form.Widget()->grab().toImage(), before) << "the whole form greyed";
    EXPECT_TRUE(form.Button->Widget()->isEnabled());

    // Enabled again first, so that the difference in the button's rectangle can come only from the
    // button's own flag.
    form.Enabled = true;
    form.Button->Enabled = false;
    const QRect button = form.Button->Widget()->geometry();
    EXPECT_NE(form.Widget()->grab(button).toImage(), before.copy(button))
        << "a control the program disables is greyed";
    EXPECT_FALSE(form.Button->Widget()->isEnabled());
}

TEST_F(FormsTest, FormsStartInTheDefaultFontAndControlsInheritIt) {
    TPlainForm form(nullptr);
    // The name the program sees stays the one it knows, while the widget is drawn in a substitute
    // family, DejaVu Sans.
    EXPECT_EQ(form.Font->Name(), "MS Sans Serif");
    EXPECT_EQ((int)form.Font->Size, 8);
    // 8 points at 96 dpi are 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    EXPECT_EQ(form.Widget()->font().pixelSize(), 11);
    EXPECT_EQ(form.Widget()->font().family(), "DejaVu Sans");
    EXPECT_EQ(form.Button->Font->Name(), "MS Sans Serif");
    EXPECT_EQ(form.Button->Widget()->font().pixelSize(), 11);
    // Changing one attribute gives the button its own style without touching the form's font, and
    // the name is still inherited.
    form.Button->Font->Style = TFontStyles() << fsBold;
    EXPECT_TRUE(form.Button->Widget()->font().bold());
    EXPECT_FALSE(form.Widget()->font().bold());
    EXPECT_EQ(form.Button->Font->Name(), "MS Sans Serif")
        << "the rest of the font stays the parent's";
}

}  // namespace
