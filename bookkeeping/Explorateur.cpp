#include "Explorateur.h"

#include "Windows.h"

void Explorateur::ListerFichiers(AnsiString dossier, std::vector<AnsiString>& fichiers) {
    fichiers.clear();
    AnsiString motif = dossier;
    if (motif.empty() || motif[motif.size() - 1] != '\\') motif += "\\";
    motif += "*.*";

    WIN32_FIND_DATAA donnees;
    HANDLE recherche = FindFirstFileA(motif.c_str(), &donnees);
    if (recherche == INVALID_HANDLE_VALUE) return;
    do {
        AnsiString nom = donnees.cFileName;
        if ((donnees.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !nom.empty() &&
            nom != "." && nom != "..")
            fichiers.push_back(nom);
    } while (FindNextFileA(recherche, &donnees));
    FindClose(recherche);
}

AnsiString Explorateur::Extension(AnsiString nom) {
    size_t point = nom.rfind('.');
    if (point == AnsiString::npos) return "";
    return AnsiLowerCase(nom.substr(point + 1));
}
