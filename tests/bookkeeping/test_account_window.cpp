// The account window driven as a user drives it: typing, clicks on buttons, grid rows and
// marks, Enter; the pages, the totals, modify mode, leaving and closing.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

// One transaction as a test writes it into an account file. The defaults describe an unticked
// credit, so {20240103, "Salaire", "25.5"} is enough for one, and a fourth value of true turns it
// into a debit.
struct Tx {
    int date;
    std::string label;
    std::string amount;  // as stored: "." decimal point
    bool debit = false;
    bool etat = false;
    bool verif = false;
};

// Builds the bytes of an account file: the number of transactions, then the starting date and
// balance, then one line per transaction, each line closed by CR LF and its fields parted by byte
// 1. {20240103, "Pain", "2.25", true} gives the date, the label, the amount and the flags "100".
// Tests write it as input and also compare saved files with it byte for byte, so order and
// separators matter.
std::string AccountBytes(int startDate, const std::string& startBalance, const std::vector<Tx>& txs) {
    std::string s = std::to_string(txs.size()) + "\r\n" + std::to_string(startDate) + "\x01" +
                    startBalance + "\r\n";
    for (const Tx& t : txs)
        s += std::to_string(t.date) + "\x01" + t.label + "\x01" + t.amount + "\x01" +
             (t.debit ? "1" : "0") + (t.etat ? "1" : "0") + (t.verif ? "1" : "0") + "\r\n";
    return s;
}

// n credits of 1, 2, 3, ... dated on consecutive days from 1 January 2024 (n <= 31).
std::vector<Tx> Credits(int n) {
    std::vector<Tx> txs;
    // Adding i to the number 20240101 only gives real dates while the month is January. With a
    // starting balance of 0 the balance after the k-th credit is k(k+1)/2, which is where totals
    // such as 120 for 15 and 496 for 31 come from.
    for (int i = 0; i < n; i++) txs.push_back({20240101 + i, "T" + std::to_string(i + 1), std::to_string(i + 1)});
    return txs;
}

// Returning the property as an AnsiString forces its conversion, so that the assertions compare
// plain strings instead of the property object.
AnsiString Text(const Property<AnsiString>& p) { return p; }

// Accented letters are written as single bytes of the Windows Latin code page (E9 for é, E0 for
// à), because the boxes are compared byte by byte with what the program shows.
const Box kDateBox{"La Date est ant\xE9rieure \xE0 celle du d\xE9part.", "Erreur Date", 0x10};
const Box kDeleteBox{"Voulez-vous supprimer cette transaction ?", "Demande de suppression", 0x44};

// Holds the program under test and the helpers that act on it. GoogleTest builds a new fixture for
// each test, so transactions, recorded boxes and the chosen separator do not carry over. Actions
// go through the Qt widgets behind the form's controls; checks read either the captions and the
// grid or the account in memory.
class AccountWindowTest : public ::testing::Test {
protected:
    Program p;
    // The separator is a global that outlives the fixture. This initializer runs before the
    // constructor body sets it to '.', so the destructor can put the earlier value back even when
    // a test has switched to a comma.
    char savedSeparator = DecimalSeparator;
    // One entry for each message box, telling whether the account window was enabled while the box
    // was up. Tests expect false here and then check that the window is enabled again afterwards.
    std::vector<bool> enabledDuringBox;

    AccountWindowTest() {
        DecimalSeparator = '.';
        // The hook looks at the window at the moment of the box, since once the click returns the
        // state during the box can no longer be seen.
        p.boxes.onBox = [this](const MessageBoxCall&) { enabledDuringBox.push_back(FormCompte->Enabled); };
    }
    ~AccountWindowTest() override { DecimalSeparator = savedSeparator; }

    TFormCompte* f() const { return FormCompte; }

    // The file must be written before the window opens it. The defaults start the account on 1
    // January 2024 with a balance of 100, the base of the totals in tests that pass no balance.
    void open(const std::vector<Tx>& txs, int startDate = 20240101, const std::string& balance = "100",
              const std::string& name = "Courant") {
        p.writeAccount(name, AccountBytes(startDate, balance, txs));
        p.openInWindow(name);
    }

    std::vector<Box> boxes() const { return ShownBoxes(p.boxes); }

    // ---- the user's actions on the real widgets
    QLineEdit* amountEdit() const { return static_cast<QLineEdit*>(f()->EditMontant->Widget()); }
    // The cast is unchecked: it relies on the control being backed by exactly this Qt class. The
    // combo is editable, so typed text goes to its inner line edit.
    QComboBox* labelCombo() const { return static_cast<QComboBox*>(f()->ComboBoxLibelle->Widget()); }
    // Keys go in at the cursor and nothing is cleared first, so typing "9" into a field that holds
    // 25.5 extends the text instead of replacing it.
    void typeAmount(const QString& s) { QTest::keyClicks(amountEdit(), s); }
    void typeLabel(const QString& s) { QTest::keyClicks(labelCombo()->lineEdit(), s); }
    // Both fields are typed key by key, so the input check runs along the way and the buttons
    // reflect the final pair once this returns. Fields that still hold text must be cleared first.
    void typeInput(const QString& amount, const QString& label) {
        typeLabel(label);
        typeAmount(amount);
    }
    // Sets the texts directly, without keystrokes, to give the next input an empty start.
    void clearInput() {
        f()->EditMontant->Text = "";
        f()->ComboBoxLibelle->Text = "";
    }
    // Qt gives no click to a disabled widget, so a test can click a disabled button and check that
    // nothing happened.
    void click(TControl* c) { QTest::mouseClick(c->Widget(), Qt::LeftButton); }
    // Enter for a combo box has to be sent to the line edit inside it, the widget that has the
    // cursor when a user types there. Other controls take the key themselves.
    void pressEnter(TControl* c) {
        QWidget* w = c->Widget();
        if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Rows count from 0 within the page shown, not within the account. The click is sent to the
    // viewport because item views take the mouse there and visualRect gives its coordinates in the
    // viewport.
    void clickRow(int row) {
        auto* g = static_cast<QTableWidget*>(f()->StringGridCompte->Widget());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
    }
    // Clicks the middle of the line, so the list must toggle on a click anywhere in it. A second
    // call on the same row takes the tick off again.
    void tick(TCheckListBox* box, int row) {
        auto* l = static_cast<QListWidget*>(box->Widget());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    void setDate(int y, int m, int d) { f()->DateTimePicker->Date = EncodeDate(y, m, d); }

    // ---- what the window shows
    std::string row(int r) const { return RowText(f()->StringGridCompte, r); }
    // The caption reads "page / number of pages", for example "2 / 3".
    AnsiString page() const { return Text(f()->LabelFiche->Caption); }
    AnsiString remaining() const { return Text(f()->LabelResteCocher->Caption); }
    AnsiString realBalance() const { return Text(f()->LabelSoldeReel->Caption); }
    AnsiString theoreticalBalance() const { return Text(f()->LabelSoldeTheorique->Caption); }
    // Reads the account in memory, in its own order and across all pages, so it shows where an
    // insertion or a move put a transaction even when that row is not on screen.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const Transaction* t : p.compte.Transactions) out.push_back(t->Libelle);
        return out;
    }
    // Gives the picker's date in the form used by the files, such as 20241225, so that it compares
    // as a plain integer.
    int inputDate() const { return DateNumber(f()->DateTimePicker->Date); }
};

std::string RemainingText(int n) { return "Reste \xE0 cocher : " + std::to_string(n); }
// The literal is cut after \xE9 because a hex escape takes as many hex digits as follow: the "e"
// of "el" would otherwise become part of it. Byte 0x80 is the euro sign in the Windows Latin code
// page.
std::string RealBalanceText(const std::string& v) { return "Solde R\xE9" "el :  " + v + " \x80"; }
std::string TheoreticalText(const std::string& v) { return "Solde Th\xE9orique : " + v + " \x80"; }

// ---- input check ---------------------------------------------------------------------

struct InputCase {
    const char* amount;
    const char* label;
    char separator;
    bool valid;
    double stored;  // the amount added when valid
};

// Runs a table of amounts and labels through the check and then clicks Ajout, so that the state of
// the button and its effect are tested together.
TEST_F(AccountWindowTest, InputCheckEnablesAjoutAndOkOnlyForValidInput) {
    open({{20240105, "Loyer", "40", true}});
    // Before any check: "Ajout" disabled, "Ok" enabled, as in the layout.
    EXPECT_FALSE(f()->BtmAjout->Enabled);
    EXPECT_TRUE(f()->BtmModifOk->Enabled);

    // A zero amount passes and a negative one does not; blanks around a number are ignored and an
    // exponent is understood, so "1e2" stores 100. "12,50" is a number only while the separator is
    // a comma, "12.50" only while it is a point. An empty label is refused but a single blank will
    // do.
    const InputCase cases[] = {
        {"0", "Loyer", '.', true, 0},          {"-3", "Loyer", '.', false, 0},
        {"12,50", "Loyer", ',', true, 12.5},   {"12.50", "Loyer", ',', false, 0},
        {"12.50", "Loyer", '.', true, 12.5},   {"12,50", "Loyer", '.', false, 0},
        {"12.5", "", '.', false, 0},           {"12.5", " ", '.', true, 12.5},
        {"  7 ", "Loyer", '.', true, 7},       {"abc", "Loyer", '.', false, 0},
        {"", "Loyer", '.', false, 0},          {"1e2", "Vivres", '.', true, 100},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(std::string("amount \"") + c.amount + "\" label \"" + c.label + "\" separator " +
                     c.separator);
        // Set before typing, because the check runs at each keystroke and reads the separator
        // then.
        DecimalSeparator = c.separator;
        // A refused case leaves its text in the fields, which would otherwise run into the next
        // case's.
        clearInput();
        typeInput(QString::fromLatin1(c.amount), QString::fromLatin1(c.label));
        EXPECT_EQ((bool)f()->BtmAjout->Enabled, c.valid);
        EXPECT_EQ((bool)f()->BtmModifOk->Enabled, c.valid);
        // The account grows with each valid case, so the count is compared with the one just
        // before the click and not with a fixed number.
        size_t before = p.compte.Transactions.size();
        click(f()->BtmAjout);  // a disabled button takes no click
        // An assertion that stops the test, since after a failed addition back() would be some
        // other transaction and the checks below would mislead.
        ASSERT_EQ(p.compte.Transactions.size(), before + (c.valid ? 1 : 0));
        if (c.valid) {
            EXPECT_EQ(p.compte.Transactions.back()->Montant, c.stored);
            EXPECT_EQ(p.compte.Transactions.back()->Libelle, c.label);  // not trimmed
            EXPECT_EQ(Text(f()->EditMontant->Text), "");
            EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "");
            EXPECT_FALSE(f()->BtmAjout->Enabled);  // emptied fields are invalid again
        }
    }
}

// Follows the state of the buttons through single keystrokes and a choice from the list, to show
// that each kind of change runs the check again and not only the last one typed.
TEST_F(AccountWindowTest, EachKeystrokeAndAChoiceFromTheListRunTheCheck) {
    open({});
    typeAmount("5");
    EXPECT_FALSE(f()->BtmAjout->Enabled);  // no label yet
    typeLabel(" ");
    EXPECT_TRUE(f()->BtmAjout->Enabled);
    // Takes the blank away, which leaves the label empty and thus invalid.
    QTest::keyClick(labelCombo()->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(f()->BtmAjout->Enabled);
    EXPECT_FALSE(f()->BtmModifOk->Enabled);

    // Choosing a line of the list (the six preset labels) with the keyboard.
    ASSERT_GT(labelCombo()->count(), 0);
    // Sent to the combo itself and not to its line edit: there Down moves to the next line of the
    // list, and the chosen text must count as a label just as typed text does.
    QTest::keyClick(labelCombo(), Qt::Key_Down);
    EXPECT_FALSE(Text(f()->ComboBoxLibelle->Text).empty());
    EXPECT_TRUE(f()->BtmAjout->Enabled);

    // The cursor stands behind the 5, so the field becomes "5-", which is no number.
    QTest::keyClick(amountEdit(), Qt::Key_Minus, Qt::NoModifier);
    EXPECT_EQ(amountEdit()->text(), "5-");
    EXPECT_FALSE(f()->BtmAjout->Enabled);
    // From position 0, two Delete keys remove "5-" one character at a time, and the amount ends up
    // empty.
    amountEdit()->setCursorPosition(0);
    QTest::keyClick(amountEdit(), Qt::Key_Delete);
    QTest::keyClick(amountEdit(), Qt::Key_Delete);
    EXPECT_EQ(amountEdit()->text(), "");
    EXPECT_FALSE(f()->BtmAjout->Enabled);
}

TEST_F(AccountWindowTest, EnterAddsFromEveryInputControlOnlyWhenAjoutIsEnabled) {
    open({});
    TControl* controls[] = {f()->DateTimePicker, f()->EditMontant, f()->ComboBoxLibelle,
                            f()->RadioButtonDebit, f()->RadioButtonCredit};
    size_t expected = 0;
    for (TControl* c : controls) {
        SCOPED_TRACE(c->Name);
        // Both fields are empty at this point: at the start nothing was typed, and later the
        // previous round's addition emptied them. The window thus goes from invalid to valid input
        // in each round.
        pressEnter(c);  // invalid input: nothing
        EXPECT_EQ(p.compte.Transactions.size(), expected);
        typeInput("3", "Vivres");
        pressEnter(c);
        // The expected count goes up before it is compared, and the next round's invalid Enter
        // must leave it at that value.
        EXPECT_EQ(p.compte.Transactions.size(), ++expected);
        EXPECT_EQ(Text(f()->EditMontant->Text), "");
    }
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// Starts from a balance of 0 so that the last column shows the effect of the two amounts alone.
TEST_F(AccountWindowTest, DebitAndCreditChoiceIsBoldAndDecidesTheColumn) {
    open({}, 20240101, "0");
    EXPECT_TRUE(f()->RadioButtonDebit->Checked);
    EXPECT_TRUE(f()->RadioButtonDebit->Widget()->font().bold());
    setDate(2024, 3, 5);
    typeInput("12.5", "Loyer");
    click(f()->BtmAjout);

    click(f()->RadioButtonCredit);
    EXPECT_TRUE(f()->RadioButtonCredit->Checked);
    EXPECT_FALSE(f()->RadioButtonDebit->Checked);
    EXPECT_TRUE(f()->RadioButtonCredit->Widget()->font().bold());
    EXPECT_FALSE(f()->RadioButtonDebit->Widget()->font().bold());
    // A click on the chosen radio button must not clear the choice or its bold font.
    click(f()->RadioButtonCredit);  // already chosen: nothing changes
    EXPECT_TRUE(f()->RadioButtonCredit->Checked);
    EXPECT_TRUE(f()->RadioButtonCredit->Widget()->font().bold());

    setDate(2024, 12, 25);
    typeInput("7", "Salaire");
    click(f()->BtmAjout);
    // The cells are date, label, debit, credit and balance, joined by bars, so an empty row reads
    // "||||". A debit of 12.5 from 0 leaves -12.5, and the credit of 7 brings it to -5.5.
    EXPECT_EQ(row(0), "05\\03\\2024|Loyer|12.5||-12.5");
    EXPECT_EQ(row(1), "25\\12\\2024|Salaire||7|-5.5");
    EXPECT_EQ(row(2), "||||");
    // The choice and the date stay for the next input.
    EXPECT_TRUE(f()->RadioButtonCredit->Checked);
    EXPECT_EQ(inputDate(), 20241225);
}

// Line ends and byte 1 are what parts lines and fields in the account file. Left inside a label
// they would split its record, so they have to be replaced before the label is stored.
TEST_F(AccountWindowTest, LineEndsAndSeparatorsBecomeBlanksAsTheyEnterTheLabel) {
    // The labels file goes in before the account is opened, so that its lines are in the list by
    // the time the test looks at it.
    WriteFileBytes(p.file("Courant.txt"),
                   ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/labels/separator.txt"));
    open({});
    // Each such byte becomes one blank, hence the two blanks for CR LF in "Loyer  Mars 2024". The
    // literal is cut before 2024 because the escape \x01 would swallow the digits after it.
    const struct {
        const char* pasted;
        const char* label;
    } pastes[] = {
        {"Loyer\nMars", "Loyer Mars"},
        {"Loyer\r\nMars\x01" "2024", "Loyer  Mars 2024"},
        {"\x01", " "},
    };
    for (const auto& c : pastes) {
        SCOPED_TRACE(c.label);
        clearInput();
        typeAmount("1");
        // A paste brings the whole text in at once, control characters included, which typed keys
        // would not do.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        labelCombo()->lineEdit()->paste();
        EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), c.label);
        click(f()->BtmAjout);
        EXPECT_EQ(p.compte.Transactions.back()->Libelle, c.label);
    }
    // A line of the labels file is picked from the list.
    EXPECT_EQ(f()->ComboBoxLibelle->Items->Get(0), "Loyer Mars");
    // The last addition emptied both fields, so Down starts without a choice and lands on the
    // first line of the list.
    typeAmount("2");
    QTest::keyClick(labelCombo(), Qt::Key_Down);
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "Loyer Mars");
    click(f()->BtmAjout);
    EXPECT_EQ(p.compte.Transactions.back()->Libelle, "Loyer Mars");

    // Saved and opened again: every transaction is still there.
    click(f()->BtmListCompte);
    // Reading the file back is the real proof: a separator that had slipped into a label would
    // show here as a missing or cut transaction.
    p.openInWindow("Courant");
    EXPECT_EQ(labels(), (std::vector<std::string>{"Loyer Mars", "Loyer  Mars 2024", " ", "Loyer Mars"}));
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// ---- pages ---------------------------------------------------------------------------

TEST_F(AccountWindowTest, FifteenMakeOnePageAndTheSixteenthOpensPageTwo) {
    open(Credits(15), 20240101, "0");
    EXPECT_EQ(page(), "1 / 1");
    EXPECT_EQ(row(0), "01\\01\\2024|T1||1|1");
    EXPECT_EQ(row(14), "15\\01\\2024|T15||15|120");
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("120"));
    // The euro sign must be the single byte 0x80 at the end, not the three bytes it takes in
    // UTF-8.
    EXPECT_EQ(theoreticalBalance().back(), '\x80');

    setDate(2024, 2, 1);
    // Debit is still chosen, so 0.5 goes into the debit column and the balance falls from 120 to
    // 119.5.
    typeInput("0.5", "Seize");
    click(f()->BtmAjout);
    EXPECT_EQ(page(), "2 / 2");
    EXPECT_EQ(row(0), "01\\02\\2024|Seize|0.5||119.5");
    for (int r = 1; r < 15; r++) EXPECT_EQ(row(r), "||||") << r;
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("119.5"));
    // None of the sixteen is ticked, so the count covers the whole account and not just the one
    // row on page 2.
    EXPECT_EQ(remaining(), RemainingText(16));
}

// At 15 rows a page, 31 transactions fill two pages and put one row on the third.
TEST_F(AccountWindowTest, PageImagesMoveAndStopAtTheEnds) {
    open(Credits(31), 20240101, "0");
    EXPECT_EQ(page(), "3 / 3");  // opened on the last page
    EXPECT_EQ(row(0), "31\\01\\2024|T31||31|496");
    EXPECT_EQ(row(1), "||||");

    click(f()->ImageIncrement);  // on the last page: the same page
    EXPECT_EQ(page(), "3 / 3");
    EXPECT_EQ(row(0), "31\\01\\2024|T31||31|496");
    click(f()->ImageDecrement);
    EXPECT_EQ(page(), "2 / 3");
    // The balance column runs on from the page before: the first sixteen credits add up to 16 * 17
    // / 2 = 136.
    EXPECT_EQ(row(0), "16\\01\\2024|T16||16|136");
    EXPECT_EQ(row(14), "30\\01\\2024|T30||30|465");
    click(f()->ImageDebut);
    EXPECT_EQ(page(), "1 / 3");
    EXPECT_EQ(row(0), "01\\01\\2024|T1||1|1");
    click(f()->ImageDecrement);  // on the first page: the same page
    EXPECT_EQ(page(), "1 / 3");
    EXPECT_EQ(row(0), "01\\01\\2024|T1||1|1");
    // The theoretical balance is the account's last, whatever the page.
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("496"));
    click(f()->ImageIncrement);
    EXPECT_EQ(page(), "2 / 3");
    click(f()->ImageFin);
    EXPECT_EQ(page(), "3 / 3");
}

// Deletes on the first page, on a full last page and on a last page with a single row. No answers
// are queued, so the question takes the default answer of the recorder, which lets the deletion go
// on.
TEST_F(AccountWindowTest, DeletionsKeepThePageOrFallBackToTheLast) {
    open(Credits(31), 20240101, "0");
    click(f()->ImageDebut);
    clickRow(0);
    click(f()->BtmSupprimer);
    // 30 transactions fit on two pages, but the view stays on page 1. Its rows move up by one and
    // each balance is lower by the deleted 1, so T16 shows 135 instead of 136.
    EXPECT_EQ(page(), "1 / 2");
    EXPECT_EQ(row(0), "02\\01\\2024|T2||2|2");
    EXPECT_EQ(row(14), "16\\01\\2024|T16||16|135");
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("495"));

    // 30 left: page 2 is full; deleting its last row leaves page 2 with 14 rows.
    click(f()->ImageFin);
    EXPECT_EQ(page(), "2 / 2");
    // Row 14 holds T31, so the balance falls from 495 to 464.
    clickRow(14);
    click(f()->BtmSupprimer);
    EXPECT_EQ(page(), "2 / 2");
    EXPECT_EQ(row(13), "30\\01\\2024|T30||30|464");
    EXPECT_EQ(row(14), "||||");
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("464"));

    // Back to 31, page 3 holds one row; deleting it shows page 2 of 2.
    setDate(2024, 2, 1);
    // The two additions below must be credits for the balances to go from 464 to 465 and 466. "A"
    // takes the free fifteenth row of page 2, and "B" opens page 3.
    click(f()->RadioButtonCredit);
    typeInput("1", "A");
    click(f()->BtmAjout);
    typeInput("1", "B");
    click(f()->BtmAjout);
    ASSERT_EQ(page(), "3 / 3");
    EXPECT_EQ(row(0), "01\\02\\2024|B||1|466");
    clickRow(0);
    click(f()->BtmSupprimer);
    EXPECT_EQ(page(), "2 / 2");
    EXPECT_EQ(row(14), "01\\02\\2024|A||1|465");
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("465"));
    // One question for each of the three deletions and no other box.
    EXPECT_EQ(boxes(), std::vector<Box>(3, kDeleteBox));
    EXPECT_EQ(enabledDuringBox, std::vector<bool>(3, false));
    EXPECT_TRUE(f()->Enabled);
}

TEST_F(AccountWindowTest, NewTransactionFollowsThoseOfItsDateAndTheLastPageIsShown) {
    // Only B is ticked, a debit of 2, so the real balance is 10 - 2 = 8 and two entries are left
    // to tick.
    open({{20240110, "A", "1"}, {20240110, "B", "2", true, true}, {20240120, "C", "4"}}, 20240101, "10");
    EXPECT_EQ(remaining(), RemainingText(2));
    EXPECT_EQ(realBalance(), RealBalanceText("8"));
    setDate(2024, 1, 10);
    typeInput("8", "D");
    click(f()->BtmAjout);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "D", "C"}));
    // D comes behind A and B of the same day but ahead of the later C: 10 + 1 - 2 - 8 = 1, and C's
    // 4 then gives 5.
    EXPECT_EQ(row(2), "10\\01\\2024|D|8||1");
    EXPECT_EQ(row(3), "20\\01\\2024|C||4|5");
    EXPECT_EQ(remaining(), RemainingText(3));
    EXPECT_EQ(realBalance(), RealBalanceText("8"));  // an addition is never ticked

    // An earlier date than every transaction: inserted first, the last page shown anyway.
    for (int i = 0; i < 12; i++) {
        // Twelve debits of 1 on later days bring the account to 16 entries, just enough for a
        // second page, and the balance from 5 down to -7.
        setDate(2024, 2, 1 + i);
        typeInput("1", "F");
        click(f()->BtmAjout);
    }
    ASSERT_EQ(page(), "2 / 2");
    setDate(2024, 1, 1);  // the starting date itself is accepted
    typeInput("0.5", "Premier");
    click(f()->BtmAjout);
    EXPECT_EQ(page(), "2 / 2");
    EXPECT_EQ(labels().front(), "Premier");
    // With 17 entries page 2 shows the last two. The insertion at the front pushes them down one
    // row, and its 0.5 runs through the later balances, so -7 becomes -7.5.
    EXPECT_EQ(row(1), "12\\02\\2024|F|1||-7.5");
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// ---- marks and totals ----------------------------------------------------------------

TEST_F(AccountWindowTest, TicksAndDeletionsOfTickedEntriesMoveTheCounters) {
    // Nothing is ticked yet, so the real balance is the starting 100. Ticks then move it by each
    // signed amount: 100 - 40 = 60, + 25.5 = 85.5, - 100 = -14.5.
    open({{20240102, "Loyer", "40", true}, {20240103, "Salaire", "25.5"}, {20240104, "Essence", "100", true}});
    EXPECT_EQ(remaining(), RemainingText(3));
    EXPECT_EQ(realBalance(), RealBalanceText("100"));

    tick(f()->CheckListBoxEtat, 0);
    EXPECT_TRUE(f()->CheckListBoxEtat->Checked[0]);
    EXPECT_EQ(remaining(), RemainingText(2));
    EXPECT_EQ(realBalance(), RealBalanceText("60"));
    tick(f()->CheckListBoxEtat, 1);
    EXPECT_EQ(remaining(), RemainingText(1));
    EXPECT_EQ(realBalance(), RealBalanceText("85.5"));
    tick(f()->CheckListBoxEtat, 1);  // unticked again: back to the earlier values
    EXPECT_FALSE(f()->CheckListBoxEtat->Checked[1]);
    EXPECT_EQ(remaining(), RemainingText(2));
    EXPECT_EQ(realBalance(), RealBalanceText("60"));
    tick(f()->CheckListBoxEtat, 1);
    tick(f()->CheckListBoxEtat, 2);
    EXPECT_EQ(remaining(), RemainingText(0));
    EXPECT_EQ(realBalance(), RealBalanceText("-14.5"));

    // The second mark counts for nothing.
    tick(f()->CheckListBoxEtatVerif, 0);
    EXPECT_TRUE(p.compte.Transactions.front()->Verif);
    EXPECT_EQ(remaining(), RemainingText(0));
    EXPECT_EQ(realBalance(), RealBalanceText("-14.5"));

    // Deleting a ticked debit of 100 raises the real balance by 100.
    clickRow(2);
    click(f()->BtmSupprimer);
    EXPECT_EQ(realBalance(), RealBalanceText("85.5"));
    EXPECT_EQ(remaining(), RemainingText(0));
    // A ticked credit of 25.5 lowers it.
    clickRow(1);
    click(f()->BtmSupprimer);
    EXPECT_EQ(realBalance(), RealBalanceText("60"));
    EXPECT_EQ(remaining(), RemainingText(0));
    // The page is redrawn with the marks of what is left.
    EXPECT_TRUE(f()->CheckListBoxEtat->Checked[0]);
    EXPECT_TRUE(f()->CheckListBoxEtatVerif->Checked[0]);
    EXPECT_FALSE(f()->CheckListBoxEtat->Checked[1]);

    // An unticked one lowers the count and leaves the balance.
    setDate(2024, 1, 5);
    typeInput("3", "Pain");
    click(f()->BtmAjout);
    EXPECT_EQ(remaining(), RemainingText(1));
    clickRow(1);
    click(f()->BtmSupprimer);
    EXPECT_EQ(remaining(), RemainingText(0));
    EXPECT_EQ(realBalance(), RealBalanceText("60"));
    // The one transaction left is ticked, so the theoretical and the real balance meet at 100 - 40
    // = 60.
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("60"));
}

// The lists have rows for a whole page, whether or not a transaction stands behind them. A tick on
// a row without one must leave neither a mark on screen nor a change in the counters.
TEST_F(AccountWindowTest, TickOnARowWithoutTransactionIsUndoneAtOnce) {
    open({{20240102, "Loyer", "40", true}});
    for (TCheckListBox* box : {f()->CheckListBoxEtat, f()->CheckListBoxEtatVerif}) {
        SCOPED_TRACE(box->Name);
        tick(box, 4);
        EXPECT_FALSE(box->Checked[4]);
        // Row 1 is the first one past the only transaction, the place where a bound that is off by
        // one would show.
        tick(box, 1);
        EXPECT_FALSE(box->Checked[1]);
    }
    EXPECT_EQ(remaining(), RemainingText(1));
    EXPECT_EQ(realBalance(), RealBalanceText("100"));
    EXPECT_FALSE(p.compte.Transactions.front()->Etat);
    EXPECT_FALSE(p.compte.Transactions.front()->Verif);
}

// ---- refusals and questions -------------------------------------------------------------

TEST_F(AccountWindowTest, DateBeforeTheStartIsRefusedAndTheInputKept) {
    // The account starts on 5 January, later than the default, so that 4 January is a valid date
    // but lies before the start.
    open({{20240110, "Loyer", "40", true}}, 20240105);
    setDate(2024, 1, 4);
    click(f()->RadioButtonCredit);
    typeInput("12.5", "Salaire");
    click(f()->BtmAjout);
    EXPECT_EQ(boxes(), std::vector<Box>{kDateBox});
    EXPECT_EQ(enabledDuringBox, std::vector<bool>{false});
    EXPECT_TRUE(f()->Enabled);
    EXPECT_EQ(p.compte.Transactions.size(), 1u);
    EXPECT_EQ(Text(f()->EditMontant->Text), "12.5");
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "Salaire");
    EXPECT_EQ(inputDate(), 20240104);
    EXPECT_TRUE(f()->RadioButtonCredit->Checked);
    EXPECT_EQ(remaining(), RemainingText(1));

    // In modify mode the refusal keeps the mode and the input.
    click(f()->BtmModifier);
    // No row was clicked, so Modifier took the first one, the account's only transaction. Its
    // label and amount have replaced the refused input, which is why the checks below expect
    // "Loyer" and "40".
    setDate(2024, 1, 1);
    click(f()->BtmModifOk);
    EXPECT_EQ(boxes(), std::vector<Box>(2, kDateBox));
    EXPECT_EQ(enabledDuringBox, std::vector<bool>(2, false));
    EXPECT_TRUE(p.compte.InModifyMode());
    EXPECT_TRUE(f()->BtmModifOk->Visible);
    EXPECT_TRUE(f()->BtmModifAnnuler->Visible);
    EXPECT_FALSE(f()->BtmSupprimer->Enabled);
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "Loyer");
    EXPECT_EQ(Text(f()->EditMontant->Text), "40");
    // The refused date must not have reached the transaction.
    EXPECT_EQ(p.compte.Transactions.front()->Date, 20240110);

    // The starting date itself passes.
    setDate(2024, 1, 5);
    click(f()->BtmModifOk);
    EXPECT_EQ(p.boxes.boxes.size(), 2u);
    EXPECT_FALSE(p.compte.InModifyMode());
    EXPECT_EQ(p.compte.Transactions.front()->Date, 20240105);
}

// Covers the three outcomes of Supprimer: answered No, pressed on an empty row, and answered Yes.
TEST_F(AccountWindowTest, DeleteAsksAndNoChangesNothing) {
    open({{20240102, "Loyer", "40", true}, {20240103, "Salaire", "25.5"}});
    // Only one answer is queued. The deletion at the end of the test gets the default answer,
    // which counts as Yes.
    p.boxes.answers = {IDNO};
    clickRow(1);
    click(f()->BtmSupprimer);
    EXPECT_EQ(boxes(), std::vector<Box>{kDeleteBox});
    EXPECT_EQ(enabledDuringBox, std::vector<bool>{false});
    EXPECT_TRUE(f()->Enabled);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Loyer", "Salaire"}));
    EXPECT_EQ(row(1), "03\\01\\2024|Salaire||25.5|85.5");
    EXPECT_EQ(remaining(), RemainingText(2));
    EXPECT_TRUE(p.corbeille.Liste.empty());

    // A row below the last transaction: no question at all.
    clickRow(5);
    click(f()->BtmSupprimer);
    EXPECT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_EQ(p.compte.Transactions.size(), 2u);

    // Yes: gone, and a copy in the recycle bin.
    clickRow(0);
    click(f()->BtmSupprimer);
    EXPECT_EQ(labels(), std::vector<std::string>{"Salaire"});
    ASSERT_EQ(p.corbeille.Liste.size(), 1u);
    // The remaining row moves up, and its balance is worked out again without the deleted debit:
    // 100 + 25.5 = 125.5.
    EXPECT_EQ(row(0), "03\\01\\2024|Salaire||25.5|125.5");
}

// ---- modify mode ---------------------------------------------------------------------

TEST_F(AccountWindowTest, ModifierFillsTheInputAndOkAnnulerCoverAjoutModifier) {
    // Goes through a whole modification with an addition made in the middle of it, to show that
    // the two do not disturb each other.
    open({{20240102, "Loyer", "40", true}, {20240103, "Salaire", "25.5"}});
    clickRow(1);
    click(f()->BtmModifier);
    EXPECT_TRUE(p.compte.InModifyMode());
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "Salaire");
    EXPECT_EQ(Text(f()->EditMontant->Text), "25.5");
    EXPECT_TRUE(f()->RadioButtonCredit->Checked);
    EXPECT_TRUE(f()->RadioButtonCredit->Widget()->font().bold());
    EXPECT_FALSE(f()->RadioButtonDebit->Widget()->font().bold());
    EXPECT_EQ(inputDate(), 20240103);
    EXPECT_TRUE(f()->BtmModifOk->Visible);
    EXPECT_TRUE(f()->BtmModifAnnuler->Visible);
    EXPECT_TRUE(f()->BtmModifOk->Enabled);  // the check saw both new values
    EXPECT_FALSE(f()->BtmSupprimer->Enabled);

    // Ok and Annuler lie over Ajout and Modifier and take the clicks there.
    for (auto pair : {std::make_pair(f()->BtmAjout, f()->BtmModifOk),
                      std::make_pair(f()->BtmModifier, f()->BtmModifAnnuler)}) {
        QWidget* under = pair.first->Widget();
        QWidget* over = pair.second->Widget();
        EXPECT_EQ(under->geometry(), over->geometry());
        // childAt gives the topmost visible child at that point, so this tells which button a real
        // mouse would hit. Equal geometry alone would not show which one lies on top.
        EXPECT_EQ(under->parentWidget()->childAt(under->geometry().center()), over);
    }

    // Supprimer is disabled: no question, nothing deleted.
    click(f()->BtmSupprimer);
    EXPECT_TRUE(p.boxes.boxes.empty());

    // Enter with valid input adds a new transaction; the modification stays pending.
    QTest::keyClick(amountEdit(), Qt::Key_End);
    // Changes the text to "25.50" but not its value, so the new entry still shows as 25.5.
    typeAmount("0");
    EXPECT_EQ(amountEdit()->text(), "25.50");
    pressEnter(f()->EditMontant);
    // The added copy has the same date as the original and is placed behind it, so the pending
    // transaction keeps its position in the account.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Loyer", "Salaire", "Salaire"}));
    EXPECT_TRUE(p.compte.InModifyMode());
    EXPECT_TRUE(f()->BtmModifOk->Visible);
    EXPECT_TRUE(f()->BtmModifAnnuler->Visible);
    EXPECT_EQ(remaining(), RemainingText(3));

    // Ok then modifies the transaction designated first.
    typeInput("30", "Prime");
    click(f()->BtmModifOk);
    EXPECT_FALSE(p.compte.InModifyMode());
    EXPECT_EQ(labels(), (std::vector<std::string>{"Loyer", "Prime", "Salaire"}));
    // 100 - 40 + 30 = 90, and the copy's 25.5 brings the next row to 115.5.
    EXPECT_EQ(row(1), "03\\01\\2024|Prime||30|90");
    EXPECT_EQ(row(2), "03\\01\\2024|Salaire||25.5|115.5");
    EXPECT_FALSE(f()->BtmModifOk->Visible);
    EXPECT_FALSE(f()->BtmModifAnnuler->Visible);
    EXPECT_TRUE(f()->BtmSupprimer->Enabled);
    EXPECT_EQ(Text(f()->EditMontant->Text), "");
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "");
    EXPECT_EQ(remaining(), RemainingText(3));
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// Types into the amount before cancelling, so that there is a change to throw away and the stored
// 25.5 can be seen to have survived it.
TEST_F(AccountWindowTest, AnnulerDiscardsAndResetsTheInput) {
    open({{20240102, "Loyer", "40", true}, {20240103, "Salaire", "25.5"}});
    clickRow(1);
    click(f()->BtmModifier);
    typeAmount("9");
    click(f()->BtmModifAnnuler);
    EXPECT_FALSE(p.compte.InModifyMode());
    // Annuler sets the date and the debit choice back to their defaults, unlike an addition, which
    // keeps both for the next input.
    EXPECT_EQ(inputDate(), DateNumber(Date()));
    EXPECT_TRUE(f()->RadioButtonDebit->Checked);
    EXPECT_FALSE(f()->RadioButtonCredit->Checked);
    EXPECT_TRUE(f()->RadioButtonDebit->Widget()->font().bold());
    EXPECT_FALSE(f()->RadioButtonCredit->Widget()->font().bold());
    EXPECT_EQ(Text(f()->EditMontant->Text), "");
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "");
    EXPECT_FALSE(f()->BtmModifOk->Visible);
    EXPECT_FALSE(f()->BtmModifAnnuler->Visible);
    EXPECT_TRUE(f()->BtmSupprimer->Enabled);
    EXPECT_FALSE(f()->BtmAjout->Enabled);
    EXPECT_EQ(row(1), "03\\01\\2024|Salaire||25.5|85.5");
    EXPECT_EQ(p.compte.Transactions.back()->Montant, 25.5);
}

// The same edit has two outcomes: with the date unchanged the transaction stays where it is among
// those of its day, and with a new date it is placed behind those already on that day.
TEST_F(AccountWindowTest, ModifiedLabelKeepsItsPlaceAndAModifiedDateMovesBehindItsDay) {
    open({{20240105, "A", "1"}, {20240105, "B", "2"}, {20240105, "C", "3"}, {20240107, "D", "4"},
          {20240107, "E", "5"}});
    clickRow(0);
    click(f()->BtmModifier);
    // Moves the cursor to the end so that the "a" is appended and the label becomes "Aa".
    QTest::keyClick(labelCombo()->lineEdit(), Qt::Key_End);
    typeLabel("a");
    click(f()->BtmModifOk);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Aa", "B", "C", "D", "E"}));

    clickRow(1);
    click(f()->BtmModifier);
    setDate(2024, 1, 7);
    click(f()->BtmModifOk);
    // B leaves 5 January and lands behind D and E. The balance of the last row is still the sum of
    // all, 100 + 15 = 115.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Aa", "C", "D", "E", "B"}));
    EXPECT_EQ(row(4), "07\\01\\2024|B||2|115");
    EXPECT_EQ(theoreticalBalance(), TheoreticalText("115"));
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// Confirming a modification clears both marks, even when no value was changed, so the counters
// must treat the entry as unticked from then on.
TEST_F(AccountWindowTest, ModifyingATickedTransactionUnticksIt) {
    open({{20240102, "Loyer", "40", true, true}, {20240103, "Salaire", "25.5", false, true, true}});
    EXPECT_EQ(remaining(), RemainingText(0));
    EXPECT_EQ(realBalance(), RealBalanceText("85.5"));
    clickRow(1);
    click(f()->BtmModifier);
    click(f()->BtmModifOk);  // nothing changed but the marks
    EXPECT_EQ(remaining(), RemainingText(1));
    // The credit of 25.5 is no longer counted: 85.5 - 25.5 = 60.
    EXPECT_EQ(realBalance(), RealBalanceText("60"));
    EXPECT_FALSE(f()->CheckListBoxEtat->Checked[1]);
    EXPECT_FALSE(f()->CheckListBoxEtatVerif->Checked[1]);
    EXPECT_FALSE(p.compte.Transactions.back()->Verif);

    // A ticked debit moved to another date: its old amount leaves the real balance.
    clickRow(0);
    click(f()->BtmModifier);
    setDate(2024, 1, 4);
    QTest::keyClick(amountEdit(), Qt::Key_End);
    // Appends a digit, so 40 becomes 400. With different old and new amounts the totals show which
    // of the two was taken out.
    typeAmount("0");
    click(f()->BtmModifOk);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Salaire", "Loyer"}));
    EXPECT_EQ(remaining(), RemainingText(2));
    // The old 40 is given back, 60 + 40 = 100; using the new 400 would give 460. The row below
    // shows the new amount in the running balance: 125.5 - 400 = -274.5.
    EXPECT_EQ(realBalance(), RealBalanceText("100"));
    EXPECT_EQ(row(1), "04\\01\\2024|Loyer|400||-274.5");
    EXPECT_FALSE(f()->CheckListBoxEtat->Checked[0]);
    EXPECT_FALSE(f()->CheckListBoxEtat->Checked[1]);
}

// A pending modification refers to a transaction of the account that was open. Opening an account
// replaces the transactions, so the mode must end there, both for another account and for the same
// one again.
TEST_F(AccountWindowTest, OpeningAnAccountEndsAPendingModification) {
    open({{20240102, "Loyer", "40", true}, {20240103, "Salaire", "25.5"}});
    p.writeAccount("Epargne", AccountBytes(20240101, "5", {{20240201, "Interets", "1"}}));
    clickRow(1);
    click(f()->BtmModifier);
    click(f()->BtmListCompte);
    ASSERT_TRUE(FormUtilisateur->Visible);
    EXPECT_TRUE(p.compte.InModifyMode());  // leaving keeps it

    for (const char* name : {"Epargne", "Courant"}) {
        SCOPED_TRACE(name);
        p.openInWindow(name);
        EXPECT_FALSE(p.compte.InModifyMode());
        EXPECT_FALSE(f()->BtmModifOk->Visible);
        EXPECT_FALSE(f()->BtmModifAnnuler->Visible);
        EXPECT_TRUE(f()->BtmSupprimer->Enabled);
        EXPECT_EQ(Text(f()->EditMontant->Text), "");
        // The old transaction is gone: Ok must not touch it.
        f()->BtmModifOk->Click();
        // Goes back to the picker, as the next round opens its account from there. The last round
        // ends on "Courant", whose two transactions are checked after the loop.
        click(f()->BtmListCompte);
    }
    EXPECT_EQ(p.compte.Transactions.size(), 2u);
    EXPECT_EQ(p.compte.Transactions.back()->Libelle, "Salaire");
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// ---- leaving and closing ---------------------------------------------------------------

TEST_F(AccountWindowTest, ListeCompteSavesAndShowsTheRefreshedPicker) {
    open({{20240102, "Loyer", "40", true}});
    setDate(2024, 1, 3);
    typeInput("2.25", "Pain");
    click(f()->BtmAjout);
    clickRow(0);
    click(f()->BtmSupprimer);
    // Written while the account window is open, so the picker can only list it if it reads the
    // folder again when it is shown.
    p.writeAccount("Nouveau", "0");
    click(f()->BtmListCompte);
    EXPECT_FALSE(f()->Visible);
    EXPECT_TRUE(FormUtilisateur->Visible);
    EXPECT_GE(FormUtilisateur->ListBoxCompte->Items->IndexOf("Nouveau"), 0);
    // The whole file is compared: the deleted line is gone, the count is 1 and the new debit is
    // stored with a decimal point.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")), AccountBytes(20240101, "100", {{20240103, "Pain", "2.25", true}}));
    EXPECT_TRUE(NativeExists(p.file("Courant.cob")));
    EXPECT_TRUE(p.exits.codes.empty());

    // Opened again: its last page, as saved.
    p.openInWindow("Courant");
    // Only the debit of 2.25 is left: 100 - 2.25 = 97.75.
    EXPECT_EQ(row(0), "03\\01\\2024|Pain|2.25||97.75");
}

// Closing the window leaves the program instead of going back to the picker. The exit is recorded
// in p.exits, so the test goes on and can look at the files afterwards.
TEST_F(AccountWindowTest, ClosingTheWindowSavesAndEndsTheProcess) {
    open({{20240102, "Loyer", "40", true}});
    setDate(2024, 1, 3);
    click(f()->RadioButtonCredit);
    typeInput("12", "Salaire");
    click(f()->BtmAjout);
    f()->Close();
    // Exactly one exit with code 0; a second request to exit would add another entry.
    EXPECT_EQ(p.exits.codes, std::vector<unsigned>{0});
    EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")),
              AccountBytes(20240101, "100", {{20240102, "Loyer", "40", true}, {20240103, "Salaire", "12"}}));
    EXPECT_TRUE(NativeExists(p.file("Courant.cob")));
    EXPECT_FALSE(FormUtilisateur->Visible);
}

// The ways a save fails: the account file, or the recycle bin after it, cannot be written.
enum class SaveFault { AccountFileDeleted, AccountFileReadOnly, BinBlockedByAFolder };

// GoogleTest finds this overload through the type of its argument and uses it to print the
// parameter in its messages, where a bare enum value would say little.
void PrintTo(SaveFault fault, std::ostream* os) {
    switch (fault) {
        case SaveFault::AccountFileDeleted: *os << "account file deleted"; break;
        case SaveFault::AccountFileReadOnly: *os << "account file read-only"; break;
        case SaveFault::BinBlockedByAFolder: *os << "bin blocked by a folder"; break;
    }
}

const Box kAccountNotSaved{"Le compte \"Courant\" n'a pas put \xEAtre enregistrer", "Erreur sauvegarde", 0x10};
const Box kBinNotSaved{"La corbeille n'a pas put \xEAtre enregistrer", "Erreur sauvegarde", 0x10};
// The second button, No, is the default, so a hasty Enter keeps the window and the unsaved
// entries.
const Box kQuitUnsaved{"Quitter sans enregistrer les modifications ?", "Erreur sauvegarde",
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2};

// Runs each test once for each way a save can fail. SetUp brings the account into a state that
// differs from its file in both directions and then makes the fault; the tests check that nothing
// is lost and, where they mend the fault, that the next save writes both files.
class FailedSaveTest : public AccountWindowTest, public ::testing::WithParamInterface<SaveFault> {
protected:
    void SetUp() override {
        // Root is not held back by file permissions, so the read-only case could not fail there. A
        // skip in SetUp also keeps the test body from running.
        if (GetParam() == SaveFault::AccountFileReadOnly && geteuid() == 0)
            GTEST_SKIP() << "root writes read-only files";
        // One transaction on file, one added and one deleted since the opening.
        open({{20240102, "Loyer", "40", true}, {20240103, "Salaire", "25.5"}});
        setDate(2024, 1, 4);
        typeInput("3", "Pain");
        click(f()->BtmAjout);
        // Row 1 is "Salaire": "Pain", dated a day later, was placed behind it.
        clickRow(1);
        click(f()->BtmSupprimer);
        // Drops the question asked by the deletion, and the line below its entry, so that the
        // tests count only what the save itself shows.
        p.boxes.boxes.clear();
        enabledDuringBox.clear();
        // Read before the fault is made and before any save, so it still holds "Loyer" and
        // "Salaire" as they were opened.
        onFile = ReadFileBytes(p.file("Courant.ccp"));
        makeFault();
    }
    // Each fault leaves the account in memory alone and touches only the disk. The folder carries
    // the name of the bin's file, so that file cannot be opened for writing.
    void makeFault() {
        switch (GetParam()) {
            case SaveFault::AccountFileDeleted: std::remove(p.file("Courant.ccp").c_str()); break;
            case SaveFault::AccountFileReadOnly: chmod(p.file("Courant.ccp").c_str(), 0444); break;
            case SaveFault::BinBlockedByAFolder: mkdir(p.file("Courant.cob").c_str(), 0755); break;
        }
    }
    // What the user does to let the next save through.
    void mendFault() {
        // Each case undoes its counterpart in makeFault. The deleted file comes back with its old
        // content, so the next save has to replace it with the current entries.
        switch (GetParam()) {
            case SaveFault::AccountFileDeleted: WriteFileBytes(p.file("Courant.ccp"), onFile); break;
            case SaveFault::AccountFileReadOnly: chmod(p.file("Courant.ccp").c_str(), 0644); break;
            case SaveFault::BinBlockedByAFolder: rmdir(p.file("Courant.cob").c_str()); break;
        }
    }
    // The box names the file that failed: the account in two cases, the recycle bin in the third.
    Box saveBox() const { return GetParam() == SaveFault::BinBlockedByAFolder ? kBinNotSaved : kAccountNotSaved; }
    // Everything entered since the opening, still on screen.
    void expectEverythingInMemory() {
        EXPECT_EQ(labels(), (std::vector<std::string>{"Loyer", "Pain"}));
        // 100 - 40 - 3 = 57, the balance with the unsaved addition and without the deleted credit.
        EXPECT_EQ(row(1), "04\\01\\2024|Pain|3||57");
        ASSERT_EQ(p.corbeille.Liste.size(), 1u);
        EXPECT_EQ(p.corbeille.Liste.front()->Libelle, "Salaire");
    }
    void expectBothFilesSaved() {
        EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")),
                  AccountBytes(20240101, "100", {{20240102, "Loyer", "40", true}, {20240104, "Pain", "3", true}}));
        // The bin's file also starts with its number of entries, here the one deleted transaction.
        EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")).substr(0, 3), "1\r\n");
    }
    std::string onFile;
};

TEST_P(FailedSaveTest, ListeCompteShowsTheAccountAgainAndTheNextTrySavesBoth) {
    // The failed save must cancel the leaving: the account window comes back enabled and the
    // picker stays hidden.
    click(f()->BtmListCompte);
    EXPECT_EQ(boxes(), std::vector<Box>{saveBox()});
    EXPECT_EQ(enabledDuringBox, std::vector<bool>{false});
    EXPECT_TRUE(f()->Visible);
    EXPECT_TRUE(f()->Enabled);
    EXPECT_FALSE(FormUtilisateur->Visible);
    expectEverythingInMemory();

    mendFault();
    click(f()->BtmListCompte);
    // Still the one box from the first try, so the second save went through without a message.
    EXPECT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_FALSE(f()->Visible);
    EXPECT_TRUE(FormUtilisateur->Visible);
    expectBothFilesSaved();
    EXPECT_TRUE(p.exits.codes.empty());
}

TEST_P(FailedSaveTest, ClosingAsksAndNoKeepsTheWindowWithEverything) {
    // Answers are used in the order of the boxes: OK for the save error, then No for the question
    // whether to quit.
    p.boxes.answers = {IDOK, IDNO};
    f()->Close();
    EXPECT_EQ(boxes(), (std::vector<Box>{saveBox(), kQuitUnsaved}));
    EXPECT_EQ(enabledDuringBox, (std::vector<bool>{false, false}));
    EXPECT_TRUE(p.exits.codes.empty());
    EXPECT_TRUE(f()->Visible);
    EXPECT_TRUE(f()->Enabled);
    expectEverythingInMemory();

    // Given back its rights, the file takes the next close's save, and no question comes.
    mendFault();
    f()->Close();
    EXPECT_EQ(p.boxes.boxes.size(), 2u);
    // The first close left no exit code behind, so the single 0 comes from this second one.
    EXPECT_EQ(p.exits.codes, std::vector<unsigned>{0});
    expectBothFilesSaved();
}

// With Yes the program ends although the save failed, so the user's choice decides and not the
// error.
TEST_P(FailedSaveTest, ClosingAsksAndYesEndsTheProgram) {
    p.boxes.answers = {IDOK, IDYES};
    f()->Close();
    EXPECT_EQ(boxes(), (std::vector<Box>{saveBox(), kQuitUnsaved}));
    EXPECT_EQ(p.exits.codes, std::vector<unsigned>{0});
    // The file can be compared only here. In the deleted case there is none to compare, and in the
    // bin case the account file is saved before the bin fails.
    if (GetParam() == SaveFault::AccountFileReadOnly) {
        EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")), onFile);
    }
    EXPECT_FALSE(FormUtilisateur->Visible);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSaveTest,
                         ::testing::Values(SaveFault::AccountFileDeleted, SaveFault::AccountFileReadOnly,
                                           SaveFault::BinBlockedByAFolder),
                         [](const ::testing::TestParamInfo<SaveFault>& info) {
                             // These strings become part of the test names, which may hold only
                             // letters, digits and underscores, so the texts with blanks from
                             // PrintTo cannot be used. The default branch covers the last value
                             // and gives the lambda a result on each path.
                             switch (info.param) {
                                 case SaveFault::AccountFileDeleted: return "AccountFileDeleted";
                                 case SaveFault::AccountFileReadOnly: return "AccountFileReadOnly";
                                 default: return "BinBlockedByAFolder";
                             }
                         });

// The trip to the recycle bin starts on page 1 with half-finished input, so that what is reset
// (page, label, amount) can be told from what is kept (date, choice, selected row).
TEST_F(AccountWindowTest, BackFromTheRecycleBinShowsTheLastPageAndKeepsDateAndChoice) {
    open(Credits(20), 20240101, "0");
    click(f()->ImageDebut);
    // On page 1 this row is T4. After the return page 2 is shown, where the same row number holds
    // the nineteenth transaction.
    clickRow(3);
    setDate(2024, 6, 15);
    click(f()->RadioButtonCredit);
    typeInput("5", "Vivres");
    click(f()->BtmCorbeille);
    EXPECT_FALSE(f()->Visible);
    EXPECT_TRUE(FormCorbeille->Visible);
    FormCorbeille->Close();
    EXPECT_TRUE(f()->Visible);
    EXPECT_EQ(page(), "2 / 2");
    // 20 entries leave five on page 2, starting with T16 and the balance 16 * 17 / 2 = 136.
    EXPECT_EQ(row(0), "16\\01\\2024|T16||16|136");
    EXPECT_EQ(Text(f()->EditMontant->Text), "");
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "");
    EXPECT_FALSE(f()->BtmAjout->Enabled);
    EXPECT_EQ(inputDate(), 20240615);
    EXPECT_TRUE(f()->RadioButtonCredit->Checked);
    // The selected row survived: Modifier acts on row 3 of the page shown now.
    click(f()->BtmModifier);
    EXPECT_EQ(Text(f()->ComboBoxLibelle->Text), "T19");
    EXPECT_TRUE(p.boxes.boxes.empty());
}

}  // namespace
