/*
 * Holds copies of deleted transactions for the open account and stores them in a file beside the
 * account's own. Compte drives it: Charger runs during opening, Ajouter just before a record is
 * freed, Sauvegarder after the account is written. Restaurer goes the other way, by filling the
 * account window's inputs and calling AjouterTransaction, so SetCompte must come first. Entries
 * are owned through raw pointers, and a list position k is also the grid row drawn by Afficher.
 */
#include "Corbeille.h"

#include <iterator>

#include "FileStreams.h"
#include "RecordLine.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformutilisateur.h"
#include "Windows.h"

namespace {

bool Ask(const char* text, const char* caption) {
    return ShowBox(FormCorbeille, text, caption, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

}  // namespace

Corbeille::Corbeille() : compte(nullptr) {}

Corbeille::~Corbeille() { Effacer(); }

void Corbeille::Effacer() {
    for (TCorbeille* entry : Liste) delete entry;
    Liste.clear();
}

// A row beyond the entries, such as the blank ones that pad the grid, gives end().
std::list<TCorbeille*>::iterator Corbeille::EntryAt(int k) {
    if (k < 0 || k >= (int)Liste.size()) return Liste.end();
    return std::next(Liste.begin(), k);
}

void Corbeille::Charger(AnsiString accountPath) {
    // Swaps the last three characters, so a path ending in a dot and three letters keeps its dot
    // and gets the bin's extension.
    NomFichier = accountPath.substr(0, accountPath.size() - 3) + "cob";
    Effacer();
    damagedFile = false;
    // A missing file is simply an empty bin, without a message.
    if (!FileExists(NomFichier)) return;

    WinInFile file(NomFichier, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        ShowBox(FormUtilisateur, "Impossible de recupere les données de la corbeille",
                "Erreur d'ouverture", MB_OK | MB_ICONERROR);
        return;
    }
    try {
        int count = StrToInt(Compte::LireLigne(file));
        for (int i = 0; i < count; i++) {
            RecordReader record(Compte::LireLigne(file));
            AnsiString deletionDate = record.SeparatedField();
            AnsiString label = record.SeparatedField();
            AnsiString amount = record.SeparatedField();
            AnsiString date = record.SeparatedField();
            char debit = record.Bytes(1)[0];

            // Filled on the stack and copied to the heap only when every field converted, so a bad
            // line allocates nothing. Entries read before it stay in the list.
            TCorbeille entry;
            entry.Date = StrToInt(date);
            entry.Libelle = label;
            entry.Montant = ReadNumber(amount);
            entry.Debit = ReadFlag(debit);
            entry.DateSuppression = StrToInt(deletionDate);
            Liste.push_back(new TCorbeille(entry));
        }
    } catch (...) {
        damagedFile = true;
        ShowBox(FormUtilisateur,
                "Impossible de recupere les données de la corbeille, le fichier est peut "
                "être corromput.",
                "Erreur d'ouverture", MB_OK | MB_ICONERROR);
    }
}

void Corbeille::Afficher() {
    TStringGrid* grid = FormCorbeille->StringGridCorbeille;
    int count = (int)Liste.size();
    // At least 15 rows are kept, so a short bin still fills the grid with blank lines.
    grid->RowCount = count > 15 ? count : 15;
    int rows = grid->RowCount;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < 5; c++) grid->Cells[c][r] = "";
    int r = 0;
    for (TCorbeille* entry : Liste) {
        grid->Cells[0][r] = DateText(entry->DateSuppression);
        grid->Cells[1][r] = entry->Libelle;
        grid->Cells[2][r] = FloatToStr(entry->Montant);
        grid->Cells[3][r] = entry->Debit ? "Débit" : "Crédit";
        grid->Cells[4][r] = DateText(entry->Date);
        r++;
    }
}

void Corbeille::KeepDamagedCopy() {
    // Gone since the opening: nothing of it is left to lose.
    if (!FileExists(NomFichier)) {
        damagedFile = false;
        return;
    }
    // First free name beside the bin file: <name>.cob.endommage, then .endommage2, ...
    WinInFile old(NomFichier, std::ios::in | std::ios::binary);
    // The flag stays set when the file cannot be read or copied, and Sauvegarder then refuses to
    // overwrite it.
    if (!old.is_open()) return;
    std::string bytes((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    AnsiString copy = NomFichier + ".endommage";
    for (int n = 2; FileExists(copy); n++) copy = NomFichier + ".endommage" + IntToStr(n);
    if (CreateFileContent(copy, bytes, false)) damagedFile = false;
}

bool Corbeille::Sauvegarder() {
    // Has to run before the write, which would replace the damaged bytes. If no copy could be
    // made, the save fails with its message and the file stays as it is.
    if (damagedFile) KeepDamagedCopy();

    AnsiString content = IntToStr(Liste.size()) + "\n";
    for (TCorbeille* entry : Liste)
        content += RecordWriter()
                       .Integer(entry->DateSuppression)
                       .Label(entry->Libelle)
                       .Number(entry->Montant)
                       .Integer(entry->Date)
                       .Flags({entry->Debit})
                       .Line() +
                   "\n";
    // The first save creates the file, whole or not at all.
    bool written = !damagedFile && (FileExists(NomFichier) ? ReplaceFileContent(NomFichier, content)
                                                           : CreateFileContent(NomFichier, content));
    if (!written) {
        ShowBox(FormCompte, "La corbeille n'a pas put être enregistrer", "Erreur sauvegarde",
                MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Copies the fields, leaving the transaction to its caller, which still has to free it. The tick
// is not kept, so a restored transaction comes back unticked.
void Corbeille::Ajouter(TransactionList::iterator position) {
    Transaction* t = *position;
    TCorbeille* entry = new TCorbeille;
    entry->Libelle = t->Libelle;
    entry->Montant = t->Montant;
    entry->Date = t->Date;
    entry->Debit = t->Debit;
    entry->DateSuppression = DateNumber(Date());
    Liste.push_front(entry);
}

void Corbeille::Restaurer(int k) {
    auto position = EntryAt(k);
    if (position == Liste.end()) return;
    if (!Ask("Voulez vous restaurer cette transaction ?", "Demande de restauration")) return;

    TCorbeille* entry = *position;
    // AjouterTransaction reports no result, so its own date test is made here in advance; a
    // refused entry then stays in the bin.
    bool refused = entry->Date < compte->DateDepart;
    // A damaged date fails here, before the user's input is touched.
    TDateTime entryDate = DateOfNumber(entry->Date);

    TFormCompte* f = FormCompte;
    // The inputs are borrowed to carry the entry, so whatever the user was typing is set aside.
    AnsiString savedAmount = f->EditMontant->Text;
    AnsiString savedLabel = f->ComboBoxLibelle->Text;
    AnsiString savedDate = DateTimeToStr(f->DateTimePicker->DateTime);
    bool savedDebit = f->RadioButtonDebit->Checked;

    // The picker refuses a day it cannot hold (before 1752) and then keeps its own: written
    // first, so a refusal leaves every field of the user's input as it was. The date write
    // fires no handler, so the order changes nothing else.
    f->DateTimePicker->Date = entryDate;
    f->EditMontant->Text = FloatToStr(entry->Montant);
    f->ComboBoxLibelle->Text = entry->Libelle;
    ChooseDebitOrCredit(entry->Debit);

    compte->AjouterTransaction(true);

    // Put back only after the call, which reads these fields and clears two of them when it
    // succeeds.
    f->EditMontant->Text = savedAmount;
    f->ComboBoxLibelle->Text = savedLabel;
    ChooseDebitOrCredit(savedDebit);
    f->DateTimePicker->DateTime = StrToDateTime(savedDate);

    // The account made its own record from the inputs, so the bin's copy can be freed.
    if (!refused) {
        delete entry;
        Liste.erase(position);
    }
    Afficher();
}

void Corbeille::Supprimer(int k) {
    auto position = EntryAt(k);
    if (position == Liste.end()) return;
    if (!Ask("Voulez vous supprimer cette transaction ?", "Demande de suppression")) return;
    delete *position;
    Liste.erase(position);
    Afficher();
}

void Corbeille::Vider() {
    if (!Ask("Voulez vous vider la corbeille ?", "Vider Corbeille")) return;
    Effacer();
    Afficher();
}
