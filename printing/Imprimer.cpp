/*
 * Writes an account statement as HTML into compte.html in the current folder and opens it with the
 * default application. ImprimerReleve leads: it stores the browser's page setup in the registry,
 * then passes one stream to the writing methods in the order of the printed page, and closes it
 * before the launch. A page is a heading, a table and a footer; the first also shows the period
 * with its opening and closing balance. The row position is handed by reference from table to
 * table, so a page goes on where the one before stopped.
 */
#include "Imprimer.h"

#include <iterator>
#include <locale>
#include <memory>
#include <sstream>

#include "CentRounding.h"
#include "ClassLibrary.h"
#include "Dates.h"
#include "FileStreams.h"
#include "Windows.h"

namespace {

// The first page's table takes 46 lines, every later page's 52.
const int FirstPageLines = 46;
const int LaterPageLines = 52;

// Pairs the text form of a root key with its handle, so the registry methods can take the root as
// a string.
struct RootKeyName {
    const char* name;
    HKEY key;
};
const RootKeyName RootKeys[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

// The root key of a name, compared whole and with its case.
bool FindRootKey(const AnsiString& name, HKEY& key) {
    for (const RootKeyName& r : RootKeys) {
        if (name == r.name) {
            key = r.key;
            return true;
        }
    }
    // key is left as it was here, so callers must test the result before they use it.
    return false;
}

// The user's own text in the document: no character of it becomes markup.
AnsiString HtmlText(const AnsiString& text) {
    AnsiString out;
    // One pass over the source characters keeps the "&" of an entity just written from being
    // escaped again: "A<B & C" becomes "A&lt;B &amp; C".
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Dates are integers of the form YYYYMMDD. For 20060305 the year is 2006, the rest 305 gives month
// 3, and 305 - 300 leaves day 5.
void SplitDate(int date, int& year, int& month, int& day) {
    year = date / 10000;
    month = (date - year * 10000) / 100;
    day = date - year * 10000 - month * 100;
}

// "5 Mars 2006"
AnsiString PeriodText(int date) {
    int year, month, day;
    SplitDate(date, year, month, day);
    return IntToStr(day) + " " + Imprimer::NomMois(month) + " " + IntToStr(year);
}

// The amount as it acts on the balance: a debit of 30 gives -30, a credit of 30 gives 30.
double Signe(const Transaction* t) { return t->Debit ? -t->Montant : t->Montant; }

// The output stream's own number form: six significant digits and "." whatever the locale.
AnsiString StreamNumberText(double value) {
    std::ostringstream stream;
    // Without the classic locale the stream would take the global one, which may use a decimal
    // comma or group the digits. 12345.67 comes out as 12345.7.
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

AnsiString BalanceLine(double balance) {
    // Kept in a flag because the FONT tag must be closed exactly when it was opened. A balance of
    // 0 is not red.
    bool red = balance < 0;
    AnsiString line = "<P ALIGN=LEFT>";
    if (red) line += "<FONT COLOR=\"#ff0000\">";
    line += "<B>" + StreamNumberText(balance) + " &euro;</B>";
    if (red) line += "</FONT>";
    return line + "</P>";
}

// The account window, found by its name among the application's forms: the statement writer
// knows no form of the program.
TForm* AccountWindow() {
    if (!Application) return nullptr;
    for (int i = 0; i < Application->ComponentCount(); i++) {
        // Components need not be forms; the cast gives null for the others and they are passed
        // over. The result may be null, which callers have to test.
        TForm* fiche = dynamic_cast<TForm*>(Application->Components(i));
        if (fiche && fiche->Name == "FormCompte") return fiche;
    }
    return nullptr;
}

}  // namespace

// ---- the statement ---------------------------------------------------------------

void Imprimer::ImprimerReleve(AnsiString name, const TransactionList& transactions, int first,
                              int last) {
    // Done before the launch, so the settings are stored by the time the browser opens the file.
    // They are written even when the file cannot be created afterwards.
    ConfigurerPage();

    // The same relative name is used for the launch below, and both are resolved against the
    // current folder, which must not change in between.
    WinOutFile stream("compte.html", std::ios::out);
    if (!stream.is_open()) {
        TForm* fiche = AccountWindow();
        if (fiche) fiche->Enabled = false;
        MessageBoxA(GetDesktopWindow(),
                    "Impossible de crée le fichier \" compte.html \" pour lancer l'impression.",
                    "erreur de création de fichier", MB_ICONERROR);
        if (fiche) fiche->Enabled = true;
        return;
    }
    // Page numbers go straight into this stream; the classic locale keeps them free of digit
    // grouping.
    stream.imbue(std::locale::classic());

    int n = static_cast<int>(transactions.size());
    // Rounds the rows beyond the first page up to whole pages: 46 rows give 1 page, 47 give (47 -
    // 46 - 1) / 52 + 2 = 2, 98 still give 2 and 99 give 3. An empty list takes the first branch
    // and prints one blank table.
    int pages = n <= FirstPageLines ? 1 : (n - FirstPageLines - 1) / LaterPageLines + 2;
    // Index of the next row to print; EcrireTableau moves it forward, so the tables must be
    // written in page order.
    int position = 0;
    int page = 1;
    // One reading of the clock: every footer shows the same day and time, which agree.
    TDateTime now = Now();
    AnsiString date = DateToStr(now);
    AnsiString timeText = TimeToStr(now);

    OuvrirDocument(stream);
    EcrireEnTete(stream, name);
    EcrirePeriode(stream, transactions, first, last);
    EcrireTableau(stream, position, transactions, FirstPageLines);
    EcrirePiedDePage(stream, page, pages, date, timeText);
    // Starts at 1 because the first page is already written. Later pages leave out the period,
    // which makes room for the 6 extra lines.
    for (int i = 1; i < pages; i++) {
        EcrireEnTete(stream, name);
        EcrireTableau(stream, position, transactions, LaterPageLines);
        page++;
        EcrirePiedDePage(stream, page, pages, date, timeText);
    }
    FermerDocument(stream);
    // Closing flushes what is still buffered; without it the browser could open an incomplete
    // file.
    stream.close();

    ShellExecuteA(nullptr, "open", "compte.html", nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void Imprimer::OuvrirDocument(std::ostream& stream) { stream << "<HTML>\n<BODY>\n"; }

void Imprimer::FermerDocument(std::ostream& stream) { stream << "</BODY>\n</HTML>\n"; }

// The account name is escaped since it is free text. The picture has a relative address, so it is
// looked for beside compte.html.
void Imprimer::EcrireEnTete(std::ostream& stream, const AnsiString& name) {
    stream << "<TABLE WIDTH=100% BORDER=0 >\n"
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
         << HtmlText(name)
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

void Imprimer::EcrirePeriode(std::ostream& stream, const TransactionList& transactions,
                             int first, int last) {
    // An empty list has no balance to show: both are 0.
    double opening = 0;
    double closing = 0;
    if (!transactions.empty()) {
        // Solde is the balance after a transaction, so the opening balance takes the first one
        // back out. If the first is a debit of 30 that left 70, the result is 70 - (-30) = 100.
        // This relies on the list being in the order in which the balances were computed.
        opening = transactions.front()->Solde - Signe(transactions.front());
        closing = transactions.back()->Solde;
    }
    AnsiString d1 = PeriodText(first);
    AnsiString d2 = PeriodText(last);
    stream << "<P><FONT SIZE=4>Du <B>" << d1 << "</B> au <B>" << d2 << "</B></FONT></P>\n"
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
         << BalanceLine(opening) << "\n"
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
         << BalanceLine(closing) << "\n"
         << "</TD>\n"
            "</TR>\n"
            "</TABLE>\n";
}

// The table body is a single row of five cells, each holding a whole column as lines ended by
// <br>. Entries line up across the columns because every cell gets exactly `lines` lines, blank
// ones included.
void Imprimer::EcrireTableau(std::ostream& stream, int& position,
                             const TransactionList& transactions, int lines) {
    stream << "<BR><TABLE WIDTH=100% BORDER=1 CELLPADDING=2 CELLSPACING=0>\n"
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

    static const char* const openings[5] = {"   <TD WIDTH=14%>", "   <TD WIDTH=38%>",
                                              "   <TD WIDTH=16%>", "   <TD WIDTH=16%>",
                                              "   <TD WIDTH=16%>"};
    int n = static_cast<int>(transactions.size());
    int start = position;
    TransactionList::const_iterator firstRow = transactions.begin();
    // The step is capped at the end of the list, as advancing an iterator past it is undefined.
    // With n = 10 and start = 46 it moves 10 places.
    std::advance(firstRow, start < n ? start : n);
    for (int column = 0; column < 5; column++) {
        stream << openings[column] << "\n";
        // Each column walks the same rows again, so it restarts from the page's first row.
        TransactionList::const_iterator it = firstRow;
        for (int line = 0; line < lines; line++) {
            // Past the last transaction t is null and the iterator is no longer read or moved; the
            // line is then written blank, which keeps the table at full height.
            const Transaction* t = start + line < n ? *it++ : nullptr;
            AnsiString value;
            if (t) {
                switch (column) {
                    case 0: value = DateText(t->Date); break;
                    case 1: value = HtmlText(t->Libelle); break;
                    // An amount appears in one of the two columns only, and the other gets an
                    // empty value that EcrireCellule turns into a blank line.
                    case 2: value = t->Debit ? FloatToStr(t->Montant) : AnsiString(); break;
                    case 3: value = t->Debit ? AnsiString() : FloatToStr(t->Montant); break;
                    default: value = ArrondirSolde(t->Solde, 2); break;
                }
            }
            EcrireCellule(stream, value);
            // Counted in the last column alone, otherwise one page would advance by five times its
            // lines. Blank lines count too, so the first page always leaves position at 46.
            if (column == 4) position++;
        }
        stream << "</P></TD>\n";
    }
    stream << "</TABLE>\n";
}

void Imprimer::EcrireCellule(std::ostream& stream, const AnsiString& value) {
    // An empty value still writes a space entity, so the line keeps its place beside the other
    // columns. Text must arrive already escaped, because nothing is escaped here.
    stream << (value.empty() ? AnsiString("&nbsp") : value) << "<br>\n";
}

// The date and time come in as ready text, and pages has to be known before the first footer is
// written, which is why ImprimerReleve computes it up front.
void Imprimer::EcrirePiedDePage(std::ostream& stream, int page, int pages, const AnsiString& date,
                                const AnsiString& timeText) {
    stream << "<TABLE WIDTH=100% BORDER=0 CELLPADDING=2 CELLSPACING=0>\n"
            "  <TR>\n"
            "      <TD>\n"
         << "          <P ALIGN=LEFT>" << date << "&nbsp;&nbsp;&nbsp;" << timeText << "</P>\n"
         << "      </TD>\n"
            "      <TD>\n"
         << "          <P ALIGN=RIGHT>" << page << "&nbsp;/&nbsp;" << pages << "</P>\n"
         << "      </TD>\n"
            "  </TR>\n"
            "</TABLE>\n";
}

// ---- texts -----------------------------------------------------------------------

AnsiString Imprimer::NomMois(int month) {
    static const char* const noms[12] = {"Janvier", "Février", "Mars",      "Avril",
                                         "Mai",     "Juin",    "Juillet",   "Août",
                                         "Septembre", "Octobre", "Novembre", "Décembre"};
    // Months count from 1 and the array from 0, so 3 reads noms[2], "Mars". A number outside 1 to
    // 12 gives an empty text instead of a read beyond the array.
    return month >= 1 && month <= 12 ? AnsiString(noms[month - 1]) : AnsiString();
}

AnsiString Imprimer::ArrondirSolde(double valeur, int decimales) {
    return CentText(valeur, decimales);
}

// ---- the browser's page setup ----------------------------------------------------

void Imprimer::ConfigurerPage() {
    // These are the current user's settings and stay in place after printing. The results of the
    // writes are not looked at, so a refused setting does not stop the statement.
    const AnsiString root = "HKEY_CURRENT_USER";
    const AnsiString key = "software\\microsoft\\internet explorer\\pagesetup";
    EcrireRegistre(root, key, "header", "");
    EcrireRegistre(root, key, "footer", "");
    EcrireRegistre(root, key, "margin_bottom", "0.49843");
    EcrireRegistre(root, key, "margin_left", "0.27559");
    EcrireRegistre(root, key, "margin_right", "0.19685");
    EcrireRegistre(root, key, "margin_top", "0.19685");
}

// True only when the value was written and read back the same. The unique_ptr frees the registry
// object on the early returns as well.
bool Imprimer::EcrireRegistre(AnsiString root, AnsiString key, AnsiString name,
                              AnsiString value) {
    std::unique_ptr<TRegistry> registry(new TRegistry);
    registry->Access = KEY_ALL_ACCESS;
    HKEY rootKey;
    if (!FindRootKey(root, rootKey)) return false;
    registry->RootKey = rootKey;
    // The true argument lets OpenKey create the key when it does not exist yet.
    if (!registry->OpenKey(key, true)) return false;
    registry->WriteString(name, value);
    // Read back through a second object while this one holds the key open.
    AnsiString readBack;
    // The result matters as well as the text: for an empty value such as the header's, readBack
    // would match even if nothing had been stored.
    if (!LireRegistre(root, key, name, readBack)) return false;
    if (readBack != value) return false;
    registry->CloseKey();
    return true;
}

bool Imprimer::LireRegistre(AnsiString root, AnsiString key, AnsiString name,
                            AnsiString& value) {
    std::unique_ptr<TRegistry> registry(new TRegistry);
    registry->Access = KEY_ALL_ACCESS;
    HKEY rootKey;
    if (!FindRootKey(root, rootKey)) return false;
    registry->RootKey = rootKey;
    // Tested first because OpenKey below may create a missing key, and a read should not leave a
    // new one behind.
    if (!registry->KeyExists(key)) {
        // Only a missing key empties value; the other failures leave it as the caller passed it,
        // so the result has to be checked.
        value = "";
        return false;
    }
    if (!registry->OpenKey(key, true)) return false;
    // Tells a value that is absent from one that is stored as an empty string.
    if (!registry->ValueExists(name)) return false;
    value = registry->ReadString(name);
    registry->CloseKey();
    return true;
}
