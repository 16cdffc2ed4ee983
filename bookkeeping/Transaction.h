// One account entry, the list that holds them and the field separator of the record lines:
// all that the statement writer sees of the account.
#pragma once

#include <list>

#include "SysUtils.h"

struct Transaction {
    int Date;  // yyyymmdd
    AnsiString Libelle;
    double Montant;
    bool Debit;
    bool Etat;   // reconciliation mark
    bool Verif;  // second mark
    double Solde;
};

typedef std::list<Transaction*> TransactionList;

const char SeparateurChamp = '\x01';
