// The account folder and the accounts in it.
#pragma once

#include "Explorateur.h"
#include "SysUtils.h"

class ListCompte {
public:
    void InitRepertoire();
    void AfficherComptes();
    AnsiString CheminCompte(AnsiString nom);
    bool CreerCompte(AnsiString nom);
    void SupprimerCompte(AnsiString nom);

    AnsiString Repertoire;
    Explorateur explorateur;
};
