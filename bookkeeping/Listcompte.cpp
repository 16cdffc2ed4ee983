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
bool AvantDans(const AnsiString& a, const AnsiString& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
}

// The creation boxes leave the dialog usable: no form is disabled around them.
void BoiteErreur(const AnsiString& texte, const char* titre) {
    Boite(nullptr, texte, titre, MB_OK | MB_ICONERROR);
}

}  // namespace

void ListCompte::InitRepertoire() {
    AnsiString exe = Application->ExeName;
    size_t barre = exe.rfind('\\');
    Repertoire = barre == AnsiString::npos ? AnsiString() : exe.substr(0, barre);
}

void ListCompte::AfficherComptes() {
    std::vector<AnsiString> fichiers;
    explorateur.ListerFichiers(Repertoire, fichiers);
    std::vector<AnsiString> noms;
    for (const AnsiString& fichier : fichiers) {
        if (explorateur.Extension(fichier) == "ccp" && fichier.size() <= 29)
            noms.push_back(fichier.substr(0, fichier.size() - 4));
    }
    std::sort(noms.begin(), noms.end(), AvantDans);

    TListBox* liste = FormUtilisateur->ListBoxCompte;
    liste->Items->Clear();
    for (const AnsiString& nom : noms) liste->Items->Add(nom);
    if (!noms.empty()) {
        liste->ItemIndex = 0;
        FormUtilisateur->BtmOuvrirCompte->Enabled = true;
    } else {
        FormUtilisateur->BtmOuvrirCompte->Enabled = false;
    }
}

AnsiString ListCompte::CheminCompte(AnsiString nom) { return Repertoire + "\\" + nom + ".ccp"; }

bool ListCompte::CreerCompte(AnsiString nom) {
    size_t fin = nom.find_last_not_of(' ');
    nom = fin == AnsiString::npos ? AnsiString() : nom.substr(0, fin + 1);

    // A name that trims to nothing would make the file ".ccp": refused like a bad name.
    if (nom.empty() || nom.find_first_of("\\/:*?\"<>|") != AnsiString::npos) {
        BoiteErreur("Le compte \"" + nom + "\" ne peut être créer.", "Compte existant");
        return false;
    }
    AnsiString chemin = CheminCompte(nom);
    if (FileExists(chemin)) {
        BoiteErreur("Le compte \"" + nom + "\" existe déjà.", "Compte existant");
        return false;
    }
    // The new-account content appears whole or not at all; only then are the old bin and
    // labels of that name removed.
    if (!CreateFileContent(chemin, "0")) {
        BoiteErreur("Le compte \"" + nom + "\" ne peut être créer.", "Compte existant");
        return false;
    }
    AnsiString base = chemin.substr(0, chemin.size() - 3);
    DeleteFileA((base + "cob").c_str());
    DeleteFileA((base + "txt").c_str());
    return true;
}

void ListCompte::SupprimerCompte(AnsiString nom) {
    FormUtilisateur->Enabled = false;
    // The picker stays disabled from the question to the end of the deletions.
    if (Boite(nullptr, "Voulez vous supprimer le compte \"" + nom + "\" ?", "Supprimer un Compte",
              MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        AnsiString chemin = CheminCompte(nom);
        if (DeleteFileA(chemin.c_str())) {
            DeleteFileA((chemin.substr(0, chemin.size() - 3) + "txt").c_str());
        } else {
            BoiteErreur("Impossible de supprimer le compte \"" + nom + "\"", "Supprimer un Compte");
        }
    }
    FormUtilisateur->Enabled = true;
    AfficherComptes();
}
