/*
 * Helpers that put the test process into a known state and let a test watch what the program does
 * to it. The guard objects change something process-wide when built (current directory, file size
 * limit, message box or exit hook) and undo it when destroyed, so scope decides how long it lasts.
 * XdgSandbox builds a folder tree and points the environment at it; TestBrowser adds its script
 * and registration to that same tree, so the sandbox must be built first and outlive it. Script
 * and test talk only through files there, which WaitFor can poll.
 */
#include "TestSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "lirvan-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
    previousCwd_ = fs::current_path().string();
    fs::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Leaves the folder before it is deleted, so the process isn't left in a directory that no
    // longer exists.
    fs::current_path(previousCwd_, ec);
    // Read-only folders made by a test must not stop the clean-up.
    for (auto& p : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& nativePath, const std::string& bytes) {
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool NativeExists(const std::string& nativePath) {
    std::error_code ec;
    return fs::exists(nativePath, ec);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process; once ignored, the oversized write returns an error
    // instead. This comes before the limit is lowered.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the old values keeps the hard limit, so the destructor may raise the soft one
    // again without privileges.
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

BoxRecorder::BoxRecorder() {
    // The hook holds `this`, so the recorder must stay at one address until its destructor clears
    // the hook.
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        boxes.push_back(call);
        // Runs after the box is recorded and before the answer is picked, so the callback can
        // still queue the reply to this very box.
        if (onBox) onBox(call);
        if (!answers.empty()) {
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        // The low four bits hold the button set: flags 0x24 give 0x04, MB_YESNO, hence IDYES,
        // whatever the icon bits are.
        return (call.flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
    });
}

BoxRecorder::~BoxRecorder() { SetMessageBoxHook(nullptr); }

ExitRecorder::ExitRecorder() {
    SetExitProcessHook([this](UINT code) { codes.push_back(code); });
}

ExitRecorder::~ExitRecorder() { SetExitProcessHook(nullptr); }

void PrintTo(const Box& b, std::ostream* os) {
    *os << "{\"" << b.text << "\", \"" << b.caption << "\", 0x" << std::hex << b.flags << "}";
}

std::vector<Box> ShownBoxes(const BoxRecorder& recorder) {
    std::vector<Box> out;
    for (const MessageBoxCall& c : recorder.boxes) out.push_back({c.text, c.caption, c.flags});
    return out;
}

XdgSandbox::XdgSandbox(const std::string& editorScript) {
    char tmpl[] = "/tmp/lirvan-xdg-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    root = tmpl;
    fs::create_directories(root + "/data/applications");
    fs::create_directories(root + "/config");
    // The search path is cut down to this tree, so the system's MIME database is linked in.
    // remove_all later deletes the link, not its target.
    fs::create_directory_symlink("/usr/share/mime", root + "/data/mime");
    if (!editorScript.empty()) {
        std::ofstream(root + "/editor.sh") << "#!/bin/sh\n" << editorScript;
        chmod((root + "/editor.sh").c_str(), 0755);
        std::ofstream(root + "/data/applications/lirvan-test-editor.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test editor\nExec=" << root
            << "/editor.sh %f\nMimeType=text/plain;\nTerminal=false\n";
        std::ofstream(root + "/config/mimeapps.list")
            << "[Default Applications]\ntext/plain=lirvan-test-editor.desktop\n";
    }
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root + "/config").c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
}

XdgSandbox::~XdgSandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
}

TestBrowser::TestBrowser(const XdgSandbox& tree) : root(tree.root) {
    // The copy is renamed into place before the log line is written, so a path in opened() means a
    // complete opened.html. The wait ends after 500 rounds of 0.02 s, ten seconds.
    std::ofstream(root + "/browser.sh")
        << "#!/bin/sh\n"
        << "cp \"$1\" '" << root << "/copy.tmp'\n"
        << "mv '" << root << "/copy.tmp' '" << root << "/opened.html'\n"
        << "echo \"$1\" >> '" << root << "/opened.log'\n"
        << "i=0\n"
        << "while [ -e '" << root << "/hold' ] && [ $i -lt 500 ]; do\n"
        << "  sleep 0.02; i=$((i+1))\n"
        << "done\n";
    chmod((root + "/browser.sh").c_str(), 0755);
    std::ofstream(root + "/data/applications/lirvan-test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << root
        << "/browser.sh %f\nMimeType=text/html;\nTerminal=false\n";
    std::string list = root + "/config/mimeapps.list";
    // Checked before the append below creates the file; an editor entry has already written the
    // section header.
    bool fresh = !fs::exists(list);
    std::ofstream out(list, std::ios::app);
    if (fresh) out << "[Default Applications]\n";
    out << "text/html=lirvan-test-browser.desktop\n";
}

std::vector<std::string> TestBrowser::opened() const {
    std::vector<std::string> out;
    std::ifstream log(root + "/opened.log");
    for (std::string line; std::getline(log, line);) out.push_back(line);
    return out;
}

std::string TestBrowser::lastCopy() const { return ReadFileBytes(root + "/opened.html"); }
// Clears only the log; lastCopy() still returns the earlier page.
void TestBrowser::forget() const { fs::remove(root + "/opened.log"); }
void TestBrowser::hold() const { WriteFileBytes(root + "/hold", ""); }
void TestBrowser::release() const { fs::remove(root + "/hold"); }

// The condition is tested before the clock, so one that already holds succeeds even with zero
// seconds.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
    auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
            seconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<char> ChildStates() {
    std::vector<char> states;
    DIR* proc = opendir("/proc");
    if (!proc) return states;
    while (dirent* e = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        // Skips entries without a readable stat file, such as non-process names or processes that
        // have just gone.
        if (!std::getline(stat, line)) continue;
        // The program name sits in parentheses and may contain some itself, so parsing starts
        // after the last one: "42 (a) b) S 7" yields state S, parent 7.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
            ppid == getpid())
            states.push_back(state);
    }
    closedir(proc);
    return states;
}
