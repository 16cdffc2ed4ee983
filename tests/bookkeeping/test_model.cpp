// The open account's own logic: cent rounding, running balances, an empty account.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

// ---- ArrondirSolde -------------------------------------------------------------------

struct RoundingCase {
    double value;
    // The expected text has no padding zeros: 12.3 is shown as "12.3" and not as "12.30".
    const char* shown;
};

// No state of its own: the suite exists so that the three value tables below can run through one
// test body.
class RoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingTest, RoundsToTheCentAsTheScreenShowsIt) {
    // The tables spell their texts with a point, so the decimal separator is set before the call.
    SeparatorGuard dot('.');
    // The scaled double decides the result: 2.675 * 100 comes out as 267.5 and rounds up to
    // "2.68", while 1.005 * 100 comes out just under 100.5 and falls back to "1".
    EXPECT_EQ(Compte::ArrondirSolde(GetParam().value, 2), GetParam().shown);
}

// Positive values round half up on the scaled double, negative ones are truncated.
INSTANTIATE_TEST_SUITE_P(CentTable, RoundingTest,
                         ::testing::Values(RoundingCase{0.005, "0.01"}, RoundingCase{0.125, "0.13"},
                                           RoundingCase{1.005, "1"}, RoundingCase{2.675, "2.68"},
                                           RoundingCase{4.345, "4.34"}, RoundingCase{9.995, "9.99"},
                                           RoundingCase{1234.565, "1234.57"},
                                           RoundingCase{12.3, "12.3"}, RoundingCase{0, "0"},
                                           RoundingCase{-0.005, "0"}, RoundingCase{-2.675, "-2.67"},
                                           RoundingCase{-2.679, "-2.67"}, RoundingCase{-10, "-10"}));

// Ten times the cent count no longer fits 32 bits from 2,147,483.65 on.
INSTANTIATE_TEST_SUITE_P(
    LargeBalances, RoundingTest,
    ::testing::Values(RoundingCase{2147483.64, "2147483.64"}, RoundingCase{2147483.65, "2147483.65"},
                      RoundingCase{-2147483.65, "-2147483.65"}, RoundingCase{2147483.647, "2147483.65"},
                      RoundingCase{21474836.47, "21474836.47"}, RoundingCase{-3000000.679, "-3000000.67"},
                      RoundingCase{1000000000.125, "1000000000.13"},
                      RoundingCase{98765432101.5, "98765432101.5"}));

// An exact cent never shows as its neighbour: -1.18 is held as -1.17999..., and a sum
// like 0 - 0.70 - 0.10 as -0.7999999999999999.
INSTANTIATE_TEST_SUITE_P(
    ExactCents, RoundingTest,
    ::testing::Values(RoundingCase{-1.18, "-1.18"}, RoundingCase{-2364.49, "-2364.49"},
                      RoundingCase{0.0 - 0.70 - 0.10, "-0.8"}, RoundingCase{0.1 + 0.2, "0.3"},
                      RoundingCase{-0.125, "-0.12"}, RoundingCase{-0.01, "-0.01"},
                      RoundingCase{-14994411.28, "-14994411.28"}, RoundingCase{-0.0, "0"}));

// Takes one cent value in eleven, about 909,000 in all. 11 shares no factor with 100, so all
// hundred endings from .00 to .99 come up.
TEST(Rounding, EveryCentUpToAHundredThousandShowsItself) {
    SeparatorGuard dot('.');
    for (long long k = 1; k <= 10000000; k += 11) {
        // The division gives the double nearest to the cent value, so FloatToStr of the same
        // double is the reference text.
        double cents = (double)k / 100;
        ASSERT_EQ(Compte::ArrondirSolde(cents, 2), FloatToStr(cents)) << k;
        // The negative side is the delicate one, since it is truncated: -1.18 is held slightly
        // above its value and a bare cut would show -1.17.
        ASSERT_EQ(Compte::ArrondirSolde(-cents, 2), FloatToStr(-cents)) << k;
    }
}

TEST(Rounding, FollowsTheLocaleSeparator) {
    SeparatorGuard comma(',');
    EXPECT_EQ(Compte::ArrondirSolde(-2.679, 2), "-2,67");
    EXPECT_EQ(Compte::ArrondirSolde(2147483.65, 2), "2147483,65");
    // The trailing zero is dropped with a comma too.
    EXPECT_EQ(Compte::ArrondirSolde(12.30, 2), "12,3");
}

// ---- CalculerSoldes --------------------------------------------------------------------

Transaction* Entry(int date, double amount, bool debit, const char* label = "x") {
    // The balance starts at 0.0, so a test sees what CalculerSoldes wrote. The pointer is raw:
    // whoever takes an entry out of the list by hand has to delete it as well.
    return new Transaction{date, label, amount, debit, false, false, 0.0};
}

// The results are compared exactly, which works because the amounts used with it, such as 12.5 or
// 8.25, have an exact binary form.
std::vector<double> Balances(const Compte& c) {
    std::vector<double> out;
    for (const Transaction* t : c.Transactions) out.push_back(t->Solde);
    return out;
}

TEST(RunningBalances, AccumulateInListOrderFromTheStartingBalance) {
    Compte c;
    c.SoldeDepart = 100;
    c.Transactions = {Entry(20240101, 30, true), Entry(20240102, 12.5, false), Entry(20240103, 0, true),
                      Entry(20240104, 200, true)};
    // 100 - 30 = 70, + 12.5 = 82.5, a debit of 0 leaves 82.5, and - 200 gives -117.5: a balance
    // may go below zero.
    c.CalculerSoldes(c.Transactions.begin());
    EXPECT_EQ(Balances(c), (std::vector<double>{70, 82.5, 82.5, -117.5}));
}

TEST(RunningBalances, FromTheMiddleStartAtThePreviousBalance) {
    Compte c;
    c.SoldeDepart = 100;
    c.Transactions = {Entry(20240101, 10, false), Entry(20240102, 5, true), Entry(20240103, 1, false)};
    c.CalculerSoldes(c.Transactions.begin());
    // A stale first balance shows that a later start reads the one before, not SoldeDepart.
    c.Transactions.front()->Solde = 1000;
    // Starting at the second entry gives 1000 - 5 = 995 and 995 + 1 = 996. Had it started from
    // SoldeDepart, the result would be 95 and 96.
    c.CalculerSoldes(std::next(c.Transactions.begin()));
    EXPECT_EQ(Balances(c), (std::vector<double>{1000, 995, 996}));
}

TEST(RunningBalances, FromTheEndPositionChangeNothing) {
    Compte c;
    c.SoldeDepart = 50;
    c.Transactions = {Entry(20240101, 10, false), Entry(20240102, 5, true)};
    c.CalculerSoldes(c.Transactions.begin());
    // The list holds raw pointers, so pop_back alone would drop the pointer and leak the
    // transaction.
    delete c.Transactions.back();
    c.Transactions.pop_back();  // the last one removed, as a deletion does
    c.Transactions.front()->Solde = 7;  // a marker the recomputation must leave alone
    c.CalculerSoldes(c.Transactions.end());
    EXPECT_EQ(Balances(c), (std::vector<double>{7}));

    Compte empty;
    // With no entries the end is also the beginning, so there is no previous balance to read and
    // the call must not step back from the iterator.
    empty.CalculerSoldes(empty.Transactions.end());
    EXPECT_TRUE(empty.Transactions.empty());
}

TEST(RunningBalances, DoublesAccumulateOneAtATimeAndShowRounded) {
    SeparatorGuard dot('.');
    Compte c;
    c.Transactions = {Entry(20240101, 0.1, false), Entry(20240101, 0.2, false)};
    c.CalculerSoldes(c.Transactions.begin());
    double last = c.Transactions.back()->Solde;
    // Exact equality on purpose: the stored balance is the plain sum of doubles, slightly above
    // 0.3. Rounding happens when the balance is shown, not while it accumulates.
    EXPECT_EQ(last, 0.1 + 0.2);
    EXPECT_GT(last, 0.3);
    EXPECT_EQ(Compte::ArrondirSolde(last, 2), "0.3");
}

// ---- accounts read from a file ------------------------------------------------------

class OpenAccountTest : public ::testing::Test {
protected:
    Program p;
    // Members are built in declaration order, so the separator is set after Program is
    // constructed, and the guard is destroyed before it.
    SeparatorGuard dot{'.'};
};

TEST_F(OpenAccountTest, SameDateTransactionsKeepFileOrderAndBalancesFollowIt) {
    // The count comes first, then the starting date and balance, then one line per transaction;
    // the first of the three final digits marks a debit. The literals are split after \x01 because
    // a hex escape would swallow the digits that follow.
    p.writeAccount("Courant",
                   "4\r\n20240101\x01" "10\r\n"
                   "20240105\x01" "B\x01" "3\x01" "100\r\n"
                   "20240105\x01" "A\x01" "1.5\x01" "000\r\n"
                   "20240105\x01" "C\x01" "0.25\x01" "100\r\n"
                   "20240106\x01" "D\x01" "2\x01" "000\r\n");
    ASSERT_EQ(p.open("Courant"), 1);
    std::vector<std::string> labels;
    for (const Transaction* t : p.compte.Transactions) labels.push_back(t->Libelle);
    EXPECT_EQ(labels, (std::vector<std::string>{"B", "A", "C", "D"}));
    // From 10: the debit of 3 gives 7, the credit of 1.5 gives 8.5, the debit of 0.25 gives 8.25,
    // the credit of 2 gives 10.25.
    EXPECT_EQ(Balances(p.compte), (std::vector<double>{7, 8.5, 8.25, 10.25}));

    p.compte.AfficherFiche(DerniereFiche);
    TStringGrid* g = FormCompte->StringGridCompte;
    // The columns are date, label, debit, credit and balance; the amount column that does not
    // apply stays empty.
    EXPECT_EQ(RowText(g, 0), "05\\01\\2024|B|3||7");
    EXPECT_EQ(RowText(g, 1), "05\\01\\2024|A||1.5|8.5");
    EXPECT_EQ(RowText(g, 2), "05\\01\\2024|C|0.25||8.25");
    EXPECT_EQ(RowText(g, 3), "06\\01\\2024|D||2|10.25");
}

TEST_F(OpenAccountTest, AccountWithoutTransactionsShowsItsStartingBalance) {
    p.writeAccount("Vide", "0\r\n20240301\x01" "-2.679\r\n");
    ASSERT_EQ(p.open("Vide"), 1);
    EXPECT_TRUE(p.compte.Transactions.empty());
    // The balance keeps its third decimal in memory; the cut to -2.67 shows up in the captions
    // below.
    EXPECT_EQ(p.compte.SoldeDepart, -2.679);
    EXPECT_EQ(p.compte.SoldeReel, -2.679);
    EXPECT_EQ(p.compte.ResteACocher, 0);
    EXPECT_EQ(p.compte.DateDepart, 20240301);

    p.compte.AfficherFiche(DerniereFiche);
    EXPECT_EQ(AnsiString(FormCompte->LabelFiche->Caption), "1 / 1");
    EXPECT_EQ(AnsiString(FormCompte->LabelSoldeTheorique->Caption), "Solde Th\xE9orique : -2.67 \x80");
    EXPECT_EQ(AnsiString(FormCompte->LabelSoldeReel->Caption), "Solde R\xE9" "el :  -2.67 \x80");
    EXPECT_EQ(AnsiString(FormCompte->LabelResteCocher->Caption), "Reste \xE0 cocher : 0");
    // A page has 15 rows, and even without transactions each one has to be blanked and both of its
    // boxes unticked.
    for (int r = 0; r < 15; r++) {
        EXPECT_EQ(RowText(FormCompte->StringGridCompte, r), "||||") << "row " << r;
        EXPECT_FALSE((bool)FormCompte->CheckListBoxEtat->Checked[r]);
        EXPECT_FALSE((bool)FormCompte->CheckListBoxEtatVerif->Checked[r]);
    }
}

TEST_F(OpenAccountTest, TicksCountIntoTheRealBalanceOnly) {
    p.writeAccount("Courant",
                   "3\r\n20240101\x01" "100\r\n"
                   "20240102\x01" "Loyer\x01" "40\x01" "110\r\n"
                   "20240103\x01" "Salaire\x01" "25.5\x01" "010\r\n"
                   "20240104\x01" "Essence\x01" "8\x01" "101\r\n");
    ASSERT_EQ(p.open("Courant"), 1);
    EXPECT_EQ(p.compte.ResteACocher, 1);  // the second mark counts for nothing
    // The second digit is the tick: 100 - 40 + 25.5 = 85.5. Essence is unticked, so its 8 lowers
    // the running balance to 77.5 but leaves the real one alone.
    EXPECT_EQ(p.compte.SoldeReel, 85.5);
    EXPECT_EQ(Balances(p.compte), (std::vector<double>{60, 85.5, 77.5}));
    EXPECT_EQ(AnsiString(FormCompte->LabelSoldeReel->Caption), "Solde R\xE9" "el :  85.5 \x80");
    EXPECT_EQ(AnsiString(FormCompte->LabelResteCocher->Caption), "Reste \xE0 cocher : 1");
}

}  // namespace
