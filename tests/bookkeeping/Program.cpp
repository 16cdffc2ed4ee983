/*
 * Builds the fixture the tests share. The account list gets its folder before the forms are
 * created and the four objects wired; destruction drops the forms and their globals, so the next
 * test starts without them. An account opens either directly through Compte or through the
 * picker's controls, and the text helpers give forms that compare easily.
 */
#include "Program.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "Lirvan.h"

Program::Program() {
    listCompte.Repertoire = WindowsPath(dir.path());
    Application->Title = "Lirvan";
    CreateForms();
    WireObjects(listCompte, compte, corbeille, imprimer);
}

Program::~Program() { DestroyProgramForms(); }

void DestroyProgramForms() {
    Application->DestroyForms();
    FormUtilisateur = nullptr;
    FormCreationCompte = nullptr;
    FormCompte = nullptr;
    FormSolde = nullptr;
    FormCorbeille = nullptr;
    FormPropos = nullptr;
    FormImpression = nullptr;
}

void Program::writeAccount(const std::string& name, const std::string& bytes) const {
    WriteFileBytes(file(name + ".ccp"), bytes);
}

int Program::open(const std::string& name) {
    return compte.Ouvrir(listCompte.CheminCompte(name), name);
}

void Program::openInWindow(const std::string& name) {
    FormUtilisateur->Show();
    // IndexOf gives -1 for an absent name. A failed ASSERT leaves only this function; the calling
    // test runs on.
    int index = FormUtilisateur->ListBoxCompte->Items->IndexOf(name);
    ASSERT_GE(index, 0) << "account not listed: " << name;
    FormUtilisateur->ListBoxCompte->ItemIndex = index;
    FormUtilisateur->BtmOuvrirCompte->Click();
    ASSERT_TRUE(FormCompte->Visible) << "account window not shown for " << name;
}

std::string RowText(TStringGrid* grid, int row) {
    std::string text;
    for (int c = 0; c < 5; c++) {
        if (c) text += "|";
        text += AnsiString(grid->Cells[c][row]);
    }
    return text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}
