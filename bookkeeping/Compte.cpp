/*
 * Keeps one account in memory as a date-ordered list of transactions it owns, and moves it between
 * its text file and the account window. Edits by grid row find their record through RowPosition,
 * change the list, then rerun CalculerSoldes from the first record affected. Running balances are
 * derived this way and not saved; SoldeReel and ResteACocher are instead adjusted step by step, so
 * each operation that adds, removes or ticks a record must keep them in line with the ticks.
 * SetCorbeille has to come before Ouvrir or Enregistrer, and SetImprimer before LancerImpression,
 * because they use those pointers directly.
 */
#include "Compte.h"

#include <iterator>
#include <memory>
#include <sstream>

#include "CentRounding.h"
#include "Dates.h"
#include "Codepage.h"
#include "Corbeille.h"
#include "FileStreams.h"
#include "Imprimer.h"
#include "RecordLine.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformimpression.h"
#include "Tformsolde.h"
#include "Windows.h"

// ---- message boxes -------------------------------------------------------------

int ShowBox(TForm* disabled, const AnsiString& text, const char* caption, UINT flags) {
    // The box belongs to the desktop, not to this form, so without disabling it the form would
    // still take clicks while the question is open.
    if (disabled) disabled->Enabled = false;
    int answer = MessageBoxA(GetDesktopWindow(), text.c_str(), caption, flags);
    if (disabled) disabled->Enabled = true;
    return answer;
}

// ---- the account window's input ----------------------------------------------

void ClearAmountAndLabel() {
    FormCompte->EditMontant->Text = "";
    FormCompte->ComboBoxLibelle->Text = "";
}

void ChooseDebitOrCredit(bool debit) {
    if (debit)
        FormCompte->RadioButtonDebit->Checked = true;
    else
        FormCompte->RadioButtonCredit->Checked = true;
}

// ---- dates -----------------------------------------------------------------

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

// The list holds raw pointers it owns, so the records are deleted before the nodes are dropped; an
// iterator kept on one of them is invalid afterwards.
void Compte::ViderTransactions() {
    for (Transaction* t : Transactions) delete t;
    Transactions.clear();
}

// Rebuilds the running balances from depuis to the end, trusting the balance stored just before
// it, or SoldeDepart at the head. With balances 100 and 80, inserting a debit of 10 between them
// and starting there gives 100, 90, 70. An end() position means nothing follows the change, so
// nothing is done.
void Compte::CalculerSoldes(TransactionList::iterator depuis) {
    if (depuis == Transactions.end()) return;
    double balance = depuis == Transactions.begin() ? SoldeDepart : (*std::prev(depuis))->Solde;
    for (auto it = depuis; it != Transactions.end(); ++it) {
        balance = balance + SignedAmount(*it);
        (*it)->Solde = balance;
    }
}

AnsiString Compte::ArrondirSolde(double valeur, int decimales) {
    return CentText(valeur, decimales);
}

// ---- page display ----------------------------------------------------------

void Compte::AfficherFiche(ModeFiche mode) {
    TFormCompte* f = FormCompte;
    int n = (int)Transactions.size();
    // Rounds up by integer division and gives at least one page: 0 and 15 transactions make 1
    // page, 16 make 2.
    int pageCount = (n - 1) / TransactionsPerPage + 1;

    // A current page that is no longer full is treated as the last page. If a deletion brings 16
    // transactions down to 15 while page 2 is shown, DebutFiche is 15 and 15 < 30, so the display
    // falls back to page 1 instead of an empty page.
    if (mode == FicheCourante && n < DebutFiche + TransactionsPerPage) mode = DerniereFiche;
    bool moved = false;
    if (mode == FichePrecedente && NumFiche > 1) {
        DebutFiche -= TransactionsPerPage;
        NumFiche--;
        moved = true;
    } else if (mode == FicheSuivante && NumFiche < pageCount) {
        DebutFiche += TransactionsPerPage;
        NumFiche++;
        moved = true;
    }
    // Reaching either end recomputes DebutFiche from the page number, so the first row shown stays
    // a multiple of the page size. FicheCourante on a full page matches neither branch and leaves
    // the position alone.
    if (mode == DerniereFiche || (moved && NumFiche == pageCount)) {
        DebutFiche = (pageCount - 1) * TransactionsPerPage;
        NumFiche = pageCount;
    } else if (mode == PremiereFiche || (moved && NumFiche == 1)) {
        DebutFiche = 0;
        NumFiche = 1;
    }

    f->LabelFiche->Caption = IntToStr(NumFiche) + " / " + IntToStr(pageCount);

    TStringGrid* grid = f->StringGridCompte;
    // Every row is blanked first, because a partly filled page would otherwise keep texts and
    // ticks of the page shown before.
    for (int r = 0; r < TransactionsPerPage; r++) {
        for (int c = 0; c < 5; c++) grid->Cells[c][r] = "";
        f->CheckListBoxEtat->Checked[r] = false;
        f->CheckListBoxEtatVerif->Checked[r] = false;
    }

    if (n > 0) {
        auto it = Transactions.begin();
        for (int i = 0; i < DebutFiche && it != Transactions.end(); i++) ++it;
        for (int r = 0; r < TransactionsPerPage && it != Transactions.end(); r++, ++it) {
            Transaction* t = *it;
            grid->Cells[0][r] = DateText(t->Date);
            grid->Cells[1][r] = t->Libelle;
            // The amount is stored without a sign; its column tells the direction, 2 for a debit
            // and 3 for a credit.
            grid->Cells[t->Debit ? 2 : 3][r] = FloatToStr(t->Montant);
            grid->Cells[4][r] = ArrondirSolde(t->Solde, 2);
            f->CheckListBoxEtat->Checked[r] = t->Etat;
            f->CheckListBoxEtatVerif->Checked[r] = t->Verif;
        }
    }

    // This is the balance after the last transaction of the account, whichever page is shown, or
    // the starting balance when there is none.
    double theoretical = Transactions.empty() ? SoldeDepart : Transactions.back()->Solde;
    f->LabelSoldeTheorique->Caption = "Solde Théorique : " + ArrondirSolde(theoretical, 2) + " €";
}

void Compte::AfficherResteACocher() {
    FormCompte->LabelResteCocher->Caption = "Reste à cocher : " + IntToStr(ResteACocher);
}

void Compte::AfficherSoldeReel() {
    FormCompte->LabelSoldeReel->Caption = "Solde Réel :  " + ArrondirSolde(SoldeReel, 2) + " €";
}

// ---- the account file -------------------------------------------------------

AnsiString Compte::LireLigne(std::istream& stream, bool* suite) {
    // Ends a line at LF, at CR or at the end of the stream. After a CR the next byte is swallowed
    // as the LF of the pair, so a CR must not stand alone. A last line without a line end is still
    // returned, with suite set to false.
    AnsiString text;
    while (!stream.eof()) {
        int byte = stream.get();
        if (byte == std::char_traits<char>::eof() || byte == '\r') {
            stream.get();
            break;
        }
        if (byte == '\n') break;
        text += (char)byte;
    }
    if (suite) *suite = !stream.eof();
    return text;
}

void Compte::PointEnVirgule(AnsiString& text) {
    // Files hold "."; the conversion takes the locale's separator.
    for (char& c : text)
        if (c == '.') c = DecimalSeparator;
}

namespace {

// The labels file's text in Windows-1252. Text editors here save UTF-8: a file that is
// valid UTF-8 is read as such (its byte-order mark dropped, a character without a
// Windows-1252 form becoming "?"); any other file is Windows-1252 already.
AnsiString LabelsFileText(std::istream& file) {
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!IsUtf8(bytes)) return bytes;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    AnsiString text;
    Utf8ToCp1252(bytes, text);
    return text;
}

void SetAccountCaptions(const AnsiString& name) {
    FormCompte->Caption = "  Compte :    " + name;
    FormCorbeille->Caption = "  Compte :    " + name;
}

}  // namespace

// Returns 1 when the account is open, 0 when the file is absent, damaged or unreadable, and 2 when
// the user cancels the starting balance of a new account. The previous account's records and
// counters are dropped before anything is read, whatever the result.
int Compte::Ouvrir(AnsiString path, AnsiString name) {
    // The transaction being modified is freed below: the modification ends as "Annuler" does.
    if (InModifyMode()) QuitterModif();
    ViderTransactions();
    DebutFiche = 0;
    NumFiche = 0;
    SoldeDepart = 0;
    DateDepart = 0;
    ResteACocher = 0;
    SoldeReel = 0;
    try {
        // The bin reports its own damaged file and does not throw for it, so the account still
        // opens.
        corbeille->Charger(path);

        WinInFile file(path, std::ios::in | std::ios::binary);
        if (!file.is_open()) return 0;

        // The layout mirrors Enregistrer: a line with the number of transactions, a line with
        // starting date and balance, then one line per transaction.
        int count = StrToInt(LireLigne(file));
        AnsiString startLine = LireLigne(file);
        // An empty starting line is a new account only when nothing follows it: with
        // records after it the file is damaged, and asking would have the next save write
        // the account without them.
        if (startLine.empty() && file.peek() != std::char_traits<char>::eof()) return 0;
        if (startLine.empty()) {
            if (FormSolde->ShowModal() != mrOk) return 2;
            SoldeDepart = StrToFloat(FormSolde->EditSolde->Text);
            DateDepart = DateNumber(FormSolde->DateTimePickerSolde->Date);
            Chemin = path;
            Nom = name;
            SetAccountCaptions(Nom);
            // With no transaction yet, nothing is ticked and the real balance equals the starting
            // one.
            SoldeReel = SoldeDepart;
            AfficherResteACocher();
            AfficherSoldeReel();
            return 1;
        }

        RecordReader startFields(startLine);
        // Each read moves the reader forward, so the date has to be taken before the balance even
        // though it is converted later.
        AnsiString dateField = startFields.Field();
        SoldeDepart = ReadNumber(startFields.Field());
        DateDepart = StrToInt(dateField);
        // From here SoldeReel is the starting balance plus the ticked transactions, and
        // ResteACocher counts the unticked ones. Starting at 100, a ticked debit of 30 and an
        // unticked credit of 50 give 70 and 1.
        SoldeReel = SoldeDepart;

        for (int i = 0; i < count; i++) {
            RecordReader record(LireLigne(file));
            AnsiString date = record.SeparatedField();
            AnsiString label = record.SeparatedField();
            AnsiString amount = record.SeparatedField();
            AnsiString flags = record.Bytes(3);

            // Held by a unique_ptr until the list takes it, so a field that fails to convert frees
            // the half-filled record on the way to the catch.
            auto t = std::make_unique<Transaction>();
            t->Date = StrToInt(date);
            t->Libelle = label;
            t->Montant = ReadNumber(amount);
            t->Debit = ReadFlag(flags[0]);
            t->Etat = ReadFlag(flags[1]);
            t->Verif = ReadFlag(flags[2]);
            t->Solde = 0;
            if (t->Etat)
                SoldeReel += SignedAmount(t.get());
            else
                ResteACocher++;
            Transactions.push_back(t.release());
        }
        file.close();

        Chemin = path;
        Nom = name;
        SetAccountCaptions(Nom);
        // Balances are not in the file; they are computed once the list is complete.
        CalculerSoldes(Transactions.begin());
        AfficherResteACocher();
        AfficherSoldeReel();
        return 1;
    } catch (...) {
        return 0;
    }
}

// Builds the whole text in memory before touching the disk. The bin is written only after the
// account succeeded, so a false result can also mean that the account is saved and the bin is not.
bool Compte::Enregistrer() {
    AnsiString content = IntToStr(Transactions.size()) + "\n";
    content += RecordWriter().Integer(DateDepart).Number(SoldeDepart).Line() + "\n";
    for (const Transaction* t : Transactions)
        content += RecordWriter()
                       .Integer(t->Date)
                       .Label(t->Libelle)
                       .Number(t->Montant)
                       .Flags({t->Debit, t->Etat, t->Verif})
                       .Line() +
                   "\n";

    // Written to a temporary file and renamed over the old one: a failed save leaves the
    // account file as it was. The account file must exist: nothing is created here.
    if (!ReplaceFileContent(Chemin, content)) {
        ShowBox(FormCompte, "Le compte \"" + Nom + "\" n'a pas put être enregistrer",
                "Erreur sauvegarde", MB_OK | MB_ICONERROR);
        return false;
    }
    return corbeille->Sauvegarder();
}

// ---- transaction operations -----------------------------------------------

TransactionList::iterator Compte::RowPosition(int row) {
    // Grid rows count from the top of the page: with DebutFiche 15, row 2 is list index 17. Blank
    // rows below the last transaction give end(), which callers must test before dereferencing.
    int index = DebutFiche + row;
    if (row < 0 || index < 0 || index >= (int)Transactions.size()) return Transactions.end();
    return std::next(Transactions.begin(), index);
}

int Compte::InputDate() const { return DateNumber(FormCompte->DateTimePicker->Date); }

bool Compte::DateBeforeStart() {
    // Numbers of the form yyyymmdd compare in date order, so this is a plain integer test. The
    // starting day itself is accepted.
    if (DateDepart <= InputDate()) return false;
    ShowBox(FormCompte, "La Date est antérieure à celle du départ.", "Erreur Date",
            MB_OK | MB_ICONERROR);
    return true;
}

// Builds a record from the window's inputs and hands its ownership to the caller. It starts
// unticked and unverified, and its balance waits for CalculerSoldes. An amount that does not
// convert throws, and the unique_ptr then frees the record.
Transaction* Compte::InputTransaction() const {
    TFormCompte* f = FormCompte;
    auto t = std::make_unique<Transaction>();
    t->Date = InputDate();
    t->Montant = StrToFloat(f->EditMontant->Text);
    t->Libelle = f->ComboBoxLibelle->Text;
    t->Debit = f->RadioButtonDebit->Checked;
    t->Etat = false;
    t->Verif = false;
    t->Solde = 0;
    return t.release();
}

// Needs a valid position, not end(). Balances before the erased record are unaffected, so the
// recalculation starts at its successor. The counters are left to the caller, which must read what
// it needs from the record first.
void Compte::Remove(TransactionList::iterator position) {
    delete *position;
    auto next = Transactions.erase(position);
    CalculerSoldes(next);
    AfficherFiche(FicheCourante);
}

void Compte::AjouterTransaction(bool nouvelle) {
    if (DateBeforeStart()) return;
    Transaction* t = InputTransaction();
    // Passes every transaction dated on or before the new one, which keeps the list sorted and
    // puts same-day entries in the order they were added.
    auto position = Transactions.begin();
    while (position != Transactions.end() && (*position)->Date <= t->Date) ++position;
    position = Transactions.insert(position, t);
    CalculerSoldes(position);
    // A new transaction is unticked and so adds one to the count. When ModifOk moves a record it
    // passes false and settles the count itself.
    if (nouvelle) {
        AfficherFiche(DerniereFiche);
        ResteACocher++;
        AfficherResteACocher();
    } else {
        AfficherFiche(FicheCourante);
    }
    ClearAmountAndLabel();
}

// With confirmer false the record is simply removed: no question, no copy in the bin, no change to
// the counters.
void Compte::SupprimerTransaction(int ligne, bool confirmer) {
    auto position = RowPosition(ligne);
    if (position == Transactions.end()) return;
    if (confirmer) {
        if (ShowBox(FormCompte, "Voulez-vous supprimer cette transaction ?", "Demande de suppression",
                    MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        // The counters and the bin copy are taken from the record here, because Remove frees it.
        // An unticked one leaves the count; a ticked one is taken out of the real balance.
        Transaction* t = *position;
        if (!t->Etat) {
            ResteACocher--;
            AfficherResteACocher();
        } else {
            SoldeReel -= SignedAmount(t);
            AfficherSoldeReel();
        }
        corbeille->Ajouter(position);
    }
    Remove(position);
}

void Compte::Modifier(int ligne) {
    auto position = RowPosition(ligne);
    if (position == Transactions.end()) return;
    Transaction* t = *position;
    TFormCompte* f = FormCompte;
    // Encoding the date first: a damaged date fails before modify mode starts.
    TDateTime date = DateOfNumber(t->Date);
    EnModification = position;
    f->ComboBoxLibelle->Text = t->Libelle;
    f->EditMontant->Text = FloatToStr(t->Montant);
    ChooseDebitOrCredit(t->Debit);
    f->DateTimePicker->Date = date;
    f->BtmModifOk->Visible = true;
    f->BtmModifAnnuler->Visible = true;
    // Deleting is barred while modifying, since freeing this record would leave EnModification
    // pointing at nothing valid.
    f->BtmSupprimer->Enabled = false;
}

void Compte::ModifOk() {
    if (!InModifyMode()) return;
    if (DateBeforeStart()) return;
    Transaction* old = *EnModification;
    // The tick and amount are saved now because both branches below free the old record.
    bool wasTicked = old->Etat;
    double oldAmount = SignedAmount(old);
    if (old->Date == InputDate()) {
        // With the same date the list node is reused, so the transaction keeps its place among
        // those of that day. The replacement exists before the old record is deleted, so an amount
        // that fails to convert leaves the list untouched.
        Transaction* replacement = InputTransaction();
        *EnModification = replacement;
        delete old;
        CalculerSoldes(EnModification);
    } else {
        // A new date may change the place in the list, so the record is taken out and inserted
        // again by date.
        auto position = EnModification;
        EnModification = Transactions.end();  // never left pointing at the freed record
        Remove(position);
        AjouterTransaction(false);
    }
    // Must come after both branches, as it resets the inputs they read.
    QuitterModif();
    AfficherFiche(FicheCourante);
    // The replacement starts unticked. If a ticked credit of 50 becomes 60, the real balance drops
    // by 50 and one more is left to tick; the 60 counts once it is ticked. An unticked record
    // changes neither figure.
    if (wasTicked) {
        ResteACocher++;
        SoldeReel -= oldAmount;
        AfficherResteACocher();
        AfficherSoldeReel();
    }
    ClearAmountAndLabel();
}

// Ends modify mode whether it was confirmed, cancelled or cut short by opening another account.
// The record itself is not touched.
void Compte::QuitterModif() {
    TFormCompte* f = FormCompte;
    EnModification = Transactions.end();
    f->BtmModifOk->Visible = false;
    f->BtmModifAnnuler->Visible = false;
    ClearAmountAndLabel();
    f->DateTimePicker->Date = Now();
    f->RadioButtonDebit->Checked = true;
    f->BtmSupprimer->Enabled = true;
}

// Expects a real change of state: each call moves the counters without comparing with the former
// tick, so ticking twice would count the amount twice. A blank row returns false and changes
// nothing.
bool Compte::ChangerEtat(int ligne, bool coche) {
    auto position = RowPosition(ligne);
    if (position == Transactions.end()) return false;
    Transaction* t = *position;
    t->Etat = coche;
    if (coche) {
        ResteACocher--;
        SoldeReel += SignedAmount(t);
    } else {
        ResteACocher++;
        SoldeReel -= SignedAmount(t);
    }
    AfficherResteACocher();
    AfficherSoldeReel();
    return true;
}

// No total depends on this mark, so only the record changes.
bool Compte::ChangerVerif(int ligne, bool coche) {
    auto position = RowPosition(ligne);
    if (position == Transactions.end()) return false;
    (*position)->Verif = coche;
    return true;
}

// ---- labels -------------------------------------------------------------------

void Compte::ChargerLibelles() {
    TComboBox* box = FormCompte->ComboBoxLibelle;
    box->Items->Clear();
    box->Text = "";
    AnsiString file = Nom + ".txt";
    WinInFile reader(file, std::ios::in);
    if (reader.is_open()) {
        std::istringstream text(LabelsFileText(reader));
        reader.close();
        bool suite = true;
        // A last line without a line end is still added, as suite turns false only after its text
        // was collected; empty lines are skipped.
        while (suite) {
            AnsiString line = LireLigne(text, &suite);
            if (!line.empty()) box->Items->Add(StorableLabel(line));
        }
        return;
    }
    static const char* const presets[] = {"Chéque",    "Rétrait Crédit Agricole",
                                          "Rétrait La Poste", "E.Leclerc",
                                          "Intermarché", "Essence"};
    // A file that exists but cannot be read keeps the user's labels: only a missing file is
    // created with the presets. The presets are offered either way.
    if (!FileExists(file)) {
        AnsiString content;
        for (const char* label : presets) content += AnsiString(label) + "\n";
        CreateFileContent(file, content);  // whole or not at all: a later showing tries again
    }
    for (const char* label : presets) box->Items->Add(label);
}

void Compte::EditerLibelles() {
    AnsiString file = Nom + ".txt";
    SHELLEXECUTEINFOA info = {};
    info.cbSize = 60;
    // Asks Windows to hand back the process, which is what makes waiting for the editor possible;
    // the handle is then ours to close.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = file.c_str();
    info.lpParameters = "";
    info.nShow = SW_SHOWDEFAULT;
    FormCompte->Visible = false;
    ShellExecuteExA(&info);
    // Blocks until that process ends, with the account window hidden meanwhile.
    WaitForSingleObject(info.hProcess, INFINITE);
    if (info.hProcess) CloseHandle(info.hProcess);
    FormCompte->Visible = true;
}

// ---- printing -------------------------------------------------------------------

void Compte::LancerImpression() {
    if (FormImpression->ShowModal() != mrOk) return;
    // The statement takes its balances from its first and last transaction: with none,
    // there is nothing to print.
    auto nothingToPrint = [] {
        ShowBox(FormCompte, "Aucune transaction à imprimer pour cette période.", "Impression",
                MB_ICONINFORMATION);
    };
    if (FormImpression->Selection == 0) {
        if (Transactions.empty()) {
            nothingToPrint();
            return;
        }
        // The whole account runs from its starting date to its last transaction, which is the
        // latest because the list is sorted.
        imprimer->ImprimerReleve(Nom, Transactions, DateDepart, Transactions.back()->Date);
        return;
    }
    int first = FormImpression->DateDebut;
    int last = FormImpression->DateFin;
    // In date order, the period's run ends at the first transaction after it.
    TransactionList selection;  // owns nothing
    bool begun = false;
    for (Transaction* t : Transactions) {
        // Both ends of the period are included.
        if (t->Date >= first && t->Date <= last) {
            selection.push_back(t);
            begun = true;
        } else if (begun) {
            break;
        }
    }
    if (selection.empty()) {
        nothingToPrint();
        return;
    }
    imprimer->ImprimerReleve(Nom, selection, first, last);
}
