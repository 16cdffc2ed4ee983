#include "StandardControls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "QtText.h"

namespace {

class LabelWidget : public QLabel {
public:
    bool autoSize = true;
    bool transparent = false;
    Qt::Alignment hAlign = Qt::AlignLeft;
    Qt::Alignment vAlign = Qt::AlignTop;

    LabelWidget() {
        setTextFormat(Qt::PlainText);
        setAlignment(hAlign | vAlign);
    }
    void fit() {
        if (!autoSize) return;
        if (wordWrap())
            resize(width(), heightForWidth(width()));
        else
            resize(sizeHint());
    }

    // A transparent label fills with a transparent brush, whatever Color asked for: an
    // opaque fill would also stop the parent from painting under it.
    void keepTransparent() {
        if (!transparent || palette().color(QPalette::Window).alpha() == 0) return;
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::transparent);
        setPalette(p);
    }

protected:
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange) fit();
        if (e->type() == QEvent::PaletteChange) keepTransparent();
    }
};

class ButtonWidget : public QPushButton {
public:
    int modalResult = mrNone;
    ButtonWidget() {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    // Return presses the focused button, as Space does (Qt does so in dialogs only).
    void keyPressEvent(QKeyEvent* e) override {
        bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(e->modifiers() & ~Qt::KeypadModifier)) {
            e->accept();
            if (!e->isAutoRepeat()) click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

// The whole widget is the click area, as in the class library (Qt's is indicator + text).
// A click only ever chooses (Qt unticks a radio button that is alone in its parent).
class RadioWidget : public QRadioButton {
protected:
    bool hitButton(const QPoint& p) const override { return rect().contains(p); }
    void nextCheckState() override {
        if (!isChecked()) setChecked(true);
    }
};

}  // namespace

// ---- TLabel ------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner)
    : TControl(owner),
      Caption([this] { return FromQt(WidgetOf<LabelWidget>(this)->text()); },
              [this](const AnsiString& v) {
                  auto* w = WidgetOf<LabelWidget>(this);
                  w->setText(ToQt(v));
                  w->fit();
              }),
      Alignment(
          [this] {
              Qt::Alignment a = WidgetOf<LabelWidget>(this)->hAlign;
              return a == Qt::AlignHCenter ? taCenter
                     : a == Qt::AlignRight ? taRightJustify
                                           : taLeftJustify;
          },
          [this](const TAlignment& v) {
              auto* w = WidgetOf<LabelWidget>(this);
              w->hAlign = v == taCenter         ? Qt::AlignHCenter
                          : v == taRightJustify ? Qt::AlignRight
                                                : Qt::AlignLeft;
              w->setAlignment(w->hAlign | w->vAlign);
          }),
      Transparent([this] { return WidgetOf<LabelWidget>(this)->transparent; },
                  [this](const bool& v) {
                      auto* w = WidgetOf<LabelWidget>(this);
                      if (v == w->transparent) return;
                      w->transparent = v;
                      if (v) {
                          w->keepTransparent();
                      } else {
                          QPalette p = w->palette();
                          p.setColor(QPalette::Window, ToQColor(Color));
                          w->setPalette(p);
                      }
                  }),
      AutoSize([this] { return WidgetOf<LabelWidget>(this)->autoSize; },
               [this](const bool& v) {
                   auto* w = WidgetOf<LabelWidget>(this);
                   w->autoSize = v;
                   w->fit();
               }) {
    setWidget(new LabelWidget);
}

const LayoutClass& TLabel::Layout() {
    typedef TLabel C;
    static const LayoutClass table =
        LayoutTable<C>("TLabel", TControl::Layout())
            .Value("Caption", &C::Caption)
            .Set("Alignment",
                 [](C& c, const LayoutEntry& e) {
                     c.Alignment =
                         (TAlignment)LayoutEnum(e, {"taLeftJustify", "taRightJustify", "taCenter"});
                 })
            .Value("Transparent", &C::Transparent)
            .Value("AutoSize", &C::AutoSize)
            .Set("WordWrap",
                 [](C& c, const LayoutEntry& e) {
                     auto* w = WidgetOf<LabelWidget>(&c);
                     w->setWordWrap(LayoutBool(e));
                     w->fit();
                 })
            .Set("Layout", [](C& c, const LayoutEntry& e) {
                auto* w = WidgetOf<LabelWidget>(&c);
                int l = LayoutEnum(e, {"tlTop", "tlCenter", "tlBottom"});
                w->vAlign = l == 1 ? Qt::AlignVCenter : l == 2 ? Qt::AlignBottom : Qt::AlignTop;
                w->setAlignment(w->hAlign | w->vAlign);
            });
    return table;
}

// ---- TButton -----------------------------------------------------------------------------

TButton::TButton(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return FromQt(WidgetOf<ButtonWidget>(this)->text()); },
              [this](const AnsiString& v) { WidgetOf<ButtonWidget>(this)->setText(ToQt(v)); }),
      ModalResult([this] { return WidgetOf<ButtonWidget>(this)->modalResult; },
                  [this](const TModalResult& v) { WidgetOf<ButtonWidget>(this)->modalResult = v; }),
      Default([this] { return WidgetOf<ButtonWidget>(this)->isDefault(); },
              [this](const bool& v) { WidgetOf<ButtonWidget>(this)->setDefault(v); }) {
    auto* w = new ButtonWidget;
    setWidget(w, baseNoMouse);
    QObject::connect(w, &QPushButton::clicked, w, [this] { Click(); });
}

void TButton::Click() {
    if (!widget_->isEnabled()) return;
    FireEvent(OnClick, this);
    TModalResult mr = ModalResult;
    if (mr == mrNone) return;
    TForm* form = ParentFormOf(this);
    // Only a form in ShowModal's loop takes the result (and closes).
    if (form && form->Widget() && form->Widget()->isModal()) form->ModalResult = mr;
}

const LayoutClass& TButton::Layout() {
    static const LayoutClass table = LayoutTable<TButton>("TButton", TWinControl::Layout())
                                         .Value("Caption", &TButton::Caption)
                                         .Value("ModalResult", &TButton::ModalResult)
                                         .Value("Default", &TButton::Default)
                                         .Ignore("Cancel", LayoutBool);
    return table;
}

// ---- TEdit -------------------------------------------------------------------------------

namespace {

// The class library's edits select their whole text when entered otherwise than by the
// mouse (the first field of a form that opens, Tab), so typing replaces it.
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::MouseFocusReason && r != Qt::PopupFocusReason) {
                // After QLineEdit's own handling, which may place the cursor.
                auto* le = static_cast<QLineEdit*>(watched);
                QMetaObject::invokeMethod(
                    le, [le] { if (le->hasFocus()) le->selectAll(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

}  // namespace

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner),
      Text([this] { return FromQt(WidgetOf<QLineEdit>(this)->text()); },
           [this](const AnsiString& v) { WidgetOf<QLineEdit>(this)->setText(ToQt(v)); }),
      MaxLength(
          [this] {
              int m = WidgetOf<QLineEdit>(this)->maxLength();
              return m >= 32767 ? 0 : m;
          },
          [this](const int& v) { WidgetOf<QLineEdit>(this)->setMaxLength(v > 0 ? v : 32767); }) {
    auto* w = new QLineEdit;
    setWidget(w);
    w->installEventFilter(new SelectOnEntry(w));
    // textChanged comes on a real change only, from the user or the program alike.
    QObject::connect(w, &QLineEdit::textChanged, w, [this] { FireEvent(OnChange, this); });
}

const LayoutClass& TEdit::Layout() {
    static const LayoutClass table = LayoutTable<TEdit>("TEdit", TWinControl::Layout())
                                         .Value("Text", &TEdit::Text)
                                         .Value("MaxLength", &TEdit::MaxLength)
                                         .Event("OnChange", &TEdit::OnChange);
    return table;
}

// ---- TRadioButton ------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return FromQt(WidgetOf<QRadioButton>(this)->text()); },
              [this](const AnsiString& v) { WidgetOf<QRadioButton>(this)->setText(ToQt(v)); }),
      Checked([this] { return WidgetOf<QRadioButton>(this)->isChecked(); },
              [this](const bool& v) {
                  auto* w = WidgetOf<QRadioButton>(this);
                  if (v == w->isChecked()) return;
                  if (v) {
                      w->setChecked(true);  // toggled(true) clears the siblings, fires OnClick
                  } else {
                      // An exclusive group refuses to untick its chosen button.
                      w->setAutoExclusive(false);
                      w->setChecked(false);
                      w->setAutoExclusive(true);
                  }
              }) {
    auto* w = new RadioWidget;
    w->setAutoExclusive(true);
    setWidget(w, baseNoMouse);
    // The buttons of one parent are one stop of the keyboard order: the chosen one.
    TabStop = false;
    // setChecked(true) emits toggled but not clicked; toggled covers the user's click too.
    QObject::connect(w, &QRadioButton::toggled, w, [this](bool on) {
        TabStop = on;
        if (on) FireEvent(OnClick, this);
    });
}

const LayoutClass& TRadioButton::Layout() {
    static const LayoutClass table =
        LayoutTable<TRadioButton>("TRadioButton", TWinControl::Layout())
            .Value("Caption", &TRadioButton::Caption)
            .Value("Checked", &TRadioButton::Checked);
    return table;
}

// ---- TGroupBox ---------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner),
      Caption([this] { return FromQt(WidgetOf<QGroupBox>(this)->title()); },
              [this](const AnsiString& v) { WidgetOf<QGroupBox>(this)->setTitle(ToQt(v)); }) {
    // Children go straight into the QGroupBox (no layout): their Left/Top are relative
    // to the box's corner.
    setWidget(new QGroupBox);
}

const LayoutClass& TGroupBox::Layout() {
    static const LayoutClass table = LayoutTable<TGroupBox>("TGroupBox", TWinControl::Layout())
                                         .Value("Caption", &TGroupBox::Caption);
    return table;
}

namespace {

// Every class of the unit is known to the loader from the start.
const bool known = (TLabel::Layout(), TButton::Layout(), TEdit::Layout(), TRadioButton::Layout(),
                    TGroupBox::Layout(), true);

}  // namespace
