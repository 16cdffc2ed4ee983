// The recycle bin (Corbeille): its file, loading and saving, and its window (restore,
// delete for good, empty).
#include <sys/stat.h>
#include <unistd.h>

#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

std::string BinFixture(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/bin/" + name);
}
std::string AccountFixture(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/account/" + name);
}

// One entry as "deletion date|label|cents|D or C|date".
std::string Summary(const TCorbeille* e) {
    std::ostringstream s;
    // The amount is rounded to whole cents so that expected texts do not depend on how a double
    // prints: 450.5 becomes 45050.
    s << e->DateSuppression << "|" << e->Libelle << "|" << std::llround(e->Montant * 100) << "|"
      << (e->Debit ? "D" : "C") << "|" << e->Date;
    return s.str();
}
// Keeps the order of Liste, so a comparison checks the order of the entries as well as their
// content.
std::vector<std::string> Summaries(const Corbeille& c) {
    std::vector<std::string> out;
    for (const TCorbeille* e : c.Liste) out.push_back(Summary(e));
    return out;
}

const char* const Damaged =
    "Impossible de recupere les données de la corbeille, le fichier est peut être corromput.";

// An account file of `n` ticked credits of 1 to n, dated from 2 January 2024 on.
std::string AccountOf(int n) {
    // The dates are formed by adding i to the number 20240101, so n must not exceed 30: 31 would
    // give 20240132, which is no day. The digits "010" make each entry a ticked credit.
    std::string bytes = std::to_string(n) + "\r\n20240101\x01" "100\r\n";
    for (int i = 1; i <= n; i++)
        bytes += std::to_string(20240101 + i) + "\x01T" + std::to_string(i) + "\x01" +
                 std::to_string(i) + "\x01" "010\r\n";
    return bytes;
}

class RecycleBinTest : public ::testing::Test {
protected:
    Program p;

    // The bin is named after its account: from the path of Courant the tests get Courant.cob in
    // the same folder.
    AnsiString accountPath() { return p.listCompte.CheminCompte("Courant"); }
    // The account file itself need not exist; the tests of the bin file call this without writing
    // one.
    void load() { p.corbeille.Charger(accountPath()); }
    // Goes past Ajouter, which stamps the current day, so that a test can choose the deletion
    // date. The entry goes to the end of the list and is held there by raw pointer.
    void add(int deleted, const char* label, double amount, bool debit, int date) {
        p.corbeille.Liste.push_back(new TCorbeille{deleted, label, amount, debit, date});
    }
    TStringGrid* grid() { return FormCorbeille->StringGridCorbeille; }
    QTableWidget* table() { return static_cast<QTableWidget*>(grid()->Widget()); }
    void clickRow(int row, Qt::KeyboardModifiers mods = {}) {
        // visualRect answers in viewport coordinates, so the click below is sent to the viewport
        // and not to the table. A Shift click extends the selection from the row clicked before.
        QRect r = table()->visualRect(table()->model()->index(row, 1));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, mods, r.center());
    }
    // The account opened through the picker, then its bin window through "Corbeille".
    void openBinWindow(const std::string& account, const std::string& bin) {
        p.writeAccount("Courant", account);
        // The bin is loaded while the account opens, so its file must be in place before
        // openInWindow. An empty `bin` means that no file is written, not that an empty one is.
        if (!bin.empty()) WriteFileBytes(p.file("Courant.cob"), bin);
        p.openInWindow("Courant");
        FormCompte->BtmCorbeille->Click();
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(FormCorbeille->Visible);
        ASSERT_FALSE(FormCompte->Visible);
    }
};

// ---- the file ----------------------------------------------------------------------

TEST_F(RecycleBinTest, SaveWritesTheExactBytesAndLoadKeepsTheOrder) {
    // With a comma as the locale's separator, the amounts in the file must still be written with a
    // point.
    SeparatorGuard guard(',');
    // Sauvegarder takes no path: it writes to the file named by the last Charger, so even a new
    // bin is loaded first.
    load();
    add(20240302, "Loyer", 450.5, true, 20240201);
    add(20240301, "Salaire", 1200, false, 20240125);
    // An empty label leaves two separators side by side in the file and must come back as an empty
    // label.
    add(20240105, "", 12345.67, true, 20240104);

    p.corbeille.Sauvegarder();

    // After the count, each line holds deletion date, label, amount, transaction date and a last
    // field that is 1 for a debit and 0 for a credit.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")),
              "3\r\n"
              "20240302\x01Loyer\x01" "450.5\x01" "20240201\x01" "1\r\n"
              "20240301\x01Salaire\x01" "1200\x01" "20240125\x01" "0\r\n"
              "20240105\x01\x01" "12345.67\x01" "20240104\x01" "1\r\n");
    // Loading replaces the list that is still in memory; if it appended, six entries would follow
    // instead of three.
    load();
    EXPECT_EQ(Summaries(p.corbeille),
              (std::vector<std::string>{"20240302|Loyer|45050|D|20240201",
                                        "20240301|Salaire|120000|C|20240125",
                                        "20240105||1234567|D|20240104"}));
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST_F(RecycleBinTest, ShorterSaveReplacesTheWholeFile) {
    WriteFileBytes(p.file("Courant.cob"), BinFixture("four_entries.cob"));
    load();
    ASSERT_EQ(p.corbeille.Liste.size(), 4u);
    while (p.corbeille.Liste.size() > 1) {
        // The list holds raw pointers, so the entry is deleted before its pointer is dropped.
        delete p.corbeille.Liste.back();
        p.corbeille.Liste.pop_back();
    }
    p.corbeille.Sauvegarder();
    // The new content goes to a temporary file renamed over the old one: no old tail.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")),
              "1\r\n20240305\x01" "Avant\x01" "3\x01" "20231215\x01" "1\r\n");
    load();
    EXPECT_EQ(Summaries(p.corbeille), std::vector<std::string>{"20240305|Avant|300|D|20231215"});
}

struct LoadCase {
    const char* fixture;
    // The entries expected after loading, in the form given by Summary. A damaged file may still
    // have some: those read before the damage are kept.
    std::vector<std::string> entries;
    bool damaged;
};

TEST_F(RecycleBinTest, LoadReadsTheCountedLinesAndReportsDamage) {
    const std::string loyer = "20240302|Loyer|45050|D|20240201";
    const std::string salaire = "20240301|Salaire|120000|C|20240125";
    // A count of zero or less is an empty bin and no damage. With fewer good lines than counted,
    // the good ones stay and the box comes up: count_larger.cob gives two entries and a box. For
    // the fifth field, 0 is a credit, 7 is a debit like 1, and text that is no number is damage.
    const std::vector<LoadCase> cases = {
        {"count_zero.cob", {}, false},
        {"negative_count.cob", {}, false},
        {"stale_tail.cob", {loyer}, false},
        {"lf_only.cob", {loyer, salaire}, false},
        {"count_letters.cob", {}, true},
        {"empty.cob", {}, true},
        {"count_larger.cob", {loyer, salaire}, true},
        {"four_fields.cob", {loyer}, true},
        {"bad_amount.cob", {}, true},
        {"fifth_0.cob", {"20240302|Remise|1225|C|20240201"}, false},
        {"fifth_7.cob", {"20240302|Remise|1225|D|20240201"}, false},
        {"fifth_then_more.cob", {"20240302|Remise|1225|C|20240201"}, false},
        {"fifth_x.cob", {}, true},
    };
    // Amounts are read the same way under either locale, so a bin saved on one system opens on
    // another.
    for (char sep : {',', '.'}) {
        SeparatorGuard guard(sep);
        for (const LoadCase& c : cases) {
            SCOPED_TRACE(std::string(c.fixture) + ", separator " + sep);
            // An entry left in memory shows that Charger empties the list first, even when the
            // file then turns out to be damaged.
            add(1, "left from before", 1, true, 1);
            WriteFileBytes(p.file("Courant.cob"), BinFixture(c.fixture));
            // The recorder keeps boxes across cases; without this the count checked below would
            // include earlier ones.
            p.boxes.boxes.clear();
            load();
            // NomFichier keeps the Windows form with a backslash, whereas p.file gives the path
            // the test itself reads and writes.
            EXPECT_EQ(p.corbeille.NomFichier, p.listCompte.Repertoire + "\\Courant.cob");
            EXPECT_EQ(Summaries(p.corbeille), c.entries);
            if (c.damaged) {
                ASSERT_EQ(p.boxes.boxes.size(), 1u);
                EXPECT_EQ(p.boxes.boxes[0].text, Damaged);
                EXPECT_EQ(p.boxes.boxes[0].caption, "Erreur d'ouverture");
                EXPECT_EQ(p.boxes.boxes[0].flags, 0x10u);
            } else {
                EXPECT_TRUE(p.boxes.boxes.empty());
            }
        }
    }
}

TEST_F(RecycleBinTest, MissingFileGivesAnEmptyBinAndTheFirstSaveCreatesIt) {
    add(1, "left from before", 1, true, 1);
    // No bin file is the normal state of an account from which nothing was deleted: the list
    // becomes empty and no box appears.
    load();
    EXPECT_TRUE(p.corbeille.Liste.empty());
    EXPECT_TRUE(p.boxes.boxes.empty());
    p.corbeille.Sauvegarder();
    // An empty bin is saved as a count of zero. A file without any bytes would be reported as
    // damaged at the next loading.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")), "0\r\n");
}

TEST_F(RecycleBinTest, OnAFullDiskTheFirstSaveCreatesNoFile) {
    load();
    add(20240302, "Loyer", 450.5, true, 20240201);
    {
        // No file may grow past zero bytes inside this block, which stands in for a full disk. The
        // block ends before the second attempt so that it has room.
        FileSizeLimit full(0);
        EXPECT_FALSE(p.corbeille.Sauvegarder());
    }
    EXPECT_EQ(ShownBoxes(p.boxes),
              (std::vector<Box>{{"La corbeille n'a pas put \xEAtre enregistrer", "Erreur sauvegarde", 0x10}}));
    // The account file was not written in this test, so the folder must be entirely empty.
    EXPECT_EQ(FolderEntries(p.dir.path()), std::vector<std::string>{}) << "no empty bin, no temporary file";

    // Once there is room the file appears whole, with the permissions of a new file.
    EXPECT_TRUE(p.corbeille.Sauvegarder());
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")),
              "1\r\n20240302\x01Loyer\x01" "450.5\x01" "20240201\x01" "1\r\n");
    // umask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(p.file("Courant.cob").c_str(), &st), 0);
    // With a mask of 022 this is 0644. A temporary file created with 0600 and then renamed into
    // place would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST_F(RecycleBinTest, OnAFullDiskTheDamagedFileIsKeptAsItIsAndNoCopyLeft) {
    const std::string damaged = BinFixture("count_larger.cob");
    WriteFileBytes(p.file("Courant.cob"), damaged);
    load();
    {
        FileSizeLimit full(0);
        // A damaged bin has to be copied aside before it is replaced. Neither step can succeed
        // here, so the folder must keep its one file, unchanged.
        EXPECT_FALSE(p.corbeille.Sauvegarder());
    }
    EXPECT_EQ(FolderEntries(p.dir.path()), std::vector<std::string>{"Courant.cob"});
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")), damaged);

    // The failed attempt must not make the bin forget that its file was damaged, or this save
    // would replace it without keeping the copy.
    EXPECT_TRUE(p.corbeille.Sauvegarder());
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob.endommage")), damaged);
    // The new count is that of the two entries that could be read, so the file is consistent
    // again.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")).substr(0, 3), "2\r\n");
}

TEST_F(RecycleBinTest, UnreadableFileGivesItsOwnBox) {
    // The permission bits do not stop root, so the file would load and no box would appear.
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    WriteFileBytes(p.file("Courant.cob"), BinFixture("four_entries.cob"));
    chmod(p.file("Courant.cob").c_str(), 0);
    load();
    // Readable again before the first check, so that the file is not left locked if an assertion
    // ends the test.
    chmod(p.file("Courant.cob").c_str(), 0644);
    EXPECT_TRUE(p.corbeille.Liste.empty());
    ASSERT_EQ(p.boxes.boxes.size(), 1u);
    // The text stops before the part about damage: a file that could not be read is not said to be
    // corrupt.
    EXPECT_EQ(p.boxes.boxes[0].text, "Impossible de recupere les données de la corbeille");
    EXPECT_EQ(p.boxes.boxes[0].caption, "Erreur d'ouverture");
    EXPECT_EQ(p.boxes.boxes[0].flags, 0x10u);
}

TEST_F(RecycleBinTest, UnreadableFileIsNotReplacedByTheNextSave) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    const std::string old = BinFixture("four_entries.cob");
    WriteFileBytes(p.file("Courant.cob"), old);
    // Write permission stays, so the file is protected by the bin's own refusal to save over what
    // it could not read, not by the file system.
    chmod(p.file("Courant.cob").c_str(), 0200);
    load();
    p.corbeille.Sauvegarder();
    chmod(p.file("Courant.cob").c_str(), 0644);
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")), old);
    // One box from the loading and one from the refused save.
    ASSERT_EQ(p.boxes.boxes.size(), 2u);
    EXPECT_EQ(p.boxes.boxes[1].text, "La corbeille n'a pas put \xEAtre enregistrer");
    EXPECT_EQ(p.boxes.boxes[1].caption, "Erreur sauvegarde");
}

TEST_F(RecycleBinTest, DamagedFileIsKeptAsideBeforeTheNextSave) {
    const std::string damaged = BinFixture("count_larger.cob");
    WriteFileBytes(p.file("Courant.cob"), damaged);
    load();
    p.corbeille.Sauvegarder();
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob.endommage")), damaged);
    // Two entries were read from the damaged file, so the new one counts two.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")).substr(0, 3), "2\r\n");

    // A sound file saved again is no copy.
    load();
    p.corbeille.Sauvegarder();
    // The reload found a sound file and ended the damaged state; a second copy would mean that the
    // state had outlived it.
    EXPECT_FALSE(NativeExists(p.file("Courant.cob.endommage2")));

    const std::string other = BinFixture("fifth_x.cob");
    // A second damaged file under the same name: its copy takes the next free name, so the first
    // copy is not overwritten.
    WriteFileBytes(p.file("Courant.cob"), other);
    load();
    p.corbeille.Sauvegarder();
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob.endommage")), damaged);
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob.endommage2")), other);
    // No entry could be read from this one, so the bin that replaces it is empty.
    EXPECT_EQ(ReadFileBytes(p.file("Courant.cob")), "0\r\n");
    EXPECT_EQ(p.boxes.boxes.size(), 2u) << "only the two damaged-file boxes";
}

TEST_F(RecycleBinTest, LoadingBoxesComeWithThePickerDisabledAndTheOpeningGoesOn) {
    p.writeAccount("Courant", AccountFixture("crlf.ccp"));
    WriteFileBytes(p.file("Courant.cob"), BinFixture("count_larger.cob"));
    std::vector<bool> pickerEnabled;
    // The callback runs while the box is up. The state of the picker has to be captured there, as
    // it may have changed by the time openInWindow returns.
    p.boxes.onBox = [&](const MessageBoxCall&) { pickerEnabled.push_back(FormUtilisateur->Enabled); };
    p.openInWindow("Courant");
    ASSERT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_EQ(p.boxes.boxes[0].text, Damaged);
    EXPECT_EQ(pickerEnabled, std::vector<bool>{false});
    // A damaged bin does not block the account: the two readable entries are kept and the account
    // window opens.
    EXPECT_EQ(p.corbeille.Liste.size(), 2u);
    EXPECT_TRUE(FormCompte->Visible);
}

// ---- the window ----------------------------------------------------------------------

TEST_F(RecycleBinTest, WindowShowsTheEntriesNewestFirst) {
    SeparatorGuard guard(',');
    // Both counts lie above the 15 rows the grid keeps at least, so RowCount has to follow the
    // number of entries.
    for (int n : {16, 20}) {
        SCOPED_TRACE(n);
        FormCorbeille->Hide();
        FormCompte->Hide();
        openBinWindow(AccountOf(n), "");
        // Hidden while the entries are added, so that the later Show is a real change of state and
        // fills the grid.
        FormCorbeille->Hide();
        for (auto it = p.compte.Transactions.begin(); it != p.compte.Transactions.end(); ++it)
            p.corbeille.Ajouter(it);
        (*p.compte.Transactions.begin())->Montant = 0;  // the bin keeps its own copy
        FormCorbeille->Show();
        EXPECT_EQ(grid()->RowCount, n);
        // Ajouter stamps the entry with the current day, so the expected date has to be computed
        // at run time.
        const AnsiString today = DateText(DateNumber(Date()));
        EXPECT_EQ(RowText(grid(), 0),
                  today + "|T" + std::to_string(n) + "|" + std::to_string(n) + "|Crédit|" +
                      DateText(20240101 + n));
        // The first transaction was added first and is therefore in the last row. It still shows 1
        // although the account's amount was set to 0 above.
        EXPECT_EQ(RowText(grid(), n - 1), today + "|T1|1|Crédit|02\\01\\2024");
    }
    p.corbeille.Effacer();
    add(20240105, "Frais", 2.5, true, 20240315);
    p.corbeille.Afficher();
    // One entry after 16 or 20 shrinks the grid again, down to its minimum, and the rows left over
    // must be blank.
    EXPECT_EQ(grid()->RowCount, 15) << "never below 15 rows";
    // On screen the amount follows the locale's comma, unlike in the file.
    EXPECT_EQ(RowText(grid(), 0), "05\\01\\2024|Frais|2,5|Débit|15\\03\\2024");
    EXPECT_EQ(RowText(grid(), 1), "||||");
    EXPECT_EQ(RowText(grid(), 14), "||||");
}

TEST_F(RecycleBinTest, EmptyBinAsksOnlyForVider) {
    openBinWindow(AccountFixture("crlf.ccp"), "");
    EXPECT_EQ(grid()->RowCount, 15);
    // A blank row can be selected too. The two buttons below have to notice that it holds no entry
    // and do nothing, without asking.
    clickRow(0);
    QTest::mouseClick(FormCorbeille->btmRestaurer->Widget(), Qt::LeftButton);
    QTest::mouseClick(FormCorbeille->BtmSupprimer->Widget(), Qt::LeftButton);
    EXPECT_TRUE(p.boxes.boxes.empty());

    std::vector<bool> binEnabled;
    p.boxes.onBox = [&](const MessageBoxCall&) { binEnabled.push_back(FormCorbeille->Enabled); };
    // Vider asks even when there is nothing to remove. While its question is up the bin window is
    // disabled, and afterwards it must be usable again.
    QTest::mouseClick(FormCorbeille->BtmVider->Widget(), Qt::LeftButton);
    ASSERT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_EQ(p.boxes.boxes[0].text, "Voulez vous vider la corbeille ?");
    EXPECT_EQ(p.boxes.boxes[0].caption, "Vider Corbeille");
    EXPECT_EQ(p.boxes.boxes[0].flags, 0x44u);
    EXPECT_EQ(binEnabled, std::vector<bool>{false});
    EXPECT_TRUE(FormCorbeille->Enabled);
}

TEST_F(RecycleBinTest, ViderEmptiesOnYesOnly) {
    openBinWindow(AccountFixture("crlf.ccp"), BinFixture("four_entries.cob"));
    // One answer is queued, for the first click. The second question finds the queue used up and
    // is answered with Yes.
    p.boxes.answers = {IDNO};
    FormCorbeille->BtmVider->Click();
    EXPECT_EQ(p.corbeille.Liste.size(), 4u);
    FormCorbeille->BtmVider->Click();
    EXPECT_TRUE(p.corbeille.Liste.empty());
    EXPECT_EQ(RowText(grid(), 0), "||||");
}

TEST_F(RecycleBinTest, RestoreOfAnEntryDatedBeforeTheStartStaysInTheBin) {
    openBinWindow(AccountFixture("crlf.ccp"), BinFixture("four_entries.cob"));
    TFormCompte* f = FormCompte;
    // A half-typed entry in the account window, which the restoring must leave as it is. Credit is
    // chosen because the entry in row 0 is a debit, so a leak into the form would show.
    f->EditMontant->Text = "7";
    f->ComboBoxLibelle->Text = "Essai";
    f->RadioButtonCredit->Checked = true;
    f->DateTimePicker->Date = EncodeDate(2024, 6, 15);
    // Taken before the attempt, since a failed restore has to leave the grid as it was, too.
    const AnsiString row0 = RowText(grid(), 0);
    std::vector<bool> binEnabled;
    p.boxes.onBox = [&](const MessageBoxCall&) { binEnabled.push_back(FormCorbeille->Enabled); };

    clickRow(0);
    QTest::mouseClick(FormCorbeille->btmRestaurer->Widget(), Qt::LeftButton);

    ASSERT_EQ(p.boxes.boxes.size(), 2u);
    EXPECT_EQ(p.boxes.boxes[0].text, "Voulez vous restaurer cette transaction ?");
    EXPECT_EQ(p.boxes.boxes[0].caption, "Demande de restauration");
    EXPECT_EQ(p.boxes.boxes[0].flags, 0x44u);
    EXPECT_EQ(p.boxes.boxes[1].text, "La Date est antérieure à celle du départ.");
    EXPECT_EQ(p.boxes.boxes[1].caption, "Erreur Date");
    EXPECT_EQ(p.boxes.boxes[1].flags, 0x10u);
    // The bin window is disabled during the question but enabled during the date error, so the two
    // boxes do not treat it alike.
    EXPECT_EQ(binEnabled, (std::vector<bool>{false, true}));
    // The entry leaves the bin only once the account has accepted it; otherwise a refused restore
    // would lose it.
    EXPECT_EQ(p.corbeille.Liste.size(), 4u);
    EXPECT_EQ(RowText(grid(), 0), row0);
    EXPECT_EQ(p.compte.Transactions.size(), 2u);
    EXPECT_EQ(f->EditMontant->Text, "7");
    EXPECT_EQ(f->ComboBoxLibelle->Text, "Essai");
    EXPECT_TRUE(f->RadioButtonCredit->Checked);
    EXPECT_FALSE(f->RadioButtonDebit->Checked);
    EXPECT_EQ(DateNumber(f->DateTimePicker->Date), 20240615);
}

// A date the account window cannot take (no such day, or before the picker's first day)
// ends in the standard exception box with the user's input untouched and the entry kept.
TEST_F(RecycleBinTest, RestoreOfAnUnusableDateLeavesTheInputAndTheEntry) {
    for (const char* date : {"20240230", "17000101"}) {
        SCOPED_TRACE(date);
        // One debit of 5 whose transaction date is the unusable one; the deletion date is valid,
        // so the bin loads without complaint.
        std::string bin = std::string("1\r\n20240301\x01" "Ancien\x01" "5\x01") + date + "\x01" "1\r\n";
        openBinWindow(AccountFixture("crlf.ccp"), bin);
        TFormCompte* f = FormCompte;
        f->EditMontant->Text = "7";
        f->ComboBoxLibelle->Text = "Essai";
        f->RadioButtonCredit->Checked = true;
        f->DateTimePicker->Date = EncodeDate(2024, 6, 15);
        size_t before = p.compte.Transactions.size();
        // Cleared on each pass, so that index 0 is the question and index 1 the exception box both
        // times.
        p.boxes.boxes.clear();

        clickRow(0);
        QTest::mouseClick(FormCorbeille->btmRestaurer->Widget(), Qt::LeftButton);

        ASSERT_EQ(p.boxes.boxes.size(), 2u);
        EXPECT_EQ(p.boxes.boxes[1].caption, "Lirvan");
        EXPECT_EQ(p.boxes.boxes[1].flags, (UINT)(MB_OK | MB_ICONERROR));
        EXPECT_EQ(p.corbeille.Liste.size(), 1u);
        EXPECT_EQ(p.compte.Transactions.size(), before);
        EXPECT_EQ(f->EditMontant->Text, "7");
        EXPECT_EQ(f->ComboBoxLibelle->Text, "Essai");
        EXPECT_TRUE(f->RadioButtonCredit->Checked);
        EXPECT_EQ(DateNumber(f->DateTimePicker->Date), 20240615);
        // Closing the bin brings back the account window, and its list button leads to the picker,
        // from which the next pass opens the account again.
        FormCorbeille->Close();
        FormCompte->BtmListCompte->Click();
    }
}

TEST_F(RecycleBinTest, RestoreBringsTheEntryBackUntickedAndShiftsTheRows) {
    SeparatorGuard guard(',');
    openBinWindow(AccountFixture("crlf.ccp"), BinFixture("four_entries.cob"));
    TFormCompte* f = FormCompte;
    // The opposite of the entry to be restored, which is a debit. The restored transaction must
    // take its side from the bin, and this choice must still stand afterwards.
    f->RadioButtonCredit->Checked = true;
    f->DateTimePicker->Date = EncodeDate(2024, 6, 15);
    // The row below the one to be restored; it has to move up into row 1.
    const AnsiString row2 = RowText(grid(), 2);
    ASSERT_EQ(p.compte.ResteACocher, 1);

    clickRow(1);
    p.boxes.answers = {IDNO};
    QTest::mouseClick(FormCorbeille->btmRestaurer->Widget(), Qt::LeftButton);
    EXPECT_EQ(p.corbeille.Liste.size(), 4u) << "No changes nothing";
    EXPECT_EQ(p.compte.Transactions.size(), 2u);

    // Without a new click on the row: the selection must survive the answer No.
    QTest::mouseClick(FormCorbeille->btmRestaurer->Widget(), Qt::LeftButton);

    EXPECT_EQ(p.boxes.boxes.size(), 2u) << "the question only, each time";
    ASSERT_EQ(p.compte.Transactions.size(), 3u);
    // 10 February 2024 is later than both transactions of the account, so the restored one lands
    // at the end.
    const Transaction* back = p.compte.Transactions.back();
    EXPECT_EQ(back->Date, 20240210);
    EXPECT_EQ(back->Libelle, "Courses");
    EXPECT_EQ(std::llround(back->Montant * 100), 4250);
    EXPECT_TRUE(back->Debit);
    // The bin file has no field for the ticks, so the entry comes back unticked and the number
    // left to tick goes from 1 to 2.
    EXPECT_FALSE(back->Etat);
    EXPECT_FALSE(back->Verif);
    EXPECT_EQ(p.compte.ResteACocher, 2);
    EXPECT_EQ(f->LabelResteCocher->Caption, "Reste à cocher : 2");
    // The balance is worked out anew: 95.00 before it, less the debit of 42.50, is 52.50.
    EXPECT_EQ(std::llround(back->Solde * 100), 5250);
    EXPECT_EQ(p.corbeille.Liste.size(), 3u);
    EXPECT_EQ(RowText(grid(), 1), row2);
    // Three entries are left in rows 0 to 2, so the old fourth row has to be blanked.
    EXPECT_EQ(RowText(grid(), 3), "||||");
    EXPECT_TRUE(f->RadioButtonCredit->Checked);
    EXPECT_EQ(DateNumber(f->DateTimePicker->Date), 20240615);
    EXPECT_EQ(f->EditMontant->Text, "");
}

TEST_F(RecycleBinTest, SupprimerDeletesForGoodOnYesAndShiftsTheRows) {
    openBinWindow(AccountFixture("crlf.ccp"), BinFixture("four_entries.cob"));
    // Rows 2 and 3 are noted so that both can be found one row higher after the deletion.
    const AnsiString row2 = RowText(grid(), 2);
    const AnsiString row3 = RowText(grid(), 3);
    std::vector<bool> binEnabled;
    p.boxes.onBox = [&](const MessageBoxCall&) { binEnabled.push_back(FormCorbeille->Enabled); };
    clickRow(1);
    // The No applies to the first click; the second click then gets a Yes on the same selection.
    p.boxes.answers = {IDNO};
    QTest::mouseClick(FormCorbeille->BtmSupprimer->Widget(), Qt::LeftButton);
    EXPECT_EQ(p.corbeille.Liste.size(), 4u);
    QTest::mouseClick(FormCorbeille->BtmSupprimer->Widget(), Qt::LeftButton);
    ASSERT_EQ(p.boxes.boxes.size(), 2u);
    EXPECT_EQ(p.boxes.boxes[1].text, "Voulez vous supprimer cette transaction ?");
    EXPECT_EQ(p.boxes.boxes[1].caption, "Demande de suppression");
    EXPECT_EQ(p.boxes.boxes[1].flags, 0x44u);
    // The bin window is disabled during each of the two questions.
    EXPECT_EQ(binEnabled, (std::vector<bool>{false, false}));
    EXPECT_EQ(RowText(grid(), 1), row2);
    EXPECT_EQ(RowText(grid(), 2), row3);
    EXPECT_EQ(RowText(grid(), 3), "||||");
    // Deleting for good concerns the bin alone; the account keeps its two transactions.
    EXPECT_EQ(p.compte.Transactions.size(), 2u);
}

TEST_F(RecycleBinTest, ThreeSelectedRowsActOnTheTopmost) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "Restaurer" : "Supprimer");
        // Both windows are hidden before each pass because openBinWindow starts again from the
        // picker.
        FormCorbeille->Hide();
        FormCompte->Hide();
        openBinWindow(AccountFixture("crlf.ccp"), BinFixture("four_entries.cob"));
        clickRow(1);
        // Extends the selection from row 1 to row 3. The check on Top and Bottom makes sure that
        // three rows really are selected before the button is tried.
        clickRow(3, Qt::ShiftModifier);
        TGridRect selection = grid()->Selection;
        ASSERT_EQ(selection.Top, 1);
        ASSERT_EQ(selection.Bottom, 3);
        if (restore)
            FormCorbeille->btmRestaurer->Click();
        else
            FormCorbeille->BtmSupprimer->Click();
        std::vector<std::string> labels;
        for (const TCorbeille* e : p.corbeille.Liste) labels.push_back(e->Libelle);
        // Row 1 held Courses, and that entry alone is gone; Remise and Prime were selected as well
        // but stay.
        EXPECT_EQ(labels, (std::vector<std::string>{"Avant", "Remise", "Prime"}));
        // The account has two transactions to begin with: a restore adds one, a deletion adds
        // none.
        EXPECT_EQ(p.compte.Transactions.size(), restore ? 3u : 2u);
    }
}

TEST_F(RecycleBinTest, ClosingTheWindowBringsBackTheAccountOnItsLastPage) {
    // Sixteen transactions fill one page of 15 rows and put one on a second page. The restored
    // entry becomes the 17th, so it appears in the second row of page 2.
    openBinWindow(AccountOf(16), BinFixture("four_entries.cob"));
    clickRow(3);
    FormCorbeille->btmRestaurer->Click();  // Prime, 1 March: the last transaction
    FormCompte->EditMontant->Text = "5";
    FormCompte->ComboBoxLibelle->Text = "Essai";

    // Closes the Qt widget itself, as the window's own close button would, and not through a
    // button of the form.
    FormCorbeille->Widget()->close();

    EXPECT_FALSE(FormCorbeille->Visible);
    EXPECT_TRUE(FormCompte->Visible);
    EXPECT_EQ(FormCompte->LabelFiche->Caption, "2 / 2");
    // T16 is in row 0 of the last page and the restored entry in row 1, which shows that the grid
    // was refilled on the way back.
    EXPECT_EQ(AnsiString(FormCompte->StringGridCompte->Cells[1][1]), "Prime");
    // A return to the account window empties the input, unlike the restoring itself, which leaves
    // it alone.
    EXPECT_EQ(FormCompte->EditMontant->Text, "");
    EXPECT_EQ(FormCompte->ComboBoxLibelle->Text, "");
    // Closing the bin goes back to the account and must not end the program.
    EXPECT_TRUE(p.exits.codes.empty());
}

}  // namespace
