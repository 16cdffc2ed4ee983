#include "Imprimer.h"

#include <iterator>
#include <locale>
#include <memory>
#include <sstream>

#include "CentRounding.h"
#include "ClassLibrary.h"
#include "DateText.h"
#include "FileStreams.h"
#include "Windows.h"

namespace {

// The first page's table takes 46 lines, every later page's 52.
const int LignesPremierePage = 46;
const int LignesPageSuivante = 52;

struct Racine {
    const char* nom;
    HKEY cle;
};
const Racine Racines[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

// The root key of a name, compared whole and with its case.
bool TrouverRacine(const AnsiString& nom, HKEY& cle) {
    for (const Racine& r : Racines) {
        if (nom == r.nom) {
            cle = r.cle;
            return true;
        }
    }
    return false;
}

// The user's own text in the document: no character of it becomes markup.
AnsiString TexteHtml(const AnsiString& texte) {
    AnsiString sortie;
    for (char c : texte) {
        switch (c) {
            case '&': sortie += "&amp;"; break;
            case '<': sortie += "&lt;"; break;
            case '>': sortie += "&gt;"; break;
            case '"': sortie += "&quot;"; break;
            default: sortie += c;
        }
    }
    return sortie;
}

void Decomposer(int date, int& annee, int& mois, int& jour) {
    annee = date / 10000;
    mois = (date - annee * 10000) / 100;
    jour = date - annee * 10000 - mois * 100;
}

// "5 Mars 2006"
AnsiString TextePeriode(int date) {
    int annee, mois, jour;
    Decomposer(date, annee, mois, jour);
    return IntToStr(jour) + " " + Imprimer::NomMois(mois) + " " + IntToStr(annee);
}

double Signe(const Transaction* t) { return t->Debit ? -t->Montant : t->Montant; }

// The output stream's own number form: six significant digits and "." whatever the locale.
AnsiString TexteFlux(double valeur) {
    std::ostringstream flux;
    flux.imbue(std::locale::classic());
    flux << valeur;
    return flux.str();
}

AnsiString LigneSolde(double solde) {
    bool rouge = solde < 0;
    AnsiString ligne = "<P ALIGN=LEFT>";
    if (rouge) ligne += "<FONT COLOR=\"#ff0000\">";
    ligne += "<B>" + TexteFlux(solde) + " &euro;</B>";
    if (rouge) ligne += "</FONT>";
    return ligne + "</P>";
}

// The account window, found by its name among the application's forms: the statement writer
// knows no form of the program.
TForm* FicheCompte() {
    if (!Application) return nullptr;
    for (int i = 0; i < Application->ComponentCount(); i++) {
        TForm* fiche = dynamic_cast<TForm*>(Application->Components(i));
        if (fiche && fiche->Name == "FormCompte") return fiche;
    }
    return nullptr;
}

}  // namespace

// ---- the statement ---------------------------------------------------------------

void Imprimer::ImprimerReleve(AnsiString nom, const TransactionList& transactions, int debut,
                              int fin) {
    ConfigurerPage();

    WinOutFile flux("compte.html", std::ios::out);
    if (!flux.is_open()) {
        TForm* fiche = FicheCompte();
        if (fiche) fiche->Enabled = false;
        MessageBoxA(GetDesktopWindow(),
                    "Impossible de crée le fichier \" compte.html \" pour lancer l'impression.",
                    "erreur de création de fichier", MB_ICONERROR);
        if (fiche) fiche->Enabled = true;
        return;
    }
    flux.imbue(std::locale::classic());

    int n = static_cast<int>(transactions.size());
    int pages = n <= LignesPremierePage ? 1 : (n - LignesPremierePage - 1) / LignesPageSuivante + 2;
    int position = 0;
    int page = 1;
    // One reading of the clock: every footer shows the same day and time, which agree.
    TDateTime maintenant = Now();
    AnsiString date = DateToStr(maintenant);
    AnsiString heure = TimeToStr(maintenant);

    OuvrirDocument(flux);
    EcrireEnTete(flux, nom);
    EcrirePeriode(flux, transactions, debut, fin);
    EcrireTableau(flux, position, transactions, LignesPremierePage);
    EcrirePiedDePage(flux, page, pages, date, heure);
    for (int i = 1; i < pages; i++) {
        EcrireEnTete(flux, nom);
        EcrireTableau(flux, position, transactions, LignesPageSuivante);
        page++;
        EcrirePiedDePage(flux, page, pages, date, heure);
    }
    FermerDocument(flux);
    flux.close();

    ShellExecuteA(nullptr, "open", "compte.html", nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void Imprimer::OuvrirDocument(std::ostream& flux) { flux << "<HTML>\n<BODY>\n"; }

void Imprimer::FermerDocument(std::ostream& flux) { flux << "</BODY>\n</HTML>\n"; }

void Imprimer::EcrireEnTete(std::ostream& flux, const AnsiString& nom) {
    flux << "<TABLE WIDTH=100% BORDER=0 >\n"
            "  <COL WIDTH=12*>\n"
            "  <COL WIDTH=98*>\n"
            "  <COL WIDTH=145*>\n"
            "  <TR>\n"
            "      <TD ROWSPAN=2 WIDTH=5%>\n"
            "          <P><IMG SRC=\"Propos.jpg\" WIDTH=42 HEIGHT=48></P>\n"
            "      </TD>\n"
            "      <TD WIDTH=38%>\n"
            "          <P><FONT COLOR=\"#0000ff\"><FONT SIZE=5><B>Relevé de Compte</B></FONT>"
            "</FONT></P>\n"
            "      </TD>\n"
            "      <TD WIDTH=57%>\n"
            "          <P ALIGN=RIGHT><FONT COLOR=\"#0000ff\"><FONT SIZE=5><B>"
         << TexteHtml(nom)
         << "</B></FONT></FONT></P>\n"
            "      </TD>\n"
            "  </TR>\n"
            "  <TR>\n"
            "      <TD COLSPAN=2 WIDTH=95%>\n"
            "          <HR>\n"
            "      </TD>\n"
            "  </TR>\n"
            "</TABLE>\n";
}

void Imprimer::EcrirePeriode(std::ostream& flux, const TransactionList& transactions,
                             int debut, int fin) {
    // An empty list has no balance to show: both are 0.
    double ouverture = 0;
    double cloture = 0;
    if (!transactions.empty()) {
        ouverture = transactions.front()->Solde - Signe(transactions.front());
        cloture = transactions.back()->Solde;
    }
    AnsiString d1 = TextePeriode(debut);
    AnsiString d2 = TextePeriode(fin);
    flux << "<P><FONT SIZE=4>Du <B>" << d1 << "</B> au <B>" << d2 << "</B></FONT></P>\n"
         << "<TABLE WIDTH=957>\n"
            "<COL WIDTH=211>\n"
            "<COL WIDTH=10>\n"
            "<COL WIDTH=724>\n"
            "<TR>\n"
            "<TD WIDTH=211>\n"
         << "<P>&nbsp;&nbsp;&nbsp;Solde du <B>" << d1 << "</B></P>\n"
         << "</TD>\n"
            "<TD WIDTH=10>\n"
            "<P>:</P>\n"
            "</TD>\n"
            "<TD WIDTH=724>\n"
         << LigneSolde(ouverture) << "\n"
         << "</TD>\n"
            "</TR>\n"
            "<TR>\n"
            "<TD WIDTH=211>\n"
            "<P>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;au\n"
         << "<B>" << d2 << "</B></P>\n"
         << "</TD>\n"
            "<TD WIDTH=10>\n"
            "<P>:</P>\n"
            "</TD>\n"
            "<TD WIDTH=724>\n"
         << LigneSolde(cloture) << "\n"
         << "</TD>\n"
            "</TR>\n"
            "</TABLE>\n";
}

void Imprimer::EcrireTableau(std::ostream& flux, int& position,
                             const TransactionList& transactions, int lignes) {
    flux << "<BR><TABLE WIDTH=100% BORDER=1 CELLPADDING=2 CELLSPACING=0>\n"
            "  <COL WIDTH=35*>\n"
            "  <COL WIDTH=93*>\n"
            "  <COL WIDTH=41*>\n"
            "  <COL WIDTH=46*>\n"
            "  <COL WIDTH=41*>\n"
            "  <TR>\n"
            "      <TD WIDTH=14%>\n"
            "          <P ALIGN=CENTER><B>Date</B></P>\n"
            "      </TD>\n"
            "      <TD WIDTH=38%>\n"
            "          <P ALIGN=CENTER><B>Libellé</B></P>\n"
            "      </TD>\n"
            "      <TD WIDTH=16%>\n"
            "          <P ALIGN=CENTER><B>Débit</B></P>\n"
            "      </TD>\n"
            "      <TD WIDTH=16%>\n"
            "          <P ALIGN=CENTER><B>Crédit</B></P>\n"
            "      </TD>\n"
            "      <TD WIDTH=16%>\n"
            "          <P ALIGN=CENTER><B>Solde</B></P>\n"
            "      </TD>\n"
            "</TR>\n"
            "<TR VALIGN=TOP>\n";

    static const char* const ouvertures[5] = {"   <TD WIDTH=14%>", "   <TD WIDTH=38%>",
                                              "   <TD WIDTH=16%>", "   <TD WIDTH=16%>",
                                              "   <TD WIDTH=16%>"};
    int n = static_cast<int>(transactions.size());
    int depart = position;
    TransactionList::const_iterator premiere = transactions.begin();
    std::advance(premiere, depart < n ? depart : n);
    for (int colonne = 0; colonne < 5; colonne++) {
        flux << ouvertures[colonne] << "\n";
        TransactionList::const_iterator it = premiere;
        for (int ligne = 0; ligne < lignes; ligne++) {
            const Transaction* t = depart + ligne < n ? *it++ : nullptr;
            AnsiString valeur;
            if (t) {
                switch (colonne) {
                    case 0: valeur = DateText(t->Date); break;
                    case 1: valeur = TexteHtml(t->Libelle); break;
                    case 2: valeur = t->Debit ? FloatToStr(t->Montant) : AnsiString(); break;
                    case 3: valeur = t->Debit ? AnsiString() : FloatToStr(t->Montant); break;
                    default: valeur = ArrondirSolde(t->Solde, 2); break;
                }
            }
            EcrireCellule(flux, valeur);
            if (colonne == 4) position++;
        }
        flux << "</P></TD>\n";
    }
    flux << "</TABLE>\n";
}

void Imprimer::EcrireCellule(std::ostream& flux, const AnsiString& valeur) {
    flux << (valeur.empty() ? AnsiString("&nbsp") : valeur) << "<br>\n";
}

void Imprimer::EcrirePiedDePage(std::ostream& flux, int page, int pages, const AnsiString& date,
                                const AnsiString& heure) {
    flux << "<TABLE WIDTH=100% BORDER=0 CELLPADDING=2 CELLSPACING=0>\n"
            "  <TR>\n"
            "      <TD>\n"
         << "          <P ALIGN=LEFT>" << date << "&nbsp;&nbsp;&nbsp;" << heure << "</P>\n"
         << "      </TD>\n"
            "      <TD>\n"
         << "          <P ALIGN=RIGHT>" << page << "&nbsp;/&nbsp;" << pages << "</P>\n"
         << "      </TD>\n"
            "  </TR>\n"
            "</TABLE>\n";
}

// ---- texts -----------------------------------------------------------------------

AnsiString Imprimer::NomMois(int mois) {
    static const char* const noms[12] = {"Janvier", "Février", "Mars",      "Avril",
                                         "Mai",     "Juin",    "Juillet",   "Août",
                                         "Septembre", "Octobre", "Novembre", "Décembre"};
    return mois >= 1 && mois <= 12 ? AnsiString(noms[mois - 1]) : AnsiString();
}

AnsiString Imprimer::ArrondirSolde(double valeur, int decimales) {
    return CentText(valeur, decimales);
}

// ---- the browser's page setup ----------------------------------------------------

void Imprimer::ConfigurerPage() {
    const AnsiString racine = "HKEY_CURRENT_USER";
    const AnsiString cle = "software\\microsoft\\internet explorer\\pagesetup";
    EcrireRegistre(racine, cle, "header", "");
    EcrireRegistre(racine, cle, "footer", "");
    EcrireRegistre(racine, cle, "margin_bottom", "0.49843");
    EcrireRegistre(racine, cle, "margin_left", "0.27559");
    EcrireRegistre(racine, cle, "margin_right", "0.19685");
    EcrireRegistre(racine, cle, "margin_top", "0.19685");
}

bool Imprimer::EcrireRegistre(AnsiString racine, AnsiString cle, AnsiString nom,
                              AnsiString valeur) {
    std::unique_ptr<TRegistry> registre(new TRegistry);
    registre->Access = KEY_ALL_ACCESS;
    HKEY cleRacine;
    if (!TrouverRacine(racine, cleRacine)) return false;
    registre->RootKey = cleRacine;
    if (!registre->OpenKey(cle, true)) return false;
    registre->WriteString(nom, valeur);
    // Read back through a second object while this one holds the key open.
    AnsiString lu;
    if (!LireRegistre(racine, cle, nom, lu)) return false;
    if (lu != valeur) return false;
    registre->CloseKey();
    return true;
}

bool Imprimer::LireRegistre(AnsiString racine, AnsiString cle, AnsiString nom,
                            AnsiString& valeur) {
    std::unique_ptr<TRegistry> registre(new TRegistry);
    registre->Access = KEY_ALL_ACCESS;
    HKEY cleRacine;
    if (!TrouverRacine(racine, cleRacine)) return false;
    registre->RootKey = cleRacine;
    if (!registre->KeyExists(cle)) {
        valeur = "";
        return false;
    }
    if (!registre->OpenKey(cle, true)) return false;
    if (!registre->ValueExists(nom)) return false;
    valeur = registre->ReadString(nom);
    registre->CloseKey();
    return true;
}
