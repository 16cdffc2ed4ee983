/*
 * Implements an integer field whose only stored number is the text of its line edit: Value parses
 * that text on reading and formats into it on writing. The bounds live in the widget and apply
 * when Value is written. Typing reaches OnChange through textEdited, which program writes don't
 * emit, so the step callback fires OnChange itself.
 */
#include "SpinEdit.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <algorithm>
#include <climits>

#include "QtText.h"

namespace {

// An integer field whose text may hold anything (no validator), with up/down buttons.
class SpinWidget : public QAbstractSpinBox {
public:
    std::function<void(int)> userStep;
    int minValue = 0, maxValue = 0;  // equal: no bounds
    QLineEdit* editor() const { return lineEdit(); }
    // Ordering the bounds keeps std::clamp defined while they are reversed: with minValue 5 and
    // maxValue still 0, the range is 0 to 5 and 9 becomes 5.
    int bounded(int v) const {
        return minValue == maxValue
                   ? v
                   : std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    }
    // Replaces the base class's stepping; an empty callback is skipped, since calling one would
    // throw.
    void stepBy(int steps) override {
        if (userStep) userStep(steps);
    }

protected:
    // Both directions stay enabled at a bound; a step there is clamped but still fires OnChange.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace

// ---- TCSpinEdit --------------------------------------------------------------------------

TCSpinEdit::TCSpinEdit(TComponent* owner)
    : TWinControl(owner),
      Value(
          [this] {
              auto* w = WidgetOf<SpinWidget>(this);
              try {
                  return StrToInt(FromQt(w->editor()->text()));
              } catch (EConvertError&) {
                  // The class library's field reads as its minimum and shows "0" then.
                  w->editor()->setText(QStringLiteral("0"));
                  return w->minValue;
              }
          },
          [this](const int& v) {
              auto* w = WidgetOf<SpinWidget>(this);
              // Typed text and writes to Text bypass this clamp: with bounds 1 and 10, writing 42
              // shows "10", while a typed 42 reads back as 42.
              w->editor()->setText(ToQt(IntToStr(w->bounded(v))));
          }),
      MinValue([this] { return WidgetOf<SpinWidget>(this)->minValue; },
               [this](const int& v) { WidgetOf<SpinWidget>(this)->minValue = v; }),
      MaxValue([this] { return WidgetOf<SpinWidget>(this)->maxValue; },
               [this](const int& v) { WidgetOf<SpinWidget>(this)->maxValue = v; }),
      Text(
          [this] { return FromQt(WidgetOf<SpinWidget>(this)->editor()->text()); },
          [this](const AnsiString& v) { WidgetOf<SpinWidget>(this)->editor()->setText(ToQt(v)); }) {
    auto* w = new SpinWidget;
    w->editor()->setText(QStringLiteral("0"));
    setWidget(w, baseNoMouse);
    installKeyPressFilter(w->editor());
    QObject::connect(w->editor(), &QLineEdit::textEdited, w, [this] { FireEvent(OnChange, this); });
    w->userStep = [this](int steps) {
        // A step never wraps past the ends of the integer range.
        long long v = (long long)Value + steps;
        // The sum is widened first, so INT_MAX plus 1 stays INT_MAX; the setter then applies the
        // field's own bounds. OnChange comes afterwards, so its handler reads the new number.
        Value = (int)std::clamp<long long>(v, INT_MIN, INT_MAX);
        FireEvent(OnChange, this);
    };
}

const LayoutClass& TCSpinEdit::Layout() {
    // Built once, on the first call, which the initialiser of `known` below makes during static
    // initialisation.
    static const LayoutClass table = LayoutTable<TCSpinEdit>("TCSpinEdit", TWinControl::Layout())
                                         .Value("Value", &TCSpinEdit::Value)
                                         .Value("MinValue", &TCSpinEdit::MinValue)
                                         .Value("MaxValue", &TCSpinEdit::MaxValue)
                                         .Value("Text", &TCSpinEdit::Text)
                                         .Ignore("Increment", LayoutInt)
                                         .Event("OnChange", &TCSpinEdit::OnChange);
    return table;
}

namespace {

// The class is known to the loader from the start.
const bool known = (TCSpinEdit::Layout(), true);

}  // namespace
