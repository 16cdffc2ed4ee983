// Helpers shared by the test suites.
#pragma once

#include <sys/resource.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "Windows.h"

// A fresh temporary folder, made the current directory while the object lives.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }  // native form, no trailing slash
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previousCwd_;
};

std::string ReadFileBytes(const std::string& nativePath);
void WriteFileBytes(const std::string& nativePath, const std::string& bytes);
bool NativeExists(const std::string& nativePath);

// Writes past `bytes` fail with EFBIG while this lives (a full disk, for root too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit old_;
    void (*oldHandler_)(int);
};

// Records every message box and answers from a queue (IDOK / IDYES when empty).
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    std::vector<MessageBoxCall> boxes;
    std::vector<int> answers;  // consumed from the front
    // Runs while a box is "open" (tests look at the window states around a box).
    std::function<void(const MessageBoxCall&)> onBox;
};

// Records ExitProcess instead of ending the test process.
class ExitRecorder {
public:
    ExitRecorder();
    ~ExitRecorder();
    std::vector<unsigned> codes;
};

// A message box as shown, compared and printed whole in expectations.
struct Box {
    std::string text;
    std::string caption;
    UINT flags;
    bool operator==(const Box& o) const {
        return text == o.text && caption == o.caption && flags == o.flags;
    }
};
void PrintTo(const Box& b, std::ostream* os);
std::vector<Box> ShownBoxes(const BoxRecorder& recorder);

// The class library's decimal separator, set for one test and put back afterwards.
class SeparatorGuard {
public:
    explicit SeparatorGuard(char c) : saved_(DecimalSeparator) { DecimalSeparator = c; }
    ~SeparatorGuard() { DecimalSeparator = saved_; }

private:
    char saved_;
};

// A private XDG tree for GIO: its data folder holds the MIME database (so file types are
// guessed) and, when `editorScript` is not empty, a program registered as the default for
// text/plain whose body is that shell script (the file comes as "$1"). Only this tree is
// searched, so no program of the machine is picked instead. GIO reads the variables once
// per process: make it as a global object, before main.
class XdgSandbox {
public:
    explicit XdgSandbox(const std::string& editorScript = "");
    ~XdgSandbox();
    std::string root;
};

// A browser registered in `tree` as the default for text/html: it notes each file it is
// given (opened()), keeps a copy of the last one (lastCopy()), then stays while hold()
// holds (ten seconds at most), so a test can see it running.
class TestBrowser {
public:
    explicit TestBrowser(const XdgSandbox& tree);
    std::vector<std::string> opened() const;
    std::string lastCopy() const;
    void forget() const;
    void hold() const;
    void release() const;
    std::string root;
};

// True once `condition` holds, false when `seconds` pass first.
bool WaitFor(const std::function<bool()>& condition, double seconds);

// The states of this process's children ('Z': ended, not reaped).
std::vector<char> ChildStates();
