// The print options and the print request: the dialog driven as a user does (clicks on its
// radio buttons and label, keys in its pickers and year field, "Imprimer" and the close
// box) inside its real modal loop, then the statement the request hands to the writer, read
// back from "compte.html", and the browser registered in a private XDG tree.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

namespace fs = std::filesystem;

// Takes print requests from the dialog to the browser. An action is queued before the modal dialog
// opens, works its widgets and closes it; the request then writes a statement or shows a box, and
// the tests read the file, the recorded boxes and the browser's log. The dialog keeps its option,
// month and dates from one request to the next within a test, so the order of steps matters. The
// XDG tree and the browser outlive the tests, so the fixture resets them each time.
XdgSandbox xdgTree;  // made before main: GIO reads the XDG variables once

TestBrowser browser(xdgTree);

// The page-setup store.
std::string Store() { return xdgTree.root + "/config/Lirvan"; }



// The clock and the date and number formats, pinned before the forms are built: the
// pickers take the short date format and the dialog takes the clock's day once.
TDateTime clockNow;

// These settings are process-wide, so the destructor puts the formats back for whatever runs next
// and leaves the clock without a hook.
struct PinnedSettings {
    PinnedSettings() {
        // Filled by position, so this order must match the members of the struct below, and it
        // must come before the assignments that overwrite the values.
        saved = {DecimalSeparator, DateSeparator, TimeSeparator, ShortDateFormat, LongTimeFormat};
        DecimalSeparator = ',';
        DateSeparator = '/';
        TimeSeparator = ':';
        ShortDateFormat = "dd/mm/yyyy";
        LongTimeFormat = "hh:nn:ss";
        // A day number plus a fraction of a day: 10:30 adds 0.4375. The time is deliberately not
        // midnight, so a picker that kept it would differ from a plain EncodeDate value.
        clockNow = EncodeDate(2006, 3, 14) + EncodeTime(10, 30, 0, 0);
        // The hook reads the variable at each call, so a test moves the clock by assigning
        // clockNow.
        SetClockHook([] { return clockNow; });
    }
    ~PinnedSettings() {
        DecimalSeparator = saved.decimal;
        DateSeparator = saved.date;
        TimeSeparator = saved.time;
        ShortDateFormat = saved.shortDate;
        LongTimeFormat = saved.longTime;
        SetClockHook(nullptr);
    }
    struct {
        char decimal, date, time;
        AnsiString shortDate, longTime;
    } saved;
};

const char kEmptyText[] =
    "Aucune transaction \xE0 imprimer pour cette p\xE9"
    "riode.";

// ---- the user's hands on the dialog ----------------------------------------------------

void click(TControl* c) { QTest::mouseClick(c->Widget(), Qt::LeftButton); }

// The day section of a picker moved by `days` with the arrow keys.
void stepDay(TDateTimePicker* p, int days) {
    auto* w = static_cast<QDateTimeEdit*>(p->Widget());
    // The arrow keys move whichever section is current; without this line the month or the year
    // could change instead.
    w->setCurrentSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < std::abs(days); i++)
        QTest::keyClick(w, days > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// The year field emptied, then `text` typed.
void typeYear(const char* text) {
    // The keys go to the line edit inside the spin box, where the text selection lives.
    auto* edit = FormImpression->CSpinEditMois->Widget()->findChild<QLineEdit*>();
    edit->selectAll();
    // Deleting first matters when the text to type is empty: the field then really ends up empty.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The month chosen from the opened list.
void chooseMonth(int index) {
    auto* w = static_cast<QComboBox*>(FormImpression->ComboBoxMois->Widget());
    // The list must be open before its rows are measured, because a closed list may have no layout
    // to give a row's position.
    w->showPopup();
    QAbstractItemView* view = w->view();
    QRect row = view->visualRect(view->model()->index(index, 0));
    // The row's rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
}

// The window manager's close request, as the close box sends it.
void closeBox() { FormImpression->Widget()->close(); }

// Runs `act` once the dialog is up, inside its modal loop; `act` ends by closing it.
void whenShown(std::function<void()> act, int tries = 500) {
    // Call this before the dialog opens, since the modal loop blocks the caller and then runs the
    // timer. The first attempt has no delay; up to 500 more follow at 10 ms, about 5 seconds,
    // before the failure is reported. The action is captured by copy so that it outlives the
    // caller's temporary.
    QTimer::singleShot(tries == 500 ? 0 : 10, [act, tries] {
        if (!FormImpression->Visible) {
            if (tries > 0)
                whenShown(act, tries - 1);
            else
                ADD_FAILURE() << "the dialog was not shown";
            return;
        }
        act();
        // An action that forgot to close the dialog would leave the modal loop running for good.
        // The failure is recorded and 99 ends the loop, a value that differs from the 1 and 2 the
        // tests expect.
        if (FormImpression->ModalResult == mrNone) {
            ADD_FAILURE() << "the dialog stayed open";
            FormImpression->ModalResult = 99;
        }
    });
}

// The eight controls the options enable, in the handlers' order, as "1"/"0".
std::string Rows() {
    TFormImpression* f = FormImpression;
    std::string s;
    for (TControl* c :
         std::vector<TControl*>{f->LabelToutes, f->LabelMois, f->ComboBoxMois, f->CSpinEditMois,
                                f->LabelDu, f->DateTimePickerDu, f->LabelAu, f->DateTimePickerAu})
        s += (bool)c->Enabled ? '1' : '0';
    return s;
}
// Positions follow the list in Rows: first the label of "all", then the month's label, list and
// year field, then the two labels and two pickers of the range. The radio buttons are not in the
// string, since Option reports them.
const char kRowsAll[] = "10000000";
const char kRowsMonth[] = "01110000";
const char kRowsRange[] = "00001111";

// Which option is selected: "toutes", "mois", "duau", or several.
std::string Option() {
    // The names are appended rather than chosen, so two selected options would show as "moisduau"
    // and none as an empty string; either fails a comparison.
    std::string s;
    if (FormImpression->RBToutes->Checked) s += "toutes";
    if (FormImpression->RBMois->Checked) s += "mois";
    if (FormImpression->RBDuAu->Checked) s += "duau";
    return s;
}

// ---- the statement as written ----------------------------------------------------------

std::vector<std::string> Lines(const std::string& bytes) {
    // Only text ended by CR LF counts as a line, so "a\r\nb" gives just "a"; the search resumes 2
    // bytes further to skip the pair.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(bytes.substr(start, end - start));
    return out;
}

// The exact line expected in the statement, with dates written out as in "1 Mars 2006".
std::string PeriodLine(const std::string& from, const std::string& to) {
    return "<P><FONT SIZE=4>Du <B>" + from + "</B> au <B>" + to + "</B></FONT></P>";
}

// Members are built in order and destroyed in reverse, so the pinned formats are in force before
// the program makes its forms and until it is gone.
class PrintTest : public ::testing::Test {
protected:
    PinnedSettings settings;  // before the forms
    Program p;

    void SetUp() override {
        // The log and the hold belong to a global browser, so what an earlier test left there has
        // to go first.
        browser.forget();
        browser.release();
        // The store lies in the shared tree; removing it lets a test check that no page setup was
        // written.
        fs::remove_all(Store());
        p.compte.Nom = "Courant";
        p.compte.SoldeDepart = 100;
        // Dates are integers in year, month, day order, here 1 January 2006. An "all transactions"
        // statement starts its period at this date.
        p.compte.DateDepart = 20060101;
    }
    void TearDown() override {
        // Released before the wait: a browser still held would not end, and the wait would run
        // into its 10 second limit.
        browser.release();
        EXPECT_TRUE(WaitFor([] { return (int)ChildStates().size() == 0; }, 10)) << "a browser not reaped";
    }

    // The account's transactions, in the order given; credits of 10.
    void transactions(const std::vector<int>& dates) {
        // Nothing is sorted here, because one test depends on transactions that are out of date
        // order.
        for (int d : dates)
            p.compte.Transactions.push_back(
                new Transaction{d, "T" + std::to_string(d), 10, false, false, false, 0});
        p.compte.CalculerSoldes(p.compte.Transactions.begin());
    }

    // One print request with `act` done in the dialog.
    void print(std::function<void()> act) {
        // Queued first, because LancerImpression does not return until the action has closed the
        // dialog.
        whenShown(std::move(act));
        p.compte.LancerImpression();
    }

    std::string statement() const { return ReadFileBytes(p.file("compte.html")); }
    std::string period() const {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        for (const std::string& l : Lines(statement()))
            if (l.rfind("<P><FONT SIZE=4>Du ", 0) == 0) return l;
        return "<no period line>";
    }
    // The date column's cells, in order.
    std::vector<std::string> printedDates() const {
        std::vector<std::string> out;
        // A cell looks like 05\03\2006<br>: 10 characters of date and 4 of tag make 14, with
        // backslashes at 2 and 5. Other lines of the statement are skipped by this shape.
        for (const std::string& l : Lines(statement()))
            if (l.size() == 14 && l[2] == '\\' && l[5] == '\\' && l.substr(10) == "<br>")
                out.push_back(l.substr(0, 10));
        return out;
    }
    // The browser got the statement written in the current directory.
    void expectOpenedOnce() const {
        // Polled, because the browser is another process and may log the file after the request
        // has returned. The count is the whole log, so a second print in one test needs
        // browser.forget() first.
        ASSERT_TRUE(WaitFor([] { return browser.opened().size() == 1; }, 10));
        EXPECT_TRUE(fs::equivalent(browser.opened()[0], p.file("compte.html")));
    }
};

}  // namespace

// ---- the dialog ----------------------------------------------------------------------

TEST_F(PrintTest, FirstPrintShowsAllTransactionsAndTheStartUpDay) {
    clockNow = EncodeDate(2006, 4, 2) + EncodeTime(8, 0, 0, 0);  // a later day: no change
    TFormImpression* f = FormImpression;
    whenShown([f] {
        EXPECT_EQ(AnsiString(f->Caption), " Demande d'Impression");
        EXPECT_EQ(AnsiString(f->LabelTitre->Caption), "Options d'Impression");
        EXPECT_EQ(AnsiString(f->LabelToutes->Caption), "Toutes les Transactions");
        EXPECT_EQ(AnsiString(f->LabelMois->Caption), "Toutes les Transactions du mois de");
        EXPECT_EQ(AnsiString(f->LabelDu->Caption), "Toutes les Transactions Du");
        EXPECT_EQ(AnsiString(f->LabelAu->Caption), "Au");
        EXPECT_EQ(AnsiString(f->BtmImprimer->Caption), "Imprimer");
        for (TRadioButton* r : {f->RBToutes, f->RBMois, f->RBDuAu})
            EXPECT_EQ(AnsiString(r->Caption), "");
        std::vector<std::string> months;
        for (int i = 0; i < f->ComboBoxMois->Items->Count; i++)
            months.push_back(f->ComboBoxMois->Items->Strings[i]);
        // "cembre" is a separate literal because c is a hexadecimal digit: written together, it
        // would be read as part of the \xE9 escape.
        EXPECT_EQ(months, (std::vector<std::string>{"Janvier", "F\xE9vrier", "Mars", "Avril", "Mai",
                                                    "Juin", "Juillet", "Ao\xFBt", "Septembre",
                                                    "Octobre", "Novembre",
                                                    "D\xE9"
                                                    "cembre"}));

        EXPECT_EQ(Option(), "toutes");
        EXPECT_EQ(Rows(), kRowsAll);
        EXPECT_EQ((int)f->ComboBoxMois->ItemIndex, 2);
        EXPECT_EQ(AnsiString(f->ComboBoxMois->Text), "Mars");
        EXPECT_EQ(AnsiString(f->CSpinEditMois->Text), "2006");
        // Both pickers at midnight of the start-up day.
        EXPECT_EQ((double)f->DateTimePickerDu->Date, EncodeDate(2006, 3, 14));
        EXPECT_EQ((double)f->DateTimePickerAu->Date, EncodeDate(2006, 3, 14));
        EXPECT_EQ(static_cast<QDateTimeEdit*>(f->DateTimePickerDu->Widget())->text(),
                  QStringLiteral("14/03/2006"));
        EXPECT_TRUE((bool)f->BtmImprimer->Enabled);
        EXPECT_FALSE((bool)f->BtmImprimer->Default);
        EXPECT_EQ(f->Selection, 0);
        EXPECT_EQ(f->DateDebut, 0);
        EXPECT_EQ(f->DateFin, 0);
        closeBox();
    });
    // The close box ends the dialog with 2, where "Imprimer" gives 1.
    EXPECT_EQ(f->ShowModal(), 2);
    EXPECT_FALSE((bool)f->Visible);
}

// The dialog is not shown here: the widgets take the clicks directly, without a modal loop.
TEST_F(PrintTest, EachOptionEnablesItsRowOnly) {
    TFormImpression* f = FormImpression;
    // The steps build on one another and must stay in this order. Selection is 0 for "all" but 1
    // for both the month and the range, so the rows are needed to tell those two apart. Two steps
    // call a handler directly while its option is not selected, to show that it then changes
    // nothing.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* option;
        const char* rows;
        int selection;
    } steps[] = {
        {"the month option", [f] { click(f->RBMois); }, "mois", kRowsMonth, 1},
        {"its label, the month option selected", [f] { click(f->LabelMois); }, "mois", kRowsMonth,
         1},
        {"the range option", [f] { click(f->RBDuAu); }, "duau", kRowsRange, 1},
        {"the month label, disabled now", [f] { click(f->LabelMois); }, "duau", kRowsRange, 1},
        {"the month handler while its option is not selected",
         [f] { f->RBMoisClick(f->LabelMois); }, "duau", kRowsRange, 1},
        {"all transactions again", [f] { click(f->RBToutes); }, "toutes", kRowsAll, 0},
        {"the range handler while its option is not selected", [f] { f->RBDuAuClick(f->RBDuAu); },
         "toutes", kRowsAll, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Option(), s.option);
        EXPECT_EQ(Rows(), s.rows);
        EXPECT_EQ(f->Selection, s.selection);
        // No option touches the month, the year, the dates or "Imprimer".
        EXPECT_EQ((int)f->ComboBoxMois->ItemIndex, 2);
        EXPECT_EQ(AnsiString(f->CSpinEditMois->Text), "2006");
        EXPECT_EQ((double)f->DateTimePickerDu->Date, EncodeDate(2006, 3, 14));
        EXPECT_TRUE((bool)f->BtmImprimer->Enabled);
        EXPECT_EQ(f->DateDebut, 0);
        EXPECT_EQ(f->DateFin, 0);
    }
}

// "Imprimer" is enabled while the first day is not after the last, and moving a picker is what
// updates it. Both pickers start on the 14th, and each step below moves on from where the previous
// one left them.
TEST_F(PrintTest, ImprimerFollowsTheOrderOfTheRangeDays) {
    TFormImpression* f = FormImpression;
    click(f->RBDuAu);
    stepDay(f->DateTimePickerDu, 1);  // 15 after 14: refused
    EXPECT_FALSE((bool)f->BtmImprimer->Enabled);
    // Another option leaves it so, with the pickers disabled.
    click(f->RBMois);
    EXPECT_FALSE((bool)f->BtmImprimer->Enabled);
    click(f->RBToutes);
    EXPECT_FALSE((bool)f->BtmImprimer->Enabled);
    EXPECT_EQ(Rows(), kRowsAll);
    click(f->RBDuAu);
    EXPECT_FALSE((bool)f->BtmImprimer->Enabled);
    stepDay(f->DateTimePickerAu, 1);  // the same day
    EXPECT_TRUE((bool)f->BtmImprimer->Enabled);
    EXPECT_EQ((double)f->DateTimePickerDu->Date, EncodeDate(2006, 3, 15));  // still midnight
    EXPECT_EQ((double)f->DateTimePickerAu->Date, EncodeDate(2006, 3, 15));
    // The first day goes from 15 to 12, before the last day, so the range stays valid.
    stepDay(f->DateTimePickerDu, -3);
    EXPECT_TRUE((bool)f->BtmImprimer->Enabled);
    stepDay(f->DateTimePickerAu, -4);  // 11 before 12
    EXPECT_FALSE((bool)f->BtmImprimer->Enabled);
    // Both days are now the 11th: equal days are accepted again, as they were on the 15th.
    stepDay(f->DateTimePickerDu, -1);
    EXPECT_TRUE((bool)f->BtmImprimer->Enabled);
}

TEST_F(PrintTest, MonthPeriods) {
    TFormImpression* f = FormImpression;
    // A period bound is year * 10000 + month * 100 + day, with the month one more than the item
    // index. Year 0 in March therefore gives 301 and 331. For the year -4 the same sum gives
    // -40000 + 301 = -39699 and -40000 + 331 = -39669, so the bounds stay in order below zero too.
    struct Case {
        int month;  // item index
        const char* year;
        bool yearUp;  // then the year field's up arrow
        int debut, fin;
        const char* yearShown;
    } cases[] = {
        {1, "2000", false, 20000201, 20000229, "2000"},
        {1, "1900", false, 19000201, 19000228, "1900"},
        {1, "2024", false, 20240201, 20240229, "2024"},
        {1, "2023", false, 20230201, 20230228, "2023"},
        {1, "2023", true, 20240201, 20240229, "2024"},
        {11, "2006", false, 20061201, 20061231, "2006"},
        {3, "2006", false, 20060401, 20060430, "2006"},
        {2, "", false, 301, 331, "0"},  // no whole number: the year 0, shown as "0"
        {2, "20O6", false, 301, 331, "0"},
        {2, "-4", false, -39699, -39669, "-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + " " + c.year);
        whenShown([&] {
            // The option comes first because the year field is disabled until it is selected, and
            // a disabled field takes no keys.
            click(f->RBMois);
            f->ComboBoxMois->ItemIndex = c.month;
            typeYear(c.year);
            // Steps the typed 2023 to 2024, so the end of February must follow the year shown, 29
            // days instead of 28.
            if (c.yearUp) QTest::keyClick(f->CSpinEditMois->Widget(), Qt::Key_Up);
            click(f->BtmImprimer);
        });
        EXPECT_EQ(f->ShowModal(), 1);
        EXPECT_EQ(f->DateDebut, c.debut);
        EXPECT_EQ(f->DateFin, c.fin);
        // Read after printing: text that is not a whole number, such as "20O6" with a letter O,
        // has been replaced by "0".
        EXPECT_EQ(AnsiString(f->CSpinEditMois->Text), c.yearShown);
        EXPECT_EQ(f->Selection, 1);
    }
}

TEST_F(PrintTest, DaysOfTheMonth) {
    TFormImpression* f = FormImpression;
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; m++) {
        // The table starts at January with index 0, hence m - 1; in 2024 only February differs
        // from it.
        EXPECT_EQ(f->NbJoursMois(m, 2023), common[m - 1]) << m;
        EXPECT_EQ(f->NbJoursMois(m, 2024), m == 2 ? 29 : common[m - 1]) << m;
    }
    // February's rule for every other month number, and for year 0 and negative years.
    struct Case {
        // The century rule decides most of these: 1900 and -100 divide by 100 but not by 400 and
        // give 28, while 2000, 0 and -400 give 29. A remainder of zero does not depend on the
        // sign, so negative years follow the same rule. INT_MIN divides by 4 but not by 100, hence
        // 29; INT_MAX is odd, hence 28.
        int month, year, days;
    } cases[] = {{2, 2000, 29},  {2, 1900, 28},    {0, 2024, 29},   {0, 2023, 28}, {13, 2000, 29},
                 {-1, 1900, 28}, {2, 0, 29},       {2, -4, 29},     {2, -100, 28}, {2, -400, 29},
                 {2, -1, 28},    {2, INT_MIN, 29}, {2, INT_MAX, 28}};
    for (const Case& c : cases)
        EXPECT_EQ(f->NbJoursMois(c.month, c.year), c.days) << c.month << " " << c.year;
}

// ---- the print request ---------------------------------------------------------------

TEST_F(PrintTest, AllTransactionsRunFromTheStartingDateToTheLastTransaction) {
    transactions({20060305, 20060310, 20060402});
    // A new dialog starts on "all transactions", so pressing the button is enough.
    print([] { click(FormImpression->BtmImprimer); });
    // The period runs from the account's starting date, not from the first transaction on 5 March,
    // to the date of the last one.
    EXPECT_EQ(period(), PeriodLine("1 Janvier 2006", "2 Avril 2006"));
    EXPECT_EQ(printedDates(),
              (std::vector<std::string>{"05\\03\\2006", "10\\03\\2006", "02\\04\\2006"}));
    expectOpenedOnce();
    EXPECT_TRUE(p.boxes.boxes.empty());
    // The account keeps its transactions.
    EXPECT_EQ(p.compte.Transactions.size(), 3u);
}

TEST_F(PrintTest, AMonthTakesItsBoundsAndEndsAtTheFirstTransactionAfterIt) {
    // Out of date order on purpose: the walk stops at 1 April, so 10 March is not reached.
    transactions({20060228, 20060301, 20060315, 20060331, 20060401, 20060310});
    // The month and year keep their start-up values, March 2006, so choosing the option is enough
    // for 20060301 to 20060331. Both of those days are printed, so the bounds are inclusive, and
    // 28 February is passed over without ending the walk.
    print([] {
        click(FormImpression->RBMois);
        click(FormImpression->BtmImprimer);
    });
    EXPECT_EQ(period(), PeriodLine("1 Mars 2006", "31 Mars 2006"));
    EXPECT_EQ(printedDates(),
              (std::vector<std::string>{"01\\03\\2006", "15\\03\\2006", "31\\03\\2006"}));
    expectOpenedOnce();
    EXPECT_EQ(p.compte.Transactions.size(), 6u);
}

TEST_F(PrintTest, ARangePassesItsOwnBoundsAndASingleDayIsOneDay) {
    transactions({20060305, 20060312, 20060315, 20060325});
    print([] {
        click(FormImpression->RBDuAu);
        // From the 14th, 4 days back gives the 10th and 6 days on gives the 20th; the transactions
        // of the 5th and the 25th fall outside.
        stepDay(FormImpression->DateTimePickerDu, -4);
        stepDay(FormImpression->DateTimePickerAu, 6);
        click(FormImpression->BtmImprimer);
    });
    EXPECT_EQ(FormImpression->DateDebut, 20060310);
    EXPECT_EQ(FormImpression->DateFin, 20060320);
    EXPECT_EQ(period(), PeriodLine("10 Mars 2006", "20 Mars 2006"));
    EXPECT_EQ(printedDates(), (std::vector<std::string>{"12\\03\\2006", "15\\03\\2006"}));
    expectOpenedOnce();

    // Empties the log, so that the next expectOpenedOnce counts the second print alone.
    browser.forget();
    print([] {
        // The range option and its days are still those of the first print: 10 + 5 and 20 - 5 both
        // give the 15th.
        stepDay(FormImpression->DateTimePickerDu, 5);
        stepDay(FormImpression->DateTimePickerAu, -5);
        click(FormImpression->BtmImprimer);
    });
    EXPECT_EQ(period(), PeriodLine("15 Mars 2006", "15 Mars 2006"));
    EXPECT_EQ(printedDates(), (std::vector<std::string>{"15\\03\\2006"}));
    expectOpenedOnce();
}

TEST_F(PrintTest, TheCloseBoxPrintsNothingAndKeepsTheOption) {
    transactions({20060305});
    TFormImpression* f = FormImpression;
    print([f] {
        click(f->RBMois);
        click(f->BtmImprimer);
    });
    expectOpenedOnce();
    // Removed so that a statement found later could come only from the requests that are cancelled
    // below.
    fs::remove(p.file("compte.html"));

    print([f] {
        click(f->RBDuAu);
        closeBox();
    });
    EXPECT_FALSE(NativeExists(p.file("compte.html")));
    EXPECT_EQ(Option(), "duau");
    // The range shares the value 1 with the month, so Selection alone does not show that the
    // option changed; Option does.
    EXPECT_EQ(f->Selection, 1);
    EXPECT_EQ(f->DateDebut, 20060301);  // the month's, still
    EXPECT_EQ(f->DateFin, 20060331);

    // Shown again as it was left; choosing "all" counts before the dialog is closed.
    print([f] {
        EXPECT_EQ(Option(), "duau");
        EXPECT_EQ(Rows(), kRowsRange);
        click(f->RBToutes);
        closeBox();
    });
    // Selection follows the click at once, while DateDebut and DateFin change only when "Imprimer"
    // is pressed, so the month's bounds survive two cancelled dialogs.
    EXPECT_EQ(f->Selection, 0);
    EXPECT_EQ(f->DateDebut, 20060301);
    EXPECT_FALSE(NativeExists(p.file("compte.html")));
    EXPECT_EQ(browser.opened().size(), 1u);
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST_F(PrintTest, AnEmptySelectionShowsTheBoxAndPrintsNothing) {
    TFormImpression* f = FormImpression;
    // Builds an action for one month and year. The inner lambda copies its captures because it
    // runs later, when the parameters of the outer one no longer exist.
    auto month = [f](int index, const char* year) {
        return [f, index, year] {
            click(f->RBMois);
            f->ComboBoxMois->ItemIndex = index;
            typeYear(year);
            click(f->BtmImprimer);
        };
    };
    // The year limits come from the date numbers: 214748 * 10000 + 1231 = 2147481231 still fits in
    // 32 bits, but 214749 * 10000 + 101 = 2147490101 does not, nor does -214749 * 10000 + 101 =
    // -2147489899. Years outside these limits must select nothing, just like an empty month. In
    // the range case the pickers give the 14th to the 17th, between the transactions of the 5th
    // and the 20th.
    struct Case {
        const char* what;
        std::vector<int> dates;
        std::function<void()> act;
    } cases[] = {
        {"all transactions of an account without any",
         {},
         [f] {
             click(f->RBToutes);
             click(f->BtmImprimer);
         }},
        {"a month without transactions", {20060305, 20060501}, month(3, "2006")},
        {"no month selected", {20060305}, month(-1, "2006")},
        {"a range without transactions",
         {20060305, 20060320},
         [f] {
             click(f->RBDuAu);
             stepDay(f->DateTimePickerAu, 3);
             click(f->BtmImprimer);
         }},
        {"the last year with 32-bit date numbers", {20060305}, month(11, "214748")},
        {"a year past them", {20060305}, month(0, "214749")},
        {"the largest year", {20060305}, month(11, "2147483647")},
        {"a year before them", {20060305}, month(0, "-214749")},
        {"the smallest year", {20060305}, month(0, "-2147483648")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.compte.ViderTransactions();
        transactions(c.dates);
        // Starts as true, so the check below also fails if no box came up to change it.
        bool enabledDuringBox = true;
        // Samples the account window while the box is up: it must be disabled then and enabled
        // again once the request has returned.
        p.boxes.onBox = [&](const MessageBoxCall&) { enabledDuringBox = FormCompte->Enabled; };
        // A browser started by mistake would be held alive and so still appear in the list of
        // children below.
        browser.hold();
        print(c.act);
        EXPECT_EQ(ShownBoxes(p.boxes),
                  (std::vector<Box>{{kEmptyText, "Impression", MB_ICONINFORMATION}}));
        EXPECT_FALSE(enabledDuringBox);
        EXPECT_TRUE((bool)FormCompte->Enabled);
        EXPECT_EQ((int)ChildStates().size(), 0) << "a browser was started";
        EXPECT_FALSE(NativeExists(p.file("compte.html")));
        // The page setup belongs to an actual print, so an empty selection must end before the
        // store is created.
        EXPECT_FALSE(fs::exists(Store())) << "the page setup was written";
        EXPECT_EQ(p.compte.Transactions.size(), c.dates.size());
        // The recorder adds to its list, and the comparison above expects exactly one box in each
        // case.
        p.boxes.boxes.clear();
    }
    EXPECT_TRUE(browser.opened().empty());
}

// The account window's "Imprimer", the month chosen from its list.
TEST_F(PrintTest, TheAccountWindowPrintsTheChosenMonth) {
    // Byte 01 separates the fields. The literals are cut after each \x01 because a digit, or a
    // letter such as the E of Essence, would be taken into the escape.
    p.writeAccount("Courant",
                   "3\r\n20060101\x01"
                   "100\r\n"
                   "20060205\x01Loyer\x01"
                   "500\x01"
                   "100\r\n"
                   "20060210\x01Salaire\x01"
                   "2000.5\x01"
                   "000\r\n"
                   "20060305\x01"
                   "Essence\x01"
                   "40\x01"
                   "100\r\n");
    p.openInWindow("Courant");
    whenShown([] {
        click(FormImpression->RBMois);
        // Picks February by a real click in the open list, whereas the other tests set the index
        // or keep the start-up month.
        chooseMonth(1);
        EXPECT_EQ(AnsiString(FormImpression->ComboBoxMois->Text), "F\xE9vrier");
        click(FormImpression->BtmImprimer);
    });
    // The click returns only after the dialog has closed and the request has finished, so the
    // statement can be read at once.
    QTest::mouseClick(FormCompte->BtmImprimer->Widget(), Qt::LeftButton);
    EXPECT_EQ(period(), PeriodLine("1 F\xE9vrier 2006", "28 F\xE9vrier 2006"));
    EXPECT_EQ(printedDates(), (std::vector<std::string>{"05\\02\\2006", "10\\02\\2006"}));
    expectOpenedOnce();
    EXPECT_TRUE(p.boxes.boxes.empty());
    EXPECT_TRUE((bool)FormCompte->Visible);
}

// A page-setup store that cannot be written: the writer's exception leaves the request for
// the standard exception box; no statement, no browser.
TEST_F(PrintTest, AStoreThatCannotBeWrittenReachesTheExceptionBox) {
    transactions({20060305});
    // A regular file in the folder's place blocks the store whatever the user's rights, where a
    // read-only folder would not stop root.
    WriteFileBytes(Store(), "");  // a file where the store's folder goes
    browser.hold();
    whenShown([] { click(FormImpression->BtmImprimer); });
    // Goes through the button and not through print(), which calls the request directly and would
    // let the exception out into the test instead of the exception box.
    QTest::mouseClick(FormCompte->BtmImprimer->Widget(), Qt::LeftButton);
    EXPECT_EQ(
        ShownBoxes(p.boxes),
        (std::vector<Box>{{"Failed to set data for 'header'", "Lirvan", MB_OK | MB_ICONERROR}}));
    EXPECT_FALSE(NativeExists(p.file("compte.html")));
    EXPECT_EQ((int)ChildStates().size(), 0) << "a browser was started";
    EXPECT_EQ(p.compte.Transactions.size(), 1u);
    fs::remove(Store());
}
