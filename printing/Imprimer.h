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
    // `debut` to the day `fin` (yyyymmdd).
    void ImprimerReleve(AnsiString nom, const TransactionList& transactions, int debut, int fin);

    // The page setup: empty header and footer, fixed margins.
    void ConfigurerPage();
    // Writes a string value under the root named `racine` and reads it back; true when it
    // reads back equal.
    bool EcrireRegistre(AnsiString racine, AnsiString cle, AnsiString nom, AnsiString valeur);
    // True when the value was read into `valeur`; a missing key empties `valeur`.
    bool LireRegistre(AnsiString racine, AnsiString cle, AnsiString nom, AnsiString& valeur);

    // The French name of the month, or "" outside 1 to 12.
    static AnsiString NomMois(int mois);
    // A balance's text at the cent, by the one rounding rule of every balance shown.
    static AnsiString ArrondirSolde(double valeur, int decimales);

private:
    void OuvrirDocument(std::ostream& flux);
    void EcrireEnTete(std::ostream& flux, const AnsiString& nom);
    void EcrirePeriode(std::ostream& flux, const TransactionList& transactions, int debut,
                       int fin);
    // `lignes` lines of the five columns from `position`, which ends `lignes` further on.
    void EcrireTableau(std::ostream& flux, int& position, const TransactionList& transactions,
                       int lignes);
    void EcrireCellule(std::ostream& flux, const AnsiString& valeur);
    void EcrirePiedDePage(std::ostream& flux, int page, int pages, const AnsiString& date,
                          const AnsiString& heure);
    void FermerDocument(std::ostream& flux);
};
