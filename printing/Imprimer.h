// The statement writer: writes "compte.html" and opens it.
#pragma once

#include <list>

#include "SysUtils.h"
#include "Transaction.h"

class Imprimer {
public:
    void ImprimerReleve(AnsiString nom, const std::list<Transaction*>& transactions, int debut,
                        int fin);
};
