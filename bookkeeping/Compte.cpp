#include "Compte.h"

#include <iterator>
#include <locale>
#include <memory>
#include <sstream>

#include "CentRounding.h"
#include "Corbeille.h"
#include "FileStreams.h"
#include "Imprimer.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformimpression.h"
#include "Tformsolde.h"
#include "Windows.h"

// ---- message boxes -------------------------------------------------------------

int Boite(TForm* desactivee, const AnsiString& texte, const char* titre, UINT drapeaux) {
    if (desactivee) desactivee->Enabled = false;
    int reponse = MessageBoxA(GetDesktopWindow(), texte.c_str(), titre, drapeaux);
    if (desactivee) desactivee->Enabled = true;
    return reponse;
}

// ---- dates -----------------------------------------------------------------

AnsiString TexteDate(int date) {
    int annee = date / 10000;
    int mois = (date - annee * 10000) / 100;
    int jour = date - annee * 10000 - mois * 100;
    AnsiString texte;
    if (jour < 10) texte += "0";
    texte += IntToStr(jour) + "\\";
    if (mois < 10) texte += "0";
    texte += IntToStr(mois) + "\\" + IntToStr(annee);
    return texte;
}

int NumeroDate(TDateTime date) {
    unsigned short annee, mois, jour;
    DecodeDate(date, annee, mois, jour);
    return annee * 10000 + mois * 100 + jour;
}

TDateTime DateDeNumero(int date) {
    return EncodeDate(date / 10000, (date % 10000) / 100, date % 100);
}

// ---- the record and its list ----------------------------------------------

Compte::Compte()
    : EnModification(Transactions.end()),
      DebutFiche(0),
      NumFiche(0),
      SoldeDepart(0.0),
      DateDepart(0),
      ResteACocher(0),
      SoldeReel(0.0),
      corbeille(nullptr),
      imprimer(nullptr) {}

Compte::~Compte() { ViderTransactions(); }

void Compte::ViderTransactions() {
    for (Transaction* t : Transactions) delete t;
    Transactions.clear();
}

void Compte::CalculerSoldes(ListeTransactions::iterator depuis) {
    if (depuis == Transactions.end()) return;
    double solde = depuis == Transactions.begin() ? SoldeDepart : (*std::prev(depuis))->Solde;
    for (auto it = depuis; it != Transactions.end(); ++it) {
        solde = solde + Signe(*it);
        (*it)->Solde = solde;
    }
}

AnsiString Compte::ArrondirSolde(double valeur, int decimales) {
    return CentText(valeur, decimales);
}

// ---- page display ----------------------------------------------------------

void Compte::AfficherFiche(ModeFiche mode) {
    TFormCompte* f = FormCompte;
    int n = (int)Transactions.size();
    int nbFiches = (n - 1) / TransactionsParFiche + 1;

    if (mode == FicheCourante && n < DebutFiche + TransactionsParFiche) mode = DerniereFiche;
    bool deplace = false;
    if (mode == FichePrecedente && NumFiche > 1) {
        DebutFiche -= TransactionsParFiche;
        NumFiche--;
        deplace = true;
    } else if (mode == FicheSuivante && NumFiche < nbFiches) {
        DebutFiche += TransactionsParFiche;
        NumFiche++;
        deplace = true;
    }
    if (mode == DerniereFiche || (deplace && NumFiche == nbFiches)) {
        DebutFiche = (nbFiches - 1) * TransactionsParFiche;
        NumFiche = nbFiches;
    } else if (mode == PremiereFiche || (deplace && NumFiche == 1)) {
        DebutFiche = 0;
        NumFiche = 1;
    }

    f->LabelFiche->Caption = IntToStr(NumFiche) + " / " + IntToStr(nbFiches);

    TStringGrid* grille = f->StringGridCompte;
    for (int r = 0; r < TransactionsParFiche; r++) {
        for (int c = 0; c < 5; c++) grille->Cells[c][r] = "";
        f->CheckListBoxEtat->Checked[r] = false;
        f->CheckListBoxEtatVerif->Checked[r] = false;
    }

    if (n > 0) {
        auto it = Transactions.begin();
        for (int i = 0; i < DebutFiche && it != Transactions.end(); i++) ++it;
        for (int r = 0; r < TransactionsParFiche && it != Transactions.end(); r++, ++it) {
            Transaction* t = *it;
            grille->Cells[0][r] = TexteDate(t->Date);
            grille->Cells[1][r] = t->Libelle;
            grille->Cells[t->Debit ? 2 : 3][r] = FloatToStr(t->Montant);
            grille->Cells[4][r] = ArrondirSolde(t->Solde, 2);
            f->CheckListBoxEtat->Checked[r] = t->Etat;
            f->CheckListBoxEtatVerif->Checked[r] = t->Verif;
        }
    }

    double theorique = Transactions.empty() ? SoldeDepart : Transactions.back()->Solde;
    f->LabelSoldeTheorique->Caption = "Solde Théorique : " + ArrondirSolde(theorique, 2) + " €";
}

void Compte::AfficherResteACocher() {
    FormCompte->LabelResteCocher->Caption = "Reste à cocher : " + IntToStr(ResteACocher);
}

void Compte::AfficherSoldeReel() {
    FormCompte->LabelSoldeReel->Caption = "Solde Réel :  " + ArrondirSolde(SoldeReel, 2) + " €";
}

// ---- the account file -------------------------------------------------------

AnsiString Compte::LireLigne(std::istream& flux, bool* suite) {
    AnsiString texte;
    while (!flux.eof()) {
        int octet = flux.get();
        if (octet == std::char_traits<char>::eof() || octet == '\r') {
            flux.get();
            break;
        }
        if (octet == '\n') break;
        texte += (char)octet;
    }
    if (suite) *suite = !flux.eof();
    return texte;
}

void Compte::PointEnVirgule(AnsiString& texte) {
    // Files hold "."; the conversion takes the locale's separator.
    for (char& c : texte)
        if (c == '.') c = DecimalSeparator;
}

namespace {

// Splits a record line at its separators; npos when a separator is missing.
size_t Separateur(const AnsiString& ligne, size_t depuis) {
    return ligne.find(SeparateurChamp, depuis);
}

bool Drapeau(char octet) { return StrToInt(AnsiString(1, octet)) != 0; }

void CaptionsCompte(const AnsiString& nom) {
    FormCompte->Caption = "  Compte :    " + nom;
    FormCorbeille->Caption = "  Compte :    " + nom;
}

}  // namespace

int Compte::Ouvrir(AnsiString chemin, AnsiString nom) {
    // The transaction being modified is freed below: the modification ends as "Annuler" does.
    if (EnModeModification()) QuitterModif();
    ViderTransactions();
    DebutFiche = 0;
    NumFiche = 0;
    SoldeDepart = 0;
    DateDepart = 0;
    ResteACocher = 0;
    SoldeReel = 0;
    try {
        corbeille->Charger(chemin);

        WinInFile fichier(chemin, std::ios::in | std::ios::binary);
        if (!fichier.is_open()) return 0;

        int nombre = StrToInt(LireLigne(fichier));
        AnsiString depart = LireLigne(fichier);
        if (depart.empty()) {
            if (FormSolde->ShowModal() != mrOk) return 2;
            SoldeDepart = StrToFloat(FormSolde->EditSolde->Text);
            DateDepart = NumeroDate(FormSolde->DateTimePickerSolde->Date);
            Chemin = chemin;
            Nom = nom;
            CaptionsCompte(Nom);
            SoldeReel = SoldeDepart;
            AfficherResteACocher();
            AfficherSoldeReel();
            return 1;
        }

        size_t s1 = Separateur(depart, 0);
        AnsiString champDate = depart.substr(0, s1);
        AnsiString champSolde;
        if (s1 != AnsiString::npos) {
            size_t s2 = Separateur(depart, s1 + 1);
            champSolde = depart.substr(s1 + 1, s2 == AnsiString::npos ? AnsiString::npos : s2 - s1 - 1);
        }
        PointEnVirgule(champSolde);
        SoldeDepart = StrToFloat(champSolde);
        DateDepart = StrToInt(champDate);
        SoldeReel = SoldeDepart;

        for (int i = 0; i < nombre; i++) {
            AnsiString ligne = LireLigne(fichier);
            size_t a = Separateur(ligne, 0);
            size_t b = a == AnsiString::npos ? a : Separateur(ligne, a + 1);
            size_t c = b == AnsiString::npos ? b : Separateur(ligne, b + 1);
            if (c == AnsiString::npos || ligne.size() < c + 4)
                throw EConvertError("ligne de transaction incomplète");
            AnsiString montant = ligne.substr(b + 1, c - b - 1);
            PointEnVirgule(montant);

            auto t = std::make_unique<Transaction>();
            t->Date = StrToInt(ligne.substr(0, a));
            t->Libelle = ligne.substr(a + 1, b - a - 1);
            t->Montant = StrToFloat(montant);
            t->Debit = Drapeau(ligne[c + 1]);
            t->Etat = Drapeau(ligne[c + 2]);
            t->Verif = Drapeau(ligne[c + 3]);
            t->Solde = 0;
            if (t->Etat)
                SoldeReel += Signe(t.get());
            else
                ResteACocher++;
            Transactions.push_back(t.release());
        }
        fichier.close();

        Chemin = chemin;
        Nom = nom;
        CaptionsCompte(Nom);
        CalculerSoldes(Transactions.begin());
        AfficherResteACocher();
        AfficherSoldeReel();
        return 1;
    } catch (...) {
        return 0;
    }
}

void Compte::Enregistrer() {
    std::ostringstream contenu;
    contenu.imbue(std::locale::classic());
    // Enough digits that every amount reads back to the cent.
    contenu.precision(15);
    contenu << Transactions.size() << "\n";
    contenu << DateDepart << SeparateurChamp << SoldeDepart << "\n";
    for (const Transaction* t : Transactions) {
        contenu << t->Date << SeparateurChamp << t->Libelle << SeparateurChamp << t->Montant
                << SeparateurChamp << (t->Debit ? '1' : '0') << (t->Etat ? '1' : '0')
                << (t->Verif ? '1' : '0') << "\n";
    }

    // Written to a temporary file and renamed over the old one: a failed save leaves the
    // account file as it was. The account file must exist: nothing is created here.
    if (!ReplaceFileContent(Chemin, contenu.str())) {
        Boite(FormCompte, "Le compte \"" + Nom + "\" n'a pas put être enregistrer",
              "Erreur sauvegarde", MB_OK | MB_ICONERROR);
        return;
    }
    corbeille->Sauvegarder();
}

// ---- transaction operations -----------------------------------------------

ListeTransactions::iterator Compte::PositionLigne(int ligne) {
    int index = DebutFiche + ligne;
    if (ligne < 0 || index < 0 || index >= (int)Transactions.size()) return Transactions.end();
    return std::next(Transactions.begin(), index);
}

int Compte::DateSaisie() const { return NumeroDate(FormCompte->DateTimePicker->Date); }

bool Compte::DateAvantDepart() {
    if (DateDepart <= DateSaisie()) return false;
    Boite(FormCompte, "La Date est antérieure à celle du départ.", "Erreur Date",
          MB_OK | MB_ICONERROR);
    return true;
}

Transaction* Compte::TransactionSaisie() const {
    TFormCompte* f = FormCompte;
    auto t = std::make_unique<Transaction>();
    t->Date = DateSaisie();
    t->Montant = StrToFloat(f->EditMontant->Text);
    t->Libelle = f->ComboBoxLibelle->Text;
    t->Debit = f->RadioButtonDebit->Checked;
    t->Etat = false;
    t->Verif = false;
    t->Solde = 0;
    return t.release();
}

void Compte::Retirer(ListeTransactions::iterator position) {
    delete *position;
    auto suivante = Transactions.erase(position);
    CalculerSoldes(suivante);
    AfficherFiche(FicheCourante);
}

void Compte::AjouterTransaction(bool nouvelle) {
    if (DateAvantDepart()) return;
    Transaction* t = TransactionSaisie();
    auto position = Transactions.begin();
    while (position != Transactions.end() && (*position)->Date <= t->Date) ++position;
    position = Transactions.insert(position, t);
    CalculerSoldes(position);
    if (nouvelle) {
        AfficherFiche(DerniereFiche);
        ResteACocher++;
        AfficherResteACocher();
    } else {
        AfficherFiche(FicheCourante);
    }
    FormCompte->EditMontant->Text = "";
    FormCompte->ComboBoxLibelle->Text = "";
}

void Compte::SupprimerTransaction(int ligne, bool confirmer) {
    auto position = PositionLigne(ligne);
    if (position == Transactions.end()) return;
    if (confirmer) {
        if (Boite(FormCompte, "Voulez-vous supprimer cette transaction ?", "Demande de suppression",
                  MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        Transaction* t = *position;
        if (!t->Etat) {
            ResteACocher--;
            AfficherResteACocher();
        } else {
            SoldeReel -= Signe(t);
            AfficherSoldeReel();
        }
        corbeille->Ajouter(position);
    }
    Retirer(position);
}

void Compte::Modifier(int ligne) {
    auto position = PositionLigne(ligne);
    if (position == Transactions.end()) return;
    Transaction* t = *position;
    TFormCompte* f = FormCompte;
    // Encoding the date first: a damaged date fails before modify mode starts.
    TDateTime date = DateDeNumero(t->Date);
    EnModification = position;
    f->ComboBoxLibelle->Text = t->Libelle;
    f->EditMontant->Text = FloatToStr(t->Montant);
    if (t->Debit)
        f->RadioButtonDebit->Checked = true;
    else
        f->RadioButtonCredit->Checked = true;
    f->DateTimePicker->Date = date;
    f->BtmModifOk->Visible = true;
    f->BtmModifAnnuler->Visible = true;
    f->BtmSupprimer->Enabled = false;
}

void Compte::ModifOk() {
    if (!EnModeModification()) return;
    if (DateAvantDepart()) return;
    Transaction* ancienne = *EnModification;
    bool etait = ancienne->Etat;
    double signe = Signe(ancienne);
    if (ancienne->Date == DateSaisie()) {
        Transaction* nouvelle = TransactionSaisie();
        *EnModification = nouvelle;
        delete ancienne;
        CalculerSoldes(EnModification);
    } else {
        auto position = EnModification;
        EnModification = Transactions.end();  // never left pointing at the freed record
        Retirer(position);
        AjouterTransaction(false);
    }
    QuitterModif();
    AfficherFiche(FicheCourante);
    if (etait) {
        ResteACocher++;
        SoldeReel -= signe;
        AfficherResteACocher();
        AfficherSoldeReel();
    }
    FormCompte->EditMontant->Text = "";
    FormCompte->ComboBoxLibelle->Text = "";
}

void Compte::QuitterModif() {
    TFormCompte* f = FormCompte;
    EnModification = Transactions.end();
    f->BtmModifOk->Visible = false;
    f->BtmModifAnnuler->Visible = false;
    f->EditMontant->Text = "";
    f->ComboBoxLibelle->Text = "";
    f->DateTimePicker->Date = Now();
    f->RadioButtonDebit->Checked = true;
    f->BtmSupprimer->Enabled = true;
}

bool Compte::ChangerEtat(int ligne, bool coche) {
    auto position = PositionLigne(ligne);
    if (position == Transactions.end()) return false;
    Transaction* t = *position;
    t->Etat = coche;
    if (coche) {
        ResteACocher--;
        SoldeReel += Signe(t);
    } else {
        ResteACocher++;
        SoldeReel -= Signe(t);
    }
    AfficherResteACocher();
    AfficherSoldeReel();
    return true;
}

bool Compte::ChangerVerif(int ligne, bool coche) {
    auto position = PositionLigne(ligne);
    if (position == Transactions.end()) return false;
    (*position)->Verif = coche;
    return true;
}

// ---- labels -------------------------------------------------------------------

void Compte::ChargerLibelles() {
    TComboBox* boite = FormCompte->ComboBoxLibelle;
    boite->Items->Clear();
    boite->Text = "";
    AnsiString fichier = Nom + ".txt";
    WinInFile lecture(fichier, std::ios::in);
    if (lecture.is_open()) {
        bool suite = true;
        while (suite) {
            AnsiString ligne = LireLigne(lecture, &suite);
            if (!ligne.empty()) boite->Items->Add(ligne);
        }
        lecture.close();
        return;
    }
    static const char* const presets[] = {"Chéque",    "Rétrait Crédit Agricole",
                                          "Rétrait La Poste", "E.Leclerc",
                                          "Intermarché", "Essence"};
    WinOutFile ecriture(fichier, std::ios::out);
    for (const char* libelle : presets) ecriture << libelle << "\n";
    ecriture.close();
    for (const char* libelle : presets) boite->Items->Add(libelle);
}

void Compte::EditerLibelles() {
    AnsiString fichier = Nom + ".txt";
    SHELLEXECUTEINFOA info = {};
    info.cbSize = 60;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = fichier.c_str();
    info.lpParameters = "";
    info.nShow = SW_SHOWDEFAULT;
    FormCompte->Visible = false;
    ShellExecuteExA(&info);
    WaitForSingleObject(info.hProcess, INFINITE);
    if (info.hProcess) CloseHandle(info.hProcess);
    FormCompte->Visible = true;
}

// ---- printing -------------------------------------------------------------------

void Compte::LancerImpression() {
    if (FormImpression->ShowModal() != mrOk) return;
    // The statement takes its balances from its first and last transaction: with none,
    // there is nothing to print.
    auto rienAImprimer = [] {
        Boite(FormCompte,
              "Aucune transaction \xE0 imprimer pour cette p\xE9"
              "riode.",
              "Impression", MB_ICONINFORMATION);
    };
    if (FormImpression->Selection == 0) {
        if (Transactions.empty()) {
            rienAImprimer();
            return;
        }
        imprimer->ImprimerReleve(Nom, Transactions, DateDepart, Transactions.back()->Date);
        return;
    }
    int debut = FormImpression->DateDebut;
    int fin = FormImpression->DateFin;
    // In date order, the period's run ends at the first transaction after it.
    ListeTransactions selection;  // owns nothing
    bool commencee = false;
    for (Transaction* t : Transactions) {
        if (t->Date >= debut && t->Date <= fin) {
            selection.push_back(t);
            commencee = true;
        } else if (commencee) {
            break;
        }
    }
    if (selection.empty()) {
        rienAImprimer();
        return;
    }
    imprimer->ImprimerReleve(Nom, selection, debut, fin);
}
