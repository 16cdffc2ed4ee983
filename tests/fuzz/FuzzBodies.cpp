/*
 * Runs arbitrary bytes through the program's own readers and writers and collects every broken
 * property as a line of text. Each public body goes through a wrapper that repeats one run per
 * decimal separator and turns exceptions into findings. A run empties the folder, writes the bytes
 * as a file, loads it, takes a snapshot of the resulting state as text lines, then saves and loads
 * again and compares. The world is shared between runs, so recorded boxes, exit codes and the
 * dialog counter must be cleared or reset between steps. For labels, an independent model of the
 * decoding rules supplies the expected result.
 */
#include "FuzzBodies.h"

#include <iconv.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <sstream>

#include "Lirvan.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformcreationcompte.h"
#include "Tformimpression.h"
#include "Tformpropos.h"
#include "Tformsolde.h"
#include "Tformutilisateur.h"

namespace fs = std::filesystem;

namespace {

// Base name of the files each run writes. The folder checks spell out "Fuzz.ccp", "Fuzz.cob" and
// "Fuzz.txt", so they have to change together with it.
const char kName[] = "Fuzz";
// The starting balance typed into the dialog: 16 significant digits, so that a writer that
// keeps fewer loses cents on every new account.
const char kAnswerWhole[] = "12345678901234";
// Joined to the whole part with the separator in force, giving 12345678901234,56 or
// 12345678901234.56.
const char kAnswerCents[] = "56";
// Must stay the number the two texts above spell, since the account's balance is compared with it
// by ==. Doubles of this size lie 1/512 apart, so the cents are still told apart.
const double kAnswerBalance = 12345678901234.56;
// Year, month and day as one number, here a leap day: 29 February 2024.
const int kAnswerDate = 20240229;
// Labels picked from the box and saved, at most.
const int kPickedLabels = 16;

// The text is in Windows-1252 bytes. The literal is split after \xE9 because a hex escape takes
// every hex digit that follows, and the "e" of "es" would become part of it.
const Box kDamagedBinBox = {
    "Impossible de recupere les donn\xE9"
    "es de la corbeille, le fichier est peut \xEAtre corromput.",
    "Erreur d'ouverture", MB_OK | MB_ICONERROR};

// Text for a finding: printable ASCII as it is, every other byte as \xNN, long texts cut.
std::string Shown(const std::string& bytes) {
    std::string out;
    // Room for a backslash, an x, two digits and the terminating zero.
    char hex[5];
    for (unsigned char c : bytes) {
        // Tested before each byte and not after the last: an escape can take the text from 160 to
        // 164 characters, and a text that ends there is returned without the dots.
        if (out.size() > 160) return out + "...";
        // A backslash is escaped too, as \x5C, so that a real one in the data can't be taken for
        // the start of an escape.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Number(double v) {
    char text[40];
    // 17 significant digits tell any two different finite doubles apart, so comparing these texts
    // is as strict as comparing the values; 0.1 gives 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Callers compare the result with literal lists and with earlier listings, which needs a fixed
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + Shown(n);
    return "{" + out + "}";
}

// Collects the findings of one run, each prefixed with the step and the separator.
class Report {
public:
    // Keeps a reference to the list, which must outlive the report; the reports of both separators
    // append to the same one.
    Report(Findings& out, char separator) : out_(out), separator_(separator) {}
    void Step(const std::string& step) { step_ = step; }
    // Gives lines such as "separator ',', saving: the save failed", so the step has to be set
    // before the first check that can fail.
    void Fail(const std::string& what) {
        out_.push_back(std::string("separator '") + separator_ + "', " + step_ + ": " + what);
    }
    // The message is an argument and is therefore built even when the check passes. It may read
    // the file or list the folder again, but it must not change the world.
    void Expect(bool ok, const std::string& what) {
        if (!ok) Fail(what);
    }
    // Every box shown since the last call is a finding.
    void NoBox(FuzzWorld& world) {
        for (const MessageBoxCall& b : world.boxes.boxes)
            Fail("box \"" + Shown(b.text) + "\" (" + Shown(b.caption) + ")");
        // Emptied after reporting, or the next step would report the same boxes again under its
        // own name; the exit codes below are handled likewise.
        world.boxes.boxes.clear();
        for (unsigned code : world.exits.codes)
            Fail("the process was ended with " + std::to_string(code));
        world.exits.codes.clear();
    }
    // The first line where two states differ.
    void Same(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        // Runs to the end of the longer list, so a line that was lost or added counts as a
        // difference. Only the first one is reported, as one shifted line would make all the later
        // ones differ too.
        for (size_t i = 0; i < std::max(before.size(), after.size()); i++) {
            std::string a = i < before.size() ? before[i] : "(nothing)";
            std::string b = i < after.size() ? after[i] : "(nothing)";
            if (a != b) {
                Fail("\"" + Shown(a) + "\" became \"" + Shown(b) + "\"");
                return;
            }
        }
    }

private:
    Findings& out_;
    char separator_;
    std::string step_;
};

// Runs `once` under each decimal separator; an exception out of the program is a finding.
Findings UnderBothSeparators(const std::function<void(Report&)>& once) {
    // Lives outside the loop: an exception under the comma still leaves its findings in place, and
    // the run under the point follows.
    Findings findings;
    for (char separator : {',', '.'}) {
        // Guard and report are created outside the try block, so the handlers can still name the
        // step that was reached and the separator it ran under.
        SeparatorGuard guard(separator);
        Report report(findings, separator);
        try {
            once(report);
        } catch (const std::exception& e) {
            report.Fail(std::string("exception: ") + e.what());
        } catch (...) {
            report.Fail("exception");
        }
    }
    return findings;
}

// Answers the starting-balance dialog once it is shown, as a user would: types the balance,
// picks the date, presses OK.
class BalanceAnswer : public QObject {
public:
    // Only stores the reference, which matters because the world creates this object while it is
    // itself still under construction.
    explicit BalanceAnswer(FuzzWorld& world) : world_(world) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // Counts every showing; the account run sets it to zero before each opening to learn
            // whether that opening asked.
            world_.balanceAsked++;
            // The zero timer puts the answer off until the event loop runs again, after the show
            // event has been dealt with. Passing this object as context cancels a pending answer
            // if the object is destroyed first.
            QTimer::singleShot(0, this, [] {
                FormSolde->EditSolde->Text =
                    std::string(kAnswerWhole) + DecimalSeparator + kAnswerCents;
                FormSolde->DateTimePickerSolde->Date = DateOfNumber(kAnswerDate);
                // A balance the dialog refuses would leave it open for good: closed instead.
                if (FormSolde->BtmOK->Enabled)
                    FormSolde->BtmOK->Click();
                else
                    FormSolde->Close();
            });
        }
        // The base class returns false, so the dialog still receives the event and shows as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    FuzzWorld& world_;
};

// ---- the account ------------------------------------------------------------------

// Everything the opened account holds and shows, one line per part, numbers exact.
std::vector<std::string> AccountState(const Compte& c) {
    // Takes both the account's fields and the texts on the forms, so a reopening that restores the
    // data but displays it differently is a finding as well.
    std::vector<std::string> lines = {
        "name " + c.Nom,
        "path " + c.Chemin,
        "start " + std::to_string(c.DateDepart) + " " + Number(c.SoldeDepart),
        "real balance " + Number(c.SoldeReel),
        "left to tick " + std::to_string(c.ResteACocher),
        "captions " + AnsiString(FormCompte->Caption) + " | " + AnsiString(FormCorbeille->Caption),
        "shown " + AnsiString(FormCompte->LabelResteCocher->Caption) + " | " +
            AnsiString(FormCompte->LabelSoldeReel->Caption) + " | " +
            AnsiString(FormCompte->LabelSoldeTheorique->Caption) + " | " +
            AnsiString(FormCompte->LabelFiche->Caption),
    };
    int i = 0;
    // The position is part of the line, so a changed order shows up as a difference even when the
    // same transactions are all there.
    for (const Transaction* t : c.Transactions)
        lines.push_back("transaction " + std::to_string(i++) + ": " + std::to_string(t->Date) +
                        " [" + t->Libelle + "] " + Number(t->Montant) +
                        (t->Debit ? " debit" : " credit") + (t->Etat ? " ticked" : "") +
                        (t->Verif ? " checked" : "") + " balance " + Number(t->Solde));
    // Covers only the page on display, so callers must bring up the same page before each snapshot
    // they mean to compare.
    TStringGrid* grid = FormCompte->StringGridCompte;
    for (int r = 0; r < TransactionsPerPage; r++) {
        std::string row = "row " + std::to_string(r) + ":";
        for (int col = 0; col < 5; col++) row += " [" + AnsiString(grid->Cells[col][r]) + "]";
        row += FormCompte->CheckListBoxEtat->Checked[r] ? " ticked" : "";
        row += FormCompte->CheckListBoxEtatVerif->Checked[r] ? " checked" : "";
        lines.push_back(row);
    }
    return lines;
}

// True when the bytes hold at most a count line and an empty line: asking for the starting
// balance then loses nothing.
bool NothingAfterAnEmptyStartLine(const std::string& bytes) {
    // Uses the program's own line reader, so that this check and the opening agree on where a line
    // ends.
    std::istringstream in(bytes);
    Compte::LireLigne(in);
    bool more = false;
    AnsiString start = Compte::LireLigne(in, &more);
    // Even a single byte left after the second line counts as something that asking could lose.
    return start.empty() && in.peek() == std::char_traits<char>::eof();
}

void AccountOnce(FuzzWorld& world, const std::string& bytes, Report& report) {
    world.ClearFolder();
    const std::string file = world.dir.file(std::string(kName) + ".ccp");
    WriteFileBytes(file, bytes);
    // The world still holds the account of an earlier input. These marks can't come from the
    // file's path or name, so a failed opening that overwrites either is noticed.
    world.compte.Nom = "(before)";
    world.compte.Chemin = "(before)";
    world.balanceAsked = 0;

    report.Step("opening");
    int result = world.Open();
    // Checked before anything is saved, while the file must still hold exactly the input's bytes.
    report.Expect(ReadFileBytes(file) == bytes, "the file changed");
    // An exact list rather than a search for the one file: a leftover temporary or backup file is
    // a finding too.
    report.Expect(FolderEntries(world.dir.path()) == std::vector<std::string>{"Fuzz.ccp"},
                  "the folder then held " + Joined(FolderEntries(world.dir.path())));
    report.NoBox(world);
    // The dialog is legitimate only for a file with nothing to lose, and the typed answer must
    // then arrive in the account exactly, under either separator.
    if (world.balanceAsked) {
        report.Expect(NothingAfterAnEmptyStartLine(bytes),
                      "the starting balance was asked although records follow");
        report.Expect(result == 1, "the answered dialog gave " + std::to_string(result));
        report.Expect(
            world.compte.SoldeDepart == kAnswerBalance && world.compte.DateDepart == kAnswerDate,
            "the answer became " + std::to_string(world.compte.DateDepart) + " " +
                Number(world.compte.SoldeDepart));
        report.Expect(world.compte.Transactions.empty(), "a new account holds transactions");
    }
    // 1 stands for an opened account and 0 for a refused one. A refusal is a valid outcome for
    // arbitrary bytes and ends the run, as there is no account to save.
    if (result != 1) {
        report.Expect(result == 0, "the result was " + std::to_string(result));
        report.Expect(world.compte.Nom == "(before)" && world.compte.Chemin == "(before)",
                      "a failed opening changed the account's name or path");
        return;
    }
    // The same call precedes the second snapshot, so both describe the same page of the grid.
    world.compte.AfficherFiche(DerniereFiche);
    std::vector<std::string> opened = AccountState(world.compte);

    report.Step("saving");
    report.Expect(world.compte.Enregistrer(), "the save failed");
    report.NoBox(world);
    // The first save may differ from the input's bytes. From here on this text is the reference:
    // reopening must leave it alone and the second save must reproduce it.
    const std::string saved = ReadFileBytes(file);

    report.Step("reopening the saved account");
    // Without the reset, a dialog answered in the first opening would be counted against the
    // reopening.
    world.balanceAsked = 0;
    result = world.Open();
    report.Expect(result == 1, "the result was " + std::to_string(result));
    report.Expect(world.balanceAsked == 0, "the starting balance was asked again");
    report.Expect(ReadFileBytes(file) == saved, "the file changed");
    report.NoBox(world);
    // The failure is already reported, and comparing the state of an account that did not open
    // would only add noise.
    if (result != 1) return;
    world.compte.AfficherFiche(DerniereFiche);
    report.Same(opened, AccountState(world.compte));

    report.Step("saving again");
    report.Expect(world.compte.Enregistrer(), "the save failed");
    report.NoBox(world);
    report.Expect(ReadFileBytes(file) == saved, "the bytes \"" + Shown(saved) + "\" became \"" +
                                                    Shown(ReadFileBytes(file)) + "\"");
}

// ---- the recycle bin ----------------------------------------------------------------

std::vector<std::string> BinState(const Corbeille& bin) {
    std::vector<std::string> lines;
    int i = 0;
    // Includes the position, so entries that come back in another order are reported.
    for (const TCorbeille* e : bin.Liste)
        lines.push_back("entry " + std::to_string(i++) + ": deleted " +
                        std::to_string(e->DateSuppression) + " [" + e->Libelle + "] " +
                        Number(e->Montant) + (e->Debit ? " debit" : " credit") + " of " +
                        std::to_string(e->Date));
    return lines;
}

void BinOnce(FuzzWorld& world, const std::string& bytes, Report& report) {
    world.ClearFolder();
    const std::string file = world.dir.file(std::string(kName) + ".cob");
    const std::string copy = file + ".endommage";
    WriteFileBytes(file, bytes);
    // The bin is loaded through the account's path although no account file is written here, which
    // is why the folder check expects the .cob alone.
    const AnsiString accountPath = world.listCompte.CheminCompte(kName);

    report.Step("loading");
    world.corbeille.Charger(accountPath);
    report.Expect(ReadFileBytes(file) == bytes, "the file changed");
    report.Expect(FolderEntries(world.dir.path()) == std::vector<std::string>{"Fuzz.cob"},
                  "the folder then held " + Joined(FolderEntries(world.dir.path())));
    // The test for an empty list has to come first, since front() on one is undefined. Only the
    // very first box can mark the file as damaged.
    bool damaged = !world.boxes.boxes.empty() && ShownBoxes(world.boxes).front() == kDamagedBinBox;
    // Takes out just that one box, so a second one, even with the same text, is still reported by
    // the next line.
    if (damaged) world.boxes.boxes.erase(world.boxes.boxes.begin());
    report.NoBox(world);
    // For a damaged file this is whatever the loading kept, and the save and reload below must
    // preserve just that.
    std::vector<std::string> loaded = BinState(world.corbeille);

    report.Step("saving");
    report.Expect(world.corbeille.Sauvegarder(), "the save failed");
    report.NoBox(world);
    // Kept for the end of the run, where the second save must leave this same set of files, with
    // no further copy aside.
    std::vector<std::string> entries = FolderEntries(world.dir.path());
    if (damaged) {
        report.Expect(entries == std::vector<std::string>{"Fuzz.cob", "Fuzz.cob.endommage"},
                      "the damaged file left " + Joined(entries));
        report.Expect(NativeExists(copy) && ReadFileBytes(copy) == bytes,
                      "the copy aside is not the damaged file");
    } else {
        report.Expect(entries == std::vector<std::string>{"Fuzz.cob"},
                      "the folder then held " + Joined(entries));
    }
    const std::string saved = ReadFileBytes(file);

    report.Step("reloading the saved bin");
    world.corbeille.Charger(accountPath);
    // The file now comes from the program itself, so even the damaged-file box is a finding here.
    report.NoBox(world);
    report.Same(loaded, BinState(world.corbeille));

    report.Step("saving again");
    report.Expect(world.corbeille.Sauvegarder(), "the save failed");
    report.NoBox(world);
    report.Expect(ReadFileBytes(file) == saved, "the bytes \"" + Shown(saved) + "\" became \"" +
                                                    Shown(ReadFileBytes(file)) + "\"");
    report.Expect(FolderEntries(world.dir.path()) == entries,
                  "the folder then held " + Joined(FolderEntries(world.dir.path())));
}

// ---- the labels file ------------------------------------------------------------------

// Code points of 0x80-0x9F by the system's own table; the five bytes it leaves undefined
// stand for the C1 controls of the same value.
const std::vector<char32_t>& HighBytes() {
    // Built once, on the first call. Entry i belongs to byte 0x80 + i, which lets the caller turn
    // a position back into a byte.
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t;
        // Naming the little-endian form fixes the byte order and keeps iconv from writing a
        // byte-order mark into the four bytes of output.
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
        for (int b = 0x80; b < 0xA0; b++) {
            char in[1] = {char(b)};
            unsigned char out[4] = {};
            char* inp = in;
            char* outp = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = 4;
            bool ok = cd != (iconv_t)-1 && iconv(cd, &inp, &inLeft, &outp, &outLeft) != (size_t)-1;
            // Code points end at 0x10FFFF, so the fourth byte is always zero and is left out. Byte
            // 0x80, the euro sign, comes out as AC 20 00 00 and gives 0x20AC.
            t.push_back(ok ? char32_t(out[0] | out[1] << 8 | out[2] << 16) : char32_t(b));
        }
        if (cd != (iconv_t)-1) iconv_close(cd);
        return t;
    }();
    return table;
}

// Well-formed UTF-8 by the byte ranges of its definition, decoded; false for any other.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    // Lead bytes, how many bytes follow, and the range of the byte after the lead.
    static const struct {
        // 0xC0, 0xC1 and everything from 0xF5 have no row: they could only start overlong forms or
        // values beyond 0x10FFFF.
        unsigned char first, last;
        size_t more;
        // Narrower than 0x80-0xBF in four rows: after 0xE0 and 0xF0 to shut out overlong forms,
        // after 0xED to shut out surrogates, after 0xF4 to stop at 0x10FFFF.
        unsigned char low, high;
    } leads[] = {
        {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
        {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
        {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
    };
    for (size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            i++;
            continue;
        }
        auto lead = std::find_if(std::begin(leads), std::end(leads),
                                 [b](const auto& l) { return b >= l.first && b <= l.last; });
        // The remaining length includes the lead byte, so it must exceed the count of following
        // bytes; a sequence cut off by the end of the text makes the whole text invalid.
        if (lead == std::end(leads) || s.size() - i <= lead->more) return false;
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t c = b & (0x3F >> lead->more);
        for (size_t k = 1; k <= lead->more; k++) {
            unsigned char t = s[i + k];
            // Only the first following byte has the range of its row; later ones take any
            // continuation byte. On failure the output keeps what was decoded so far, so callers
            // must ignore it.
            if (t < (k == 1 ? lead->low : 0x80) || t > (k == 1 ? lead->high : 0xBF)) return false;
            c = c << 6 | (t & 0x3F);
        }
        out.push_back(c);
        i += lead->more + 1;
    }
    return true;
}

// The labels the box must offer for a labels file: read in text mode (CR LF is a line end,
// 0x1A ends the file); as UTF-8 when it is well-formed UTF-8 (a leading byte-order mark
// dropped, a character without a Windows-1252 byte becoming "?"), else as Windows-1252; cut
// into lines (LF ends a line, CR ends it with the byte after it); each non-empty line a
// label, its field separators made blanks.
std::vector<std::string> ExpectedLabels(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; i++) {
        // Drops a CR only when LF comes next. In CR CR LF the first CR stays, and the cutting
        // below then sees CR LF.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    std::vector<char32_t> points;
    // When decoding fails the text is left as it is, its bytes being taken as Windows-1252
    // already. Plain ASCII decodes to itself, so both ways agree on it.
    if (DecodeUtf8(text, points)) {
        // Removes one mark at the very start; any other U+FEFF has no byte of its own and turns
        // into "?" below.
        if (!points.empty() && points.front() == 0xFEFF) points.erase(points.begin());
        const std::vector<char32_t>& high = HighBytes();
        text.clear();
        for (char32_t c : points) {
            // U+20AC is found at position 0 and becomes byte 0x80. U+0081 stands for itself in the
            // table and becomes 0x81, whereas U+0080 is not in it and becomes "?".
            auto at = std::find(high.begin(), high.end(), c);
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
                text += char(c);
            else if (at != high.end())
                text += char(0x80 + (at - high.begin()));
            else
                text += '?';
        }
    }
    std::vector<std::string> labels;
    std::string line;
    // Goes one step past the last byte, so that a final line without a line end is closed too.
    for (size_t i = 0; i <= text.size(); i++) {
        bool end = i == text.size() || text[i] == '\n' || text[i] == '\r';
        if (!end) {
            // A line made only of separators therefore becomes blanks, is not empty and still
            // counts as a label.
            line += text[i] == SeparateurChamp ? ' ' : text[i];
            continue;
        }
        // Skips the byte after a CR whatever it is: "a", CR, "x", "b" gives the labels "a" and
        // "b". For CR LF this avoids seeing a second line end.
        if (i < text.size() && text[i] == '\r') i++;
        if (!line.empty()) labels.push_back(line);
        line.clear();
    }
    return labels;
}

std::vector<std::string> BoxLabels() {
    std::vector<std::string> labels;
    TStrings* items = FormCompte->ComboBoxLibelle->Items;
    // Keeps the box's own order, so the comparison also catches labels that are all present but
    // rearranged.
    for (int i = 0; i < items->Count; i++) labels.push_back(items->Get(i));
    return labels;
}

void LabelsOnce(FuzzWorld& world, const std::string& bytes, Report& report) {
    world.ClearFolder();
    const std::string file = world.dir.file(std::string(kName) + ".txt");
    WriteFileBytes(file, bytes);
    // Only the name is set; no account has been opened yet at this point of the run, and no
    // account file exists in the folder.
    world.compte.Nom = kName;

    report.Step("loading the labels");
    world.compte.ChargerLibelles();
    report.Same(ExpectedLabels(bytes), BoxLabels());
    report.Expect(ReadFileBytes(file) == bytes, "the file changed");
    report.Expect(FolderEntries(world.dir.path()) == std::vector<std::string>{"Fuzz.txt"},
                  "the folder then held " + Joined(FolderEntries(world.dir.path())));
    report.NoBox(world);

    // Each label picked from the box goes into a new transaction of an empty account.
    report.Step("saving picked labels");
    // No transactions, then the starting date and a balance of 0. The literal is split after \x01
    // because the "0" that follows would otherwise be read as part of the escape.
    const char emptyAccount[] =
        "0\r\n20240101\x01"
        "0\r\n";
    WriteFileBytes(world.dir.file(std::string(kName) + ".ccp"), emptyAccount);
    report.Expect(world.Open() == 1, "the empty account does not open");
    std::vector<std::string> picked;
    TFormCompte* f = FormCompte;
    // The limit bounds the work for inputs with very many labels; only the first ones are picked,
    // while the comparison above covers them all.
    for (int i = 0; i < f->ComboBoxLibelle->Items->Count && i < kPickedLabels; i++) {
        f->ComboBoxLibelle->ItemIndex = -1;  // a pick of the item already current changes nothing
        f->ComboBoxLibelle->ItemIndex = i;
        picked.push_back(f->ComboBoxLibelle->Text);
        // Checks the pick itself first, so that a text altered by the box is not blamed on the
        // saving.
        report.Expect(picked.back() == f->ComboBoxLibelle->Items->Get(i),
                      "picking \"" + Shown(f->ComboBoxLibelle->Items->Get(i)) + "\" gave \"" +
                          Shown(picked.back()) + "\"");
        f->EditMontant->Text = "1";
        // One day after the starting date and the same for every pick; the final comparison goes
        // by position, so the transactions have to come back in the order they were added.
        f->DateTimePicker->Date = DateOfNumber(20240102);
        world.compte.AjouterTransaction(true);
    }
    report.Expect(world.compte.Enregistrer(), "the save failed");
    report.NoBox(world);
    // Opens from disk again, so the labels compared below are those that went through the file and
    // not the ones still in memory.
    report.Expect(world.Open() == 1, "the saved account does not open");
    report.NoBox(world);
    std::vector<std::string> read;
    for (const Transaction* t : world.compte.Transactions) read.push_back(t->Libelle);
    report.Same(picked, read);
}

}  // namespace

FuzzWorld::FuzzWorld() : dialogAnswer(new BalanceAnswer(*this)) {
    // Must be set before any opening, since both the account's and the bin's paths are obtained
    // from this object.
    listCompte.Repertoire = WindowsPath(dir.path());
    Application->Title = "Lirvan";
    // Has to come before the wiring and the event filter, as the filter is installed on a form
    // that this call creates.
    CreateForms();
    WireObjects(listCompte, compte, corbeille, imprimer);
    FormSolde->Widget()->installEventFilter(dialogAnswer);
}

FuzzWorld::~FuzzWorld() {
    // The forms go first, while the filter and the objects wired to them still exist; the members
    // are destroyed only after this body has ended.
    Application->DestroyForms();
    // The global pointers would otherwise dangle after the forms are gone, and a later world in
    // the same process starts from null.
    FormUtilisateur = nullptr;
    FormCreationCompte = nullptr;
    FormCompte = nullptr;
    FormSolde = nullptr;
    FormCorbeille = nullptr;
    FormPropos = nullptr;
    FormImpression = nullptr;
    delete dialogAnswer;
}

void FuzzWorld::ClearFolder() const {
    // The names are gathered completely before the first removal, so no directory iteration is
    // running while entries disappear; subfolders are removed with their contents.
    for (const std::string& name : FolderEntries(dir.path())) fs::remove_all(dir.file(name));
}

int FuzzWorld::Open() { return compte.Ouvrir(listCompte.CheminCompte(kName), kName); }

// Both passes get the same bytes, and the run clears the folder and writes them anew, so nothing
// saved under the comma reaches the pass under the point.
Findings FuzzAccountFile(FuzzWorld& world, const std::string& bytes) {
    return UnderBothSeparators([&](Report& report) { AccountOnce(world, bytes, report); });
}

Findings FuzzRecycleBin(FuzzWorld& world, const std::string& bytes) {
    return UnderBothSeparators([&](Report& report) { BinOnce(world, bytes, report); });
}

Findings FuzzLabelsFile(FuzzWorld& world, const std::string& bytes) {
    return UnderBothSeparators([&](Report& report) { LabelsOnce(world, bytes, report); });
}

std::string HexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: with a signed char, bytes from 0x80 would shift to a negative
    // index. 0xE9 gives "e9", high digit first.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
