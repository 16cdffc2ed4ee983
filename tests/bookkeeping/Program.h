// The program's objects as start-up builds them, over a fresh temporary folder that is
// both the account folder and the current directory, with message boxes and the process
// exit recorded.
#pragma once

#include <string>
#include <vector>

#include "Compte.h"
#include "Corbeille.h"
#include "Imprimer.h"
#include "Listcompte.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformcreationcompte.h"
#include "Tformimpression.h"
#include "Tformpropos.h"
#include "Tformsolde.h"
#include "Tformutilisateur.h"
#include "TestSupport.h"

class Program {
public:
    Program();
    ~Program();

    TempDir dir;
    BoxRecorder boxes;
    ExitRecorder exits;
    ListCompte listCompte;
    Compte compte;
    Corbeille corbeille;
    Imprimer imprimer;

    // Native path of a file in the account folder.
    std::string file(const std::string& name) const { return dir.file(name); }
    // Writes an account file (bytes as given) named <name>.ccp.
    void writeAccount(const std::string& name, const std::string& bytes) const;
    // Opens an account through Compte::Ouvrir, as the picker does; returns its result.
    int open(const std::string& name);
    // Opens through the picker's "Ouvrir" with the account selected; the account window is
    // then shown.
    void openInWindow(const std::string& name);
};

// Destroys the seven forms and sets their globals back to null.
void DestroyProgramForms();

// The names in a folder, sorted (hidden temporary files included).
std::vector<std::string> FolderEntries(const std::string& folder);

// Texts of a grid row (5 columns).
std::string RowText(TStringGrid* grid, int row);
