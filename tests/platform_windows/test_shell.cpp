// ShellExecute with a real default application: a script registered in a private XDG
// tree, started as a child process.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Windows.h"

namespace {

// Runs ShellExecuteA, ShellExecuteExA and WaitForSingleObject against child processes that really
// start. The editor script sleeps and then appends a line to its file, so elapsed time shows
// whether a call waited and the file's bytes show whether the child ran. The states of this
// process's children tell a running child from one that ended without being reaped. The tree and
// the browser are globals shared by the tests below.
const double kEditorSleep = 0.4;  // seconds the editor script takes

// std::to_string gives six decimals, so the script sleeps for 0.400000. The quotes around $1 keep
// a path with spaces as one argument.
XdgSandbox xdgTree(std::string("sleep ") + std::to_string(kEditorSleep) +
                   "\necho edited >> \"$1\"\n");

TestBrowser htmlBrowser(xdgTree);  // the default for text/html in the same tree

// State 'Z' is a child that has ended but has not been waited for by its parent, here the test
// process.
int ZombieCount() {
    int count = 0;
    for (char state : ChildStates()) count += state == 'Z';
    return count;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}




}  // namespace

TEST(ShellExecuteEx, WaitsForTheDefaultApplication) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sous"));
    // The names differ in encoding: é is C3 A9 on disk but the single byte E9 in lpFile, so the
    // second case needs a conversion to find its file. That case is also relative to lpDirectory,
    // while the first has no directory and the third is a full path.
    struct Case {
        const char* name;       // file on disk, UTF-8, relative to the temporary folder
        std::string file;       // lpFile
        std::string directory;  // lpDirectory, "" for none
    } cases[] = {
        {"notes.txt", "notes.txt", ""},
        {"sous/libell\xC3\xA9s.txt", "libell\xE9s.txt", "sous"},
        {"sous/abs.txt", WindowsPath(dir.file("sous/abs.txt")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.file(c.name), "Essence\r\n");
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = "open";
        info.lpFile = c.file.c_str();
        info.lpParameters = "";
        info.lpDirectory = c.directory.empty() ? nullptr : c.directory.c_str();
        info.nShow = SW_SHOWDEFAULT;

        // Taken before the launch, so the child's whole sleep falls inside the measured time and
        // 0.4 s is a true lower bound.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ShellExecuteExA(&info), TRUE);
        EXPECT_GT(reinterpret_cast<intptr_t>(info.hInstApp), 32);
        ASSERT_NE(info.hProcess, nullptr);
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
        EXPECT_GE(secondsSince(start), kEditorSleep);
        EXPECT_EQ(ReadFileBytes(dir.file(c.name)), "Essence\r\nedited\n");
        EXPECT_EQ(CloseHandle(info.hProcess), TRUE);
    }
    // Checked once without polling, because every child was already waited for in the loop.
    EXPECT_EQ(ZombieCount(), 0);
}

TEST(ShellExecuteEx, NoHandleWhenNothingIsLaunched) {
    TempDir dir;
    // The explicit length keeps the NUL bytes, where a plain C string would end at the first one:
    // 8 signature bytes, 4 of length and 4 of chunk name make 16.
    WriteFileBytes(dir.file("image.png"), std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    WriteFileBytes(dir.file("notes.txt"), "x");
    struct Case {
        const char* why;
        const char* verb;
        const char* file;
    } cases[] = {
        {"no application for the type", "open", "image.png"},
        {"missing file", "open", "absent.txt"},
        {"verb other than open", "print", "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = c.verb;
        info.lpFile = c.file;
        EXPECT_EQ(ShellExecuteExA(&info), FALSE);
        EXPECT_LE(reinterpret_cast<intptr_t>(info.hInstApp), 32);
        EXPECT_EQ(info.hProcess, nullptr);
        auto start = std::chrono::steady_clock::now();
        // A null handle has to fail at once even with INFINITE; the time check below catches a
        // wait that lingers.
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_FAILED);
        EXPECT_LT(secondsSince(start), 0.1);
    }
    EXPECT_FALSE(NativeExists(dir.file("absent.txt")));
    EXPECT_EQ(ReadFileBytes(dir.file("notes.txt")), "x");
}

TEST(ShellExecute, LeavesNoZombieBehind) {
    TempDir dir;
    WriteFileBytes(dir.file("a.txt"), "");
    WriteFileBytes(dir.file("b.txt"), "");
    // Without a handle, and with one closed while the child still runs.
    HINSTANCE r = ShellExecuteA(nullptr, "open", "a.txt", "", nullptr, SW_SHOWDEFAULT);
    EXPECT_GT(reinterpret_cast<intptr_t>(r), 32);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = "b.txt";
    ASSERT_EQ(ShellExecuteExA(&info), TRUE);
    // Closing the handle gives up the handle, not the child: b.txt must still receive its line.
    EXPECT_EQ(CloseHandle(info.hProcess), TRUE);

    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(dir.file("a.txt")) == "edited\n"; }, 10));
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(dir.file("b.txt")) == "edited\n"; }, 10));
    // Polled, because the text reaches the file before the script's process has ended and been
    // reaped.
    EXPECT_TRUE(WaitFor([] { return ZombieCount() == 0; }, 5));
}

TEST(ShellExecute, OpensHtmlInTheBrowserWithoutWaiting) {
    TempDir dir;
    WriteFileBytes(dir.file("compte.html"), "<HTML>\r\n</HTML>\r\n");
    // Held before the launch, so that the browser is still alive when the children are listed
    // below.
    htmlBrowser.hold();
    HINSTANCE r = ShellExecuteA(nullptr, "open", "compte.html", nullptr, nullptr, SW_SHOWMAXIMIZED);
    EXPECT_GT(reinterpret_cast<intptr_t>(r), 32);
    // Back while the browser still runs, which got the file's full path.
    ASSERT_TRUE(WaitFor([&] { return htmlBrowser.opened().size() == 1; }, 10));
    std::vector<char> children = ChildStates();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_NE(children[0], 'Z');
    // Compares the files themselves, so another spelling of the same path also passes.
    EXPECT_TRUE(std::filesystem::equivalent(htmlBrowser.opened()[0], dir.file("compte.html")));
    htmlBrowser.release();
    EXPECT_TRUE(WaitFor([] { return ChildStates().empty(); }, 10)) << "the browser was not reaped";
}

TEST(WaitForSingleObject, TimesOutWhileTheChildRuns) {
    TempDir dir;
    WriteFileBytes(dir.file("t.txt"), "");
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = "t.txt";
    ASSERT_EQ(ShellExecuteExA(&info), TRUE);
    // 50 ms is far below the script's 400 ms sleep, so the child cannot have finished yet.
    EXPECT_NE(WaitForSingleObject(info.hProcess, 50), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ReadFileBytes(dir.file("t.txt")), "edited\n");
    // A second wait on an ended child must succeed too, so its end has to be remembered until the
    // handle is closed.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(CloseHandle(info.hProcess), TRUE);
}
