// The account file: the line reader, opening (Ouvrir), saving (Enregistrer) and the
// starting-balance dialog shown for an account that has no starting balance yet.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "FileStreams.h"
#include "Program.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/account/" + name);
}

// Rounds to the nearest cent, so the tiny errors of binary sums do not fail a comparison; the sign
// is kept: -7.25 gives -725.
long long Cents(double v) { return std::llround(v * 100); }

// The days in list order, not sorted, so that a test can see whether the order of the file was
// kept.
std::vector<int> Dates(const Compte& c) {
    std::vector<int> dates;
    for (const Transaction* t : c.Transactions) dates.push_back(t->Date);
    return dates;
}

class AccountFileTest : public ::testing::Test {
protected:
    // Declared before modalSteps and so destroyed after it: a step still pending is dropped while
    // the forms it names still exist.
    Program p;
    // Owns the steps run inside a modal loop: a dialog that never opens leaves nothing
    // pending past the test.
    QObject modalSteps;

    void copyFixture(const std::string& fixture, const std::string& account) {
        p.writeAccount(account, Fixture(fixture));
    }
    // Runs `step` once the next modal loop is running.
    void duringModal(std::function<void()> step) { QTimer::singleShot(0, &modalSteps, step); }
    // The cast is unchecked: it holds only as long as the widget behind EditSolde is a QLineEdit.
    QLineEdit* editSolde() { return static_cast<QLineEdit*>(FormSolde->EditSolde->Widget()); }
    // Replaces the field's text by key events, as a user would. The dialog keeps its last input,
    // so the field is emptied first: "1.5" typed after "12a" would otherwise give "12a1.5".
    void typeSolde(const char* text) {
        QTest::keyClick(editSolde(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editSolde(), Qt::Key_Backspace);
        QTest::keyClicks(editSolde(), text);
    }
};

// ---- LireLigne ----------------------------------------------------------------------

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, bool>> calls;  // text and `suite` of each call
};

// `suite` comes back true when the line was closed by a line end and false when the bytes ran out
// first, so "A\r\nB" gives A with true, then B with false. A CR takes one more byte with it,
// whatever that is: in "A\rxB\rCD" the x and the C are lost and the third line is D. A CR with no
// byte behind it counts as the end of the data.
TEST_F(AccountFileTest, LireLigneEndsLinesAtLfOrCrWithTheByteAfterIt) {
    const std::vector<LineCase> cases = {
        {"A CR LF B", "A\r\nB", {{"A", true}, {"B", false}, {"", false}}},
        {"empty stream", "", {{"", false}, {"", false}}},
        {"LF last", "A\n", {{"A", true}, {"", false}}},
        {"CR LF last", "A\r\n", {{"A", true}, {"", false}}},
        {"LF alone between lines", "A\nB\n", {{"A", true}, {"B", true}, {"", false}}},
        {"empty line in the middle", "A\r\n\r\nB", {{"A", true}, {"", true}, {"B", false}}},
        {"CR takes the next byte whatever it is", "A\rxB\rCD", {{"A", true}, {"B", true}, {"D", false}}},
        {"CR at the very end", "A\r", {{"A", false}}},
        {"separator and 0x1A are ordinary bytes", "1\x01x\x1Ay\n", {{"1\x01x\x1Ay", true}}},
    };
    for (const LineCase& c : cases) {
        // One stream serves every call of a case, so each call starts where the one before it
        // stopped.
        std::istringstream in(c.bytes);
        for (size_t i = 0; i < c.calls.size(); i++) {
            // Preset to the opposite of the expected answer: a call that forgot to set it would
            // fail.
            bool suite = !c.calls[i].second;
            EXPECT_EQ(Compte::LireLigne(in, &suite), c.calls[i].first) << c.name << ", call " << i;
            EXPECT_EQ(suite, c.calls[i].second) << c.name << ", call " << i;
        }
    }
    // Without `suite` the reader reads the same lines.
    std::istringstream in("A\r\nB");
    EXPECT_EQ(Compte::LireLigne(in), "A");
    EXPECT_EQ(Compte::LireLigne(in), "B");
}

// The replacement is purely textual, which is why the sample with two points is no number: with a
// comma it becomes "1,5,2e-3", with a point it stays as it is. A comma already in the text is left
// alone under both separators.
TEST_F(AccountFileTest, PointEnVirguleTurnsEveryPointIntoTheLocaleSeparator) {
    for (char sep : {',', '.'}) {
        SeparatorGuard guard(sep);
        AnsiString text = "1.5.2e-3";
        Compte::PointEnVirgule(text);
        EXPECT_EQ(text, AnsiString("1") + sep + "5" + sep + "2e-3");
        AnsiString other = "12,5 x";
        Compte::PointEnVirgule(other);
        EXPECT_EQ(other, "12,5 x");
    }
}

// ---- Ouvrir ---------------------------------------------------------------------------

struct OpenCase {
    const char* fixture;
    // What Ouvrir returns: 1 when the account opened, 0 when the file was refused. The third
    // answer, 2 for a starting-balance dialog that was closed, has its own tests further down.
    int result;
    // When the account opened:
    std::vector<int> dates;
    double soldeDepart;
    // The starting balance with the ticked transactions only: 100 less the ticked debit of 10 is
    // 90, and the unticked credit of 5 does not count yet.
    double soldeReel;
    // How many transactions are still unticked.
    int resteACocher;
};

// Each fixture is copied over the same account, "Cas", and opened in the same program, so a case
// also runs on what the one before it left in memory. For a refused file the figures in the table
// are fillers that no check reads.
TEST_F(AccountFileTest, OuvrirAcceptsOrRejectsEachFileShape) {
    const std::vector<OpenCase> cases = {
        // Start 100; a debit of 10 ticked, a credit of 5 unticked with its second mark.
        {"crlf.ccp", 1, {20240105, 20240110}, 100, 90, 1},
        {"lf_only.ccp", 1, {20240105, 20240110}, 100, 90, 1},
        {"cr_other_byte.ccp", 1, {20240105, 20240110}, 100, 90, 1},
        {"count_larger.ccp", 0, {}, 0, 0, 0},
        {"count_smaller.ccp", 1, {20240105}, 100, 90, 0},
        {"two_separators.ccp", 0, {}, 0, 0, 0},
        {"two_flag_bytes.ccp", 0, {}, 0, 0, 0},
        {"extra_after_flags.ccp", 1, {20240105}, 100, 90, 0},
        {"flag_2.ccp", 1, {20240105}, 100, 90, 0},
        {"flag_blank.ccp", 0, {}, 0, 0, 0},
        {"flag_letter.ccp", 0, {}, 0, 0, 0},
        {"start_without_separator.ccp", 0, {}, 0, 0, 0},
        {"start_extra_fields.ccp", 1, {}, 100, 100, 0},
        {"negative_count.ccp", 1, {}, 100, 100, 0},
        {"out_of_order.ccp", 1, {20240310, 20240105, 20231201}, 100, 100, 3},
        {"empty.ccp", 0, {}, 0, 0, 0},
        {"letters_count.ccp", 0, {}, 0, 0, 0},
        {"bad_amount.ccp", 0, {}, 0, 0, 0},
        {"space_amount.ccp", 1, {20240105}, 100, 87.5, 0},  // spaces around a number are blanks
        {"tab_amount.ccp", 0, {}, 0, 0, 0},                 // a tab is not
        {"bad_start_balance.ccp", 0, {}, 0, 0, 0},
        {"bad_date.ccp", 0, {}, 0, 0, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        copyFixture(c.fixture, "Cas");
        // Every case opens "Cas", so the name left by an earlier success would hide a refused
        // opening that sets it too soon. These marker values make such a change visible.
        p.compte.Nom = "avant";
        p.compte.Chemin = "chemin avant";
        FormCompte->Caption = "avant";
        ASSERT_EQ(p.open("Cas"), c.result);
        // A refused opening must leave the name, the path and the window title of the account as
        // they were.
        if (c.result != 1) {
            EXPECT_EQ(p.compte.Nom, "avant");
            EXPECT_EQ(p.compte.Chemin, "chemin avant");
            EXPECT_EQ(FormCompte->Caption, "avant");
            continue;
        }
        EXPECT_EQ(Dates(p.compte), c.dates);
        EXPECT_EQ(p.compte.DateDepart, 20240101);
        EXPECT_EQ(Cents(p.compte.SoldeDepart), Cents(c.soldeDepart));
        EXPECT_EQ(Cents(p.compte.SoldeReel), Cents(c.soldeReel));
        EXPECT_EQ(p.compte.ResteACocher, c.resteACocher);
        EXPECT_EQ(p.compte.Nom, "Cas");
        EXPECT_EQ(p.compte.Chemin, p.listCompte.CheminCompte("Cas"));
        EXPECT_EQ(FormCompte->Caption, "  Compte :    Cas");
        EXPECT_EQ(FormCorbeille->Caption, "  Compte :    Cas");
        EXPECT_EQ(p.compte.NumFiche, 0);
        EXPECT_EQ(p.compte.DebutFiche, 0);
    }
    // The recorder gathers boxes over the whole loop, so this one check also covers the refused
    // files: reporting them is left to the caller.
    EXPECT_TRUE(p.boxes.boxes.empty()) << "Ouvrir shows no box of its own";
    EXPECT_TRUE(p.exits.codes.empty());
}

// The three flags of a record are, in order, Debit, Etat (ticked) and Verif (the second mark). The
// first record has the first two set, the second record only the last.
TEST_F(AccountFileTest, OuvrirReadsMarksBalancesAndLabelsOfEachRecord) {
    copyFixture("crlf.ccp", "Courant");
    ASSERT_EQ(p.open("Courant"), 1);
    ASSERT_EQ(p.compte.Transactions.size(), 2u);
    const Transaction* rent = p.compte.Transactions.front();
    const Transaction* salary = p.compte.Transactions.back();
    EXPECT_EQ(rent->Libelle, "Loyer");
    EXPECT_TRUE(rent->Debit);
    EXPECT_TRUE(rent->Etat);
    EXPECT_FALSE(rent->Verif);
    // The running balance takes in every transaction up to this one, ticked or not: 100 - 10 = 90,
    // then 90 + 5 = 95 for the salary. The real balance shown below stays at 90, because the
    // salary is unticked.
    EXPECT_EQ(Cents(rent->Solde), 9000);
    EXPECT_EQ(salary->Libelle, "Salaire");
    EXPECT_FALSE(salary->Debit);
    EXPECT_FALSE(salary->Etat);
    EXPECT_TRUE(salary->Verif);
    EXPECT_EQ(Cents(salary->Solde), 9500);
    EXPECT_EQ(FormCompte->LabelResteCocher->Caption, "Reste à cocher : 1");
    EXPECT_EQ(FormCompte->LabelSoldeReel->Caption, "Solde Réel :  90 €");

    // A digit other than 0 and 1 is true; bytes after the three flags are ignored.
    copyFixture("flag_2.ccp", "Deux");
    ASSERT_EQ(p.open("Deux"), 1);
    const Transaction* t = p.compte.Transactions.front();
    EXPECT_TRUE(t->Debit);
    EXPECT_TRUE(t->Etat);
    EXPECT_FALSE(t->Verif);
    copyFixture("extra_after_flags.ccp", "Reste");
    ASSERT_EQ(p.open("Reste"), 1);
    EXPECT_EQ(p.compte.Transactions.front()->Libelle, "Loyer");
}

// The file holds points whatever the locale, so its numbers have to be converted for reading under
// a comma. Read correctly, both rounds give the same cents, and only the text of the label follows
// the separator.
TEST_F(AccountFileTest, OuvrirReadsTheFileUnderEitherDecimalSeparator) {
    for (char sep : {',', '.'}) {
        SCOPED_TRACE(std::string("separator ") + sep);
        SeparatorGuard guard(sep);
        copyFixture("decimals.ccp", "Courant");
        ASSERT_EQ(p.open("Courant"), 1);
        EXPECT_EQ(Cents(p.compte.SoldeDepart), 123456);
        ASSERT_EQ(p.compte.Transactions.size(), 1u);
        EXPECT_EQ(Cents(p.compte.Transactions.front()->Montant), 1234567);
        // 1234.56 at the start plus the ticked credit of 12345.67 makes 13580.23.
        EXPECT_EQ(FormCompte->LabelSoldeReel->Caption,
                  AnsiString("Solde Réel :  13580") + sep + "23 €");
    }
}

// The first account leaves two transactions, one of them unticked, and a real balance of 90. The
// second has no transactions, so anything carried over would show in the list, in the count or in
// the balance of 100.
TEST_F(AccountFileTest, OuvrirEmptiesTheAccountBeforeReading) {
    copyFixture("crlf.ccp", "Courant");
    ASSERT_EQ(p.open("Courant"), 1);
    copyFixture("start_extra_fields.ccp", "Vide");
    ASSERT_EQ(p.open("Vide"), 1);
    EXPECT_TRUE(p.compte.Transactions.empty());
    EXPECT_EQ(p.compte.ResteACocher, 0);
    EXPECT_EQ(Cents(p.compte.SoldeReel), 10000);
}

// ---- the starting-balance dialog -------------------------------------------------------

TEST_F(AccountFileTest, NewAccountAsksForTheStartingBalanceAndKeepsTheFile) {
    // The dialog converts what is typed with the locale's separator, so "250,75" needs the comma.
    SeparatorGuard guard(',');
    copyFixture("new_account.ccp", "Neuf");
    bool shown = false;
    // Queued before the opening, because open does not return until the dialog has closed; the
    // step runs inside the dialog's own event loop.
    duringModal([&] {
        shown = FormSolde->Visible;
        typeSolde("250,75");
        FormSolde->DateTimePickerSolde->Date = EncodeDate(2023, 3, 14);
        QTest::mouseClick(FormSolde->BtmOK->Widget(), Qt::LeftButton);
    });
    ASSERT_EQ(p.open("Neuf"), 1);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(FormSolde->Visible);
    EXPECT_EQ(Cents(p.compte.SoldeDepart), 25075);
    EXPECT_EQ(p.compte.DateDepart, 20230314);
    EXPECT_EQ(Cents(p.compte.SoldeReel), 25075);
    EXPECT_EQ(p.compte.ResteACocher, 0);
    EXPECT_TRUE(p.compte.Transactions.empty());
    EXPECT_EQ(p.compte.Nom, "Neuf");
    EXPECT_EQ(FormCompte->Caption, "  Compte :    Neuf");
    EXPECT_EQ(FormCorbeille->Caption, "  Compte :    Neuf");
    EXPECT_EQ(FormCompte->LabelSoldeReel->Caption, "Solde Réel :  250,75 €");
    EXPECT_EQ(FormCompte->LabelResteCocher->Caption, "Reste à cocher : 0");
    // The balance typed is in memory only. The file keeps its bare "0" until the account is saved,
    // so giving up before a save loses nothing but the input.
    EXPECT_EQ(ReadFileBytes(p.file("Neuf.ccp")), "0");
}

TEST_F(AccountFileTest, ClosingTheDialogGivesTwoAndTheNextOpeningAsksAgainWithTheLastInput) {
    SeparatorGuard guard(',');
    // An account is opened first, so that the cancelled opening has a name and a title to leave in
    // place.
    copyFixture("crlf.ccp", "Ancien");
    ASSERT_EQ(p.open("Ancien"), 1);
    copyFixture("new_account.ccp", "Neuf");

    // Types a balance and picks a day, then closes the window without OK. Both inputs must survive
    // in the dialog, though nothing of them may reach the account or the file.
    duringModal([&] {
        typeSolde("99,5");
        FormSolde->DateTimePickerSolde->Date = EncodeDate(2022, 12, 31);
        FormSolde->Widget()->close();
    });
    EXPECT_EQ(p.open("Neuf"), 2);
    EXPECT_FALSE(FormSolde->Visible);
    EXPECT_EQ(ReadFileBytes(p.file("Neuf.ccp")), "0");
    EXPECT_EQ(p.compte.Nom, "Ancien");
    EXPECT_EQ(FormCompte->Caption, "  Compte :    Ancien");

    AnsiString textShown;
    int dateShown = 0;
    // Reads what the dialog offers before touching it, then accepts it untouched: "99,5" becomes
    // 9950 cents and the day becomes 20221231.
    duringModal([&] {
        textShown = FormSolde->EditSolde->Text;
        dateShown = DateNumber(FormSolde->DateTimePickerSolde->Date);
        QTest::mouseClick(FormSolde->BtmOK->Widget(), Qt::LeftButton);
    });
    EXPECT_EQ(p.open("Neuf"), 1);
    EXPECT_EQ(textShown, "99,5");
    EXPECT_EQ(dateShown, 20221231);
    EXPECT_EQ(Cents(p.compte.SoldeDepart), 9950);
    EXPECT_EQ(p.compte.DateDepart, 20221231);
}

// Where the dialog appears, the step closes it and the result is 2; where the file is refused, no
// dialog may appear and the result is 0. In both outcomes the file on disk keeps its bytes.
TEST_F(AccountFileTest, EmptySecondLineAsksUnlessRecordsFollowIt) {
    const struct {
        const char* fixture;
        bool asks;
    } cases[] = {
        {"new_account.ccp", true},
        {"count_only.ccp", true},
        {"count_then_empty_line.ccp", true},  // whatever the count says
        // Records after an empty starting line: a damaged file, not a new account; asking
        // would have the next save write the account without them.
        {"empty_start_then_records.ccp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        copyFixture(c.fixture, "Cas");
        bool shown = false;
        duringModal([&] {
            shown = FormSolde->Visible;
            if (shown) FormSolde->Widget()->close();
        });
        EXPECT_EQ(p.open("Cas"), c.asks ? 2 : 0);
        // The step refers to this round's `shown`, so it has to run before the round ends.
        QApplication::processEvents();  // runs the step when no dialog came
        EXPECT_EQ(shown, c.asks);
        EXPECT_EQ(ReadFileBytes(p.file("Cas.ccp")), Fixture(c.fixture));
    }
}

// Three inputs in one dialog: "12a" is no number, "1.5" does not convert while the comma is the
// separator, and "-7,25" is accepted, since a starting balance may be negative. The states are
// collected inside the loop and compared once the dialog has closed.
TEST_F(AccountFileTest, OkIsDisabledWhileTheBalanceDoesNotConvert) {
    SeparatorGuard guard(',');
    copyFixture("new_account.ccp", "Neuf");
    std::vector<bool> okStates;
    bool stillOpen = false;
    duringModal([&] {
        typeSolde("12a");
        okStates.push_back(FormSolde->BtmOK->Enabled);
        // A click on the disabled button must not end the dialog. Pending events are handled
        // before Visible is read, so that a close which was merely queued would be noticed.
        QTest::mouseClick(FormSolde->BtmOK->Widget(), Qt::LeftButton);
        QApplication::processEvents();
        stillOpen = FormSolde->Visible;
        typeSolde("1.5");  // the point is no separator here
        okStates.push_back(FormSolde->BtmOK->Enabled);
        typeSolde("-7,25");
        okStates.push_back(FormSolde->BtmOK->Enabled);
        QTest::mouseClick(FormSolde->BtmOK->Widget(), Qt::LeftButton);
    });
    EXPECT_EQ(p.open("Neuf"), 1);
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Cents(p.compte.SoldeDepart), -725);
}

// ---- Enregistrer -------------------------------------------------------------------

TEST_F(AccountFileTest, EnregistrerWritesTheExactBytesAndReadsBackToTheCent) {
    // Under a comma locale the file must still be written with points, as the expected bytes show.
    SeparatorGuard guard(',');
    copyFixture("decimals.ccp", "Courant");
    ASSERT_EQ(p.open("Courant"), 1);
    // The running balance is given as 0 on purpose of no check here: it is not written to the
    // file, and opening the account again computes it.
    p.compte.Transactions.push_back(new Transaction{20240103, "", 0.1, true, false, true, 0});
    // A longer earlier content leaves nothing behind: the file is replaced as a whole.
    WriteFileBytes(p.file("Courant.ccp"), Fixture("decimals.ccp") + std::string(200, 'x'));

    p.compte.Enregistrer();

    // The count, then the starting day and balance, then one line for each record: day, label,
    // amount and the flags Debit, Etat and Verif. An empty label leaves two separators side by
    // side. The literals are cut after \x01 because a hex escape takes in every hex digit that
    // follows it.
    const std::string expected =
        "2\r\n"
        "20240101\x01"
        "1234.56\r\n"
        "20240102\x01Salaire\x01"
        "12345.67\x01"
        "010\r\n"
        "20240103\x01\x01"
        "0.1\x01"
        "101\r\n";
    EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")), expected);
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")), "0\r\n") << "the bin is saved after the account";
    EXPECT_TRUE(p.boxes.boxes.empty());

    ASSERT_EQ(p.open("Courant"), 1);
    EXPECT_EQ(Cents(p.compte.SoldeDepart), 123456);
    EXPECT_EQ(p.compte.DateDepart, 20240101);
    ASSERT_EQ(p.compte.Transactions.size(), 2u);
    const Transaction* salary = p.compte.Transactions.front();
    const Transaction* unlabelled = p.compte.Transactions.back();
    EXPECT_EQ(Cents(salary->Montant), 1234567);
    EXPECT_EQ(salary->Libelle, "Salaire");
    EXPECT_EQ(unlabelled->Libelle, "");
    EXPECT_EQ(Cents(unlabelled->Montant), 10);
    EXPECT_TRUE(unlabelled->Debit);
    EXPECT_FALSE(unlabelled->Etat);
    EXPECT_TRUE(unlabelled->Verif);
    // The debit of 0.10 is unticked, so the real balance stays at 13580.23, while the running
    // balance of that record is 13580.23 - 0.10 = 13580.13.
    EXPECT_EQ(Cents(p.compte.SoldeReel), 1358023);
    EXPECT_EQ(Cents(unlabelled->Solde), 1358013);
    EXPECT_EQ(p.compte.ResteACocher, 1);
}

struct NumberCase {
    double value;
    const char* text;  // as the files hold it
};

// The expected texts use up to 15 significant digits when these read back as the same double, and
// 16 or 17 when they do not: 0.1 + 0.2 needs 0.30000000000000004, because "0.3" reads as a
// neighbouring double. Each value goes through three places: the starting balance, a transaction
// and a bin entry.
TEST_F(AccountFileTest, EveryNumberReadsBackAsTheSameDoubleInBothFiles) {
    const NumberCase cases[] = {
        // Ordinary amounts keep the text they always had.
        {12.34, "12.34"},
        {100.5, "100.5"},
        {1e-05, "1e-05"},
        {1e15, "1e+15"},
        // 16 and 17 significant digits: 15 would read back a few cents off.
        {12345678901234.56, "12345678901234.56"},
        {-12345678901234.56, "-12345678901234.56"},
        {1234567890123456, "1234567890123456"},
        {-1234567890123456, "-1234567890123456"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-(0.1 + 0.2), "-0.30000000000000004"},
        // The largest and the smallest that the reader takes.
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {-DBL_MIN, "-2.2250738585072014e-308"},
        {DBL_TRUE_MIN, "4.94065645841247e-324"},
        {-DBL_TRUE_MIN, "-4.94065645841247e-324"},
    };
    for (char sep : {',', '.'}) {
        SeparatorGuard guard(sep);
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + ", separator " + sep);
            // This fixture has a starting line and no transactions, so the saved file holds just
            // the values put in below.
            copyFixture("start_extra_fields.ccp", "Courant");
            ASSERT_EQ(p.open("Courant"), 1);
            p.compte.SoldeDepart = c.value;
            // Opening has loaded the bin file of the round before; left in the list, its entry
            // would make the saved count 2 where 1 is expected.
            p.corbeille.Effacer();  // what the previous case saved
            p.compte.Transactions.push_back(new Transaction{20240102, "T", c.value, false, false, false, 0});
            p.corbeille.Liste.push_back(new TCorbeille{20240301, "C", c.value, true, 20240102});

            p.compte.Enregistrer();

            const std::string number = c.text;
            EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")),
                      "1\r\n20240101\x01" + number + "\r\n20240102\x01T\x01" + number + "\x01" "000\r\n");
            // In the bin's file the flag comes last, after the second day, although it stands
            // before that day in memory. The literal is cut before the C because C is a hex digit
            // and would join the escape.
            EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")),
                      "1\r\n20240301\x01" "C\x01" + number + "\x01" "20240102\x01" "1\r\n");
            ASSERT_EQ(p.open("Courant"), 1);
            // Compared as doubles, not in cents: rounding would hide an error in the last digits,
            // and DBL_MAX times 100 overflows.
            EXPECT_EQ(p.compte.SoldeDepart, c.value);
            ASSERT_EQ(p.compte.Transactions.size(), 1u);
            EXPECT_EQ(p.compte.Transactions.front()->Montant, c.value);
            ASSERT_EQ(p.corbeille.Liste.size(), 1u);
            EXPECT_EQ(p.corbeille.Liste.front()->Montant, c.value);
            EXPECT_TRUE(p.boxes.boxes.empty());
        }
    }
}

// Written as they are, a line end would cut the record in two and a 0x01 would add a field to it,
// so the file would no longer read back. Each such byte becomes one blank, which keeps the label's
// length: CR LF in "Loyer\r\nMars" turns into two blanks.
TEST_F(AccountFileTest, LineEndsAndSeparatorsInALabelAreWrittenAsBlanks) {
    copyFixture("start_extra_fields.ccp", "Courant");
    ASSERT_EQ(p.open("Courant"), 1);
    p.compte.Transactions.push_back(new Transaction{20240102, "Loyer\r\nMars\x01x", 5, true, false, false, 0});
    // The bin's label has these bytes at its ends, where a reader that trims would lose the blanks
    // put in their place.
    p.corbeille.Liste.push_back(new TCorbeille{20240301, "\nA\x01\r", 7, false, 20240102});

    p.compte.Enregistrer();

    EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")),
              "1\r\n20240101\x01" "100\r\n20240102\x01Loyer  Mars x\x01" "5\x01" "100\r\n");
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")),
              "1\r\n20240301\x01 A  \x01" "7\x01" "20240102\x01" "0\r\n");
    // The labels checked from here on come from the files, not from the objects pushed above,
    // which still held the raw bytes.
    ASSERT_EQ(p.open("Courant"), 1);
    ASSERT_EQ(p.compte.Transactions.size(), 1u);
    EXPECT_EQ(p.compte.Transactions.front()->Libelle, "Loyer  Mars x");
    ASSERT_EQ(p.corbeille.Liste.size(), 1u);
    EXPECT_EQ(p.corbeille.Liste.front()->Libelle, " A  ");
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// The save reports success and goes on to the bin even though the folder sync fails, since the
// renamed file is already in place by then.
TEST_F(AccountFileTest, AFailedFolderSyncAfterTheRenameStillSavesTheBin) {
    copyFixture("crlf.ccp", "Courant");
    ASSERT_EQ(p.open("Courant"), 1);
    // Gives the bin something to write: its file then proves that the save did not stop after the
    // account.
    p.corbeille.Liste.push_back(new TCorbeille{20240301, "Loyer", 10, true, 20240105});
    SetFolderSyncHook([](int) {
        errno = EIO;
        return -1;
    });
    bool saved = p.compte.Enregistrer();
    // Cleared straight after the save, since the hook would otherwise stay set for the tests that
    // follow.
    SetFolderSyncHook(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(p.boxes.boxes.empty()) << "the files are in place: nothing to report";
    // The account was not changed after opening, so saving it gives back the fixture byte for
    // byte.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.ccp")), Fixture("crlf.ccp"));
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")),
              "1\r\n20240301\x01Loyer\x01" "10\x01" "20240105\x01" "1\r\n");
}

// A balance of zero is still a balance: the saved file has a starting line with "0", which is what
// tells it from a new account's file, so the next opening does not ask.
TEST_F(AccountFileTest, EnregistrerOfANewAccountWritesItsStartingLine) {
    copyFixture("new_account.ccp", "Neuf");
    duringModal([&] {
        typeSolde("0");
        FormSolde->DateTimePickerSolde->Date = EncodeDate(2024, 2, 29);
        QTest::mouseClick(FormSolde->BtmOK->Widget(), Qt::LeftButton);
    });
    ASSERT_EQ(p.open("Neuf"), 1);
    p.compte.Enregistrer();
    EXPECT_EQ(ReadFileBytes(p.file("Neuf.ccp")), "0\r\n20240229\x01" "0\r\n");
    bool asked = false;
    // Should the dialog appear after all, the step records it and closes it, so the test fails
    // instead of waiting in the modal loop.
    duringModal([&] {
        asked = true;
        FormSolde->Widget()->close();
    });
    EXPECT_EQ(p.open("Neuf"), 1);
    EXPECT_FALSE(asked) << "a saved account never asks for its starting balance again";
}

TEST_F(AccountFileTest, RefusedSaveShowsItsBoxAndWritesNothing) {
    enum Way { FileDeleted, FolderReadOnly };
    for (Way way : {FileDeleted, FolderReadOnly}) {
        SCOPED_TRACE(way == FileDeleted ? "account file deleted" : "read-only folder");
        // Root is not held back by the folder's mode, so the save would succeed. Only this way is
        // passed over; the deleted file has been tested by then.
        if (way == FolderReadOnly && geteuid() == 0) {
            std::printf("[ SKIPPED  ] read-only folder: root writes anyway\n");
            continue;
        }
        TempDir folder;  // a folder of its own for each way
        // Program::open builds its path from Repertoire, so the list has to point at this round's
        // folder before the account is opened.
        p.listCompte.Repertoire = WindowsPath(folder.path());
        const std::string account = folder.file("Courant.ccp");
        WriteFileBytes(account, Fixture("crlf.ccp"));
        ASSERT_EQ(p.open("Courant"), 1);
        // The list holds plain pointers and pop_back frees nothing, so the object is deleted while
        // the list still reaches it.
        delete p.compte.Transactions.back();  // a change the failed save must not write
        p.compte.Transactions.pop_back();
        // With an entry in the bin, a bin file written despite the refused save would appear in
        // the folder listing below.
        p.corbeille.Liste.push_back(new TCorbeille{20240301, "Loyer", 10, true, 20240105});

        if (way == FileDeleted)
            std::remove(account.c_str());
        else
            chmod(folder.path().c_str(), 0555);

        // The recorder is shared by both rounds; emptied here, the single box counted below must
        // come from this save.
        p.boxes.boxes.clear();
        std::vector<bool> enabledDuringBox;
        // The window's state is sampled while the box is up, because it is enabled again by the
        // time Enregistrer returns.
        p.boxes.onBox = [&](const MessageBoxCall&) {
            enabledDuringBox.push_back(FormCompte->Enabled);
        };
        EXPECT_FALSE(p.compte.Enregistrer());
        // The callback refers to this round's vector, so it is removed before that vector goes out
        // of scope.
        p.boxes.onBox = nullptr;
        // The folder is made writable again before the checks, so that its files can be removed
        // when the round ends.
        chmod(folder.path().c_str(), 0755);

        ASSERT_EQ(p.boxes.boxes.size(), 1u);
        EXPECT_EQ(p.boxes.boxes[0].text, "Le compte \"Courant\" n'a pas put être enregistrer");
        EXPECT_EQ(p.boxes.boxes[0].caption, "Erreur sauvegarde");
        EXPECT_EQ(p.boxes.boxes[0].flags, 0x10u);
        EXPECT_EQ(enabledDuringBox, std::vector<bool>{false});
        EXPECT_TRUE(FormCompte->Enabled);
        if (way == FileDeleted)
            EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{})
                << "no account file created, no bin written, no temporary file left";
        else {
            // The file still holds both transactions although memory has one left, and the folder
            // listing shows neither a bin nor a temporary file.
            EXPECT_EQ(ReadFileBytes(account), Fixture("crlf.ccp"));
            EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"Courant.ccp"});
        }
        EXPECT_EQ(p.compte.Transactions.size(), 1u) << "memory is unchanged";
        // The program outlives the round, so the entry added above is cleared before the next one.
        p.corbeille.Effacer();
    }
}

}  // namespace
