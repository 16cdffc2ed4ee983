// File streams of the C runtime with the Windows line-end rules.
// Text mode: a '\n' written becomes CR LF; on reading CR LF becomes '\n' and the byte
// 0x1A ends the file. Binary mode keeps every byte. Paths are the program's form
// (backslashes, Windows-1252).
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

class WinInFile : public std::istream {
public:
    // mode: std::ios::in, optionally | std::ios::binary
    WinInFile(const std::string& path, std::ios::openmode mode = std::ios::in);
    ~WinInFile() override;
    bool is_open() const;
    void close();

private:
    std::unique_ptr<std::streambuf> buf_;
    bool open_ = false;
};

// Output file stream. Modes, as the C runtime's:
//   std::ios::out (| trunc)        create or empty the file
//   std::ios::in | std::ios::out   the file must exist; writing starts at its first byte and
//                                  the file is not shortened
// Add std::ios::binary for binary mode.
class WinOutFile : public std::ostream {
public:
    WinOutFile(const std::string& path, std::ios::openmode mode = std::ios::out);
    ~WinOutFile() override;
    bool is_open() const;
    // Flushes and closes; false when any write failed.
    bool close();

private:
    std::unique_ptr<std::streambuf> buf_;
    int fd_ = -1;
    bool failed_ = false;
    friend class WinOutFileBuf;
};

// The safe replacement of a data file: the content (text mode: each '\n' becomes CR LF)
// is written to a temporary file in the same folder, every write checked, fsync'd, then
// renamed over `path` keeping its permissions, and the folder synced. `path` must exist
// beforehand: nothing is created. On any failure up to the rename the temporary file is
// removed, the old file is untouched and the result is false; once the rename is done the
// result is true, whether the folder sync succeeds or not.
bool ReplaceFileContent(const std::string& path, const std::string& textModeContent);

// Creates a file that does not exist yet, whole or not at all: the content (text mode
// unless `textMode` is false) goes to a temporary file in the same folder, checked and
// fsync'd, which is then renamed into place. False when the file exists already or any
// step fails; nothing is left behind then.
bool CreateFileContent(const std::string& path, const std::string& content, bool textMode = true);

// Tests only: stands in for fsync of the folder after a rename (a file system that fails
// it cannot be had on demand); an empty hook puts fsync back.
void SetFolderSyncHook(std::function<int(int folderFd)> hook);
