// The account folder and its list (ListCompte, Explorateur), the account picker and the
// account-creation dialog.
#include <sys/wait.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/account/" + name);
}

// Reads the items the list box holds, not the folder. A file added or removed since the list was
// last filled does not show up here, which SupprimerReportsAnAccountFileThatCannotBeDeleted
// depends on.
std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    TStrings* items = FormUtilisateur->ListBoxCompte->Items;
    for (int i = 0; i < items->Count; i++) names.push_back(items->Get(i));
    return names;
}

// QTest sends its events to Qt widgets, so the tests need the widget behind the form's list box.
// The cast is unchecked: it holds only as long as Widget() gives a QListWidget.
QListWidget* PickerList() { return static_cast<QListWidget*>(FormUtilisateur->ListBoxCompte->Widget()); }

// visualItemRect gives viewport coordinates, so a click at this point has to be sent to
// list->viewport(), not to the list itself. The row must exist.
QPoint RowCentre(QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }

class AccountListTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees the files, boxes or
    // open account of another one.
    Program p;

    // Native path of a file of the account folder named in the program's bytes.
    std::string native(const AnsiString& name) const {
        // Repertoire is joined with a backslash, as the program does with its own paths, and
        // NativePath turns the result into one the file system takes.
        return NativePath(p.listCompte.Repertoire + "\\" + name);
    }
    // The default content "0" is also what CreerCompte writes into a new account file.
    void touch(const AnsiString& name, const std::string& bytes = "0") const {
        WriteFileBytes(native(name), bytes);
    }
    bool exists(const AnsiString& name) const { return NativeExists(native(name)); }
    // Hide comes first so that Show is a real change from hidden to visible even when the picker
    // is already up. Tests write their files after the Program is built, and call this to have the
    // list read again.
    void showPicker() {
        FormUtilisateur->Hide();
        FormUtilisateur->Show();
    }
};

// ---- the list ----------------------------------------------------------------------

TEST_F(AccountListTest, PickerListsTheAccountFilesSortedByBytes) {
    // Ten of these sixteen names are to be listed. The extension counts in any case, and ".ccp"
    // gives an empty name. The limit is on the whole file name: 25 letters plus ".ccp" make 29
    // characters and pass, 26 letters make 30 and are left out.
    for (AnsiString name : {"Zeta.CCP", "alpha.ccp", "Beta.Ccp", "Betamax.ccp", "été.ccp",
                            "Émile.ccp", ".ccp", " avant.ccp", "apres .ccp",
                            "abcdefghijklmnopqrstuvwxy.ccp",    // 29 characters
                            "abcdefghijklmnopqrstuvwxyz.ccp",   // 30 characters
                            "notes.txt", "Courant.cob", "ccp", "copie.ccp.bak", "sans"})
        touch(name);
    // A folder with the right extension is not an account and must stay out of the list.
    fs::create_directory(native("Dossier.ccp"));

    showPicker();

    // Byte order puts the blank (0x20) before capitals and capitals before small letters, so
    // "Zeta" precedes "alpha". Accented letters have bytes above 0x7F and come last, and "Beta"
    // precedes "Betamax" as its prefix.
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"", " avant", "Beta", "Betamax", "Zeta",
                                        "abcdefghijklmnopqrstuvwxy", "alpha", "apres ",
                                        "Émile", "été"}));
    // Row 0 is the account with the empty name. It is selected and can be opened like another, so
    // an empty name must not be read as "no selection".
    EXPECT_EQ(FormUtilisateur->ListBoxCompte->ItemIndex, 0);
    EXPECT_TRUE(FormUtilisateur->BtmOuvrirCompte->Enabled);
    // The path is built with a small-letter extension although the file on disk is "Zeta.CCP".
    EXPECT_EQ(p.listCompte.CheminCompte("Zeta"), p.listCompte.Repertoire + "\\Zeta.ccp");
}

// On Linux a backslash is an ordinary character in a file name, while the program takes it as a
// separator. Listed as an account, the file "..\victime.ccp" would lead to victime.ccp in the
// parent folder.
TEST_F(AccountListTest, NamesHoldingABackslashAreNotListedAndReachNothingOutside) {
    // The account folder is a folder of its own; its parent holds an account too.
    const std::string folder = p.file("comptes");
    fs::create_directory(folder);
    p.listCompte.Repertoire = WindowsPath(folder);
    WriteFileBytes(p.file("victime.ccp"), Fixture("crlf.ccp"));
    WriteFileBytes(p.file("victime.txt"), "Loyer\r\n");
    // These names are joined with "/" and written directly, since going through native() would
    // treat their backslashes as separators and not produce the odd files.
    for (const char* name : {"..\\victime.ccp", "..\\victime.txt", "a\\b.ccp"})
        WriteFileBytes(folder + "/" + name, Fixture("crlf.ccp"));
    WriteFileBytes(folder + "/Courant.ccp", Fixture("crlf.ccp"));

    showPicker();
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Courant"});
    // Deleting every listed account leaves the parent folder and the odd files alone.
    for (int i = 0; i < 4 && FormUtilisateur->ListBoxCompte->Items->Count > 0; i++)
        FormUtilisateur->BtmSupprimer->Click();
    EXPECT_EQ(ReadFileBytes(p.file("victime.ccp")), Fixture("crlf.ccp"));
    EXPECT_EQ(ReadFileBytes(p.file("victime.txt")), "Loyer\r\n");
    EXPECT_TRUE(NativeExists(folder + "/..\\victime.ccp"));
    // Courant being gone proves that the loop did delete something, so the files checked above
    // were not spared merely because nothing happened. The loop stops after four clicks in case
    // the list never becomes empty.
    EXPECT_FALSE(NativeExists(folder + "/Courant.ccp"));
}

TEST_F(AccountListTest, EmptyFolderDisablesOuvrirAndTheListOpensNothing) {
    touch("notes.txt");
    showPicker();
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_FALSE(FormUtilisateur->BtmOuvrirCompte->Enabled);

    QListWidget* list = PickerList();
    // The point lies near the top left, where a first row would be if the list had one.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QTest::keyClick(list, Qt::Key_Return);
    FormUtilisateur->BtmSupprimer->Click();  // nothing selected: nothing to delete
    // Not even the question about deleting may appear, as there is no name to put in it.
    EXPECT_TRUE(p.boxes.boxes.empty());
    EXPECT_FALSE(FormCompte->Visible);
    EXPECT_TRUE(FormUtilisateur->Visible);
    EXPECT_EQ(p.compte.Nom, "");
}

TEST_F(AccountListTest, EnterAndDoubleClickOpenTheSelectedAccount) {
    enum Way { DoubleClick, Enter };
    for (Way way : {DoubleClick, Enter}) {
        SCOPED_TRACE(way == DoubleClick ? "double click" : "Enter");
        // Both ways run in the same Program, so each pass writes the files afresh and hides the
        // account window. Otherwise the checks on Visible could pass on what the previous pass
        // left behind.
        p.writeAccount("Courant", Fixture("crlf.ccp"));
        p.writeAccount("Epargne", Fixture("decimals.ccp"));
        FormCompte->Hide();
        showPicker();
        QListWidget* list = PickerList();
        // Row 1 is chosen because row 0 is selected when the list is filled: code that opened the
        // first account whatever the selection would give "Courant" and fail below.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        ASSERT_EQ(FormUtilisateur->ListBoxCompte->ItemIndex, 1);
        if (way == DoubleClick)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
        else
            QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(p.compte.Nom, "Epargne");
        EXPECT_TRUE(FormCompte->Visible);
        EXPECT_FALSE(FormUtilisateur->Visible);
    }
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST_F(AccountListTest, OuvrirShowsTheAccountWindowAndHidesThePicker) {
    p.writeAccount("Courant", Fixture("crlf.ccp"));
    showPicker();
    QTest::mouseClick(FormUtilisateur->BtmOuvrirCompte->Widget(), Qt::LeftButton);
    EXPECT_TRUE(FormCompte->Visible);
    EXPECT_FALSE(FormUtilisateur->Visible);
    EXPECT_EQ(FormCompte->Caption, "  Compte :    Courant");
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST_F(AccountListTest, AnAccountListedFromCapitalsOpensSavesAndCannotBeCreatedTwice) {
    WriteFileBytes(p.file("Livret.CCP"), Fixture("crlf.ccp"));
    showPicker();
    QTest::mouseClick(FormUtilisateur->BtmOuvrirCompte->Widget(), Qt::LeftButton);
    ASSERT_TRUE(FormCompte->Visible);
    // This button leaves the account window and saves the account on the way, which the next
    // checks rely on.
    FormCompte->BtmListCompte->Click();
    EXPECT_TRUE(p.boxes.boxes.empty());
    EXPECT_FALSE(NativeExists(p.file("Livret.ccp")));  // saved over the file as it is spelt
    EXPECT_TRUE(NativeExists(p.file("Livret.cob")));   // the bin follows a successful save
    // "livret" differs from "Livret.CCP" in the case of both name and extension, and is still
    // refused: account names are compared without regard to case.
    EXPECT_FALSE(p.listCompte.CreerCompte("livret"));
    EXPECT_EQ(ShownBoxes(p.boxes), (std::vector<Box>{{"Le compte \"livret\" existe d\xE9j\xE0.", "Compte existant", 0x10}}));
}

TEST_F(AccountListTest, DamagedAccountFileGivesTheOpenErrorBox) {
    touch("Abimé.ccp", Fixture("flag_letter.ccp"));
    p.writeAccount("Courant", Fixture("crlf.ccp"));
    showPicker();
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Abimé", "Courant"}));
    std::vector<bool> pickerEnabled;
    // The picker is enabled again by the time Click returns, so its state during the box can only
    // be seen from inside this hook.
    p.boxes.onBox = [&](const MessageBoxCall&) { pickerEnabled.push_back(FormUtilisateur->Enabled); };

    FormUtilisateur->BtmOuvrirCompte->Click();

    EXPECT_EQ(ShownBoxes(p.boxes),
              (std::vector<Box>{{"Le compte \"Abimé\" n'a pas put être ouvert ou le fichier est corromptu.",
                                 "Erreur Ouverture du Compte", 0x10}}));
    // One entry, false: a single box was shown, with the picker disabled beneath it.
    EXPECT_EQ(pickerEnabled, std::vector<bool>{false});
    EXPECT_TRUE(FormUtilisateur->Enabled);
    EXPECT_TRUE(FormUtilisateur->Visible);
    EXPECT_FALSE(FormCompte->Visible);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Abimé", "Courant"}));
    EXPECT_EQ(FormUtilisateur->ListBoxCompte->ItemIndex, 0);
}

TEST_F(AccountListTest, CancelledStartingBalanceLeavesThePickerAsItWas) {
    p.writeAccount("Courant", Fixture("crlf.ccp"));
    p.writeAccount("Neuf", Fixture("new_account.ccp"));
    showPicker();
    FormUtilisateur->ListBoxCompte->ItemIndex = 1;
    QObject steps;
    bool dialogModal = false;
    // Click does not return until the modal dialog is closed, so the closing has to be queued
    // beforehand; the timer fires in the dialog's own event loop. With steps as its context
    // object, a timer that never fired dies with the test instead of touching its locals later.
    QTimer::singleShot(0, &steps, [&] {
        dialogModal = QApplication::activeModalWidget() == FormSolde->Widget();
        FormSolde->Widget()->close();
    });
    FormUtilisateur->BtmOuvrirCompte->Click();
    EXPECT_TRUE(dialogModal);
    EXPECT_TRUE(FormUtilisateur->Visible);
    EXPECT_TRUE(FormUtilisateur->Enabled);
    EXPECT_FALSE(FormCompte->Visible);
    // The selection stays on row 1. Reading the list again would have moved it to row 0.
    EXPECT_EQ(FormUtilisateur->ListBoxCompte->ItemIndex, 1);
    EXPECT_TRUE(p.boxes.boxes.empty());
}

// ---- creation ----------------------------------------------------------------------

struct CreateCase {
    const char* typed;
    bool created;
    std::string box;   // text of the box; "" for none
    // Compared only when created is true; for refused names the test counts the folder's entries
    // instead.
    AnsiString file;   // the account file expected afterwards
};

TEST_F(AccountListTest, CreerCompteTrimsTheNameAndRefusesWhatCannotBeAFile) {
    // The content differs from "0", so the last check of the test would reveal a refused creation
    // that had overwritten the file. The literal is split after \x01 because a hex escape takes
    // every hex digit that follows, here the 5.
    touch("Existant.ccp", "1\r\n20240101\x01" "5\r\n");
    fs::create_directory(native("Dossier.ccp"));
    // Only trailing blanks are trimmed: "Vacances   " becomes Vacances.ccp, while "  Devant" keeps
    // its two leading ones. The existence check comes after the trimming, a folder of that name
    // counts as existing, and three blanks trim to an empty name, which is refused.
    const std::vector<CreateCase> cases = {
        {"Courant", true, "", "Courant.ccp"},
        {"Vacances   ", true, "", "Vacances.ccp"},
        {"  Devant", true, "", "  Devant.ccp"},
        {"Été 2024", true, "", "Été 2024.ccp"},
        {"Existant", false, "Le compte \"Existant\" existe déjà.", "Existant.ccp"},
        {"Existant  ", false, "Le compte \"Existant\" existe déjà.", "Existant.ccp"},
        {"Dossier", false, "Le compte \"Dossier\" existe déjà.", ""},
        {"a/b", false, "Le compte \"a/b\" ne peut être créer.", ""},
        {"a\\b", false, "Le compte \"a\\b\" ne peut être créer.", ""},
        {"quoi?", false, "Le compte \"quoi?\" ne peut être créer.", ""},
        {"   ", false, "Le compte \"\" ne peut être créer.", ""},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The boxes pile up in p, so they are cleared to let each case be compared with its own
        // box alone.
        p.boxes.boxes.clear();
        auto before = fs::directory_iterator(p.dir.path());
        size_t entriesBefore = std::distance(before, fs::directory_iterator());
        EXPECT_EQ(p.listCompte.CreerCompte(c.typed), c.created);
        if (c.box.empty()) {
            EXPECT_TRUE(p.boxes.boxes.empty());
        } else {
            EXPECT_EQ(ShownBoxes(p.boxes), (std::vector<Box>{{c.box, "Compte existant", 0x10}}));
        }
        size_t entriesAfter =
            std::distance(fs::directory_iterator(p.dir.path()), fs::directory_iterator());
        // Counting all entries also catches a stray file left by a refused creation, under
        // whatever name.
        EXPECT_EQ(entriesAfter, entriesBefore + (c.created ? 1 : 0));
        if (c.created) {
            EXPECT_EQ(ReadFileBytes(native(c.file)), "0");
        }
    }
    EXPECT_EQ(ReadFileBytes(native("Existant.ccp")), "1\r\n20240101\x01" "5\r\n");
}

TEST_F(AccountListTest, OnAFullDiskCreationCreatesAndDeletesNothing) {
    // A successful creation removes the old bin and labels of the same name, so they are put here
    // to show that a failed one does not.
    touch("Vieux.cob", "0\r\n");
    touch("Vieux.txt", "Loyer\r\n");
    {
        // The limit lasts as long as this object. The inner scope ends it before the same creation
        // is tried again below.
        FileSizeLimit full(0);
        EXPECT_FALSE(p.listCompte.CreerCompte("Vieux"));
    }
    EXPECT_EQ(ShownBoxes(p.boxes),
              (std::vector<Box>{{"Le compte \"Vieux\" ne peut \xEAtre cr\xE9" "er.", "Compte existant", 0x10}}));
    // Neither old file is lost and no empty Vieux.ccp stays behind. So the old files may be
    // removed only once the new account file has been written.
    EXPECT_EQ(FolderEntries(p.dir.path()), (std::vector<std::string>{"Vieux.cob", "Vieux.txt"}));

    EXPECT_TRUE(p.listCompte.CreerCompte("Vieux"));
    EXPECT_EQ(FolderEntries(p.dir.path()), std::vector<std::string>{"Vieux.ccp"});
    EXPECT_EQ(ReadFileBytes(native("Vieux.ccp")), "0");
}

TEST_F(AccountListTest, CreatingADeletedAccountsNameRemovesItsOldBinAndLabels) {
    touch("Vieux.cob", "1\r\n20240302\x01Loyer\x01" "10\x01" "20240201\x01" "1\r\n");
    touch("Vieux.txt", "Loyer\r\n");
    touch("Autre.cob", "0\r\n");
    // The trailing blank checks that the trimmed name is used for the old files too, not just for
    // the account file.
    ASSERT_TRUE(p.listCompte.CreerCompte("Vieux "));
    EXPECT_EQ(ReadFileBytes(native("Vieux.ccp")), "0");
    EXPECT_FALSE(exists("Vieux.cob"));
    EXPECT_FALSE(exists("Vieux.txt"));
    EXPECT_TRUE(exists("Autre.cob"));
}

TEST_F(AccountListTest, CreationDialogDrivenByTheUser) {
    p.writeAccount("Courant", Fixture("crlf.ccp"));
    showPicker();
    auto* edit = static_cast<QLineEdit*>(FormCreationCompte->EditNomCompte->Widget());

    // The dialog is not modal: this click returns while it is open, and the test goes on typing
    // into it. The picker is blocked by being disabled, so each way of closing the dialog has to
    // enable it again.
    QTest::mouseClick(FormUtilisateur->BtmCreerCompte->Widget(), Qt::LeftButton);
    ASSERT_TRUE(FormCreationCompte->Visible);
    EXPECT_FALSE(FormUtilisateur->Enabled);
    EXPECT_EQ(FormCreationCompte->EditNomCompte->Text, "");
    EXPECT_FALSE(FormCreationCompte->BtmCreation->Enabled);

    // Enter in the empty field does nothing.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(p.boxes.boxes.empty());
    EXPECT_TRUE(FormCreationCompte->Visible);

    // No more than 25 characters go in.
    QTest::keyClicks(edit, "abcdefghijklmnopqrstuvwxyz0");
    EXPECT_EQ(FormCreationCompte->EditNomCompte->Text, "abcdefghijklmnopqrstuvwxy");
    EXPECT_TRUE(FormCreationCompte->BtmCreation->Enabled);

    // A failed creation keeps the dialog and its text; the picker stays disabled.
    FormCreationCompte->EditNomCompte->Text = "";
    EXPECT_FALSE(FormCreationCompte->BtmCreation->Enabled);
    QTest::keyClicks(edit, "Courant");
    std::vector<bool> dialogEnabled;
    // In contrast to the picker's own boxes, the window that asked, here the dialog, stays enabled
    // while the box is up.
    p.boxes.onBox = [&](const MessageBoxCall&) { dialogEnabled.push_back(FormCreationCompte->Enabled); };
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(ShownBoxes(p.boxes),
              (std::vector<Box>{{"Le compte \"Courant\" existe déjà.", "Compte existant", 0x10}}));
    EXPECT_EQ(dialogEnabled, std::vector<bool>{true});
    EXPECT_TRUE(FormCreationCompte->Visible);
    EXPECT_EQ(FormCreationCompte->EditNomCompte->Text, "Courant");
    EXPECT_FALSE(FormUtilisateur->Enabled);

    // Corrected, it goes through without closing the dialog first.
    QTest::keyClicks(edit, "2");
    QTest::mouseClick(FormCreationCompte->BtmCreation->Widget(), Qt::LeftButton);
    // The count runs over the whole test: the one box is the refusal above, and this creation
    // added none.
    EXPECT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_EQ(ReadFileBytes(native("Courant2.ccp")), "0");
    EXPECT_FALSE(FormCreationCompte->Visible);
    EXPECT_EQ(FormCreationCompte->EditNomCompte->Text, "");
    EXPECT_FALSE(FormCreationCompte->BtmCreation->Enabled);
    EXPECT_TRUE(FormUtilisateur->Enabled);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Courant", "Courant2"}));
    EXPECT_EQ(FormUtilisateur->ListBoxCompte->ItemIndex, 0) << "the first name, not the new one";

    // Blanks count as text: Enter creates the account under the trimmed name.
    QTest::mouseClick(FormUtilisateur->BtmCreerCompte->Widget(), Qt::LeftButton);
    QTest::keyClicks(edit, "Joint  ");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(ReadFileBytes(native("Joint.ccp")), "0");
    EXPECT_FALSE(FormCreationCompte->Visible);

    // The close box enables the picker again; the next opening starts empty.
    QTest::mouseClick(FormUtilisateur->BtmCreerCompte->Widget(), Qt::LeftButton);
    QTest::keyClicks(edit, "Brouillon");
    FormCreationCompte->Widget()->close();
    EXPECT_FALSE(FormCreationCompte->Visible);
    EXPECT_TRUE(FormUtilisateur->Enabled);
    EXPECT_FALSE(exists("Brouillon.ccp"));
    QTest::mouseClick(FormUtilisateur->BtmCreerCompte->Widget(), Qt::LeftButton);
    EXPECT_EQ(FormCreationCompte->EditNomCompte->Text, "");
    EXPECT_FALSE(FormCreationCompte->BtmCreation->Enabled);
    EXPECT_EQ(p.boxes.boxes.size(), 1u);
}

// ---- deletion ----------------------------------------------------------------------

TEST_F(AccountListTest, SupprimerAsksThenDeletesTheAccountAndLabelsButKeepsTheBin) {
    for (AnsiString name : {"Alpha.ccp", "Vieux.ccp", "Vieux.cob", "Vieux.txt"}) touch(name);
    showPicker();
    // Row 1 is "Vieux"; "Alpha" sorts first.
    FormUtilisateur->ListBoxCompte->ItemIndex = 1;
    std::vector<bool> pickerEnabled;
    p.boxes.onBox = [&](const MessageBoxCall&) { pickerEnabled.push_back(FormUtilisateur->Enabled); };

    // No: nothing deleted, the list read again with its first name selected.
    p.boxes.answers = {IDNO};
    QTest::mouseClick(FormUtilisateur->BtmSupprimer->Widget(), Qt::LeftButton);
    EXPECT_TRUE(exists("Vieux.ccp"));
    EXPECT_EQ(FormUtilisateur->ListBoxCompte->ItemIndex, 0);

    // Refusing moved the selection back to "Alpha", so without this line the second click would
    // delete the wrong account.
    FormUtilisateur->ListBoxCompte->ItemIndex = 1;
    QTest::mouseClick(FormUtilisateur->BtmSupprimer->Widget(), Qt::LeftButton);
    const Box question{"Voulez vous supprimer le compte \"Vieux\" ?", "Supprimer un Compte", 0x44};
    EXPECT_EQ(ShownBoxes(p.boxes), (std::vector<Box>{question, question}));
    EXPECT_EQ(pickerEnabled, (std::vector<bool>{false, false}));
    EXPECT_TRUE(FormUtilisateur->Enabled);
    EXPECT_FALSE(exists("Vieux.ccp"));
    EXPECT_FALSE(exists("Vieux.txt"));
    // The bin outlives its account. It goes when an account of the same name is created, as
    // CreatingADeletedAccountsNameRemovesItsOldBinAndLabels shows.
    EXPECT_TRUE(exists("Vieux.cob"));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Alpha"});
}

TEST_F(AccountListTest, SupprimerReportsAnAccountFileThatCannotBeDeleted) {
    touch("Vieux.ccp");
    touch("Vieux.txt");
    showPicker();
    // The picker still lists "Vieux", so the question is asked as usual and the failure appears
    // only after the answer.
    fs::remove(native("Vieux.ccp"));  // gone behind the picker's back
    std::vector<bool> pickerEnabled;
    p.boxes.onBox = [&](const MessageBoxCall&) { pickerEnabled.push_back(FormUtilisateur->Enabled); };

    FormUtilisateur->BtmSupprimer->Click();

    EXPECT_EQ(ShownBoxes(p.boxes),
              (std::vector<Box>{{"Voulez vous supprimer le compte \"Vieux\" ?", "Supprimer un Compte", 0x44},
                                {"Impossible de supprimer le compte \"Vieux\"", "Supprimer un Compte", 0x10}}));
    EXPECT_EQ(pickerEnabled, (std::vector<bool>{false, false}));
    EXPECT_TRUE(FormUtilisateur->Enabled);
    EXPECT_TRUE(exists("Vieux.txt")) << "the labels file is left alone";
    // The list is read again after a failure too, so the missing account disappears from it.
    EXPECT_TRUE(ListedNames().empty());
}

// ---- an account folder whose path has no Windows-1252 form ---------------------------------

// Run by the test below in a copy of this binary placed in such a folder: the account
// folder comes from the executable's path, as at start-up.
void CheckAccountsBesideTheExecutable() {
    Program p;
    // Replaces the account folder set up by Program with the one that holds the running
    // executable.
    p.listCompte.InitRepertoire();
    // The expected folder is worked out here in native bytes, apart from the program's own path
    // conversion, so that an error in the conversion cannot hide itself.
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string folder = exe.substr(0, exe.rfind('/'));
    WriteFileBytes(folder + "/Epargne.ccp", Fixture("crlf.ccp"));

    ASSERT_TRUE(p.listCompte.CreerCompte("Courant"));
    EXPECT_EQ(ReadFileBytes(folder + "/Courant.ccp"), "0");
    FormUtilisateur->Show();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Courant", "Epargne"}));
    p.openInWindow("Epargne");
    EXPECT_EQ(p.compte.Transactions.size(), 2u);
    FormCompte->BtmListCompte->Click();
    EXPECT_TRUE(NativeExists(folder + "/Epargne.cob"));
    EXPECT_TRUE(p.boxes.boxes.empty());
}

TEST(AccountFolderWithoutWindows1252Form, AccountsAreCreatedListedOpenedAndSaved) {
    // The variable is set only for the child process started below. It makes the child do the
    // checks instead of copying and starting itself again.
    if (std::getenv("LIRVAN_BESIDE_EXECUTABLE")) {
        CheckAccountsBesideTheExecutable();
        return;
    }
    TempDir dir;
    const std::string folder = dir.file("\xE8\xB4\xA6\xE6\x88\xB7");  // Chinese letters
    fs::create_directory(folder);
    const std::string copy = folder + "/test_account_list";
    // A real copy is needed: /proc/self/exe resolves symbolic links, so a link would lead back to
    // the original folder.
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    // The filter keeps the child to this one test. Its output goes into the new folder, to be
    // shown if it fails.
    const std::string command = "cd '" + folder + "' && LIRVAN_BESIDE_EXECUTABLE=1 '" + copy +
                                "' --gtest_filter=AccountFolderWithoutWindows1252Form.* >output.txt 2>&1";
    int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code. Both checks are needed so that a child
    // killed by a signal counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(folder + "/output.txt");
}

// ---- the marker "mun" ------------------------------------------------------------------

TEST(AccountListMarker, MarkerPresentAtStartDisablesSupprimerForTheWholeRun) {
    // A file and a folder named "mun" must have the same effect.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "marker folder" : "marker file");
        // The marker goes into the program's folder just before the first form is built.
        Application->CreateFormHook = [folder] {
            // The hook can run again for later forms; the marker is then already there.
            if (NativeExists("mun")) return;
            if (folder)
                fs::create_directory("mun");
            else
                WriteFileBytes("mun", "");
        };
        // Built by hand rather than through AccountListTest, because the hook must be in place
        // before the forms are created. Each pass gets its own Program.
        auto p = std::make_unique<Program>();
        // Application outlives this Program, so a hook left in place would put the marker into the
        // folders of later ones.
        Application->CreateFormHook = nullptr;
        WriteFileBytes(p->file("Courant.ccp"), "0");

        FormUtilisateur->Show();
        EXPECT_FALSE(FormUtilisateur->BtmSupprimer->Enabled);
        // With the marker gone, neither showing the picker again nor creating an account may
        // enable the button: what was found at start holds.
        fs::remove_all(p->file("mun"));
        FormUtilisateur->Hide();
        FormUtilisateur->Show();
        ASSERT_TRUE(p->listCompte.CreerCompte("Autre"));
        FormUtilisateur->Hide();
        FormUtilisateur->Show();
        EXPECT_FALSE(FormUtilisateur->BtmSupprimer->Enabled);
        EXPECT_TRUE(p->boxes.boxes.empty());
    }
}

TEST_F(AccountListTest, MarkerCreatedAfterStartChangesNothing) {
    touch("Courant.ccp");
    WriteFileBytes(p.file("mun"), "");
    showPicker();
    EXPECT_TRUE(FormUtilisateur->BtmSupprimer->Enabled);
    FormUtilisateur->BtmSupprimer->Click();
    // The only box is the question, so the deletion went through without an error.
    EXPECT_EQ(p.boxes.boxes.size(), 1u);
    EXPECT_FALSE(exists("Courant.ccp"));
}

}  // namespace
