// The program's entry: the shared objects, the seven forms, the wiring, the loop, and what
// an exception during start-up shows.
#include <QTimer>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Program.h"

namespace {

namespace fs = std::filesystem;

// Files of the kinds the program writes, in a folder.
std::set<std::string> ProgramFiles(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string ext = e.path().extension().string();
        if (ext == ".ccp" || ext == ".cob" || ext == ".txt" || ext == ".html" || e.path().filename() == "mun")
            names.insert(e.path().filename().string());
    }
    return names;
}

std::string ExeFolder() {
    std::string exe = NativePath(Application->ExeName);
    return exe.substr(0, exe.rfind('/'));
}

std::vector<TForm*> Forms() {
    return {FormUtilisateur, FormCreationCompte, FormCompte, FormSolde, FormCorbeille, FormPropos, FormImpression};
}

class StartupTest : public ::testing::Test {
protected:
    TempDir cwd;  // nothing may land in the current directory either
    BoxRecorder boxes;
    ExitRecorder exits;

    ~StartupTest() override { resetForms(); }

    // After each WinMain: the forms destroyed and their globals null again.
    void resetForms() {
        Application->CreateFormHook = nullptr;
        DestroyProgramForms();
    }

    std::vector<Box> shownBoxes() const { return ShownBoxes(boxes); }

    // Runs WinMain; `inLoop` runs once the message loop has started.
    int runWinMain(std::function<void()> inLoop = nullptr) {
        bool ran = false;
        // A timer of this call only: when no loop runs, it must not fire in a later one.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ran = true;
            if (inLoop) inLoop();
            // Whatever the checks found, the picker's close must end the loop.
            if (FormUtilisateur) FormUtilisateur->Close();
        });
        timer.start(0);
        int rc = WinMain(nullptr, nullptr, nullptr, 0);
        loopRan = ran;
        return rc;
    }
    bool loopRan = false;
};

TEST_F(StartupTest, OnlyThePickerShowsOverTheWiredFormsAndClosingItEndsTheRun) {
    std::set<std::string> exeFilesBefore = ProgramFiles(ExeFolder());
    ASSERT_EQ(Application->ComponentCount(), 0);

    int rc = runWinMain([] {
        std::vector<TForm*> forms = Forms();
        // Created in this order, owned by the application; the first is the main form.
        ASSERT_EQ(Application->ComponentCount(), 7);
        for (int i = 0; i < 7; i++) {
            ASSERT_NE(forms[i], nullptr) << i;
            EXPECT_EQ(Application->Components(i), forms[i]) << i;
            EXPECT_EQ(forms[i]->Owner, Application) << i;
        }
        EXPECT_EQ(Application->MainForm, FormUtilisateur);
        EXPECT_EQ(AnsiString(Application->Title), "Lirvan");

        EXPECT_TRUE(FormUtilisateur->Visible);
        for (int i = 1; i < 7; i++) EXPECT_FALSE(forms[i]->Visible) << i;

        EXPECT_EQ(AnsiString(FormUtilisateur->Caption), "  Selectionner votre compte");
        EXPECT_EQ(AnsiString(FormCreationCompte->Caption), " Cr\xE9" "ation d'un Compte");
        EXPECT_EQ(AnsiString(FormCompte->Caption), "  Compte :    ");
        EXPECT_EQ(AnsiString(FormSolde->Caption), "  Solde D\xE9part");
        EXPECT_EQ(AnsiString(FormCorbeille->Caption), "  Compte :    ");
        EXPECT_EQ(AnsiString(FormPropos->Caption), "A Propos . . .");
        // The hidden account window is in its design-time state.
        EXPECT_FALSE(FormCompte->BtmAjout->Enabled);
        EXPECT_FALSE(FormCompte->BtmModifOk->Visible);
        EXPECT_TRUE(FormCompte->RadioButtonDebit->Checked);

        // The wiring: one account list and one open account shared by the forms.
        ASSERT_NE(FormUtilisateur->listCompte, nullptr);
        EXPECT_NE(FormUtilisateur->compte, nullptr);
        EXPECT_EQ(FormCreationCompte->listCompte, FormUtilisateur->listCompte);
        EXPECT_EQ(FormCompte->compte, FormUtilisateur->compte);
        EXPECT_NE(FormCorbeille->corbeille, nullptr);
        // The account folder is the executable's, without a trailing backslash.
        AnsiString exe = Application->ExeName;
        EXPECT_EQ(FormUtilisateur->listCompte->Repertoire, exe.substr(0, exe.rfind('\\')));
    });

    EXPECT_TRUE(loopRan);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(FormUtilisateur->Visible);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(exits.codes.empty());
    EXPECT_EQ(ProgramFiles(ExeFolder()), exeFilesBefore);
    EXPECT_TRUE(ProgramFiles(cwd.path()).empty());
}

TEST_F(StartupTest, AnExceptionWhileCreatingAFormShowsTheStandardBox) {
    int created = 0;
    int pickerShows = 0;
    Application->CreateFormHook = [&] {
        if (++created == 2) {
            // The picker exists now: count its shows.
            TNotifyEvent own = FormUtilisateur->OnShow;
            FormUtilisateur->OnShow = [&pickerShows, own](TObject* s) {
                pickerShows++;
                own(s);
            };
        }
        if (created == 3) throw Exception("boom");
    };
    int rc = runWinMain();
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(shownBoxes(), (std::vector<Box>{{"boom", "Lirvan", 0x10}}));
    EXPECT_EQ(created, 3);
    EXPECT_EQ(pickerShows, 0);
    ASSERT_NE(FormUtilisateur, nullptr);
    EXPECT_FALSE(FormUtilisateur->Visible);
    EXPECT_EQ(FormUtilisateur->listCompte, nullptr);  // never wired
    EXPECT_EQ(FormCompte, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 2);
    EXPECT_TRUE(exits.codes.empty());
}

TEST_F(StartupTest, AForeignExceptionShowsAnEmptyBoxCaptionedLirvan) {
    for (int at : {1, 7}) {
        SCOPED_TRACE(at);
        boxes.boxes.clear();
        int created = 0;
        Application->CreateFormHook = [&] {
            if (++created == at) throw 42;
        };
        EXPECT_EQ(runWinMain(), 0);
        EXPECT_EQ(shownBoxes(), (std::vector<Box>{{"", "Lirvan", 0x10}}));
        EXPECT_EQ(Application->ComponentCount(), at - 1);
        if (FormUtilisateur) {
            EXPECT_FALSE(FormUtilisateur->Visible);
        }
        resetForms();
    }
}

}  // namespace
