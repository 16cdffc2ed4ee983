// The statement writer: sets the browser's page setup, writes the HTML statement
// "compte.html" in the current directory and opens it with the program associated with HTML
// files, from which the user prints.
#pragma once

#include <ostream>

#include "SysUtils.h"
#include "Transaction.h"

class Imprimer {
public:
    // The statement of `transactions` (read only, in list order) for the period from the day
    // `first` to the day `last` (yyyymmdd).
    void ImprimerReleve(AnsiString name, const TransactionList& transactions, int first, int last);

    // The page setup: empty header and footer, fixed margins.
    void ConfigurerPage();
    // Writes a string value under the root named `root` and reads it back; true when it
    // reads back equal.
    bool EcrireRegistre(AnsiString root, AnsiString keyPath, AnsiString name, AnsiString value);
    // True when the value was read into `value`; a missing key empties `value`.
    bool LireRegistre(AnsiString root, AnsiString keyPath, AnsiString name, AnsiString& value);

    // The French name of the month, or "" outside 1 to 12.
    static AnsiString NomMois(int month);
    // A balance's text at the cent, by the one rounding rule of every balance shown.
    static AnsiString ArrondirSolde(double valeur, int decimales);

private:
    void OuvrirDocument(std::ostream& stream);
    void EcrireEnTete(std::ostream& stream, const AnsiString& name);
    void EcrirePeriode(std::ostream& stream, const TransactionList& transactions, int first,
                       int last);
    // `lines` lines of the five columns from `position`, which ends `lines` further on.
    void EcrireTableau(std::ostream& stream, int& position, const TransactionList& transactions,
                       int lines);
    void EcrireCellule(std::ostream& stream, const AnsiString& value);
    void EcrirePiedDePage(std::ostream& stream, int page, int pages, const AnsiString& date,
                          const AnsiString& time);
    void FermerDocument(std::ostream& stream);
};
