/*
 * Stands between the program's controls and their Qt widgets: property values are kept in a state
 * block and passed on to the widget once there is one, and the widget's mouse and key events come
 * back as the control's handlers. A derived constructor hands its widget to setWidget, which
 * registers it, installs the event filter, parents it and then applies the values stored so far.
 * The installers for inner widgets need that filter, so they come after setWidget. Handlers may
 * delete their own control, which is why the filter watches its target through a guarded pointer.
 * Keyboard order is worked out separately, over a whole form.
 */
#include "Control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "Dispatch.h"
#include "QtText.h"

namespace {

// The dynamic property that marks a form's window.
const char* const formWindowKey = "formWindow";

// Every widget that stands for a control, so a mouse event that bubbles up from one
// control's widget to its container is not taken as a click on the container.
std::unordered_map<const QWidget*, TControl*>& controlWidgets() {
    // setWidget enters a widget here and the control's destructor takes it out. Inner parts of a
    // control, such as a viewport, are not entered, so clicks on them still count as the control's
    // own.
    static std::unordered_map<const QWidget*, TControl*> map;
    return map;
}

bool isInputWidget(const QWidget* w) {
    // These classes paint their background from the palette's Base role, while other widgets use
    // Window; inherits() also matches classes derived from them.
    return w->inherits("QLineEdit") || w->inherits("QAbstractItemView") ||
           w->inherits("QAbstractSpinBox") || w->inherits("QComboBox");
}

// The class library's KeyPress character for a key, if it has one.
bool keyPressChar(const QKeyEvent* k, char& out) {
    // Return, Escape and Backspace get fixed codes whatever text Qt reports. Tab, Backtab and
    // Delete are refused here because Qt can attach a control character to them, which would
    // otherwise pass as typed text. Other keys give the first character of their text, and keys
    // without text, such as arrows, give none.
    switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: out = 13; return true;
        case Qt::Key_Escape: out = 27; return true;
        case Qt::Key_Backspace: out = 8; return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete: return false;
        default: break;
    }
    QString t = k->text();
    if (t.isEmpty()) return false;
    AnsiString a = FromQt(t.left(1));
    if (a.empty()) return false;
    out = a[0];
    return true;
}

}  // namespace

// Turns the mouse and key events of a control's widgets into its events.
class ControlFilter : public QObject {
public:
    ControlFilter(TControl* control, QObject* parent) : QObject(parent), control_(control) {}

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
                // A press is recognised by the address of its event object, and a later event may
                // reuse that address, so the memory is dropped on release.
                lastKey_ = nullptr;
                lastTarget_ = nullptr;
                return false;
            default: return false;
        }
    }

private:
    TControl* control_;
    bool pressed_ = false;
    const QEvent* lastKey_ = nullptr;
    QPointer<QObject> lastTarget_;
    bool replaying_ = false;

    // True when the event reached `w` from the widget of another control inside it.
    bool fromInnerControl(QWidget* w, const QPoint& pos) const {
        // childAt gives the deepest child at the point, and the walk climbs from there to w. For a
        // label on a panel, a click that the label ignored arrives at the panel, the walk meets
        // the label's registered widget and the panel does not fire.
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
            // The press is just remembered and goes on to the widget, which still needs it for its
            // own behaviour.
            pressed_ = true;
            return false;
        }
        TNotifyEvent handler;
        if (me->type() == QEvent::MouseButtonRelease) {
            bool wasPressed = pressed_;
            pressed_ = false;
            // A click needs a press and a release on the same control, with the release inside the
            // widget; dragging off before letting go cancels it.
            if (!(bits & 1) || !wasPressed || !w->rect().contains(pos)) return false;
            handler = control_->OnClick;
        } else {
            pressed_ = true;  // the release that follows a double click is no new click
            // Without the double-click bit pressed_ stays true, so the second release of a quick
            // pair counts as another click. With the bit it is cleared, even when OnDblClick is
            // empty, and that release fires nothing.
            if (!(bits & 2)) return false;
            pressed_ = false;
            handler = control_->OnDblClick;
        }
        // The control's own flag is tested because a disabled form keeps its widget enabled and so
        // still receives mouse events.
        if (!handler || !control_->Enabled) return false;
        QPointer<QObject> alive(obj);
        TControl* sender = control_;
        Dispatch([&] { handler(sender); });
        // If the handler deleted the widget, true stops Qt from delivering the event to it. The
        // filter is a child of the control's widget and may be gone too, so no member is touched
        // after the call.
        return !alive;
    }

    bool key(QObject* obj, QKeyEvent* k) {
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
        // With no handler or no character, the key takes its normal way to the widget.
        if (!wc || !wc->OnKeyPress || !keyPressChar(k, c)) return false;
        TKeyPressEvent handler = wc->OnKeyPress;
        char original = c;
        QPointer<QObject> alive(obj);
        Dispatch([&] { handler(wc, c); });
        // This test comes before anything that uses members, since the handler may have deleted
        // the control and the filter with it.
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
        return false;
    }
};

// Holds what the program or a layout sets before the widget exists, and afterwards the values that
// cannot be read back from Qt. The widget pointer is guarded because Qt deletes child widgets
// together with their parent.
struct TControl::ControlState {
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
    // The widget's own policy as setWidget found it, kept so that turning TabStop back on can
    // restore it.
    Qt::FocusPolicy focusPolicy = Qt::StrongFocus;
};

namespace {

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
    // With clBtnFace the fill is switched off, so the parent's background shows through; another
    // colour needs the fill to be seen at all. A form's window is left out because it paints its
    // own background.
    if (!IsFormWindow(w)) w->setAutoFillBackground(c != clBtnFace);
}

void applyCursor(QWidget* w, TCursor c) {
    switch (c) {
        case crHandPoint: w->setCursor(Qt::PointingHandCursor); break;
        case crArrow: w->setCursor(Qt::ArrowCursor); break;
        // Unsetting, rather than choosing an arrow, lets the widget take the cursor of its parent.
        default: w->unsetCursor(); break;
    }
}

void applyHint(QWidget* w, const AnsiString& hint, bool show) {
    w->setToolTip(show ? ToQt(hint) : QString());
}

}  // namespace

// Each accessor captures this and reads the widget or cs_. Since cs_ is built last, no property
// may be read or written before the initialiser list is done. The font gets two callbacks instead
// of pointers because the widget and the parent are set later and the parent can change.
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
                  if (widget_) applyEnabled(v);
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
      Font(new TFont([this] { return widget_; },
                     [this]() -> const TFont* { return parent_ ? parent_->Font.get() : nullptr; })),
      cs_(new ControlState) {}

TControl::~TControl() {
    // The controls on this one go first, while the widgets they sit in still exist.
    destroyComponents();
    // The guarded pointer is null when Qt has already deleted the widget along with its parent,
    // which prevents a second delete.
    QWidget* w = cs_->widget.data();
    if (w) {
        controlWidgets().erase(w);
        // Filter and signals are cut off first, so that events and signals raised while the widget
        // dies do not reach a half-destroyed control.
        w->removeEventFilter(cs_->filter);
        w->blockSignals(true);
        delete w;
    }
    widget_ = nullptr;
}

void TControl::setGeometryPart(int part, int v) {
    // The whole rectangle is read first so that the other three values survive. moveLeft and
    // moveTop keep the size: with Left 10 and Width 100, setting Left to 30 leaves Width at 100,
    // where setLeft would shrink it to 80.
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
    cs_->visible = v;
    // A widget without a parent would become a window of its own.
    if (widget_ && widget_->parentWidget()) widget_->setVisible(v);
}

// Gives the value asked for, not what is on screen: a control on a hidden container still reads as
// visible, although Qt would report its widget as hidden.
bool TControl::readVisible() const { return cs_->visible; }

void TControl::applyEnabled(bool v) { widget_->setEnabled(v); }

void TControl::setWidget(QWidget* w, int baseMouse) {
    // This comes first because applyEnabled and the font work through widget_, the former without
    // a null check.
    widget_ = w;
    cs_->widget = w;
    controlWidgets()[w] = this;
    cs_->filter = new ControlFilter(this, w);
    installMouseFilter(w, baseMouse);
    // The cast succeeds because the call comes from a derived constructor, when the TWinControl
    // part is already built. Controls without that base get no key events.
    if (dynamic_cast<TWinControl*>(this)) {
        cs_->focusPolicy = w->focusPolicy();
        cs_->filter->keyTargets.push_back(w);
        w->installEventFilter(cs_->filter);
    }
    if (parent_ && parent_->widget_ && !IsFormWindow(w)) {
        w->setParent(parent_->widget_);
        // Reparenting hides a widget in Qt, so visibility is set after it, not before.
        w->setVisible(cs_->visible);
    }
    if (cs_->geometrySet) {
        w->setGeometry(cs_->geometry);
    } else if (!w->testAttribute(Qt::WA_Resized) && !IsFormWindow(w)) {
        // Not the size Qt gives a window without a parent (640 x 480).
        QSize hint = w->sizeHint();
        // A widget that offers no size hint gets 64 x 24. A size set earlier, by the program or on
        // the widget itself, is left alone.
        w->resize(hint.isValid() ? hint : QSize(64, 24));
    }
    // From here on just the values that differ from the defaults are applied, so an untouched
    // widget keeps the look its style gives it.
    if (!cs_->enabled) applyEnabled(false);
    if (cs_->showHint) applyHint(w, cs_->hint, true);
    if (cs_->cursor != crDefault) applyCursor(w, cs_->cursor);
    if (cs_->colorSet) applyColor(w, cs_->color);
    Font->apply();
}

void TControl::installMouseFilter(QObject* target, int baseMouse) {
    // Before setWidget there is no filter and the request is dropped without an error. Calling
    // again for the same target replaces its bits, and Qt keeps a single installation of one
    // filter per object.
    if (!cs_->filter || !target) return;
    cs_->filter->mouseTargets[target] = baseMouse;
    target->installEventFilter(cs_->filter);
}

void TControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    if (!widget_ || IsFormWindow(widget_)) return;
    // Qt moves a reparented widget to (0, 0) and hides it, so the geometry is saved and put back,
    // and the visibility set again. With a null parent the widget stays hidden instead of opening
    // as a window.
    QRect g = widget_->geometry();
    widget_->setParent(parent && parent->widget_ ? parent->widget_ : nullptr);
    widget_->setGeometry(g);
    if (widget_->parentWidget()) widget_->setVisible(cs_->visible);
}

const LayoutClass& TControl::Layout() {
    typedef TControl C;
    static const LayoutClass table =
        LayoutTable<C>("TControl", TComponent::Layout())
            .Value("Left", &C::Left)
            .Value("Top", &C::Top)
            .Value("Width", &C::Width)
            .Value("Height", &C::Height)
            .Value("Visible", &C::Visible)
            .Value("Enabled", &C::Enabled)
            .Value("Hint", &C::Hint)
            .Value("ShowHint", &C::ShowHint)
            .Set("Cursor",
                 [](C& c, const LayoutEntry& e) {
                     // The order must match the names on the next line, because LayoutEnum returns
                     // an index, not the cursor's value: "crHandPoint" gives 1, which picks
                     // crHandPoint (-21).
                     static const TCursor cursors[] = {crDefault, crHandPoint, crArrow};
                     c.Cursor = cursors[LayoutEnum(e, {"crDefault", "crHandPoint", "crArrow"})];
                 })
            .Value("Color", &C::Color, LayoutColor)
            // The Qt parent chain already gives what these ask for.
            .Ignore("ParentFont", LayoutBool)
            .Ignore("ParentColor", LayoutBool)
            .Ignore("ParentShowHint", LayoutBool)
            .Set("Font.Name", [](C& c, const LayoutEntry& e) { c.Font->Name = LayoutString(e); })
            .Set("Font.Size", [](C& c, const LayoutEntry& e) { c.Font->Size = LayoutInt(e); })
            .Set("Font.Height",
                 [](C& c, const LayoutEntry& e) {
                     int h = LayoutInt(e);
                     // Both signs are taken as a size in pixels, so -13 and 13 each give 13.
                     c.Font->setPixels(h < 0 ? -h : h);
                 })
            .Set("Font.Color", [](C& c, const LayoutEntry& e) { c.Font->Color = LayoutColor(e); })
            .Set("Font.Style",
                 [](C& c, const LayoutEntry& e) {
                     unsigned bits =
                         LayoutSet(e, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
                     TFontStyles st;
                     // Bit f stands for the f-th name above, so the TFontStyle values must run
                     // from 0 in that same order. Bold with underline gives bits 1 + 4 = 5, and
                     // the loop adds styles 0 and 2.
                     for (int f = fsBold; f <= fsStrikeOut; ++f)
                         if (bits & (1u << f)) st << TFontStyle(f);
                     c.Font->Style = st;
                 })
            // Every text is Windows-1252 already.
            .Set("Font.Charset", [](C&, const LayoutEntry&) {})
            .Event("OnClick", &C::OnClick)
            .Event("OnDblClick", &C::OnDblClick);
    return table;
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
                  // Turning the tab stop off takes away just the keyboard route: StrongFocus
                  // becomes ClickFocus, while a widget that took focus by Tab alone ends with
                  // NoFocus.
                  if (!v) p = (p & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus;
                  widget_->setFocusPolicy(p);
              }) {}

void TWinControl::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    if (!widget_) return false;
    QWidget* f = QApplication::focusWidget();
    // A control also counts as focused when the focus is in a widget inside it, such as the line
    // edit of a composite control.
    return f && (f == widget_ || widget_->isAncestorOf(f)) && f->window() == widget_->window();
}

void TWinControl::installKeyPressFilter(QObject* target) {
    // Like the mouse installer, this does nothing until setWidget has made the filter.
    if (!cs_->filter || !target) return;
    cs_->filter->keyTargets.push_back(target);
    target->installEventFilter(cs_->filter);
}

const LayoutClass& TWinControl::Layout() {
    static const LayoutClass table = LayoutTable<TWinControl>("TWinControl", TControl::Layout())
                                         .Value("TabOrder", &TWinControl::TabOrder)
                                         .Value("TabStop", &TWinControl::TabStop)
                                         .Event("OnKeyPress", &TWinControl::OnKeyPress);
    return table;
}

// Walks the containers depth first and links the resulting chain pair by pair. A panel with
// TabOrder 0 holding edits 1 and 0, beside a button with TabOrder 1, gives panel, edit 0, edit 1,
// button.
void ApplyTabOrder(TWinControl* form) {
    // The class library's order: siblings by TabOrder, a container's controls right
    // after the container.
    std::vector<QWidget*> chain;
    std::function<void(TWinControl*)> walk = [&](TWinControl* container) {
        std::vector<TWinControl*> kids;
        // The search runs over the components the form owns, at every depth, and picks out those
        // parented to this container; a control with another owner is not placed in the chain.
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto c = dynamic_cast<TWinControl*>(form->Components(i));
            if (c && c->Parent() == container && c->Widget()) kids.push_back(c);
        }
        std::stable_sort(kids.begin(), kids.end(), [](TWinControl* a, TWinControl* b) {
            int ta = a->TabOrder, tb = b->TabOrder;
            // A negative TabOrder means none was given and sorts last. The stable sort leaves
            // equal values in the order the controls were created.
            return (ta < 0 ? INT_MAX : ta) < (tb < 0 ? INT_MAX : tb);
        });
        for (TWinControl* k : kids) {
            chain.push_back(k->Widget());
            walk(k);
        }
    };
    walk(form);
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- helpers of the control units ---------------------------------------------------

void MarkFormWindow(QWidget* w) { w->setProperty(formWindowKey, true); }

// A widget that was never marked has no such property; the invalid value then converts to false.
bool IsFormWindow(const QWidget* w) { return w->property(formWindowKey).toBool(); }

void FireEvent(const TNotifyEvent& ev, TObject* sender) {
    if (!ev) return;
    TNotifyEvent call = ev;
    Dispatch([&] { call(sender); });
}
