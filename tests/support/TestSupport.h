// Helpers shared by the test suites.
#pragma once

#include <string>
#include <vector>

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
