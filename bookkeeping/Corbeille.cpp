#include "Corbeille.h"

#include <iterator>

#include "FileStreams.h"
#include "RecordLine.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformutilisateur.h"
#include "Windows.h"

namespace {

bool Question(const char* texte, const char* titre) {
    return Boite(FormCorbeille, texte, titre, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

}  // namespace

Corbeille::Corbeille() : compte(nullptr) {}

Corbeille::~Corbeille() { Effacer(); }

void Corbeille::Effacer() {
    for (TCorbeille* entree : Liste) delete entree;
    Liste.clear();
}

std::list<TCorbeille*>::iterator Corbeille::Entree(int k) {
    if (k < 0 || k >= (int)Liste.size()) return Liste.end();
    return std::next(Liste.begin(), k);
}

void Corbeille::Charger(AnsiString cheminCompte) {
    NomFichier = cheminCompte.substr(0, cheminCompte.size() - 3) + "cob";
    Effacer();
    fichierEndommage = false;
    if (!FileExists(NomFichier)) return;

    WinInFile fichier(NomFichier, std::ios::in | std::ios::binary);
    if (!fichier.is_open()) {
        Boite(FormUtilisateur, "Impossible de recupere les données de la corbeille",
              "Erreur d'ouverture", MB_OK | MB_ICONERROR);
        return;
    }
    try {
        int nombre = StrToInt(Compte::LireLigne(fichier));
        for (int i = 0; i < nombre; i++) {
            RecordReader ligne(Compte::LireLigne(fichier));
            AnsiString suppression = ligne.SeparatedField();
            AnsiString libelle = ligne.SeparatedField();
            AnsiString montant = ligne.SeparatedField();
            AnsiString date = ligne.SeparatedField();
            char debit = ligne.Bytes(1)[0];

            TCorbeille entree;
            entree.Date = StrToInt(date);
            entree.Libelle = libelle;
            entree.Montant = ReadNumber(montant);
            entree.Debit = ReadFlag(debit);
            entree.DateSuppression = StrToInt(suppression);
            Liste.push_back(new TCorbeille(entree));
        }
    } catch (...) {
        fichierEndommage = true;
        Boite(FormUtilisateur,
              "Impossible de recupere les données de la corbeille, le fichier est peut "
              "être corromput.",
              "Erreur d'ouverture", MB_OK | MB_ICONERROR);
    }
}

void Corbeille::Afficher() {
    TStringGrid* grille = FormCorbeille->StringGridCorbeille;
    int nombre = (int)Liste.size();
    grille->RowCount = nombre > 15 ? nombre : 15;
    int lignes = grille->RowCount;
    for (int r = 0; r < lignes; r++)
        for (int c = 0; c < 5; c++) grille->Cells[c][r] = "";
    int r = 0;
    for (TCorbeille* entree : Liste) {
        grille->Cells[0][r] = TexteDate(entree->DateSuppression);
        grille->Cells[1][r] = entree->Libelle;
        grille->Cells[2][r] = FloatToStr(entree->Montant);
        grille->Cells[3][r] = entree->Debit ? "Débit" : "Crédit";
        grille->Cells[4][r] = TexteDate(entree->Date);
        r++;
    }
}

void Corbeille::GarderCopieEndommagee() {
    // Gone since the opening: nothing of it is left to lose.
    if (!FileExists(NomFichier)) {
        fichierEndommage = false;
        return;
    }
    // First free name beside the bin file: <name>.cob.endommage, then .endommage2, ...
    WinInFile ancien(NomFichier, std::ios::in | std::ios::binary);
    if (!ancien.is_open()) return;
    std::string octets((std::istreambuf_iterator<char>(ancien)), std::istreambuf_iterator<char>());
    AnsiString copie = NomFichier + ".endommage";
    for (int n = 2; FileExists(copie); n++) copie = NomFichier + ".endommage" + IntToStr(n);
    if (CreateFileContent(copie, octets, false)) fichierEndommage = false;
}

bool Corbeille::Sauvegarder() {
    if (fichierEndommage) GarderCopieEndommagee();

    AnsiString contenu = IntToStr(Liste.size()) + "\n";
    for (TCorbeille* entree : Liste)
        contenu += RecordWriter()
                       .Integer(entree->DateSuppression)
                       .Label(entree->Libelle)
                       .Number(entree->Montant)
                       .Integer(entree->Date)
                       .Flags({entree->Debit})
                       .Line() +
                   "\n";
    // The first save creates the file, whole or not at all.
    bool ecrit = !fichierEndommage && (FileExists(NomFichier) ? ReplaceFileContent(NomFichier, contenu)
                                                              : CreateFileContent(NomFichier, contenu));
    if (!ecrit) {
        Boite(FormCompte, "La corbeille n'a pas put être enregistrer", "Erreur sauvegarde",
              MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void Corbeille::Ajouter(ListeTransactions::iterator position) {
    Transaction* t = *position;
    TCorbeille* entree = new TCorbeille;
    entree->Libelle = t->Libelle;
    entree->Montant = t->Montant;
    entree->Date = t->Date;
    entree->Debit = t->Debit;
    entree->DateSuppression = NumeroDate(Date());
    Liste.push_front(entree);
}

void Corbeille::Restaurer(int k) {
    auto position = Entree(k);
    if (position == Liste.end()) return;
    if (!Question("Voulez vous restaurer cette transaction ?", "Demande de restauration")) return;

    TCorbeille* entree = *position;
    bool refusee = entree->Date < compte->DateDepart;
    // A damaged date fails here, before the user's input is touched.
    TDateTime dateEntree = DateDeNumero(entree->Date);

    TFormCompte* f = FormCompte;
    AnsiString montant = f->EditMontant->Text;
    AnsiString libelle = f->ComboBoxLibelle->Text;
    AnsiString date = DateTimeToStr(f->DateTimePicker->DateTime);
    bool debit = f->RadioButtonDebit->Checked;

    f->EditMontant->Text = FloatToStr(entree->Montant);
    f->ComboBoxLibelle->Text = entree->Libelle;
    ChooseDebitOrCredit(entree->Debit);
    f->DateTimePicker->Date = dateEntree;

    compte->AjouterTransaction(true);

    f->EditMontant->Text = montant;
    f->ComboBoxLibelle->Text = libelle;
    ChooseDebitOrCredit(debit);
    f->DateTimePicker->DateTime = StrToDateTime(date);

    if (!refusee) {
        delete entree;
        Liste.erase(position);
    }
    Afficher();
}

void Corbeille::Supprimer(int k) {
    auto position = Entree(k);
    if (position == Liste.end()) return;
    if (!Question("Voulez vous supprimer cette transaction ?", "Demande de suppression")) return;
    delete *position;
    Liste.erase(position);
    Afficher();
}

void Corbeille::Vider() {
    if (!Question("Voulez vous vider la corbeille ?", "Vider Corbeille")) return;
    Effacer();
    Afficher();
}
