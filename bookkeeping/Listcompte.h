// The account folder and the accounts in it.
#pragma once

#include "Explorateur.h"
#include "SysUtils.h"

class ListCompte {
public:
    void InitRepertoire();
    void AfficherComptes();
    AnsiString CheminCompte(AnsiString name);
    bool CreerCompte(AnsiString name);
    void SupprimerCompte(AnsiString name);

    AnsiString Repertoire;
    Explorateur explorateur;
};
