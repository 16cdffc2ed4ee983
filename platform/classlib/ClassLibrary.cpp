// Components, controls, forms and the application object over Qt Widgets.
#include "ClassLibrary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "QtText.h"
#include "ClassLibraryInternal.h"

// May be null, so code here that can run without an application object tests it first.
TApplication* Application = nullptr;

// ---- dispatcher ----------------------------------------------------------

namespace {

// Falls back to a plain box when there is no application object, so that an error raised at such a
// time is still seen.
void showCaught(Exception& e) {
    try {
        if (Application)
            Application->ShowException(&e);
        else
            MessageBoxA(GetDesktopWindow(), e.Message.c_str(), "", MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing may escape towards Qt, not even from the box itself.
    }
}

}  // namespace

// The gate between Qt's events and the program's handlers. An exception ends here as a message
// box, because Qt does not support exceptions that pass through its event loop. The caller goes on
// as if the handler had returned, so a reference argument holds whatever was set before the throw.
void Dispatch(const std::function<void()>& call) {
    if (!call) return;
    try {
        call();
    } catch (Exception& e) {
        showCaught(e);
    } catch (...) {
        Exception e("");
        showCaught(e);
    }
}

// ---- colours and fonts ---------------------------------------------------

QColor ToQColor(TColor c) {
    // The high bit marks a system colour, which is looked up in the current palette; its low bytes
    // are not red, green and blue.
    if (c & 0x80000000u) {
        QPalette p = QApplication::palette();
        switch (c) {
            case clWindow: return p.color(QPalette::Base);
            case clWindowText: return p.color(QPalette::WindowText);
            default: return p.color(QPalette::Window);  // clBtnFace and the rest
        }
    }
    // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Gives known Windows faces a fixed replacement. The match is exact, letter case included; another
// name goes to Qt unchanged, and Qt picks a font for it.
QString FontFamilyFor(const AnsiString& faceName) {
    if (faceName == "Comic Sans MS") return QStringLiteral("Comic Neue");
    if (faceName == "Arial") return QStringLiteral("Nimbus Sans");
    if (faceName == "Verdana" || faceName == "MS Sans Serif") return QStringLiteral("DejaVu Sans");
    return ToQt(faceName);
}

// Uses 96 dots per inch whatever the screen: 8 points are 10.67, rounded to 11 pixels. TFont's
// Size turns 11 back into 8.25 and so reports 8.
int PointsToPixels(int points) { return (int)std::lround(points * 96.0 / 72.0); }

// The defaults below are also what a control shows when neither it nor a parent has a font of its
// own.
struct TFont::State {
    bool own = false;  // false: the parent's font shows through (ParentFont)
    AnsiString name = "MS Sans Serif";
    int pixels = PointsToPixels(8);
    TColor color = clWindowText;
    TFontStyles style;
};

// Reads go through effective, so a font that was never set reports its parent's values; writes go
// through change, which makes the font the control's own. Size is kept in pixels and converted on
// both ways.
TFont::TFont(TControl* owner)
    : Name([this] { return effective(owner_).name; },
           [this](const AnsiString& v) {
               AnsiString n = v;
               change([n](State& s) { s.name = n; });
           }),
      Size([this] { return (int)std::lround(effective(owner_).pixels * 72.0 / 96.0); },
           [this](const int& v) {
               int px = PointsToPixels(v);
               change([px](State& s) { s.pixels = px; });
           }),
      Color([this] { return effective(owner_).color; },
            [this](const TColor& v) {
                TColor c = v;
                change([c](State& s) { s.color = c; });
            }),
      Style([this] { return effective(owner_).style; },
            [this](const TFontStyles& v) {
                TFontStyles st = v;
                change([st](State& s) { s.style = st; });
            }),
      owner_(owner),
      state_(std::make_shared<State>()) {}

// The first edit copies the whole font in effect, so setting only bold keeps the inherited face,
// size and colour. After that, changes to the parent's font no longer reach this control.
void TFont::change(const std::function<void(State&)>& edit) {
    if (!state_->own) {
        *state_ = effective(owner_);
        // Must follow the copy: with the flag already set, effective would return this font's own
        // defaults and not the parent's values.
        state_->own = true;
    }
    edit(*state_);
    apply();
}

void TFont::apply() {
    QWidget* w = owner_ ? owner_->widget_ : nullptr;
    // Without a widget the values are only stored, and setWidget applies them later. An inherited
    // font is left to Qt, which passes a parent widget's font down by itself.
    if (!w || !state_->own) return;
    QFont f(FontFamilyFor(state_->name));
    // Qt accepts only sizes above zero, so a height of 0 from a layout becomes one pixel.
    f.setPixelSize(std::max(1, state_->pixels));
    f.setBold(state_->style.Contains(fsBold));
    f.setItalic(state_->style.Contains(fsItalic));
    f.setUnderline(state_->style.Contains(fsUnderline));
    f.setStrikeOut(state_->style.Contains(fsStrikeOut));
    w->setFont(f);
    QPalette p = w->palette();
    QColor c = ToQColor(state_->color);
    // A disabled control keeps the style's greyed text, whatever its font colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, c);
        p.setColor(g, QPalette::Text, c);
        p.setColor(g, QPalette::ButtonText, c);
    }
    w->setPalette(p);
}

// What a control shows: its own font, else its parent's, else the default.
TFont::State TFont::effective(const TControl* c) {
    for (; c; c = c->Parent()) {
        if (c->Font && c->Font->state_->own) return *c->Font->state_;
    }
    return TFont::State();
}

// ---- string lists --------------------------------------------------------

TStrings::TStrings()
    : Count([this] { return GetCount(); }),
      Strings([this](int i) { return Get(i); }, [this](int i, const AnsiString& s) { Put(i, s); }) {}

int TStrings::IndexOf(const AnsiString& s) const {
    // The class library compares list lines without regard to case.
    AnsiString wanted = AnsiLowerCase(s);
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (AnsiLowerCase(Get(i)) == wanted) return i;
    return -1;
}

// ---- components ----------------------------------------------------------

TComponent::TComponent(TComponent* owner) : Owner(owner) {
    // The owner lists its components in the order of their creation and deletes those still listed
    // when it is destroyed itself.
    if (owner) owner->components_.push_back(this);
}

TComponent::~TComponent() {
    destroyComponents();
    if (Owner) Owner->removeComponent(this);
}

void TComponent::removeComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
}

void TComponent::destroyComponents() {
    // The list is read afresh on each round, so a destructor that removes a sibling does no harm.
    // The newest component goes first.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // Clearing Owner keeps the child's destructor from asking this object to remove an entry
        // that is already gone.
        c->Owner = nullptr;
        delete c;
    }
}

// The end of the property chain: a form, a windowed control and a control handle their own names
// and pass the rest to their base. A name that nobody took arrives here and stops the loading with
// an exception.
void TComponent::SetLayoutProperty(const AnsiString& name, const LayoutValue& value) {
    if (name == "Name") {
        Name = LayoutIdent(name, value);
        return;
    }
    throw Exception("unknown property " + name);
}

// ---- controls ------------------------------------------------------------

namespace {

// Every widget that stands for a control, so a mouse event that bubbles up from one
// control's widget to its container is not taken as a click on the container.
std::unordered_map<const QWidget*, TControl*>& controlWidgets() {
    // Created at first use. setWidget adds the entries and the destructor of TControl takes them
    // out.
    static std::unordered_map<const QWidget*, TControl*> map;
    return map;
}

// A form's window, as opposed to a control's widget that has no parent yet.
// (A widget without a parent counts as a window for Qt, so Qt cannot tell them apart.)
bool isFormWindow(const QWidget* w) { return w->property("lirvanForm").toBool(); }

bool isInputWidget(const QWidget* w) {
    // These tests go by Qt class name and accept derived classes too, so a custom line edit still
    // counts as an input.
    return w->inherits("QLineEdit") || w->inherits("QAbstractItemView") ||
           w->inherits("QAbstractSpinBox") || w->inherits("QComboBox");
}

// The class library's KeyPress character for a key, if it has one.
bool keyPressChar(const QKeyEvent* k, char& out) {
    switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: out = 13; return true;
        case Qt::Key_Escape: out = 27; return true;
        case Qt::Key_Backspace: out = 8; return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        // These keys give no KeyPress event; leaving here also keeps text that Qt may attach to
        // them from being used.
        case Qt::Key_Delete: return false;
        default: break;
    }
    QString t = k->text();
    if (t.isEmpty()) return false;
    // Only the first character counts: a key event with longer text still gives one KeyPress
    // character.
    AnsiString a = FromQt(t.left(1));
    if (a.empty()) return false;
    out = a[0];
    return true;
}

}  // namespace

// Turns the mouse and key events of a control's widgets into its events.
class ControlFilter : public QObject {
public:
    // The widget is the filter's Qt parent and deletes it, so the filter must not be used once the
    // widget is gone.
    ControlFilter(TControl* control, QObject* parent) : QObject(parent), control_(control) {}

    // Bit 1 lets a widget raise clicks and bit 2 double clicks; a widget that is not in this map
    // raises neither.
    std::unordered_map<QObject*, int> mouseTargets;  // BaseMouseEvents bits per widget
    std::vector<QObject*> keyTargets;

    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: return mouse(obj, static_cast<QMouseEvent*>(ev));
            case QEvent::KeyPress:
                if (std::find(keyTargets.begin(), keyTargets.end(), obj) != keyTargets.end())
                    return key(obj, static_cast<QKeyEvent*>(ev));
                return false;
            case QEvent::KeyRelease:
                // A later event may be created at the same address, so the remembered press is
                // forgotten at the release.
                lastKey_ = nullptr;
                lastTarget_ = nullptr;
                return false;
            default: return false;
        }
    }

private:
    TControl* control_;
    bool pressed_ = false;
    // Only compared as an address and never read through, since the event is gone soon after its
    // delivery.
    const QEvent* lastKey_ = nullptr;
    QPointer<QObject> lastTarget_;
    bool replaying_ = false;

    // True when the event reached `w` from the widget of another control inside it.
    bool fromInnerControl(QWidget* w, const QPoint& pos) const {
        // Climbs from the deepest widget under the mouse up to w. Helper widgets of the control
        // itself are not in the map and do not stop the event; a label lying on a panel does.
        for (QWidget* hit = w->childAt(pos); hit && hit != w; hit = hit->parentWidget())
            if (controlWidgets().count(hit)) return true;
        return false;
    }

    bool mouse(QObject* obj, QMouseEvent* me) {
        auto it = mouseTargets.find(obj);
        if (it == mouseTargets.end() || !obj->isWidgetType()) return false;
        QWidget* w = static_cast<QWidget*>(obj);
        if (me->button() != Qt::LeftButton) return false;
        QPoint pos = me->position().toPoint();
        if (fromInnerControl(w, pos)) return false;
        int bits = it->second;
        if (me->type() == QEvent::MouseButtonPress) {
            // A press only arms the click. The handler runs at the release and only inside the
            // widget, so dragging out before letting go cancels it.
            pressed_ = true;
            return false;
        }
        TNotifyEvent handler;
        if (me->type() == QEvent::MouseButtonRelease) {
            bool wasPressed = pressed_;
            pressed_ = false;
            if (!(bits & 1) || !wasPressed || !w->rect().contains(pos)) return false;
            handler = control_->OnClick;
        } else {
            pressed_ = true;  // the release that follows a double click is no new click
            // Without double-click events the second press counts as an ordinary one: pressed_
            // stays set, and its release gives a second click.
            if (!(bits & 2)) return false;
            pressed_ = false;
            handler = control_->OnDblClick;
        }
        if (!handler || !control_->Enabled) return false;
        // The handler may delete the control, and this filter with it. After the call only locals
        // are read, and true then tells Qt to stop delivering the event to a widget that no longer
        // exists.
        QPointer<QObject> alive(obj);
        TControl* sender = control_;
        Dispatch([&] { handler(sender); });
        return !alive;
    }

    bool key(QObject* obj, QKeyEvent* k) {
        // The event sent below passes through this filter again; without this test the handler
        // would be called a second time for one key.
        if (replaying_) return false;
        // The same press bubbling up from an inner widget (a line edit) to the control's
        // own widget has been handled already.
        if (k == lastKey_ && lastTarget_ && lastTarget_ != obj && obj->isWidgetType() &&
            lastTarget_->isWidgetType() &&
            static_cast<QWidget*>(obj)->isAncestorOf(static_cast<QWidget*>(lastTarget_.data())))
            return false;
        lastKey_ = k;
        lastTarget_ = obj;
        TWinControl* wc = dynamic_cast<TWinControl*>(control_);
        char c = 0;
        if (!wc || !wc->OnKeyPress || !keyPressChar(k, c)) return false;
        TKeyPressEvent handler = wc->OnKeyPress;
        char original = c;
        QPointer<QObject> alive(obj);
        Dispatch([&] { handler(wc, c); });
        // Members are used again further down, so the method must leave here if the handler has
        // deleted the widget and this filter.
        if (!alive) return true;
        if (c == 0) return true;  // the handler swallowed the key
        if (c != original) {
            // The handler replaced the character: the widget gets the new one instead.
            QKeyEvent replaced(QEvent::KeyPress, c == 13 ? Qt::Key_Return : Qt::Key_unknown,
                               k->modifiers(), ToQt(AnsiString(1, c)));
            replaying_ = true;
            QCoreApplication::sendEvent(obj, &replaced);
            replaying_ = false;
            return true;
        }
        // An unchanged character goes on to the widget, which types it or acts on it as usual.
        return false;
    }
};

struct TControl::ControlState {
    // Turns null by itself when Qt deletes the widget together with its parent widget, which lets
    // the destructor see whether there is still something to delete.
    QPointer<QWidget> widget;
    ControlFilter* filter = nullptr;
    // Values kept before the widget exists, and the class library's own flags.
    QRect geometry{0, 0, 0, 0};
    bool geometrySet = false;
    bool visible = true;
    bool enabled = true;
    AnsiString hint;
    bool showHint = false;
    TCursor cursor = crDefault;
    TColor color = clBtnFace;
    bool colorSet = false;
    // TWinControl
    int tabOrder = -1;
    bool tabStop = true;
    // The policy the widget had when it was attached, needed to restore it when TabStop is turned
    // on again.
    Qt::FocusPolicy focusPolicy = Qt::StrongFocus;
};

namespace {

// Input widgets paint their field with the Base colour and other widgets with Window, so the
// colour must go to the matching role.
void applyColor(QWidget* w, TColor c) {
    QPalette p = w->palette();
    QColor q = ToQColor(c);
    if (isInputWidget(w)) {
        p.setColor(QPalette::Base, q);
        w->setPalette(p);
        return;
    }
    p.setColor(QPalette::Window, q);
    w->setPalette(p);
    // A child widget normally lets its parent show through. It fills its background only for a
    // colour other than clBtnFace; a form's window needs no such switch.
    if (!isFormWindow(w)) w->setAutoFillBackground(c != clBtnFace);
}

void applyCursor(QWidget* w, TCursor c) {
    switch (c) {
        case crHandPoint: w->setCursor(Qt::PointingHandCursor); break;
        case crArrow: w->setCursor(Qt::ArrowCursor); break;
        // Removing the cursor lets the one of the parent widget show.
        default: w->unsetCursor(); break;
    }
}

void applyHint(QWidget* w, const AnsiString& hint, bool show) {
    w->setToolTip(show ? ToQt(hint) : QString());
}

}  // namespace

// Position and size are read from the widget once there is one, as Qt may have changed them.
// Enabled and Visible report the control's own flag: asking Qt would give false for an enabled
// control on a disabled parent. Values set before a widget exists wait in cs_ until setWidget.
TControl::TControl(TComponent* owner)
    : TComponent(owner),
      Left([this] { return widget_ ? widget_->x() : cs_->geometry.x(); },
           [this](const int& v) { setGeometryPart(0, v); }),
      Top([this] { return widget_ ? widget_->y() : cs_->geometry.y(); },
          [this](const int& v) { setGeometryPart(1, v); }),
      Width([this] { return widget_ ? widget_->width() : cs_->geometry.width(); },
            [this](const int& v) { setGeometryPart(2, v); }),
      Height([this] { return widget_ ? widget_->height() : cs_->geometry.height(); },
             [this](const int& v) { setGeometryPart(3, v); }),
      Visible([this] { return readVisible(); }, [this](const bool& v) { applyVisible(v); }),
      Enabled([this] { return cs_->enabled; },
              [this](const bool& v) {
                  cs_->enabled = v;
                  if (widget_) widget_->setEnabled(v);
              }),
      Hint([this] { return cs_->hint; },
           [this](const AnsiString& v) {
               cs_->hint = v;
               if (widget_) applyHint(widget_, cs_->hint, cs_->showHint);
           }),
      ShowHint([this] { return cs_->showHint; },
               [this](const bool& v) {
                   cs_->showHint = v;
                   if (widget_) applyHint(widget_, cs_->hint, cs_->showHint);
               }),
      Cursor([this] { return cs_->cursor; },
             [this](const TCursor& v) {
                 cs_->cursor = v;
                 if (widget_) applyCursor(widget_, v);
             }),
      Color([this] { return cs_->color; },
            [this](const TColor& v) {
                cs_->color = v;
                cs_->colorSet = true;
                if (widget_) applyColor(widget_, v);
            }),
      Font(new TFont(this)),
      cs_(new ControlState) {}

TControl::~TControl() {
    // The controls on this one go first, while the widgets they sit in still exist.
    destroyComponents();
    // Read through the QPointer and not through widget_, which would still hold the old address if
    // Qt had already deleted the widget.
    QWidget* w = cs_->widget.data();
    if (w) {
        controlWidgets().erase(w);
        // The filter and the signals are cut before the delete, so that events during it do not
        // call back into a control that is half destroyed.
        w->removeEventFilter(cs_->filter);
        w->blockSignals(true);
        delete w;
    }
    widget_ = nullptr;
}

// Changes one of the four values and keeps the other three. With Left 10 and Width 50, setting
// Left to 20 moves the control and leaves it 50 wide, because moveLeft, unlike setLeft, keeps the
// size.
void TControl::setGeometryPart(int part, int v) {
    QRect g = widget_ ? widget_->geometry() : cs_->geometry;
    switch (part) {
        case 0: g.moveLeft(v); break;
        case 1: g.moveTop(v); break;
        case 2: g.setWidth(v); break;
        default: g.setHeight(v); break;
    }
    cs_->geometry = g;
    cs_->geometrySet = true;
    if (widget_) widget_->setGeometry(g);
}

void TControl::applyVisible(bool v) {
    // no
    cs_->visible = v;
    // A widget without a parent would become a window of its own.
    if (widget_ && widget_->parentWidget()) widget_->setVisible(v);
}

bool TControl::readVisible() const { return cs_->visible; }

// Attaches the widget and applies what was set before it existed. The filter must be created
// first, because installMouseFilter does nothing without one.
void TControl::setWidget(QWidget* w, int baseMouse) {
    widget_ = w;
    cs_->widget = w;
    controlWidgets()[w] = this;
    cs_->filter = new ControlFilter(this, w);
    installMouseFilter(w, baseMouse);
    if (dynamic_cast<TWinControl*>(this)) {
        cs_->focusPolicy = w->focusPolicy();
        cs_->filter->keyTargets.push_back(w);
        // The filter is already installed on this widget for the mouse. Qt keeps one entry per
        // filter object, so events do not arrive twice.
        w->installEventFilter(cs_->filter);
    }
    // Comes before the geometry and the visibility: Qt's setParent moves a widget to 0,0 and hides
    // it.
    if (parent_ && parent_->widget_ && !isFormWindow(w)) {
        w->setParent(parent_->widget_);
        w->setVisible(cs_->visible);
    }
    if (cs_->geometrySet) {
        w->setGeometry(cs_->geometry);
    } else if (!w->testAttribute(Qt::WA_Resized) && !isFormWindow(w)) {
        // Not the size Qt gives a window without a parent (640 x 480).
        QSize hint = w->sizeHint();
        w->resize(hint.isValid() ? hint : QSize(64, 24));
    }
    if (!cs_->enabled) w->setEnabled(false);
    if (cs_->showHint) applyHint(w, cs_->hint, true);
    if (cs_->cursor != crDefault) applyCursor(w, cs_->cursor);
    if (cs_->colorSet) applyColor(w, cs_->color);
    Font->apply();
}

// A second call for the same widget replaces its click bits and does not add to them.
void TControl::installMouseFilter(QObject* target, int baseMouse) {
    if (!cs_->filter || !target) return;
    cs_->filter->mouseTargets[target] = baseMouse;
    target->installEventFilter(cs_->filter);
}

void TControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    // A form keeps its own top-level window; only the logical parent is recorded for it.
    if (!widget_ || isFormWindow(widget_)) return;
    // Qt's setParent would lose the position, so the rectangle is saved and put back afterwards.
    QRect g = widget_->geometry();
    widget_->setParent(parent && parent->widget_ ? parent->widget_ : nullptr);
    widget_->setGeometry(g);
    // Changing the parent hides the widget, so the wanted visibility is applied again; with no
    // parent it would open as a window of its own.
    if (widget_->parentWidget()) widget_->setVisible(cs_->visible);
}

// Looks at the control itself, then up the parents, then up the owners. The last step finds the
// form of a control that has no parent yet; null means that none of the three led to a form.
TForm* TControl::OwnerForm() const {
    if (auto self = dynamic_cast<const TForm*>(this)) return const_cast<TForm*>(self);
    for (TWinControl* p = parent_; p; p = p->Parent())
        if (auto f = dynamic_cast<TForm*>(p)) return f;
    for (TComponent* o = Owner; o; o = o->Owner)
        if (auto f = dynamic_cast<TForm*>(o)) return f;
    return nullptr;
}

// Values are assigned through the properties, so a layout has the same effect as code that sets
// them, with or without a widget.
void TControl::SetLayoutProperty(const AnsiString& name, const LayoutValue& value) {
    if (name == "Left") {
        Left = LayoutInt(name, value);
    } else if (name == "Top") {
        Top = LayoutInt(name, value);
    } else if (name == "Width") {
        Width = LayoutInt(name, value);
    } else if (name == "Height") {
        Height = LayoutInt(name, value);
    } else if (name == "Visible") {
        Visible = LayoutBool(name, value);
    } else if (name == "Enabled") {
        Enabled = LayoutBool(name, value);
    } else if (name == "Hint") {
        Hint = LayoutString(name, value);
    } else if (name == "ShowHint") {
        ShowHint = LayoutBool(name, value);
    } else if (name == "Cursor") {
        // LayoutEnum's result is used as the index, so this array and the list of names below must
        // keep the same order.
        static const TCursor cursors[] = {crDefault, crHandPoint, crArrow};
        Cursor = cursors[LayoutEnum(name, value, {"crDefault", "crHandPoint", "crArrow"})];
    } else if (name == "Color") {
        Color = LayoutColor(name, value);
    } else if (name == "ParentFont" || name == "ParentColor" || name == "ParentShowHint") {
        LayoutBool(name, value);  // the Qt parent chain already gives what these ask for
    } else if (name == "Font.Name") {
        Font->Name = LayoutString(name, value);
    } else if (name == "Font.Size") {
        Font->Size = LayoutInt(name, value);
    } else if (name == "Font.Height") {
        int h = LayoutInt(name, value);
        // The sign is dropped: -11 and 11 both give 11 pixels.
        int px = h < 0 ? -h : h;
        // Set in pixels directly, since Size would round twice: 14 pixels become 11 points, which
        // come back as 15 pixels.
        Font->change([px](TFont::State& s) { s.pixels = px; });
    } else if (name == "Font.Color") {
        Font->Color = LayoutColor(name, value);
    } else if (name == "Font.Style") {
        unsigned bits =
            LayoutSet(name, value, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
        TFontStyles st;
        // Bit s of the set stands for style value s, so the names above must follow the order of
        // the enum.
        for (int s = fsBold; s <= fsStrikeOut; ++s)
            if (bits & (1u << s)) st << TFontStyle(s);
        Font->Style = st;
    } else if (name == "Font.Charset") {
        // Every text is Windows-1252 already.
    } else {
        TComponent::SetLayoutProperty(name, value);
    }
}

// ---- windowed controls ---------------------------------------------------

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner),
      TabOrder([this] { return cs_->tabOrder; }, [this](const int& v) { cs_->tabOrder = v; }),
      TabStop([this] { return cs_->tabStop; },
              [this](const bool& v) {
                  cs_->tabStop = v;
                  if (!widget_) return;
                  Qt::FocusPolicy p = cs_->focusPolicy;
                  // Turning the tab stop off keeps focus by mouse where the widget had it:
                  // StrongFocus becomes ClickFocus, and TabFocus becomes NoFocus.
                  if (!v) p = (p & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus;
                  widget_->setFocusPolicy(p);
              }) {}

void TWinControl::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    if (!widget_) return false;
    QWidget* f = QApplication::focusWidget();
    // Focus on an inner widget, such as the line edit of a combo box, counts as focus on the
    // control.
    return f && (f == widget_ || widget_->isAncestorOf(f)) && f->window() == widget_->window();
}

void TWinControl::installKeyPressFilter(QObject* target) {
    if (!cs_->filter || !target) return;
    cs_->filter->keyTargets.push_back(target);
    target->installEventFilter(cs_->filter);
}

void TWinControl::SetLayoutProperty(const AnsiString& name, const LayoutValue& value) {
    if (name == "TabOrder")
        TabOrder = LayoutInt(name, value);
    else if (name == "TabStop")
        TabStop = LayoutBool(name, value);
    else
        TControl::SetLayoutProperty(name, value);
}

void ApplyTabOrder(TForm* form) {
    // The class library's order: siblings by TabOrder, a container's controls right
    // after the container.
    std::vector<QWidget*> chain;
    // Collects the windowed controls that lie directly on the container, sorts them and goes into
    // each in turn, so the chain runs depth first.
    std::function<void(TWinControl*)> walk = [&](TWinControl* container) {
        std::vector<TWinControl*> kids;
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto c = dynamic_cast<TWinControl*>(form->Components(i));
            if (c && c->Parent() == container && c->Widget()) kids.push_back(c);
        }
        std::stable_sort(kids.begin(), kids.end(), [](TWinControl* a, TWinControl* b) {
            int ta = a->TabOrder, tb = b->TabOrder;
            // A control without a TabOrder holds -1 and goes last: orders 2, -1, 0 become 0, 2,
            // -1. The stable sort leaves equal orders in the sequence of creation.
            return (ta < 0 ? INT_MAX : ta) < (tb < 0 ? INT_MAX : tb);
        });
        for (TWinControl* k : kids) {
            chain.push_back(k->Widget());
            walk(k);
        }
    };
    walk(form);
    // Qt takes the order as pairs of neighbours, so the links are made from the front; a chain of
    // fewer than two widgets needs none.
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- forms ---------------------------------------------------------------

// The top-level window behind a form. A user's close runs the form's Close; Qt itself
// never hides, deletes or quits on a close.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : QWidget(nullptr, Qt::Window), form_(form) {
        setProperty("lirvanForm", true);
    }
    TForm* form_;

protected:
    void closeEvent(QCloseEvent* e) override {
        // Refused first, so the window stays until Close has asked OnClose and hides it itself.
        e->ignore();
        // The form's destructor clears form_, so a close event that comes after that does nothing.
        if (TForm* f = form_) Dispatch([f] { f->Close(); });
    }
};

struct TForm::State {
    FormWindow* window = nullptr;  // deleted by the base with the other widgets
    AnsiString caption;
    int clientWidth = 320;
    int clientHeight = 240;
    TFormBorderStyle borderStyle = bsSizeable;
    TBorderIcons borderIcons = TBorderIcons() << biSystemMenu << biMinimize << biMaximize;
    TPosition position = poDesigned;
    int designLeft = 0, designTop = 0;
    bool designPlaced = false;
    // Placement happens only before the first show; a window that the user has moved returns to
    // the same place later.
    bool shownOnce = false;
    TModalResult modalResult = mrNone;
    QEventLoop* modalLoop = nullptr;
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
                      // Setting a result wakes the modal loop. ShowModal then decides whether the
                      // form really closes, as OnClose may still refuse.
                      if (v != mrNone && state_->modalLoop) state_->modalLoop->exit(0);
                  }),
      state_(new State) {
    // The window must exist before the calls below, and before the properties above are used,
    // because they reach through this pointer without a test.
    state_->window = new FormWindow(this);
    setWidget(state_->window);
    // Every form starts in the class library's default font.
    Font->change([](TFont::State&) {});
    applyWindowFlags();
    applyClientSize();
}

TForm::~TForm() {
    if (state_->modalLoop) state_->modalLoop->exit(0);
    // The window lives on until the base destructor deletes it and must not call a form that is
    // already being destroyed.
    state_->window->form_ = nullptr;
    if (Application) {
        auto& forms = Application->forms_;
        // Taking the form off the list keeps DestroyForms from deleting it a second time.
        forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
        if (Application->MainForm == this) Application->MainForm = nullptr;
    }
}

void TForm::applyWindowFlags() {
    QWidget* w = state_->window;
    const TBorderIcons icons = state_->borderIcons;
    // CustomizeWindowHint turns off Qt's default title-bar buttons, so only those added below
    // appear.
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (state_->borderStyle) {
        case bsNone: f = Qt::Window | Qt::FramelessWindowHint; break;
        case bsDialog:
            f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (icons.Contains(biSystemMenu)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (icons.Contains(biSystemMenu)) f |= Qt::WindowCloseButtonHint;
            break;
        default:
            if (icons.Contains(biSystemMenu)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (icons.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
            if (icons.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
            break;
    }
    // Setting flags hides the window and may create it anew, so equal flags are skipped and a
    // visible window is shown again afterwards.
    if (w->windowFlags() == f) return;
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
            // An earlier border style may have fixed the size; the limits must be lifted before
            // the window can be resized.
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(size);
            break;
        // The other styles cannot be resized by the user, so the smallest and the largest size are
        // made equal.
        default: w->setFixedSize(size); break;
    }
}

void TForm::placeAtFirstShow() {
    QWidget* w = state_->window;
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // The frame's size is known once the platform window exists.
    w->winId();
    QSize frame = w->frameGeometry().size();
    // With a screen 800 wide and a frame of 300, x is 250. The result is kept within the area,
    // here 0 to 500; the added 1 is needed because right() is the last pixel inside. The lower
    // limit is applied last, so a frame larger than the screen keeps its top left corner in view.
    auto centreOn = [&](const QRect& r) {
        QPoint p(r.x() + (r.width() - frame.width()) / 2, r.y() + (r.height() - frame.height()) / 2);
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
            // A main form that was never shown has not been placed yet, so the screen is used for
            // centring in its place.
            if (main && main != this && main->state_->shownOnce)
                centreOn(main->state_->window->frameGeometry());
            else
                centreOn(area);
            break;
        }
        case poDesigned:
            if (state_->designPlaced) w->move(state_->designLeft, state_->designTop);
            break;
        default: break;
    }
}

void TForm::applyVisible(bool v) {
    QWidget* w = state_->window;
    if (v) {
        // A form that is already visible is left alone, so OnShow runs only on a change from
        // hidden to visible.
        if (w->isVisible()) return;
        TNotifyEvent handler = OnShow;
        // Runs before the window appears, so the handler can fill the controls first. An exception
        // in it becomes a box, and the window is shown all the same.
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
            // Tells ShowModal not to ask OnClose again; the result set next wakes its loop.
            state_->closedInModal = true;
            ModalResult = mrCancel;
        }
    }
}

// A form reports the real state of its window, whereas other controls report the flag that was
// last set.
bool TForm::readVisible() const { return state_->window->isVisible(); }

namespace {

void bringToFront(QWidget* w) {
    // The offscreen platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
}

}  // namespace

void TForm::Show() {
    // OnShow and the placement run inside this assignment, before the window is raised. For a
    // window that is already visible, only the raising is left.
    Visible = true;
    bringToFront(state_->window);
}

void TForm::Hide() { Visible = false; }

void TForm::Close() {
    // Hiding is the default, so a closed form stays in memory and can be shown again.
    TCloseAction action = caHide;
    TCloseEvent handler = OnClose;
    if (handler) Dispatch([&] { handler(this, action); });
    if (action == caNone) return;
    // A modal form is not minimised, since its loop would go on waiting; it is hidden like an
    // ordinary close.
    if (action == caMinimize && !state_->inModal) {
        state_->window->showMinimized();
        return;
    }
    // Set before Hide, because OnClose has already run and ShowModal must not call it a second
    // time.
    if (state_->inModal) state_->closedInModal = true;
    Hide();
    if (state_->inModal && state_->modalResult == mrNone) ModalResult = mrCancel;
    // Closing the main form ends Run's loop, even when other forms are still open.
    if (Application && Application->MainForm == this) Application->Terminate();
}

// Shows the form and waits in a nested event loop until there is a result. OnClose can refuse a
// result set by a button, and the wait then starts again. The form is hidden at the end and not
// destroyed, so the caller can still read its controls.
int TForm::ShowModal() {
    State& st = *state_;
    if (st.inModal || st.window->isVisible())
        throw Exception("Cannot make a visible window modal");
    st.modalResult = mrNone;
    st.inModal = true;
    st.closedInModal = false;
    // Set before the window is shown, as Qt applies a new modality only at the next show.
    st.window->setWindowModality(Qt::ApplicationModal);
    Visible = true;
    bringToFront(st.window);
    QEventLoop loop;
    st.modalLoop = &loop;
    auto terminated = [] { return Application && Application->terminated_; };
    for (;;) {
        // OnShow may already have set a result, before modalLoop was there to be woken. Entering
        // the loop then would wait for something that has already happened.
        if (st.modalResult == mrNone && !terminated()) loop.exec(QEventLoop::DialogExec);
        if (st.modalResult == mrNone || terminated()) {
            // The program is ending without an answer, which counts as a cancel.
            if (st.modalResult == mrNone) st.modalResult = mrCancel;
            break;
        }
        if (!st.closedInModal) {
            // A modal result from a button closes the form as a close would: OnClose may refuse.
            TCloseAction action = caHide;
            TCloseEvent handler = OnClose;
            if (handler) Dispatch([&] { handler(this, action); });
            if (action == caNone) {
                // The refused result is cleared; otherwise the next round would take it for a new
                // answer and not wait.
                st.modalResult = mrNone;
                continue;
            }
        }
        break;
    }
    // The loop is a local of this call, so the pointer must be cleared before a later ModalResult
    // could use it.
    st.modalLoop = nullptr;
    st.inModal = false;
    st.window->hide();
    st.window->setWindowModality(Qt::NonModal);
    return st.modalResult;
}

void TForm::SetLayoutProperty(const AnsiString& name, const LayoutValue& value) {
    if (name == "Caption") {
        Caption = LayoutString(name, value);
    } else if (name == "ClientWidth") {
        ClientWidth = LayoutInt(name, value);
    } else if (name == "ClientHeight") {
        ClientHeight = LayoutInt(name, value);
    } else if (name == "BorderStyle") {
        // The index from LayoutEnum is cast to the enum, so the names must stand in the order of
        // its values.
        BorderStyle = TFormBorderStyle(LayoutEnum(
            name, value,
            {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}));
    } else if (name == "BorderIcons") {
        unsigned bits =
            LayoutSet(name, value, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
        TBorderIcons icons;
        for (int b = biSystemMenu; b <= biHelp; ++b)
            if (bits & (1u << b)) icons << TBorderIcon(b);
        BorderIcons = icons;
    } else if (name == "Position") {
        Position = TPosition(LayoutEnum(name, value,
                                        {"poDesigned", "poDefault", "poScreenCenter",
                                         "poDesktopCenter", "poMainFormCenter",
                                         "poOwnerFormCenter"}));
    } else if (name == "Left") {
        // Only stored here. The position is used at the first show, and only when Position is
        // poDesigned.
        state_->designLeft = LayoutInt(name, value);
        state_->designPlaced = true;
    } else if (name == "Top") {
        state_->designTop = LayoutInt(name, value);
        state_->designPlaced = true;
    } else if (name == "Width" || name == "Height" || name == "PixelsPerInch" ||
               name == "TextHeight") {
        LayoutInt(name, value);  // design-time sizes: the client size rules
    } else if (name == "OldCreateOrder" || name == "Scaled") {
        LayoutBool(name, value);
    } else {
        TWinControl::SetLayoutProperty(name, value);
    }
}

// ---- the application object ---------------------------------------------

TApplication::TApplication()
    : TComponent(nullptr),
      Title([this] { return title_; },
            // Not Qt's display name: on X11 that would be appended to every window's caption.
            [this](const AnsiString& v) { title_ = v; }),
      ExeName([] {
          char buf[PATH_MAX];
          // readlink adds no closing zero, so the text is built from the length it returns; a
          // failure gives an empty name.
          ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
          if (n <= 0) return AnsiString();
          return AnsiString(ProgramPath(std::string(buf, (size_t)n)));
      }) {}

TApplication::~TApplication() { DestroyForms(); }

void TApplication::Initialize() {}

void TApplication::formCreated(TForm* f) {
    forms_.push_back(f);
    // The first form created becomes the main form, which Run shows and whose closing ends the
    // program.
    if (!MainForm) MainForm = f;
}

void TApplication::Run() {
    if (!MainForm) return;
    running_ = true;
    terminated_ = false;
    MainForm->Visible = true;
    // OnShow of the main form may already have called Terminate. An exit before exec has no effect
    // on the loop that starts afterwards, so the flag is tested here.
    if (!terminated_) QApplication::exec();
    running_ = false;
    terminated_ = false;
}

void TApplication::Terminate() {
    // Only Run's loop ends; exit() also leaves the modal loops nested in it.
    if (!running_) return;
    // Set before the exit, so that a nested ShowModal sees it when its loop returns and does not
    // wait again.
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowException(Exception* e) {
    MessageBoxA(GetDesktopWindow(), e->Message.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

// Handles the waiting events and returns, so other handlers may run before the caller goes on.
void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::DestroyForms() {
    // The newest form goes first. It is taken off the list before the delete, so the form's own
    // clean-up finds nothing left to remove.
    while (!forms_.empty()) {
        TForm* f = forms_.back();
        forms_.pop_back();
        delete f;
    }
    MainForm = nullptr;
}
