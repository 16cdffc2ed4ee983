// Every failure of the save path, one call at a time: leaving the account window ("Liste
// Compte" or the close box) with a changed account and a recycle bin that gained an entry,
// and the files the program creates for the first time. A fault-free run counts the file
// calls of the path; the path then runs again once per call and errno, with that call
// failing for real (the fault shim, preloaded: this binary runs itself again with it).
// Last, a real full disk: a small tmpfs in a user and mount namespace of the test's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultShim.h"
#include "Program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---- running again: with the shim, in a namespace ------------------------------------

struct Shim {
    decltype(&lirvan_fault_start) start;
    decltype(&lirvan_fault_stop) stop;
    decltype(&lirvan_fault_call) call;
    decltype(&lirvan_fault_injected) injected;
};

// The shim's functions when it is preloaded into this process; null otherwise.
const Shim* PreloadedShim() {
    static const Shim shim{
        reinterpret_cast<decltype(&lirvan_fault_start)>(dlsym(RTLD_DEFAULT, "lirvan_fault_start")),
        reinterpret_cast<decltype(&lirvan_fault_stop)>(dlsym(RTLD_DEFAULT, "lirvan_fault_stop")),
        reinterpret_cast<decltype(&lirvan_fault_call)>(dlsym(RTLD_DEFAULT, "lirvan_fault_call")),
        reinterpret_cast<decltype(&lirvan_fault_injected)>(
            dlsym(RTLD_DEFAULT, "lirvan_fault_injected"))};
    return shim.start && shim.stop && shim.call && shim.injected ? &shim : nullptr;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// Runs `command` with this process's environment, `extra` ("NAME=value") replacing or
// adding variables; its wait status, or -1 when it could not be started.
int Spawn(const std::vector<std::string>& command, const std::vector<std::string>& extra,
          bool quiet = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string v = *e;
        bool replaced = false;
        for (const std::string& x : extra)
            if (v.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& v : env) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid;
    int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Runs the current test alone in a new process of this binary, `prefix` in front of it,
// and expects it to pass. The child proves it ran the test's body by writing the file
// named in LIRVAN_FAULTS_RAN.
void RunThisTestAgain(const std::vector<std::string>& prefix, std::vector<std::string> extra) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::string ran = fs::temp_directory_path() / ("lirvan-faults-ran-" + std::to_string(getpid()));
    std::remove(ran.c_str());
    std::vector<std::string> command = prefix;
    command.push_back(fs::read_symlink("/proc/self/exe"));
    command.push_back("--gtest_filter=" + name);
    extra.push_back("LIRVAN_FAULTS_RAN=" + ran);
    std::cout.flush();
    int status = Spawn(command, extra);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the run of " << name << " in a new process failed (status " << status << "), see above";
    EXPECT_TRUE(NativeExists(ran)) << "the new process did not run " << name;
    std::remove(ran.c_str());
}

// The end of a test body run in a new process.
void MarkRan() {
    if (const char* ran = std::getenv("LIRVAN_FAULTS_RAN")) WriteFileBytes(ran, "ran");
}

// Runs the current test again with the shim preloaded, unless it is here already.
const Shim* ShimOrRunAgain() {
    if (const Shim* shim = PreloadedShim()) return shim;
    std::string preload = EnvOr("LD_PRELOAD", "");
    // Preloaded ahead of the sanitizer's runtime, which then finds itself second; its own
    // wrappers of write and friends are still called, the shim's first.
    RunThisTestAgain(
        {},
        {"LD_PRELOAD=" + std::string(LIRVAN_FAULT_SHIM) + (preload.empty() ? "" : ":" + preload),
         "ASAN_OPTIONS=" + EnvOr("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"});
    return nullptr;
}

// A fixed day for the deletion dates written into the bin.
class FixedClock {
public:
    FixedClock() {
        SetClockHook([] { return EncodeDate(2024, 6, 10); });
    }
    ~FixedClock() { SetClockHook(nullptr); }
};

// ---- the calls of a path and what a failure of each must do -------------------------

struct Call {
    std::string kind, object, path, target;
};

std::vector<Call> CountedCalls(const Shim& shim, long n) {
    std::vector<Call> calls;
    for (long i = 0; i < n; i++) {
        std::istringstream line(shim.call(i));
        Call c;
        std::getline(line, c.kind, '\t');
        std::getline(line, c.object, '\t');
        std::getline(line, c.path, '\t');
        std::getline(line, c.target, '\t');
        calls.push_back(c);
    }
    return calls;
}

const char* ErrorName(int e) {
    return e == ENOSPC ? "ENOSPC" : e == EDQUOT ? "EDQUOT" : e == EIO ? "EIO" : "?";
}

// ENOSPC and EIO for every call; EDQUOT too where the call takes space.
std::vector<int> ErrorsFor(const Call& c) {
    static const std::set<std::string> takesSpace = {"create", "write", "fsync",     "close",
                                                     "rename", "link",  "fallocate", "ftruncate"};
    if (takesSpace.count(c.kind)) return {ENOSPC, EDQUOT, EIO};
    return {ENOSPC, EIO};
}

std::string Describe(const Call& c) {
    std::string s = c.kind + " (" + c.object + " " + fs::path(c.path).filename().string();
    if (!c.target.empty()) s += " -> " + fs::path(c.target).filename().string();
    return s + ")";
}

const int kSaved = -1;          // outcome: every file written
const int kEitherOutcome = -2;  // expectation: only the invariants hold

// What a failure of call i must do: the index of the target left unwritten, kSaved, or
// kEitherOutcome for a call whose failure the path may handle either way (the invariants
// still hold). `targets` are the files the path writes, in order.
int ExpectedOutcome(const std::vector<Call>& calls, size_t i,
                    const std::vector<std::string>& targets) {
    // Where each target is put in place: its rename (or link).
    std::vector<size_t> placed;
    for (const std::string& t : targets) {
        size_t at = calls.size();
        for (size_t j = 0; j < calls.size() && at == calls.size(); j++)
            if ((calls[j].kind == "rename" || calls[j].kind == "link") && calls[j].target == t)
                at = j;
        placed.push_back(at);
    }
    const Call& c = calls[i];
    // The owner is kept where it can be: a file of another group than the user's own
    // still saves.
    if (c.kind == "fchown") return kSaved;
    // After a rename, the new content is the file: syncing the folder is no longer part
    // of success.
    if (c.object == "folder") {
        for (size_t j = i; j-- > 0;) {
            if (calls[j].object == "folder") continue;
            for (size_t p : placed)
                if (p == j) return kSaved;
            break;
        }
        return kEitherOutcome;
    }
    for (size_t t = 0; t < targets.size(); t++) {
        if (placed[t] < i) continue;
        static const std::set<std::string> mustHold = {"create", "write", "fsync", "fchmod",
                                                       "close"};
        if (i == placed[t] || (c.object == "file" && mustHold.count(c.kind))) return (int)t;
        return kEitherOutcome;
    }
    return kEitherOutcome;
}

// One way through the program that writes files, built afresh (a new program over a new
// folder) for each run.
class WritingPath {
public:
    virtual ~WritingPath() = default;
    virtual std::string folder() const = 0;
    // The files the path writes, in the order it writes them (absolute, real paths).
    virtual std::vector<std::string> targets() const = 0;
    // What the user does; its file calls are those counted.
    virtual void act() = 0;
    // The user's next try, once the fault is gone.
    virtual void retry() { act(); }
    // Checks what every failure must leave (files whole, nothing stray, the right box,
    // everything in memory) and gives the target left unwritten, or kSaved.
    virtual int observe() = 0;
    // Checks that everything is written, to the byte, and nothing told.
    virtual void expectWritten() = 0;
};

// Runs the path once to count its calls, then once per call and errno with that call
// failing: each failure keeps the invariants, and the next try writes everything.
void TryEveryFailure(const Shim& shim, const std::function<std::unique_ptr<WritingPath>()>& make) {
    std::vector<Call> calls;
    std::vector<std::string> targets;
    {
        std::unique_ptr<WritingPath> run = make();
        targets = run->targets();
        shim.start(run->folder().c_str(), 0, 0);
        run->act();
        calls = CountedCalls(shim, shim.stop());
        run->expectWritten();
        if (::testing::Test::HasFailure()) return;
    }
    // Each file is written, then put in place, by calls the shim sees: else it misses how
    // the files are written now.
    size_t from = 0;
    for (const std::string& t : targets) {
        bool written = false, placed = false;
        for (; from < calls.size() && !placed; from++) {
            written |= calls[from].kind == "write";
            placed = (calls[from].kind == "rename" || calls[from].kind == "link") &&
                     calls[from].target == t;
        }
        ASSERT_TRUE(written && placed) << "no counted call writes " << t << " or puts it in place";
    }
    std::cout << "  " << calls.size() << " calls:\n";
    for (size_t i = 0; i < calls.size(); i++) {
        std::cout << "    " << i + 1 << ". " << Describe(calls[i]) << ":";
        for (int e : ErrorsFor(calls[i])) std::cout << " " << ErrorName(e);
        int expected = ExpectedOutcome(calls, i, targets);
        std::cout << (expected == kSaved ? "  -> saved"
                      : expected >= 0
                          ? "  -> not saved: " + fs::path(targets[expected]).filename().string()
                          : "");
        std::cout << "\n";
    }

    for (size_t i = 0; i < calls.size(); i++) {
        for (int error : ErrorsFor(calls[i])) {
            SCOPED_TRACE("call " + std::to_string(i + 1) + " of " + std::to_string(calls.size()) +
                         ", " + Describe(calls[i]) + ", fails with " + ErrorName(error));
            std::unique_ptr<WritingPath> run = make();
            shim.start(run->folder().c_str(), (long)i + 1, error);
            run->act();
            shim.stop();
            ASSERT_TRUE(shim.injected()) << "the path made fewer calls than on the fault-free run";
            std::istringstream made(shim.call((long)i));
            std::string kind, object;
            std::getline(made, kind, '\t');
            std::getline(made, object, '\t');
            ASSERT_EQ(kind + " " + object, calls[i].kind + " " + calls[i].object)
                << "the calls changed between runs";

            int outcome = run->observe();
            int expected = ExpectedOutcome(calls, i, targets);
            if (expected != kEitherOutcome) {
                EXPECT_EQ(outcome, expected) << "(-1: everything saved; else the file left)";
            }
            if (outcome != kSaved) run->retry();
            run->expectWritten();
        }
    }
}

// ---- the program, driven as a user drives it ------------------------------------------

void Click(TControl* c) { QTest::mouseClick(c->Widget(), Qt::LeftButton); }

void ClickAccountRow(int row) {
    auto* g = static_cast<QTableWidget*>(FormCompte->StringGridCompte->Widget());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(row, 1)).center());
}

std::string RealPath(const std::string& p) { return fs::weakly_canonical(p).string(); }

struct Tx {
    int date;
    std::string label;
    std::string amount;
    bool debit;
};

std::string AccountBytes(const std::vector<Tx>& txs) {
    std::string s = std::to_string(txs.size()) +
                    "\r\n20240101\x01"
                    "100\r\n";
    for (const Tx& t : txs)
        s += std::to_string(t.date) + "\x01" + t.label + "\x01" + t.amount + "\x01" +
             (t.debit ? "1" : "0") + "00\r\n";
    return s;
}

// n credits of 1 on 2 January 2024, labelled T1, T2, ...
std::vector<Tx> Credits(int n) {
    std::vector<Tx> txs;
    for (int i = 1; i <= n; i++) txs.push_back({20240102, "T" + std::to_string(i), "1", false});
    return txs;
}

// A bin entry line: deletion date, label, amount, date, debit flag.
std::string BinLine(int deleted, const std::string& label, const std::string& amount, int date,
                    bool debit) {
    return std::to_string(deleted) + "\x01" + label + "\x01" + amount + "\x01" +
           std::to_string(date) + "\x01" + (debit ? "1" : "0") + "\r\n";
}

// The bin on file before the session: `n` old entries.
std::string OldBinLines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++)
        s += BinLine(20240301, "Vieux" + std::to_string(i), "7.5", 20240201, false);
    return s;
}

const Box kAccountNotSaved{"Le compte \"Courant\" n'a pas put \xEAtre enregistrer",
                           "Erreur sauvegarde", 0x10};
const Box kBinNotSaved{"La corbeille n'a pas put \xEAtre enregistrer", "Erreur sauvegarde", 0x10};
const Box kQuitUnsaved{"Quitter sans enregistrer les modifications ?", "Erreur sauvegarde",
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2};

enum class Leave { ByListeCompte, ByClosing };

// The recycle bin before the session: none yet (the save creates it), a bin of old
// entries, or a damaged one (the save first keeps a copy of it, then replaces it).
enum class Bin { None, OnFile, Damaged };

struct LeaveCase {
    const char* name;
    Leave leave;
    int transactions;  // on file before the session
    Bin bin;
    int oldEntries;  // of a bin on file
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

std::string DamagedBin() {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/bin/bad_amount.cob");
}

// Leaving the account window after a session that deleted one transaction (so the bin
// gained an entry) and added another.
class Leaving : public WritingPath {
public:
    explicit Leaving(const LeaveCase& c) : c_(c) {
        p.writeAccount("Courant", AccountBytes(Credits(c.transactions)));
        if (c.bin != Bin::None) WriteFileBytes(p.file("Courant.cob"), oldBin());
        p.openInWindow("Courant");
        // The first row of the last page goes to the bin.
        ClickAccountRow(0);
        std::string row = RowText(FormCompte->StringGridCompte, 0);
        deleted_ = row.substr(row.find('|') + 1);
        deleted_ = deleted_.substr(0, deleted_.find('|'));
        Click(FormCompte->BtmSupprimer);
        EXPECT_EQ(p.corbeille.Liste.size(), binEntries()) << "nothing deleted";
        EXPECT_EQ(deleted_[0], 'T');
        FormCompte->DateTimePicker->Date = EncodeDate(2024, 1, 4);
        auto* combo = static_cast<QComboBox*>(FormCompte->ComboBoxLibelle->Widget());
        QTest::keyClicks(combo->lineEdit(), "Pain");
        QTest::keyClicks(FormCompte->EditMontant->Widget(), "3");
        Click(FormCompte->BtmAjout);
        p.boxes.boxes.clear();
        account_ = RealPath(p.file("Courant.ccp"));
        bin_ = RealPath(p.file("Courant.cob"));
        copy_ = bin_ + ".endommage";
        oldAccount_ = ReadFileBytes(account_);
        for (const Tx& t : Credits(c.transactions))
            if (t.label != deleted_) expected_.push_back(t);
        expected_.push_back({20240104, "Pain", "3", true});
    }

    std::string folder() const override { return p.dir.path(); }
    std::vector<std::string> targets() const override {
        if (c_.bin == Bin::Damaged) return {account_, copy_, bin_};
        return {account_, bin_};
    }

    void act() override {
        shown_ = p.boxes.boxes.size();
        if (c_.leave == Leave::ByListeCompte) {
            Click(FormCompte->BtmListCompte);
        } else {
            p.boxes.answers = {IDOK, IDNO};  // the save error, then "No": stay
            FormCompte->Close();
            p.boxes.answers.clear();
        }
    }

    int observe() override {
        std::string account = ReadFileBytes(account_);
        bool accountOld = account == oldAccount_;
        EXPECT_TRUE(accountOld || account == newAccount())
            << "the account file is neither its old bytes nor its new (" << account.size()
            << " bytes)";
        bool binThere = NativeExists(bin_);
        std::string bin = ReadFileBytes(bin_);
        bool binOld = c_.bin == Bin::None ? !binThere : bin == oldBin();
        EXPECT_TRUE(binOld || bin == newBin())
            << "the bin file is neither its old bytes nor its new ("
            << (binThere ? std::to_string(bin.size()) + " bytes" : "missing") << ")";
        bool copied = NativeExists(copy_);
        if (copied) {
            EXPECT_EQ(ReadFileBytes(copy_), DamagedBin()) << "the damaged bin's copy";
        }
        if (c_.bin == Bin::Damaged && !copied) {
            EXPECT_TRUE(binOld) << "the damaged bin was replaced before a copy was kept";
        }
        EXPECT_EQ(FolderEntries(folder()), entries(binThere, copied))
            << "a temporary file was left";

        int outcome = kSaved;
        if (accountOld)
            outcome = 0;
        else if (c_.bin == Bin::Damaged && !copied)
            outcome = 1;
        else if (binOld)
            outcome = (int)targets().size() - 1;
        std::vector<Box> boxes = ShownBoxes(p.boxes);
        boxes.erase(boxes.begin(), boxes.begin() + shown_);
        std::vector<Box> expected;
        if (outcome != kSaved) expected.push_back(outcome == 0 ? kAccountNotSaved : kBinNotSaved);
        if (outcome != kSaved && c_.leave == Leave::ByClosing) expected.push_back(kQuitUnsaved);
        EXPECT_EQ(boxes, expected) << "the boxes do not match what is on disk";

        if (outcome == kSaved) {
            expectLeft();
        } else {
            EXPECT_TRUE(FormCompte->Visible);
            EXPECT_TRUE(FormCompte->Enabled);
            EXPECT_FALSE(FormUtilisateur->Visible);
            EXPECT_TRUE(p.exits.codes.empty());
        }
        // Everything of the session is still in memory.
        std::vector<std::string> labels, expectedLabels;
        for (const Transaction* t : p.compte.Transactions) labels.push_back(t->Libelle);
        for (const Tx& t : expected_) expectedLabels.push_back(t.label);
        EXPECT_EQ(labels, expectedLabels);
        EXPECT_EQ(p.corbeille.Liste.size(), binEntries());
        if (!p.corbeille.Liste.empty()) {
            EXPECT_EQ(p.corbeille.Liste.front()->Libelle, deleted_);
        }
        shown_ = p.boxes.boxes.size();
        return outcome;
    }

    // The added transaction in the account, the deleted one in the bin.
    void expectWritten() override {
        EXPECT_EQ(ReadFileBytes(account_), newAccount());
        EXPECT_EQ(ReadFileBytes(bin_), newBin());
        if (c_.bin == Bin::Damaged) {
            EXPECT_EQ(ReadFileBytes(copy_), DamagedBin());
        }
        EXPECT_EQ(FolderEntries(folder()), entries(true, c_.bin == Bin::Damaged));
        EXPECT_EQ(p.boxes.boxes.size(), shown_) << "a box on a save that went through";
        expectLeft();
    }

    std::string newAccount() const { return AccountBytes(expected_); }
    std::string newBin() const {
        return std::to_string(binEntries()) + "\r\n" +
               BinLine(20240610, deleted_, "1", 20240102, false) + OldBinLines(oldEntries());
    }
    std::string oldBin() const {
        if (c_.bin == Bin::Damaged) return DamagedBin();
        return std::to_string(c_.oldEntries) + "\r\n" + OldBinLines(c_.oldEntries);
    }
    const std::string& account() const { return account_; }

    Program p;

private:
    // A damaged bin's entries are not read.
    int oldEntries() const { return c_.bin == Bin::OnFile ? c_.oldEntries : 0; }
    size_t binEntries() const { return oldEntries() + 1; }
    void expectLeft() const {
        if (c_.leave == Leave::ByListeCompte) {
            EXPECT_FALSE(FormCompte->Visible);
            EXPECT_TRUE(FormUtilisateur->Visible);
        } else {
            EXPECT_EQ(p.exits.codes, std::vector<unsigned>{0});
        }
    }
    static std::vector<std::string> entries(bool bin, bool copy) {
        std::vector<std::string> names{"Courant.ccp"};
        if (bin) names.push_back("Courant.cob");
        if (copy) names.push_back("Courant.cob.endommage");
        names.push_back("Courant.txt");
        return names;
    }

    LeaveCase c_;
    std::string deleted_;
    std::string account_, bin_, copy_, oldAccount_;
    std::vector<Tx> expected_;
    size_t shown_ = 0;
};

class SaveFaults : public ::testing::TestWithParam<LeaveCase> {
protected:
    SeparatorGuard separator{'.'};
    FixedClock clock;
};

TEST_P(SaveFaults, EachCallOfLeavingFailsOnceAndNothingIsLost) {
    const Shim* shim = ShimOrRunAgain();
    if (!shim) return;
    TryEveryFailure(*shim, [&] { return std::make_unique<Leaving>(GetParam()); });
    MarkRan();
}

// The account large enough that a buffered writer writes it in more than one piece.
INSTANTIATE_TEST_SUITE_P(
    Leaving, SaveFaults,
    ::testing::Values(LeaveCase{"ListeCompteBinOnFile", Leave::ByListeCompte, 3000, Bin::OnFile, 1},
                      LeaveCase{"ClosingBinOnFile", Leave::ByClosing, 3000, Bin::OnFile, 1},
                      LeaveCase{"ListeCompteFirstBin", Leave::ByListeCompte, 2, Bin::None, 0},
                      LeaveCase{"ClosingFirstBin", Leave::ByClosing, 2, Bin::None, 0},
                      LeaveCase{"ListeCompteDamagedBin", Leave::ByListeCompte, 2, Bin::Damaged, 0}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// ---- files created for the first time ------------------------------------------------

const char kPresetBytes[] =
    "Ch\xE9que\r\nR\xE9trait Cr\xE9"
    "dit Agricole\r\nR\xE9trait La Poste\r\nE.Leclerc\r\n"
    "Intermarch\xE9\r\nEssence\r\n";

std::vector<std::string> LabelChoices() {
    std::vector<std::string> items;
    TStrings* list = FormCompte->ComboBoxLibelle->Items;
    for (int i = 0; i < list->Count; i++) items.push_back(list->Get(i));
    return items;
}

// "Créer" in the picker: the new account file appears whole ("0") or not at all.
class CreatingAnAccount : public WritingPath {
public:
    CreatingAnAccount() {
        p.writeAccount("Courant", AccountBytes(Credits(1)));
        FormUtilisateur->Show();
        Click(FormUtilisateur->BtmCreerCompte);
        QTest::keyClicks(FormCreationCompte->EditNomCompte->Widget(), "Nouveau");
        file_ = RealPath(p.file("Nouveau.ccp"));
    }
    std::string folder() const override { return p.dir.path(); }
    std::vector<std::string> targets() const override { return {file_}; }
    void act() override { Click(FormCreationCompte->BtmCreation); }

    int observe() override {
        bool made = NativeExists(file_);
        if (made) {
            EXPECT_EQ(ReadFileBytes(file_), "0");
        }
        std::vector<std::string> names{"Courant.ccp"};
        if (made) names.push_back("Nouveau.ccp");
        EXPECT_EQ(FolderEntries(folder()), names) << "a temporary file was left";
        if (made) {
            expectWritten();
            return kSaved;
        }
        EXPECT_EQ(ShownBoxes(p.boxes),
                  (std::vector<Box>{{"Le compte \"Nouveau\" ne peut \xEAtre cr\xE9"
                                     "er.",
                                     "Compte existant", 0x10}}));
        EXPECT_TRUE(FormCreationCompte->Visible);
        EXPECT_EQ(AnsiString(FormCreationCompte->EditNomCompte->Text), "Nouveau");
        EXPECT_EQ(FormUtilisateur->ListBoxCompte->Items->IndexOf("Nouveau"), -1);
        shown_ = p.boxes.boxes.size();
        return 0;
    }
    void expectWritten() override {
        EXPECT_EQ(ReadFileBytes(file_), "0");
        EXPECT_EQ(FolderEntries(folder()),
                  (std::vector<std::string>{"Courant.ccp", "Nouveau.ccp"}));
        EXPECT_EQ(p.boxes.boxes.size(), shown_);
        EXPECT_FALSE(FormCreationCompte->Visible);
        EXPECT_GE(FormUtilisateur->ListBoxCompte->Items->IndexOf("Nouveau"), 0);
    }

private:
    Program p;
    std::string file_;
    size_t shown_ = 0;
};

// The labels file, made with the presets when the account window is shown and finds none
// (here: on coming back from the recycle bin, the file having been removed meanwhile).
class CreatingTheLabels : public WritingPath {
public:
    CreatingTheLabels() {
        p.writeAccount("Courant", AccountBytes(Credits(1)));
        p.openInWindow("Courant");
        file_ = RealPath(p.file("Courant.txt"));
        std::remove(file_.c_str());
        Click(FormCompte->BtmCorbeille);
    }
    std::string folder() const override { return p.dir.path(); }
    std::vector<std::string> targets() const override { return {file_}; }
    void act() override { FormCorbeille->Close(); }
    void retry() override {
        Click(FormCompte->BtmCorbeille);
        act();
    }
    int observe() override {
        bool made = NativeExists(file_);
        if (made) {
            EXPECT_EQ(ReadFileBytes(file_), kPresetBytes);
        }
        std::vector<std::string> names{"Courant.ccp"};
        if (made) names.push_back("Courant.txt");
        EXPECT_EQ(FolderEntries(folder()), names) << "a temporary file was left";
        // The presets are offered either way; no box: a later showing tries again.
        EXPECT_TRUE(FormCompte->Visible);
        EXPECT_EQ(LabelChoices().size(), 6u);
        EXPECT_TRUE(p.boxes.boxes.empty());
        return made ? kSaved : 0;
    }
    void expectWritten() override {
        EXPECT_EQ(ReadFileBytes(file_), kPresetBytes);
        EXPECT_EQ(FolderEntries(folder()),
                  (std::vector<std::string>{"Courant.ccp", "Courant.txt"}));
        EXPECT_EQ(LabelChoices().size(), 6u);
        EXPECT_TRUE(p.boxes.boxes.empty());
    }

private:
    Program p;
    std::string file_;
};

TEST(CreationFaults, EachCallOfCreatingAnAccountFailsOnce) {
    const Shim* shim = ShimOrRunAgain();
    if (!shim) return;
    TryEveryFailure(*shim, [] { return std::make_unique<CreatingAnAccount>(); });
    MarkRan();
}

TEST(CreationFaults, EachCallOfCreatingTheLabelsFileFailsOnce) {
    const Shim* shim = ShimOrRunAgain();
    if (!shim) return;
    TryEveryFailure(*shim, [] { return std::make_unique<CreatingTheLabels>(); });
    MarkRan();
}

// ---- a real full disk ------------------------------------------------------------------

long PageSize() { return sysconf(_SC_PAGESIZE); }
long Pages(size_t bytes) { return (long)((bytes + PageSize() - 1) / PageSize()); }

long FreePages(const std::string& folder) {
    struct statvfs st;
    if (statvfs(folder.c_str(), &st) != 0) return -1;
    return (long)(st.f_bavail * st.f_frsize / PageSize());
}

// Takes every page of the file system of `file` but `pages`, in that file.
void FillLeaving(const std::string& file, long pages) {
    int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::string chunk(PageSize(), 'x');
    while (::write(fd, chunk.data(), chunk.size()) == (ssize_t)chunk.size()) {
    }
    struct stat st;
    fstat(fd, &st);
    ASSERT_GE(st.st_size, pages * PageSize()) << "the file system is too small";
    ASSERT_EQ(ftruncate(fd, st.st_size - pages * PageSize()), 0);
    ::close(fd);
}

// Takes every inode left: empty files until the file system refuses one.
std::vector<std::string> UseEveryInode(const std::string& folder) {
    std::vector<std::string> made;
    for (int i = 0; i < 100000; i++) {
        std::string name = folder + "/inode" + std::to_string(i);
        int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            EXPECT_EQ(errno, ENOSPC) << std::strerror(errno);
            break;
        }
        ::close(fd);
        made.push_back(name);
    }
    return made;
}

// What leaving does where `k` pages are free and saving over the account frees none.
int OutcomeWithPagesFree(const Leaving& run, long k) {
    if (Pages(run.newAccount().size()) > k) return 0;
    if (Pages(run.newAccount().size()) + Pages(run.newBin().size()) > k) return 1;
    return kSaved;
}

// A small tmpfs mounted at `mountPoint` (this process is root in a namespace of its own):
// from no page free up, one page more each time, then no inode left. Leaving must keep the
// old files, tell, and keep everything in memory until the space is given back.
void OnASmallTmpfs(const LeaveCase& c, const std::string& mountPoint) {
    ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=1m,nr_inodes=64,mode=0700"),
              0)
        << "mounting a tmpfs in the namespace: " << std::strerror(errno);
    std::cout << "  a 1 MiB tmpfs in a user and mount namespace of the test's own\n";
    setenv("TMPDIR", mountPoint.c_str(), 1);  // the program's folder is made there
    const std::string filler = mountPoint + "/filler", kept = mountPoint + "/kept";
    std::set<int> outcomes;
    for (long k = 0; k < 64 && !outcomes.count(kSaved); k++) {
        SCOPED_TRACE(std::to_string(k) + " pages free");
        Leaving run(c);
        // A second name keeps the old account's bytes, so that its replacement frees
        // nothing and the bin meets the full disk too.
        ASSERT_EQ(link(run.account().c_str(), kept.c_str()), 0) << std::strerror(errno);
        FillLeaving(filler, k);
        ASSERT_EQ(FreePages(mountPoint), k);
        run.act();
        int outcome = run.observe();
        EXPECT_EQ(outcome, OutcomeWithPagesFree(run, k))
            << "(-1: everything saved; 0: the account; 1: the bin)";
        outcomes.insert(outcome);
        std::remove(filler.c_str());  // the user frees some space
        if (outcome != kSaved) run.retry();
        run.expectWritten();
        std::remove(kept.c_str());
    }
    EXPECT_EQ(outcomes, (std::set<int>{0, 1, kSaved})) << "the levels missed a failure point";
    {
        SCOPED_TRACE("no inode left");
        Leaving run(c);
        std::vector<std::string> inodes = UseEveryInode(mountPoint);
        run.act();
        EXPECT_EQ(run.observe(), 0);
        for (const std::string& name : inodes) std::remove(name.c_str());
        run.retry();
        run.expectWritten();
    }
    umount2(mountPoint.c_str(), MNT_DETACH);
}

// Where no namespace can be had (a chroot refuses them to everyone), a file-size limit
// makes the writes fail for real instead: with nothing, part of the account, the whole
// account but part of the bin, and everything allowed.
void UnderAFileSizeLimit(const LeaveCase& c) {
    size_t account, bin;
    {
        Leaving run(c);
        account = run.newAccount().size();
        bin = run.newBin().size();
    }
    for (rlim_t limit : std::set<rlim_t>{0, 1, account / 2, account - 1, account, bin - 1, bin}) {
        SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
        Leaving run(c);
        {
            FileSizeLimit full(limit);
            run.act();
        }
        int outcome = run.observe();
        EXPECT_EQ(outcome, account > limit ? 0 : bin > limit ? 1 : kSaved);
        if (outcome != kSaved) run.retry();
        run.expectWritten();
    }
}

class FullDisk : public ::testing::TestWithParam<LeaveCase> {
protected:
    SeparatorGuard separator{'.'};
    FixedClock clock;
};

TEST_P(FullDisk, LeavingKeepsTheOldFilesAndEverythingInMemory) {
    if (const char* mountPoint = std::getenv("LIRVAN_FULL_DISK_MOUNT")) {
        OnASmallTmpfs(GetParam(), mountPoint);
        MarkRan();
        return;
    }
    const std::vector<std::string> namespaces = {"unshare", "--user", "--map-root-user", "--mount"};
    std::vector<std::string> probe = namespaces;
    probe.push_back("true");
    if (Spawn(probe, {}, true) == 0) {
        std::string tmpl = (fs::temp_directory_path() / "lirvan-full-disk-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        std::vector<std::string> prefix = namespaces;
        prefix.push_back("--");
        RunThisTestAgain(prefix, {"LIRVAN_FULL_DISK_MOUNT=" + tmpl});
        rmdir(tmpl.c_str());
    } else {
        std::cout
            << "  no user namespace here (unshare refused): a file-size limit fills the disk\n";
        UnderAFileSizeLimit(GetParam());
    }
}

// The bin larger than the account, so that a file-size limit can stop the bin alone.
INSTANTIATE_TEST_SUITE_P(
    Leaving, FullDisk,
    ::testing::Values(LeaveCase{"ListeCompteBinOnFile", Leave::ByListeCompte, 400, Bin::OnFile,
                                400},
                      LeaveCase{"ClosingFirstBin", Leave::ByClosing, 400, Bin::None, 0}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
