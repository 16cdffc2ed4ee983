// The labels file of an account: created with the presets, read into the label combo box,
// edited in the default text editor (a script registered in a private XDG tree).
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

namespace fs = std::filesystem;

const double kEditorSleep = 0.5;  // seconds the editor script takes
const char kEditedLabels[] = "Nouveau\r\n\r\nAutre libell\xE9\r\n";

// The editor: waits, then rewrites the file (printf's octal escape keeps the bytes exact).
XdgSandbox xdgTree(std::string("sleep ") + std::to_string(kEditorSleep) +
                   "\nprintf 'Nouveau\\r\\n\\r\\nAutre libell\\351\\r\\n' > \"$1\"\n");

const char kPresetBytes[] =
    "Ch\xE9que\r\nR\xE9trait Cr\xE9" "dit Agricole\r\nR\xE9trait La Poste\r\nE.Leclerc\r\n"
    "Intermarch\xE9\r\nEssence\r\n";
const std::vector<std::string> kPresets = {"Ch\xE9que", "R\xE9trait Cr\xE9" "dit Agricole",
                                           "R\xE9trait La Poste", "E.Leclerc", "Intermarch\xE9",
                                           "Essence"};

std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/labels/" + name);
}

std::vector<std::string> ComboItems() {
    std::vector<std::string> out;
    TStrings* items = FormCompte->ComboBoxLibelle->Items;
    for (int i = 0; i < items->Count; i++) out.push_back(items->Get(i));
    return out;
}

const char kAccount[] = "1\r\n20240101\x01" "100\r\n20240102\x01" "Loyer\x01" "40\x01" "100\r\n";

class LabelsTest : public ::testing::Test {
protected:
    Program p;

    void openCourant() {
        p.writeAccount("Courant", kAccount);
        p.openInWindow("Courant");
    }
    // Shows the account window again, as the return from the recycle bin does.
    void showAgain() {
        FormCompte->Hide();
        FormCompte->Show();
    }
};

TEST_F(LabelsTest, FirstShowCreatesThePresetsInOrder) {
    ASSERT_FALSE(NativeExists(p.file("Courant.txt")));
    openCourant();
    EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), kPresetBytes);
    EXPECT_EQ(ComboItems(), kPresets);
    EXPECT_EQ(AnsiString(FormCompte->ComboBoxLibelle->Text), "");

    // Shown again: read back from the file, nothing doubled.
    showAgain();
    EXPECT_EQ(ComboItems(), kPresets);
    EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), kPresetBytes);
}

TEST_F(LabelsTest, FileLinesBecomeTheListAsWritten) {
    struct Case {
        const char* fixture;
        std::vector<std::string> items;
    } cases[] = {
        // Empty lines skipped, blanks and duplicates kept, LF alone ends a line, a CR takes
        // the byte after it along, the last line counts without a line end.
        {"mixed.txt", {"Loyer", "   ", "  Pain  ", "Loyer", "E.Leclerc", "Salaire", "Fin"}},
        {"end_of_file_byte.txt", {"Avant", "Dernier"}},  // text mode stops at 0x1A
        {"cp1252.txt", {"Ch\xE9que", "D\xE9p\xF4t 5 \x80"}},
        // Text editors here save UTF-8; a character without a Windows-1252 form becomes "?".
        {"utf8.txt", {"Ch\xE8que", "D\xE9p\xF4t 5 \x80", "Neige ?"}},
        {"utf8_bom.txt", {"Loyer", "Caf\xE9"}},
        // Not valid UTF-8 as a whole: every byte is Windows-1252.
        {"mixed_encodings.txt", {"Ch\xC3\xA8que", "D\xE9p\xF4t"}},
        {"empty.txt", {}},
    };
    p.writeAccount("Courant", kAccount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string bytes = Fixture(c.fixture);
        WriteFileBytes(p.file("Courant.txt"), bytes);
        FormCompte->Hide();
        p.openInWindow("Courant");
        EXPECT_EQ(ComboItems(), c.items);
        EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), bytes);  // only read, never rewritten
    }
}

TEST_F(LabelsTest, AFileThatCannotBeReadIsNeverReplaced) {
    p.writeAccount("Courant", kAccount);
    const std::string own = "Mes libell\xE9s\r\n";
    // A folder in the file's place, and (as an ordinary user) a file without read permission.
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "unreadable file");
        if (!folder && geteuid() == 0) {
            std::printf("[ SKIPPED  ] unreadable file: root reads it anyway\n");
            continue;
        }
        if (folder) {
            fs::create_directory(p.file("Courant.txt"));
        } else {
            WriteFileBytes(p.file("Courant.txt"), own);
            chmod(p.file("Courant.txt").c_str(), 0200);
        }
        FormCompte->Hide();
        p.openInWindow("Courant");
        EXPECT_EQ(ComboItems(), kPresets);
        if (folder) {
            EXPECT_TRUE(fs::is_directory(p.file("Courant.txt")));
            fs::remove(p.file("Courant.txt"));
        } else {
            chmod(p.file("Courant.txt").c_str(), 0644);
            EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), own);
        }
    }
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST_F(LabelsTest, OnAFullDiskTheFileIsNotCreatedEmpty) {
    p.writeAccount("Courant", kAccount);
    {
        FileSizeLimit full(0);
        p.openInWindow("Courant");
    }
    EXPECT_EQ(ComboItems(), kPresets);
    EXPECT_FALSE(NativeExists(p.file("Courant.txt")));
    EXPECT_EQ(FolderEntries(p.dir.path()), std::vector<std::string>{"Courant.ccp"}) << "no temporary file left";

    // The next showing, with room again, creates it whole.
    showAgain();
    EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), kPresetBytes);
    EXPECT_EQ(ComboItems(), kPresets);
}

TEST_F(LabelsTest, AnEmptiedFileStaysEmpty) {
    openCourant();
    ASSERT_EQ(ComboItems().size(), 6u);
    WriteFileBytes(p.file("Courant.txt"), "");
    for (int i = 0; i < 2; i++) {
        showAgain();
        EXPECT_TRUE(ComboItems().empty());
        EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), "");
    }
}

TEST_F(LabelsTest, TheFileLivesInTheCurrentDirectoryNotTheAccountFolder) {
    p.writeAccount("Courant", kAccount);
    p.writeAccount("Epargne", kAccount);
    WriteFileBytes(p.file("Epargne.txt"), "Du dossier des comptes\r\n");
    TempDir elsewhere;  // now the current directory
    ASSERT_NE(elsewhere.path(), p.dir.path());
    WriteFileBytes(elsewhere.file("Epargne.txt"), "Du dossier courant\r\n");

    p.openInWindow("Courant");
    EXPECT_EQ(ReadFileBytes(elsewhere.file("Courant.txt")), kPresetBytes);
    EXPECT_FALSE(NativeExists(p.file("Courant.txt")));
    EXPECT_EQ(ComboItems(), kPresets);

    FormCompte->BtmListCompte->Click();
    p.openInWindow("Epargne");
    EXPECT_EQ(ComboItems(), std::vector<std::string>{"Du dossier courant"});
    EXPECT_EQ(ReadFileBytes(p.file("Epargne.txt")), "Du dossier des comptes\r\n");
}

// ---- the editor ------------------------------------------------------------------------

struct ShowRecord {
    std::string labelsFile;  // the labels file's bytes when the window came back
};

class LabelsEditorTest : public LabelsTest {
protected:
    std::vector<ShowRecord> shows;

    // Records every show of the account window before its own handler runs.
    void recordShows() {
        TNotifyEvent own = FormCompte->OnShow;
        FormCompte->OnShow = [this, own](TObject* sender) {
            shows.push_back({ReadFileBytes(p.file("Courant.txt"))});
            own(sender);
        };
    }
};

TEST_F(LabelsEditorTest, TheWindowWaitsHiddenForTheEditorAndReloadsTheLabels) {
    openCourant();
    recordShows();
    QTest::keyClicks(FormCompte->EditMontant->Widget(), "12");
    QTest::keyClicks(static_cast<QComboBox*>(FormCompte->ComboBoxLibelle->Widget())->lineEdit(), "Pain");
    ASSERT_TRUE(FormCompte->BtmAjout->Enabled);

    auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(FormCompte->BtmAjoutLibelle->Widget(), Qt::LeftButton);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_GE(seconds, kEditorSleep);
    // One passage from hidden to shown, once the editor had written the file.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].labelsFile, kEditedLabels);
    EXPECT_TRUE(FormCompte->Visible);
    EXPECT_EQ(ComboItems(), (std::vector<std::string>{"Nouveau", "Autre libell\xE9"}));
    EXPECT_EQ(AnsiString(FormCompte->EditMontant->Text), "");
    EXPECT_EQ(AnsiString(FormCompte->ComboBoxLibelle->Text), "");
    EXPECT_FALSE(FormCompte->BtmAjout->Enabled);
    EXPECT_FALSE(FormUtilisateur->Visible);
    EXPECT_EQ(p.compte.Transactions.size(), 1u);
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST_F(LabelsEditorTest, AMissingFileStartsNoEditorAndIsCreatedAgain) {
    openCourant();
    fs::remove(p.file("Courant.txt"));
    recordShows();
    auto start = std::chrono::steady_clock::now();
    FormCompte->BtmAjoutLibelle->Click();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, kEditorSleep);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].labelsFile, "");  // still missing when the window came back
    EXPECT_EQ(ReadFileBytes(p.file("Courant.txt")), kPresetBytes);
    EXPECT_EQ(ComboItems(), kPresets);
    EXPECT_TRUE(FormCompte->Visible);
}

}  // namespace
