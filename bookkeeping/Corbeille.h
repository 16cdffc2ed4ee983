// The open account's recycle bin: copies of deleted transactions, newest first.
#pragma once

#include <list>

#include "Compte.h"
#include "SysUtils.h"

struct TCorbeille {
    int DateSuppression;  // yyyymmdd
    AnsiString Libelle;
    double Montant;
    bool Debit;
    int Date;  // yyyymmdd
};

class Corbeille {
public:
    Corbeille();
    ~Corbeille();

    void Charger(AnsiString accountPath);
    void Afficher();
    // False when the bin file could not be written (its box shown).
    bool Sauvegarder();
    void Ajouter(TransactionList::iterator position);
    void Restaurer(int k);
    void Supprimer(int k);
    void Vider();
    void Effacer();

    void SetCompte(Compte* c) { compte = c; }

    std::list<TCorbeille*> Liste;
    AnsiString NomFichier;

private:
    Compte* compte;
    // Set when the file read at opening was damaged: its bytes are kept aside before the
    // next save replaces it, so the entries past the damaged line are not lost.
    bool damagedFile = false;
    void KeepDamagedCopy();
    std::list<TCorbeille*>::iterator EntryAt(int k);
};
