// The HTML statement: its bytes against statements checked by hand, its pages, its period
// block and footer, its opening in a browser (a script registered for text/html in a
// private XDG tree, a real child process) and its failures.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"
#include "Registry.h"

namespace {

namespace fs = std::filesystem;

XdgSandbox xdgTree;  // made before main: GIO reads the XDG variables once

// Built from xdgTree, so it must stay below it: globals in one source file are constructed in
// order of definition.
TestBrowser browser(xdgTree);



// Root passes file permission checks, so tests that rely on chmod to cause a failure skip
// themselves when this is true.
bool runningAsRoot() { return geteuid() == 0; }

// Splits on the CR LF pair alone, so a lone CR or LF stays inside its line. An unterminated tail
// gets a marker: "a\r\nb" gives "a" and "b<no CR LF at the end>", which then differs from a proper
// line "b".
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) out.push_back(bytes.substr(start) + "<no CR LF at the end>");
    return out;
}

// "" when equal, else the first line that differs.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::vector<std::string> a = Lines(actual), e = Lines(expected);
    for (size_t i = 0; i < a.size() || i < e.size(); i++) {
        std::string got = i < a.size() ? a[i] : "<none>";
        std::string want = i < e.size() ? e[i] : "<none>";
        if (got != want)
            return "line " + std::to_string(i + 1) + ": \"" + got + "\" instead of \"" + want +
                   "\"";
    }
    // Equal lines with unequal bytes can occur only if one text literally contains the marker that
    // Lines adds.
    return actual == expected ? "" : "same lines, other bytes";
}

std::string Golden(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/statement/" + name);
}

// The transactions handed to the writer; it reads them only.
struct Releve {
    // Owns the transactions, while list holds plain pointers to them. Each sits in its own
    // allocation, so the pointers stay valid when this vector grows or the whole object is moved.
    // The unique_ptr also makes the struct move-only, hence the std::move in the case tables.
    std::vector<std::unique_ptr<Transaction>> owned;
    TransactionList list;
    // For a named object: chained calls go on filling the same one.
    Releve& add(int date, const AnsiString& label, double amount, bool debit, double solde) & {
        owned.emplace_back(new Transaction{date, label, amount, debit, false, false, solde});
        list.push_back(owned.back().get());
        return *this;
    }
    // For a temporary, so that Releve().add(...).add(...) can be moved straight into a table
    // entry. Inside, *this is an lvalue, so the inner call picks the overload above and does not
    // recurse.
    Releve&& add(int date, const AnsiString& label, double amount, bool debit, double solde) && {
        return std::move(add(date, label, amount, debit, solde));
    }
};

// `count` transactions from 1 January 2007, four weeks a month, labelled "Achat 1"...,
// amounts in halves so every balance is exact.
Releve Achats(int count, double start = 100) {
    Releve r;
    double solde = start;
    for (int i = 0; i < count; i++) {
        // Amounts cycle from 1.5 to 10.5, and every third transaction, starting with the first, is
        // a credit. From 100 the balances run 101.5, 98.5, 94, and so on.
        double amount = (i % 7 + 1) * 1.5;
        bool debit = i % 3 != 0;
        solde = debit ? solde - amount : solde + amount;
        // Builds yyyymmdd: i = 0 gives 20070101, i = 28 gives 20070201 and i = 98 gives 20070415.
        // The month passes 12 from i = 336 on, well above the counts used here.
        r.add(20070000 + (1 + i / 28) * 100 + 1 + i % 28, "Achat " + std::to_string(i + 1),
              amount, debit, solde);
    }
    return r;
}

// The literal is cut after \xE9 because the following e is a hex digit and would be read as part
// of the escape; the caption below is cut for the same reason before its a.
const char kBox[] =
    "Impossible de cr\xE9" "e le fichier \" compte.html \" pour lancer l'impression.";
const char kBoxCaption[] = "erreur de cr\xE9" "ation de fichier";

// Pins the global formats and the clock so that statements can be compared byte for byte, and puts
// them back afterwards. The browser and its XDG tree are shared by the tests, so SetUp also clears
// what an earlier test left in them.
class StatementTest : public ::testing::Test {
protected:
    Program p;

    void SetUp() override {
        // The order of this list must match the member order of saved_, which is filled by
        // position.
        saved_ = {DecimalSeparator, DateSeparator, TimeSeparator, ShortDateFormat,
                  LongTimeFormat};
        DecimalSeparator = ',';
        DateSeparator = '/';
        TimeSeparator = ':';
        ShortDateFormat = "dd/mm/yyyy";
        LongTimeFormat = "hh:nn:ss";
        // Fixed at 14 March 2006, 09:05:07, the moment the footers are expected to show.
        SetClockHook([] { return EncodeDate(2006, 3, 14) + EncodeTime(9, 5, 7, 0); });
        browser.forget();
        fs::remove_all(xdgTree.root + "/config/Lirvan");  // a fresh page-setup store
    }
    void TearDown() override {
        DecimalSeparator = saved_.decimal;
        DateSeparator = saved_.date;
        TimeSeparator = saved_.time;
        ShortDateFormat = saved_.shortDate;
        LongTimeFormat = saved_.longTime;
        SetClockHook(nullptr);
        // A browser still held by the test would not end, so it is released before the wait.
        // Waiting for the children to go keeps them from being counted by the next test.
        browser.release();
        WaitFor([] { return ChildStates().empty(); }, 10);
    }

    void print(const Releve& r, const AnsiString& name = "Courant", int debut = 20060301,
               int fin = 20060331) {
        p.imprimer.ImprimerReleve(name, r.list, debut, fin);
    }
    std::string statement() const { return ReadFileBytes(p.file("compte.html")); }
    std::vector<std::string> lines() const { return Lines(statement()); }

    // The six page-setup values as the store holds them.
    static std::vector<std::string> pageSetup() {
        std::vector<std::string> out;
        TRegistry reg;
        if (!reg.OpenKey("software\\microsoft\\internet explorer\\pagesetup", false)) return out;
        for (const char* name : {"header", "footer", "margin_bottom", "margin_left",
                                 "margin_right", "margin_top"})
            out.push_back(reg.ValueExists(name) ? reg.ReadString(name) : "<none>");
        return out;
    }
    // In the order pageSetup() reads them: header, footer, then the bottom, left, right and top
    // margins. Header and footer must be present and empty, not absent.
    static std::vector<std::string> writtenPageSetup() {
        return {"", "", "0.49843", "0.27559", "0.19685", "0.19685"};
    }

private:
    struct {
        char decimal, date, time;
        AnsiString shortDate, longTime;
    } saved_;
};

// The balances follow from 1000 before the first line: +1234.5, -12.25, -1000.125, +12.375 ends at
// 1234.5. These fractions are exact in binary, and the empty and blank labels are there on
// purpose.
Releve OnePage() {
    Releve r;
    r.add(20060305, "Salaire", 1234.5, false, 2234.5)
        .add(20060306, "", 12.25, true, 2222.25)
        .add(20060310, "   ", 1000.125, true, 1222.125)
        .add(20060331, "Remboursement", 12.375, false, 1234.5);
    return r;
}

}  // namespace

// ---- the document --------------------------------------------------------------------

TEST_F(StatementTest, MatchesTheStatementsCheckedByHand) {
    // The balance goes from -20 before the first line to -45.5, then to exactly 0.
    Releve negative;
    negative.add(20061204, "Retrait", 25.5, true, -45.5).add(20061220, "Virement", 45.5, false, 0);
    // Labels and account name carry the characters that are special in HTML; the golden file fixes
    // how they come out.
    Releve markup;
    markup.add(20060102, "R&D <b>", 10, true, 90).add(20060103, "a > b & \"c\"", 5, false, 95);
    struct Case {
        const char* golden;
        AnsiString name;
        Releve releve;
        int debut, fin;
    } cases[] = {
        {"one_page.html", "Courant", OnePage(), 20060301, 20060331},
        {"two_pages.html", "Courant", Achats(47), 20070101, 20070220},
        {"three_pages.html", "Courant", Achats(99), 20070101, 20070415},
        {"negative_zero.html", "\xC9pargne", std::move(negative), 20061201, 20061231},
        {"markup.html", "R&D <\"Perso\">", std::move(markup), 20060101, 20060131},
    };
    size_t launched = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        print(c.releve, c.name, c.debut, c.fin);
        // The file is read as soon as the print returns, so it must be complete by then, whether
        // or not the browser has started.
        EXPECT_EQ(FirstDifference(statement(), Golden(c.golden)), "");
        // Opened once each; the next print waits for it, so it does not rewrite the file
        // under the browser.
        launched++;
        ASSERT_TRUE(WaitFor([&] { return browser.opened().size() == launched; }, 10));
        // Compares the files themselves, so another spelling of the same path is accepted.
        EXPECT_TRUE(fs::equivalent(browser.opened().back(), p.file("compte.html")));
    }
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// The first page takes 46 transactions, every later one 52; the shared position runs on
// from page to page, and every page has its heading, table and numbered footer.
TEST_F(StatementTest, PagesFollowTheLineCounts) {
    // The counts sit on both sides of each page limit: 46, then 46 + 52 = 98, then 150, with 202
    // filling the fourth page. An empty list still gives one page.
    struct Case {
        int transactions;
        int pages;
    } cases[] = {{0, 1},  {1, 1},  {46, 1},  {47, 2},  {98, 2},
                 {99, 3}, {150, 3}, {151, 4}, {202, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.transactions) + " transactions");
        Releve r = Achats(c.transactions);
        print(r);
        std::string bytes = statement();
        std::vector<std::string> l = Lines(bytes);
        // 327 lines for the first page, 326 for each later one and 2 to close the document: three
        // pages make 327 + 652 + 2 = 981. The count depends on the pages alone, since short pages
        // are padded.
        ASSERT_EQ(l.size(), 327u + 326u * (c.pages - 1) + 2u);
        // As many LFs and CRs as lines means that neither stands alone and that the last line is
        // terminated.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(l.size()));
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), static_cast<long>(l.size()));
        EXPECT_EQ(std::count(l.begin(), l.end(), "<TABLE WIDTH=957>"), 1);

        // Where each page's blocks begin (1-based line numbers).
        for (int page = 1; page <= c.pages; page++) {
            SCOPED_TRACE("page " + std::to_string(page));
            size_t heading = page == 1 ? 3 : 328 + 326 * (page - 2);
            size_t table = page == 1 ? 53 : heading + 21;
            // From the table to the footer are 24 lines before the first column, five columns of
            // cells + 2 lines and the closing tag: 24 + 5 * 48 + 1 = 265 on page one, 24 + 5 * 54
            // + 1 = 295 later.
            size_t footer = table + (page == 1 ? 265 : 295);
            EXPECT_EQ(l[heading - 1], "<TABLE WIDTH=100% BORDER=0 >");
            EXPECT_EQ(l[table - 1], "<BR><TABLE WIDTH=100% BORDER=1 CELLPADDING=2 CELLSPACING=0>");
            EXPECT_EQ(l[footer - 1], "<TABLE WIDTH=100% BORDER=0 CELLPADDING=2 CELLSPACING=0>");
            EXPECT_EQ(l[footer + 5], "          <P ALIGN=RIGHT>" + std::to_string(page) +
                                         "&nbsp;/&nbsp;" + std::to_string(c.pages) + "</P>");

            // The five columns, each its opening line, L cells and its closing line.
            int cells = page == 1 ? 46 : 52;
            // Index of the page's first transaction: 0, 46, 98, 150.
            int first = page == 1 ? 0 : 46 + 52 * (page - 2);
            // at is a 1-based line number while l is 0-based: l[at - 1] is the column's opening
            // line and l[at + k] its cell k.
            size_t at = table + 24;  // line number of the first column's opening
            const char* openings[5] = {"   <TD WIDTH=14%>", "   <TD WIDTH=38%>",
                                       "   <TD WIDTH=16%>", "   <TD WIDTH=16%>",
                                       "   <TD WIDTH=16%>"};
            auto it = r.list.begin();
            // The clamp keeps the iterator from being moved beyond end().
            std::advance(it, std::min<int>(first, c.transactions));
            for (int column = 0; column < 5; column++) {
                EXPECT_EQ(l[at - 1], openings[column]);
                // The columns are written one after another, so each restarts at the page's first
                // transaction.
                auto t = it;
                for (int k = 0; k < cells; k++) {
                    // Rows without a transaction hold this filler. With 47 transactions, each
                    // column of page two has one real cell and 51 of these.
                    std::string expected = "&nbsp<br>";
                    if (first + k < c.transactions) {
                        if (column == 0) {
                            char date[16];
                            // The table's dates use backslashes whatever DateSeparator is:
                            // 20070219 becomes 19\02\2007.
                            std::snprintf(date, sizeof date, "%02d\\%02d\\2007", (*t)->Date % 100,
                                          (*t)->Date / 100 % 100);
                            expected = std::string(date) + "<br>";
                        } else if (column == 1) {
                            expected = (*t)->Libelle + "<br>";
                        } else {
                            expected = l[at + k];  // amounts and balances: see the goldens
                        }
                        // Moves on for real rows alone, so the iterator is not advanced past the
                        // end on a padded page.
                        ++t;
                    }
                    EXPECT_EQ(l[at + k], expected) << "column " << column << ", line " << k;
                }
                EXPECT_EQ(l[at + cells], "</P></TD>");
                // Skips the opening line, the cells and the closing line; after the fifth column
                // at is on the line of the table's closing tag.
                at += cells + 2;
            }
            EXPECT_EQ(l[at - 1], "</TABLE>");
        }
    }
}

// The period block's balances, in the output stream's own number form.
TEST_F(StatementTest, PeriodBalanceLines) {
    const std::string plain = "<P ALIGN=LEFT><B>";
    const std::string red = "<P ALIGN=LEFT><FONT COLOR=\"#ff0000\"><B>";
    // The closing balance is that of the last transaction. The opening one is the first balance
    // with its own amount undone: -45.5 after a debit of 45.5 gives 0, and 10 after a credit of 10
    // gives 0. Red goes with values below zero, and -0.0 does not compare below zero. The stream's
    // default six digits turn 1234567 into 1.23457e+06.
    struct Case {
        const char* why;
        Releve releve;
        std::string opening, closing;
    } cases[] = {
        {"an empty list", Releve(), plain + "0 &euro;</B></P>", plain + "0 &euro;</B></P>"},
        {"the balance before the first", Releve().add(20060301, "a", 10, false, 10),
         plain + "0 &euro;</B></P>", plain + "10 &euro;</B></P>"},
        {"a debt is red", Releve().add(20060301, "a", 45.5, true, -45.5),
         plain + "0 &euro;</B></P>", red + "-45.5 &euro;</B></FONT></P>"},
        {"minus zero is not red", Releve().add(20060301, "a", 0, false, -0.0),
         plain + "-0 &euro;</B></P>", plain + "-0 &euro;</B></P>"},
        {"six significant digits",
         Releve().add(20060301, "a", 0.005, true, 12345.67).add(20060302, "b", 1, false, 1234567),
         plain + "12345.7 &euro;</B></P>", plain + "1.23457e+06 &euro;</B></P>"},
        {"small values in exponent form", Releve().add(20060301, "a", 0.00002, true, -0.00001),
         plain + "1e-05 &euro;</B></P>", red + "-1e-05 &euro;</B></FONT></P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        print(c.releve);
        std::vector<std::string> l = lines();
        // One page: 327 lines and the 2 that close the document. The fixed indexes below rely on
        // it.
        ASSERT_EQ(l.size(), 329u);
        EXPECT_EQ(l[36], c.opening);
        EXPECT_EQ(l[48], c.closing);
    }
}

// The period block keeps "." whatever the program's global locale; the table follows the
// class library's separator.
TEST_F(StatementTest, PeriodBlockKeepsThePointUnderAnyLocale) {
    // Under this locale an ordinary stream would print 1234.5 as "1.234,5", so a period block that
    // followed the global locale would be caught.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object takes ownership of the facet, so the new needs no delete. The call returns
    // the previous global locale, kept for restoring.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Comma));
    Releve r;
    r.add(20060301, "a", 1000, false, 1000).add(20060302, "b", 234.5, false, 1234.5);
    print(r);
    // Restored before the checks, because a failing ASSERT returns from the test at once and would
    // leave the comma locale in force for later ones.
    std::locale::global(saved);
    std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 329u);
    EXPECT_EQ(l[36], "<P ALIGN=LEFT><B>0 &euro;</B></P>");
    EXPECT_EQ(l[48], "<P ALIGN=LEFT><B>1234.5 &euro;</B></P>");
    EXPECT_EQ(l[270], "1234,5<br>");  // the second balance cell
    EXPECT_EQ(l[320], "          <P ALIGN=LEFT>14/03/2006&nbsp;&nbsp;&nbsp;09:05:07</P>");
}

// The writer formats the numbers it is given, whatever they are.
TEST_F(StatementTest, PeriodAndDateTexts) {
    // Month 13 or 0 has no name, which leaves two spaces in the period text. INT_MAX, 2147483647,
    // splits into day 47, month 36 and year 214748. With INT_MIN the parts are negative, and in
    // the table cell a part below 10 gets a leading 0, hence "0-48".
    struct Case {
        int date;
        const char* period;
        const char* cell;
    } cases[] = {
        {20060305, "5 Mars 2006", "05\\03\\2006"},
        {19991010, "10 Octobre 1999", "10\\10\\1999"},
        {20061305, "5  2006", "05\\13\\2006"},
        {20060005, "5  2006", "05\\00\\2006"},
        {INT_MAX, "47  214748", "47\\36\\214748"},
        {INT_MIN, "-48  -214748", "0-48\\0-36\\-214748"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // The same number serves as transaction date, start and end of the period, so one print
        // covers both the long form and the table cell.
        print(Releve().add(c.date, "a", 1, false, 1), "Courant", c.date, c.date);
        std::vector<std::string> l = lines();
        ASSERT_EQ(l.size(), 329u);
        std::string d = c.period;
        EXPECT_EQ(l[23], "<P><FONT SIZE=4>Du <B>" + d + "</B> au <B>" + d + "</B></FONT></P>");
        EXPECT_EQ(l[30], "<P>&nbsp;&nbsp;&nbsp;Solde du <B>" + d + "</B></P>");
        EXPECT_EQ(l[42], "<B>" + d + "</B></P>");
        EXPECT_EQ(l[77], std::string(c.cell) + "<br>");
    }
}

TEST(ImprimerTexts, MonthNames) {
    const char* names[] = {"",     "Janvier",   "F\xE9vrier", "Mars",     "Avril",
                           "Mai",  "Juin",      "Juillet",    "Ao\xFBt",  "Septembre",
                           "Octobre", "Novembre", "D\xE9" "cembre", ""};
    // The months run from 1 to 12; the numbers just outside, like the negative ones below, give an
    // empty name and no error.
    for (int month = 0; month <= 13; month++) EXPECT_EQ(Imprimer::NomMois(month), names[month]);
    EXPECT_EQ(Imprimer::NomMois(-1), "");
    EXPECT_EQ(Imprimer::NomMois(INT_MIN), "");
}

// The statement's balances follow the one cent rule of the account window.
TEST(ImprimerTexts, BalanceRounding) {
    // This test does not use the fixture, so it sets the decimal separator itself.
    SeparatorGuard comma(',');
    // Halves of a cent go upwards, not away from zero: 0.125 gives 0,13 but -0.125 gives -0,12.
    // Trailing zeros are dropped, and the last case needs more than 32 bits once counted in cents.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.125, "0,13"},           {-0.125, "-0,12"},          {-1.18, "-1,18"},
        {2147483.65, "2147483,65"}, {-2147483.65, "-2147483,65"}, {1e12 + 0.5, "1000000000000,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Imprimer::ArrondirSolde(c.value, 2), c.text) << c.value;
}

// One reading of the clock for the whole statement, in the user's formats.
TEST_F(StatementTest, FooterShowsOneDateAndTimeAcrossMidnight) {
    int calls = 0;
    // The first reading is a millisecond before midnight and later ones fall in the new year, so a
    // second reading for the time or for another page would show 01.01.2007 or 00:00:00.
    SetClockHook([&] {
        return calls++ == 0 ? EncodeDate(2006, 12, 31) + EncodeTime(23, 59, 59, 999)
                            : EncodeDate(2007, 1, 1) + EncodeTime(0, 0, 0, 500);
    });
    DateSeparator = '.';
    // 99 transactions fill three pages, hence the three identical footers expected below.
    print(Achats(99));
    std::vector<std::string> footers;
    for (const std::string& line : lines())
        if (line.rfind("          <P ALIGN=LEFT>", 0) == 0) footers.push_back(line);
    std::string expected = "          <P ALIGN=LEFT>31.12.2006&nbsp;&nbsp;&nbsp;23:59:59</P>";
    EXPECT_EQ(footers, std::vector<std::string>(3, expected));
}

// ---- opening -------------------------------------------------------------------------

TEST_F(StatementTest, OpensInTheBrowserWithoutWaitingAndReapsIt) {
    // The browser is kept running, so a print that waited for it to finish would not get back to
    // this test.
    browser.hold();
    print(OnePage());
    // Back while the browser still runs.
    ASSERT_TRUE(WaitFor([] { return browser.opened().size() == 1; }, 10));
    std::vector<char> children = ChildStates();
    ASSERT_EQ(children.size(), 1u);
    // Z is the state of a process that has ended but has not been reaped.
    EXPECT_NE(children[0], 'Z');
    EXPECT_TRUE(fs::equivalent(browser.opened()[0], p.file("compte.html")));
    // The document was whole and closed when the browser got it.
    EXPECT_EQ(browser.lastCopy(), Golden("one_page.html"));
    EXPECT_EQ(pageSetup(), writtenPageSetup());
    browser.release();
    // The test does not wait on the child itself; the list empties only once the program has
    // collected it.
    EXPECT_TRUE(WaitFor([] { return ChildStates().empty(); }, 10)) << "not reaped";
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// ---- failures ------------------------------------------------------------------------

namespace {

// The creation box, with the account window disabled around it; nothing written and no
// browser, the page setup stored before.
void ExpectCreationBox(Program& p, const std::function<void()>& print) {
    // Starts as true so that the check below also fails if the box does not come up at all.
    bool enabledDuringBox = true;
    p.boxes.onBox = [&](const MessageBoxCall&) { enabledDuringBox = FormCompte->Enabled; };
    // Held, a browser started by mistake would still be running when the children are listed,
    // instead of having come and gone unseen.
    browser.hold();
    print();
    EXPECT_TRUE(ChildStates().empty()) << "a browser was started";
    EXPECT_EQ(ShownBoxes(p.boxes), (std::vector<Box>{{kBox, kBoxCaption, MB_ICONERROR}}));
    EXPECT_FALSE(enabledDuringBox);
    EXPECT_TRUE(FormCompte->Enabled);
    EXPECT_TRUE(browser.opened().empty());
    p.boxes.boxes.clear();
    // The handler refers to a local variable of this function, so it must be removed before
    // returning. With the boxes cleared as well, a test can call the helper twice.
    p.boxes.onBox = nullptr;
}

}  // namespace

TEST_F(StatementTest, AFolderInTheStatementsPlaceShowsTheBox) {
    fs::create_directory(p.file("compte.html"));
    ExpectCreationBox(p, [&] { print(OnePage()); });
    // The page setup is stored before the file is created, so it is there even though the
    // statement failed.
    EXPECT_EQ(pageSetup(), writtenPageSetup());
    EXPECT_TRUE(fs::is_directory(p.file("compte.html")));
    EXPECT_TRUE(fs::is_empty(p.file("compte.html")));
}

TEST_F(StatementTest, AReadOnlyFolderOrStatementShowsTheBox) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders and files";
    // First the folder refuses a new file; further down the folder is writable again and an
    // existing statement refuses to be overwritten.
    chmod(p.dir.path().c_str(), 0555);
    ExpectCreationBox(p, [&] { print(OnePage()); });
    EXPECT_FALSE(NativeExists(p.file("compte.html")));
    EXPECT_EQ(pageSetup(), writtenPageSetup());

    chmod(p.dir.path().c_str(), 0755);
    WriteFileBytes(p.file("compte.html"), "ancien");
    chmod(p.file("compte.html").c_str(), 0444);
    ExpectCreationBox(p, [&] { print(OnePage()); });
    // The refused print must not have emptied or replaced the earlier statement.
    EXPECT_EQ(statement(), "ancien");
}

namespace {

// A store that cannot be written ends the print in the standard exception box, before the
// statement: the earlier statement stays and no browser starts.
void ExpectExceptionBox(Program& p, const std::function<void()>& print) {
    // Known content, so that a statement opened for writing before the store failed would be
    // noticed.
    WriteFileBytes(p.file("compte.html"), "ancien");
    browser.hold();
    Dispatch(print);
    EXPECT_TRUE(ChildStates().empty()) << "a browser was started";
    // The message names 'header': the print stops at that value, and one box is shown, not one for
    // each of the six.
    EXPECT_EQ(ShownBoxes(p.boxes), (std::vector<Box>{{"Failed to set data for 'header'", "Lirvan",
                                                      MB_OK | MB_ICONERROR}}));
    EXPECT_EQ(ReadFileBytes(p.file("compte.html")), "ancien");
    EXPECT_TRUE(browser.opened().empty());
    p.boxes.boxes.clear();
}

}  // namespace

TEST_F(StatementTest, AStoreThatCannotBeWrittenEndsInTheExceptionBox) {
    // SetUp has removed this path, so the cases are free to put a file or a folder there.
    std::string lirvan = xdgTree.root + "/config/Lirvan";
    struct Case {
        const char* why;
        std::function<void()> prepare;
    } cases[] = {
        {"the store's folder cannot be made", [&] { WriteFileBytes(lirvan, ""); }},
        {"a folder in the store file's place",
         [&] { fs::create_directories(lirvan + "/HKEY_CURRENT_USER.ini"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.prepare();
        ExpectExceptionBox(p, [&] { print(OnePage()); });
        // Clears the obstacle, since the next case needs the path free and the tree outlives this
        // test.
        fs::remove_all(lirvan);
    }
}

TEST_F(StatementTest, AReadOnlyStoreEndsInTheExceptionBox) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    std::string lirvan = xdgTree.root + "/config/Lirvan";
    fs::create_directories(lirvan);
    chmod(lirvan.c_str(), 0555);
    ExpectExceptionBox(p, [&] { print(OnePage()); });
    // Made writable again before removal, so that the shared tree is left without a read-only
    // folder for later tests.
    chmod(lirvan.c_str(), 0755);
    fs::remove_all(lirvan);
}
