// What must hold for any bytes given to the readers of the account file, the recycle bin and
// the labels file. Each body writes the bytes into a fresh account folder, runs the program's
// own code over them under both decimal separators and returns what went wrong, if anything.
// libFuzzer drives the bodies in the clang build; a GoogleTest runs them over the committed
// corpus in every build.
#pragma once

#include <string>
#include <vector>

#include "Compte.h"
#include "Corbeille.h"
#include "Imprimer.h"
#include "Listcompte.h"
#include "TestSupport.h"

class QObject;

// One line per property that failed; empty when every property held.
typedef std::vector<std::string> Findings;

// The program's objects as start-up builds them, over a temporary account folder that is
// also the current directory. Every message box is recorded and answered with OK or Yes;
// the starting-balance dialog is answered with a balance of 16 significant digits.
class FuzzWorld {
public:
    FuzzWorld();
    ~FuzzWorld();

    TempDir dir;
    BoxRecorder boxes;
    ExitRecorder exits;
    ListCompte listCompte;
    Compte compte;
    Corbeille corbeille;
    Imprimer imprimer;
    int balanceAsked = 0;  // starting-balance dialogs shown since the last reset

    // Removes every file of the account folder.
    void ClearFolder() const;
    // Opens the account "Fuzz" as the picker does.
    int Open();

private:
    QObject* dialogAnswer;
};

// The account "Fuzz": opening never changes the file; an account that opens saves, reopens
// to the very same account and saves again to the same bytes; no box is shown; the
// starting balance is asked only when nothing would be lost by asking.
Findings FuzzAccountFile(FuzzWorld& world, const std::string& bytes);
// Its recycle bin: loads, saves and reloads to the same entries; the only box is the damaged
// file's, and then the file is copied aside byte for byte before the save replaces it.
Findings FuzzRecycleBin(FuzzWorld& world, const std::string& bytes);
// Its labels file: the label box holds the file's lines as its rules give them, the file is
// left as it was, and each label picked from the box saves and reads back unchanged.
Findings FuzzLabelsFile(FuzzWorld& world, const std::string& bytes);

// The bytes as hex digits, two a byte.
std::string HexBytes(const std::string& bytes);
