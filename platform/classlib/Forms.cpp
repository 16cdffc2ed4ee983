/*
 * Ties each form to a top-level Qt window and runs the application around the forms. Property
 * setters store the wanted value in State and then push it to the window through applyWindowFlags
 * and applyClientSize. A user's close arrives at closeEvent and goes on to Close, while ShowModal
 * nests an event loop that ends once ModalResult is set. The application object keeps the list of
 * forms and the terminated_ flag, which lets Run and the modal loops inside it unwind together.
 */
#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "Dispatch.h"
#include "QtText.h"
#include "Windows.h"

// May be null, so the form code tests it before each use.
TApplication* Application = nullptr;

// ---- forms ---------------------------------------------------------------

// The top-level window behind a form. A user's close runs the form's Close; Qt itself
// never hides, deletes or quits on a close. A disabled form refuses the close box too.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : QWidget(nullptr, Qt::Window), form_(form) {
        MarkFormWindow(this);
    }
    // Null from the form's destructor on, because the window lives a little longer than that;
    // closeEvent and the input filter test it.
    TForm* form_;

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        TForm* f = form_;
        if (f && f->Enabled) Dispatch([f] { f->Close(); });
    }
};

namespace {

// A disabled form takes none of the user's input but keeps its look: its window is never
// disabled in Qt (that would grey every control on it); the input meant for any widget of
// it is dropped here instead, before the widget or a control's own filter sees it.
class DisabledFormInput : public QObject {
public:
    // Called by each form's constructor, but one filter on the application serves all of them.
    // Without a QApplication it does nothing, and a later call tries again.
    static void install() {
        static DisabledFormInput* filter = nullptr;
        if (filter || !qApp) return;
        filter = new DisabledFormInput;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }

    // Returning true drops the event. The filter sees the events of the whole application, so the
    // cheap type test comes first, and isWidgetType must hold before the static_cast. A widget
    // whose top-level window is not a FormWindow is left alone.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (!isUserInput(ev->type()) || !obj->isWidgetType()) return false;
        auto* window = dynamic_cast<FormWindow*>(static_cast<QWidget*>(obj)->window());
        return window && window->form_ && !window->form_->Enabled;
    }

private:
    // Leave and HoverLeave are not listed, so a control that was highlighted when its form was
    // disabled can still lose the highlight. Paint, timer and close events pass too; closeEvent
    // makes its own test of Enabled.
    static bool isUserInput(QEvent::Type t) {
        switch (t) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::HoverEnter:
            case QEvent::HoverMove:
            case QEvent::Enter:
            case QEvent::ContextMenu:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop: return true;
            default: return false;
        }
    }
};

}  // namespace

struct TForm::State {
    FormWindow* window = nullptr;  // deleted by the base with the other widgets
    AnsiString caption;
    // The size last asked for; the ClientWidth and ClientHeight properties read the window itself,
    // which the user may have resized.
    int clientWidth = 320;
    int clientHeight = 240;
    TFormBorderStyle borderStyle = bsSizeable;
    TBorderIcons borderIcons = TBorderIcons() << biSystemMenu << biMinimize << biMaximize;
    TPosition position = poDesigned;
    int designLeft = 0, designTop = 0;
    // Tells a layout position of 0 from none at all. Either coordinate sets it, so a layout with
    // only Left = 100 places the window at (100, 0).
    bool designPlaced = false;
    bool shownOnce = false;
    TModalResult modalResult = mrNone;
    // Points to a local variable of ShowModal, so it is set only while that loop object exists.
    QEventLoop* modalLoop = nullptr;
    // Set before the form is shown, earlier than modalLoop, so a Close or Hide from OnShow already
    // counts as modal.
    bool inModal = false;
    bool closedInModal = false;  // the modal loop ended through Close (OnClose ran)
};

TForm::TForm(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return state_->caption; },
              [this](const AnsiString& v) {
                  state_->caption = v;
                  state_->window->setWindowTitle(ToQt(v));
              }),
      ClientWidth([this] { return state_->window->width(); },
                  [this](const int& v) {
                      state_->clientWidth = v;
                      applyClientSize();
                  }),
      ClientHeight([this] { return state_->window->height(); },
                   [this](const int& v) {
                       state_->clientHeight = v;
                       applyClientSize();
                   }),
      BorderStyle([this] { return state_->borderStyle; },
                  [this](const TFormBorderStyle& v) {
                      state_->borderStyle = v;
                      applyWindowFlags();
                      applyClientSize();
                  }),
      BorderIcons([this] { return state_->borderIcons; },
                  [this](const TBorderIcons& v) {
                      state_->borderIcons = v;
                      applyWindowFlags();
                  }),
      Position([this] { return state_->position; },
               [this](const TPosition& v) { state_->position = v; }),
      ModalResult([this] { return state_->modalResult; },
                  [this](const TModalResult& v) {
                      state_->modalResult = v;
                      // mrNone leaves the loop running. Without a loop yet, as in OnShow under
                      // ShowModal, the stored value is enough: ShowModal tests it before it starts
                      // waiting.
                      if (v != mrNone && state_->modalLoop) state_->modalLoop->exit(0);
                  }),
      state_(new State) {
    // The window must exist before the apply calls below, which work on it directly.
    state_->window = new FormWindow(this);
    DisabledFormInput::install();
    setWidget(state_->window);
    // Every form starts in the class library's default font.
    Font->makeOwn();
    applyWindowFlags();
    applyClientSize();
}

TForm::~TForm() {
    if (state_->modalLoop) state_->modalLoop->exit(0);
    // The base deletes the window later; until then its events must find no form.
    state_->window->form_ = nullptr;
    if (Application) {
        // DestroyForms has already taken the form off the list, in which case nothing is found
        // here; a form deleted on its own is removed now, so that DestroyForms cannot delete it
        // twice.
        auto& forms = Application->forms_;
        forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
        if (Application->MainForm == this) Application->MainForm = nullptr;
    }
}

// Works out the full set of flags from the border style and icons. CustomizeWindowHint switches
// off Qt's default title bar buttons, so just the ones added here appear: with the default icons a
// bsDialog form gets a system menu and a close box, but no minimise or maximise box.
void TForm::applyWindowFlags() {
    QWidget* w = state_->window;
    const TBorderIcons icons = state_->borderIcons;
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (state_->borderStyle) {
        case bsNone: f = Qt::Window | Qt::FramelessWindowHint; break;
        case bsDialog:
            f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (icons.Contains(biSystemMenu))
                f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (icons.Contains(biSystemMenu)) f |= Qt::WindowCloseButtonHint;
            break;
        default:
            if (icons.Contains(biSystemMenu))
                f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (icons.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
            if (icons.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
            break;
    }
    // Setting equal flags would still hide the window and show it again.
    if (w->windowFlags() == f) return;
    // Read before the flags change, since that hides the window. The window is shown again
    // directly and not through Visible, so OnShow does not fire a second time.
    bool shown = w->isVisible();
    w->setWindowFlags(f);  // hides the window
    if (shown) w->show();
}

void TForm::applyClientSize() {
    QWidget* w = state_->window;
    QSize size(state_->clientWidth, state_->clientHeight);
    switch (state_->borderStyle) {
        case bsSizeable:
        case bsSizeToolWin:
            // A former fixed style left minimum and maximum at the same size; unless both are
            // lifted first, resize would be held to the old size.
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(size);
            break;
        default: w->setFixedSize(size); break;
    }
}

// Runs after OnShow and before the window appears, so a Position or size set in that handler still
// counts.
void TForm::placeAtFirstShow() {
    QWidget* w = state_->window;
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // The frame's size is known once the platform window exists.
    w->winId();
    QSize frame = w->frameGeometry().size();
    // Centres the frame on `r` and keeps it inside the screen area. With an area of 1920 x 1040 at
    // (0, 0) and a frame of 400 x 300, the centre gives (760, 370). QRect's right() is left +
    // width - 1, hence the + 1: the largest x is 1919 - 400 + 1 = 1520. The max is applied last,
    // so a frame larger than the area keeps its top left corner visible.
    auto centreOn = [&](const QRect& r) {
        QPoint p(r.x() + (r.width() - frame.width()) / 2,
                 r.y() + (r.height() - frame.height()) / 2);
        p.setX(std::max(area.left(), std::min(p.x(), area.right() - frame.width() + 1)));
        p.setY(std::max(area.top(), std::min(p.y(), area.bottom() - frame.height() + 1)));
        w->move(p);
    };
    switch (state_->position) {
        case poScreenCenter:
        case poDesktopCenter: centreOn(area); break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            TForm* main = Application ? Application->MainForm : nullptr;
            // A main form that was never shown has no settled place to centre on, and a form
            // cannot centre on itself; both fall back to the screen.
            if (main && main != this && main->state_->shownOnce)
                centreOn(main->state_->window->frameGeometry());
            else
                centreOn(area);
            break;
        }
        case poDesigned:
            // Without a position from the layout the window system chooses the place.
            if (state_->designPlaced) w->move(state_->designLeft, state_->designTop);
            break;
        default: break;
    }
}

void TForm::applyVisible(bool v) {
    QWidget* w = state_->window;
    if (v) {
        if (w->isVisible()) return;
        // A copy, so the handler may assign OnShow anew while it runs.
        TNotifyEvent handler = OnShow;
        if (handler) Dispatch([&] { handler(this); });
        if (w->isVisible()) return;  // the handler showed it already
        if (!state_->shownOnce) {
            placeAtFirstShow();
            state_->shownOnce = true;
        }
        w->show();
    } else {
        w->hide();
        // Hiding a modal form ends its loop.
        if (state_->inModal && state_->modalResult == mrNone) {
            // Marked before the result is set, so that ShowModal does not fire OnClose for a form
            // that was hidden.
            state_->closedInModal = true;
            ModalResult = mrCancel;
        }
    }
}

// Asks the window and keeps no flag, so the direct hide at the end of ShowModal shows up here too.
bool TForm::readVisible() const { return state_->window->isVisible(); }

// The flag alone: the input filter and the close box read it.
void TForm::applyEnabled(bool) {}

namespace {

void bringToFront(QWidget* w) {
    // The offscreen platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
}

}  // namespace

// On a form that is already visible this just brings it to the front.
void TForm::Show() {
    Visible = true;
    bringToFront(state_->window);
}

void TForm::Hide() { Visible = false; }

void TForm::Close() {
    // Without a handler, or when the handler throws before it chooses, the form hides.
    TCloseAction action = caHide;
    TCloseEvent handler = OnClose;
    if (handler) Dispatch([&] { handler(this, action); });
    if (action == caNone) return;
    // A modal form is not minimised, since its loop would go on waiting; it is closed like the
    // rest.
    if (action == caMinimize && !state_->inModal) {
        state_->window->showMinimized();
        return;
    }
    // Must come before Hide, and is needed when a result such as mrOk is already set: applyVisible
    // then leaves the mark alone, and ShowModal would fire OnClose a second time.
    if (state_->inModal) state_->closedInModal = true;
    Hide();
    if (state_->inModal && state_->modalResult == mrNone) ModalResult = mrCancel;
    // Closing the main form ends the program, even while other forms are open.
    if (Application && Application->MainForm == this) Application->Terminate();
}

// Shows the form, waits for a result and returns it. A button that sets mrOk ends the loop;
// OnClose then runs, and either refuses with caNone, which starts the wait again, or lets mrOk be
// returned. The close box goes through Close instead, which has already run OnClose and set
// mrCancel.
int TForm::ShowModal() {
    State& st = *state_;
    // Thrown before any state changes, so a running modal call is not disturbed.
    if (st.inModal || st.window->isVisible()) throw Exception("Cannot make a visible window modal");
    st.modalResult = mrNone;
    st.inModal = true;
    st.closedInModal = false;
    // Qt applies modality when a window is shown, so it is set while the form is still hidden.
    st.window->setWindowModality(Qt::ApplicationModal);
    Visible = true;
    bringToFront(st.window);
    QEventLoop loop;
    st.modalLoop = &loop;
    auto terminated = [] { return Application && Application->terminated_; };
    for (;;) {
        // OnShow may have set a result or ended the program already; a loop started then would
        // miss that and wait on.
        if (st.modalResult == mrNone && !terminated()) loop.exec(QEventLoop::DialogExec);
        // The loop can also end with no result, when Terminate leaves it: that counts as mrCancel.
        // On termination OnClose is not asked, so a form cannot hold up the end of the program.
        if (st.modalResult == mrNone || terminated()) {
            if (st.modalResult == mrNone) st.modalResult = mrCancel;
            break;
        }
        if (!st.closedInModal) {
            // A modal result from a button closes the form as a close would: OnClose may refuse.
            TCloseAction action = caHide;
            TCloseEvent handler = OnClose;
            if (handler) Dispatch([&] { handler(this, action); });
            if (action == caNone) {
                // The refused result is cleared, or the next round would skip the wait and ask
                // OnClose again at once.
                st.modalResult = mrNone;
                continue;
            }
        }
        break;
    }
    // The loop is a local variable, so the pointer is cleared before it goes; later ModalResult
    // writes are merely stored.
    st.modalLoop = nullptr;
    st.inModal = false;
    st.window->hide();
    // A later Show must open an ordinary window that does not block the others.
    st.window->setWindowModality(Qt::NonModal);
    return st.modalResult;
}

const LayoutClass& TForm::Layout() {
    typedef TForm C;
    static const LayoutClass table =
        LayoutTable<C>("TForm", TWinControl::Layout())
            .Value("Caption", &C::Caption)
            .Value("ClientWidth", &C::ClientWidth)
            .Value("ClientHeight", &C::ClientHeight)
            .Set("BorderStyle",
                 [](C& f, const LayoutEntry& e) {
                     // The position of a name in the list becomes the enum value, so the list must
                     // keep the order of the enum.
                     f.BorderStyle = TFormBorderStyle(
                         LayoutEnum(e, {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                        "bsToolWindow", "bsSizeToolWin"}));
                 })
            .Set("BorderIcons",
                 [](C& f, const LayoutEntry& e) {
                     unsigned bits =
                         LayoutSet(e, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
                     TBorderIcons icons;
                     // Bit b stands for the enum value b: a mask of 5, bits 0 and 2, adds the
                     // values 0 and 2.
                     for (int b = biSystemMenu; b <= biHelp; ++b)
                         if (bits & (1u << b)) icons << TBorderIcon(b);
                     f.BorderIcons = icons;
                 })
            .Set("Position",
                 [](C& f, const LayoutEntry& e) {
                     f.Position = TPosition(LayoutEnum(
                         e, {"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter",
                             "poMainFormCenter", "poOwnerFormCenter"}));
                 })
            // A form's Left and Top place its window at the first show (poDesigned).
            .Set("Left",
                 [](C& f, const LayoutEntry& e) {
                     f.state_->designLeft = LayoutInt(e);
                     f.state_->designPlaced = true;
                 })
            .Set("Top",
                 [](C& f, const LayoutEntry& e) {
                     f.state_->designTop = LayoutInt(e);
                     f.state_->designPlaced = true;
                 })
            // Design-time sizes: the client size rules.
            .Ignore("Width", LayoutInt)
            .Ignore("Height", LayoutInt)
            .Ignore("PixelsPerInch", LayoutInt)
            .Ignore("TextHeight", LayoutInt)
            .Ignore("OldCreateOrder", LayoutBool)
            .Ignore("Scaled", LayoutBool)
            .Event("OnShow", &C::OnShow)
            .Event("OnClose", &C::OnClose);
    return table;
}

void TForm::LoadLayout(const char* fileName) {
    LoadFormLayout(*this, Layout(), bindings_, fileName);
}

// Finds the nearest form: the control itself, then its parents, then its owners. The owners serve
// a control that has not been put on a parent yet. `c` must not be null; the result is null when
// no form is found.
TForm* ParentFormOf(const TControl* c) {
    if (auto self = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(self);
    for (TWinControl* p = c->Parent(); p; p = p->Parent())
        if (auto f = dynamic_cast<TForm*>(p)) return f;
    for (TComponent* o = c->Owner; o; o = o->Owner)
        if (auto f = dynamic_cast<TForm*>(o)) return f;
    return nullptr;
}

// ---- the application object ---------------------------------------------

TApplication::TApplication()
    : TComponent(nullptr),
      Title([this] { return title_; },
            // Not Qt's display name: on X11 that would be appended to every window's caption.
            [this](const AnsiString& v) { title_ = v; }),
      ExeName([] {
          char buf[PATH_MAX];
          // readlink adds no terminating zero, so the text is cut by the returned length; a
          // failure gives an empty name.
          ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
          if (n <= 0) return AnsiString();
          return AnsiString(ProgramPath(std::string(buf, (size_t)n)));
      }) {
    // What a handler raises is shown as this application shows exceptions.
    SetDispatchReporter([](Exception& e) {
        // False makes Dispatch show its own box.
        if (!Application) return false;
        Application->ShowException(&e);
        return true;
    });
}

TApplication::~TApplication() {
    // The forms go first, while the reporter is still in place for what their handlers raise.
    DestroyForms();
    SetDispatchReporter(nullptr);
}

void TApplication::Initialize() {}

void TApplication::formCreated(TForm* f) {
    forms_.push_back(f);
    // The first form created becomes the main form, so the order of creation matters.
    if (!MainForm) MainForm = f;
}

void TApplication::Run() {
    if (!MainForm) return;
    running_ = true;
    terminated_ = false;
    MainForm->Visible = true;
    // The main form's OnShow may have called Terminate, and an exit() before exec() has no effect
    // on the loop.
    if (!terminated_) QApplication::exec();
    running_ = false;
    // Cleared so that a ShowModal after Run does not cancel at once.
    terminated_ = false;
}

void TApplication::Terminate() {
    // Only Run's loop ends; exit() also leaves the modal loops nested in it.
    if (!running_) return;
    // Set before exit(), so each modal loop that returns sees that the program is ending.
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowException(Exception* e) {
    MessageBoxA(GetDesktopWindow(), e->Message.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

// Handlers can run inside this call, so the caller's state may have changed on return.
void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::DestroyForms() {
    // Last created goes first. The list is read anew each round, because a form's destructor may
    // delete further forms, which take themselves off it.
    while (!forms_.empty()) {
        TForm* f = forms_.back();
        forms_.pop_back();
        delete f;
    }
    MainForm = nullptr;
}
