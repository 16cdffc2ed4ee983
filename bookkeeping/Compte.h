// The open account: its transactions in date order, the page shown, the counters.
#pragma once

#include <istream>
#include <list>

#include "Dates.h"
#include "SysUtils.h"
#include "Transaction.h"
#include "Windows.h"

class Corbeille;
class Imprimer;
class TForm;

// Page modes of AfficherFiche.
typedef unsigned char ModeFiche;
const ModeFiche PremiereFiche = 0;
const ModeFiche FichePrecedente = 1;
const ModeFiche FicheSuivante = 2;
const ModeFiche DerniereFiche = 3;
const ModeFiche FicheCourante = 4;

const int TransactionsPerPage = 15;

class Compte {
public:
    Compte();
    ~Compte();

    int Ouvrir(AnsiString path, AnsiString name);
    // True when the account file and then the recycle bin were both written.
    bool Enregistrer();
    static AnsiString LireLigne(std::istream& stream, bool* suite = nullptr);
    static void PointEnVirgule(AnsiString& text);

    void AjouterTransaction(bool nouvelle);
    void SupprimerTransaction(int ligne, bool confirmer);
    void Modifier(int ligne);
    void ModifOk();
    void QuitterModif();
    bool ChangerEtat(int ligne, bool coche);
    bool ChangerVerif(int ligne, bool coche);

    void EditerLibelles();
    void ChargerLibelles();

    void AfficherFiche(ModeFiche mode);
    void AfficherResteACocher();
    void AfficherSoldeReel();

    void LancerImpression();

    void ViderTransactions();
    void CalculerSoldes(TransactionList::iterator depuis);
    static AnsiString ArrondirSolde(double valeur, int decimales);

    void SetCorbeille(Corbeille* c) { corbeille = c; }
    void SetImprimer(Imprimer* i) { imprimer = i; }

    // True between Modifier and the end of ModifOk or QuitterModif.
    bool InModifyMode() const { return EnModification != Transactions.end(); }

    AnsiString Chemin;
    AnsiString Nom;
    TransactionList Transactions;
    TransactionList::iterator EnModification;  // end() outside modify mode
    int DebutFiche;
    int NumFiche;
    double SoldeDepart;
    int DateDepart;
    int ResteACocher;
    double SoldeReel;

private:
    Corbeille* corbeille;
    Imprimer* imprimer;

    // Position of the transaction shown on grid row `row`, or end() when none.
    TransactionList::iterator RowPosition(int row);
    bool DateBeforeStart();
    int InputDate() const;
    Transaction* InputTransaction() const;
    void Remove(TransactionList::iterator position);
    static double SignedAmount(const Transaction* t) { return t->Debit ? -t->Montant : t->Montant; }
};

// A message box owned by the desktop window; `disabled`, when given, is disabled
// around it. Returns the answer (IDOK, IDYES, IDNO).
int ShowBox(TForm* disabled, const AnsiString& text, const char* caption, UINT flags);

// Empties the account window's amount, then its label (a program write of the amount runs
// the input check; one of the label does not).
void ClearAmountAndLabel();
// Chooses "Débit" or "Crédit" in the account window; the choice's OnClick runs when it changes.
void ChooseDebitOrCredit(bool debit);

