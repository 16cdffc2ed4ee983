#include "DateTimePicker.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "QtText.h"

namespace {

// ---- TDateTime against Qt dates (local calendar days, no time zones) -------------

// The class library's rule, both ways: the whole part is the day, the fraction's magnitude
// the time of day, before 30 December 1899 as after it (-1.25 is 29 December 1899, 6:00).

const QDate kDayZero(1899, 12, 30);

double DaysOf(const QDate& d) { return (double)kDayZero.daysTo(d); }
double TimeOfDay(TDateTime v) { return std::fabs(v - std::trunc(v)); }
TDateTime Combine(double days, double timeOfDay) {
    return days >= 0 ? days + timeOfDay : days - timeOfDay;
}

// The day of `v`, which the picker must be able to show: Qt's picker starts on
// 14 September 1752 and would move an earlier date there without a word.
QDate ToQDate(TDateTime v, const QDateTimeEdit* w) {
    const double first = DaysOf(w->minimumDate()), last = DaysOf(w->maximumDate());
    if (!(std::trunc(v) >= first && std::trunc(v) <= last)) {
        // Year 1 to 9999 have a text; anything else is shown as the number it is.
        AnsiString date = v >= -693593 && v < 2958466 ? DateToStr(std::trunc(v)) : FloatToStr(v);
        throw Exception("The date " + date + " is outside the dates a date picker holds (" +
                        DateToStr(first) + " to " + DateToStr(last) + ")");
    }
    return kDayZero.addDays((qint64)std::trunc(v));
}

// ShortDateFormat (class-library letters d, m, y in any case, '/' for DateSeparator) as
// a Qt display format.
QString QtDateFormat(const AnsiString& f) {
    QString out;
    size_t i = 0;
    while (i < f.size()) {
        char c = (char)std::tolower((unsigned char)f[i]);
        size_t n = 1;
        while (i + n < f.size() && std::tolower((unsigned char)f[i + n]) == c) n++;
        if (c == 'd') {
            out += QString(int(std::min<size_t>(n, 4)), QLatin1Char('d'));
        } else if (c == 'm') {
            out += QString(int(std::min<size_t>(n, 4)), QLatin1Char('M'));
        } else if (c == 'y') {
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            for (size_t k = 0; k < n; k++) {
                char ch = c == '/' ? DateSeparator : f[i + k];
                if (ch == '\'')
                    out += QStringLiteral("''");
                else if (std::isalpha((unsigned char)ch))
                    out += QLatin1Char('\'') + ToQt(AnsiString(1, ch)) + QLatin1Char('\'');
                else
                    out += ToQt(AnsiString(1, ch));
            }
        }
        i += n;
    }
    return out;
}

class PickerWidget : public QDateTimeEdit {
public:
    double timeOfDay = 0.0;  // the picker shows the date only but holds a time too
    QDate lastDate;          // the date OnChange last reported (Return re-emits it)
    bool programWrite = false;
    QLineEdit* editor() const { return lineEdit(); }

protected:
    // The picker is one stop of the form's keyboard order: Tab and Shift+Tab leave it
    // (Qt's own walks its sections first).
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    // Left and Right choose the previous or next section, and stop at the first and last.
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) &&
            !(e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
            bool forward = e->key() == Qt::Key_Right;
            int i = currentSectionIndex() + (forward ? 1 : -1);
            // Qt's own section step (what its Ctrl+arrows do); past the ends it would move
            // the focus.
            if (i >= 0 && i < sectionCount()) QDateTimeEdit::focusNextPrevChild(forward);
            e->accept();
            return;
        }
        QDateTimeEdit::keyPressEvent(e);
    }
};

}  // namespace

// ---- TDateTimePicker ---------------------------------------------------------------------

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner),
      Date(
          [this] {
              auto* w = WidgetOf<PickerWidget>(this);
              return Combine(DaysOf(w->date()), w->timeOfDay);
          },
          [this](const TDateTime& v) {
              auto* w = WidgetOf<PickerWidget>(this);
              QDate day = ToQDate(v, w);
              w->programWrite = true;
              w->setDate(day);
              w->lastDate = w->date();
              w->programWrite = false;
          }),
      Time([this] { return WidgetOf<PickerWidget>(this)->timeOfDay; },
           [this](const TDateTime& v) { WidgetOf<PickerWidget>(this)->timeOfDay = TimeOfDay(v); }),
      DateTime([this] { return (TDateTime)Date; },
               [this](const TDateTime& v) {
                   Date = v;
                   Time = v;
               }) {
    auto* w = new PickerWidget;
    w->setCalendarPopup(true);
    w->setDisplayFormat(QtDateFormat(ShortDateFormat));
    setWidget(w, baseNoMouse);
    installKeyPressFilter(w->editor());
    DateTime = Now();
    // The user's changes only, each new date once (Return re-emits the same date).
    QObject::connect(w, &QDateTimeEdit::dateChanged, w, [this, w](const QDate& d) {
        if (w->programWrite || d == w->lastDate) return;
        w->lastDate = d;
        FireEvent(OnChange, this);
    });
}

const LayoutClass& TDateTimePicker::Layout() {
    typedef TDateTimePicker C;
    static const LayoutClass table = LayoutTable<C>("TDateTimePicker", TWinControl::Layout())
                                         .Value("Date", &C::Date)
                                         .Value("Time", &C::Time)
                                         .Value("DateTime", &C::DateTime)
                                         .Set("Kind",
                                              [](C&, const LayoutEntry& e) {
                                                  LayoutEnum(e, {"dtkDate", "dtkTime"});
                                              })
                                         .Set("DateFormat",
                                              [](C&, const LayoutEntry& e) {
                                                  LayoutEnum(e, {"dfShort", "dfLong"});
                                              })
                                         .Event("OnChange", &C::OnChange);
    return table;
}

namespace {

// The class is known to the loader from the start.
const bool known = (TDateTimePicker::Layout(), true);

}  // namespace
