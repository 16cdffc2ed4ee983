#include "Listcompte.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Compte.h"
#include "FileStreams.h"
#include "Tformutilisateur.h"
#include "Windows.h"

namespace {

// Byte order of unsigned values, a prefix before the longer name.
bool ByteOrderLess(const AnsiString& a, const AnsiString& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
}

// The creation boxes leave the dialog usable: no form is disabled around them.
void ShowError(const AnsiString& text, const char* caption) {
    ShowBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

}  // namespace

void ListCompte::InitRepertoire() {
    AnsiString exe = Application->ExeName;
    size_t backslash = exe.rfind('\\');
    Repertoire = backslash == AnsiString::npos ? AnsiString() : exe.substr(0, backslash);
}

void ListCompte::AfficherComptes() {
    std::vector<AnsiString> files;
    explorateur.ListerFichiers(Repertoire, files);
    std::vector<AnsiString> names;
    for (const AnsiString& file : files) {
        if (explorateur.Extension(file) == "ccp" && file.size() <= 29)
            names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end(), ByteOrderLess);

    TListBox* list = FormUtilisateur->ListBoxCompte;
    list->Items->Clear();
    for (const AnsiString& name : names) list->Items->Add(name);
    if (!names.empty()) {
        list->ItemIndex = 0;
        FormUtilisateur->BtmOuvrirCompte->Enabled = true;
    } else {
        FormUtilisateur->BtmOuvrirCompte->Enabled = false;
    }
}

AnsiString ListCompte::CheminCompte(AnsiString name) { return Repertoire + "\\" + name + ".ccp"; }

bool ListCompte::CreerCompte(AnsiString name) {
    size_t last = name.find_last_not_of(' ');
    name = last == AnsiString::npos ? AnsiString() : name.substr(0, last + 1);

    // A name that trims to nothing would make the file ".ccp": refused like a bad name.
    if (name.empty() || name.find_first_of("\\/:*?\"<>|") != AnsiString::npos) {
        ShowError("Le compte \"" + name + "\" ne peut être créer.", "Compte existant");
        return false;
    }
    AnsiString path = CheminCompte(name);
    if (FileExists(path)) {
        ShowError("Le compte \"" + name + "\" existe déjà.", "Compte existant");
        return false;
    }
    // The new-account content appears whole or not at all; only then are the old bin and
    // labels of that name removed.
    if (!CreateFileContent(path, "0")) {
        ShowError("Le compte \"" + name + "\" ne peut être créer.", "Compte existant");
        return false;
    }
    AnsiString base = path.substr(0, path.size() - 3);
    DeleteFileA((base + "cob").c_str());
    DeleteFileA((base + "txt").c_str());
    return true;
}

void ListCompte::SupprimerCompte(AnsiString name) {
    FormUtilisateur->Enabled = false;
    // The picker stays disabled from the question to the end of the deletions.
    if (ShowBox(nullptr, "Voulez vous supprimer le compte \"" + name + "\" ?", "Supprimer un Compte",
                MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        AnsiString path = CheminCompte(name);
        if (DeleteFileA(path.c_str())) {
            DeleteFileA((path.substr(0, path.size() - 3) + "txt").c_str());
        } else {
            ShowError("Impossible de supprimer le compte \"" + name + "\"", "Supprimer un Compte");
        }
    }
    FormUtilisateur->Enabled = true;
    AfficherComptes();
}
