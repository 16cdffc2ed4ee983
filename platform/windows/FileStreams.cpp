// File streams with the C runtime's text-mode rules, and the safe replacement of a file.
#include "FileStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "Windows.h"

namespace {

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The whole content of a regular file; false when it cannot be read.
bool readWholeFile(const std::string& nativePath, std::string& out) {
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ::close(fd);
            return false;
        }
        if (r == 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    ::close(fd);
    return true;
}

// Text-mode reading: CR LF is one '\n', and 0x1A ends the data. A lone CR stays.
std::string fromTextMode(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); i++) {
        char c = raw[i];
        if (c == '\x1A') break;
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out += c;
    }
    return out;
}

void appendTextMode(std::string& out, const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (s[i] == '\n') out += '\r';
        out += s[i];
    }
}

std::function<int(int)>& folderSyncHook() {
    static std::function<int(int)> hook;
    return hook;
}

int syncFolder(int fd) { return folderSyncHook() ? folderSyncHook()(fd) : fsync(fd); }

std::string folderOf(const std::string& nativePath) {
    size_t slash = nativePath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return nativePath.substr(0, slash);
}

}  // namespace

// ---- reading ---------------------------------------------------------------

WinInFile::WinInFile(const std::string& path, std::ios::openmode mode) : std::istream(nullptr) {
    std::string raw;
    open_ = readWholeFile(NativePath(path), raw);
    if (open_ && !(mode & std::ios::binary)) raw = fromTextMode(raw);
    buf_ = std::make_unique<std::stringbuf>(raw, std::ios::in);
    rdbuf(buf_.get());
    if (!open_) setstate(std::ios::failbit);
}

WinInFile::~WinInFile() = default;

bool WinInFile::is_open() const { return open_; }

void WinInFile::close() {
    if (!open_) {
        setstate(std::ios::failbit);
        return;
    }
    open_ = false;
    buf_ = std::make_unique<std::stringbuf>(std::string(), std::ios::in);
    std::ios::iostate state = rdstate();
    rdbuf(buf_.get());
    clear(state);
}

// ---- writing ---------------------------------------------------------------

class WinOutFileBuf : public std::streambuf {
public:
    WinOutFileBuf(WinOutFile& owner, bool text) : owner_(owner), text_(text) {}

    bool flushPending() {
        if (owner_.fd_ < 0) return false;
        if (!pending_.empty() && !writeAll(owner_.fd_, pending_.data(), pending_.size()))
            owner_.failed_ = true;
        pending_.clear();
        return !owner_.failed_;
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (owner_.fd_ < 0 || owner_.failed_) return 0;
        if (text_)
            appendTextMode(pending_, s, static_cast<size_t>(n));
        else
            pending_.append(s, static_cast<size_t>(n));
        if (pending_.size() >= 65536 && !flushPending()) return 0;
        return n;
    }

    int sync() override { return flushPending() ? 0 : -1; }

private:
    WinOutFile& owner_;
    bool text_;
    std::string pending_;
};

WinOutFile::WinOutFile(const std::string& path, std::ios::openmode mode) : std::ostream(nullptr) {
    int flags = O_WRONLY | O_CLOEXEC;
    // in | out alone updates in place: the file must exist and keeps its length.
    if (mode & std::ios::app)
        flags |= O_CREAT | O_APPEND;
    else if (!(mode & std::ios::in) || (mode & std::ios::trunc))
        flags |= O_CREAT | O_TRUNC;
    fd_ = ::open(NativePath(path).c_str(), flags, 0666);
    buf_ = std::make_unique<WinOutFileBuf>(*this, !(mode & std::ios::binary));
    rdbuf(buf_.get());
    if (fd_ < 0) setstate(std::ios::failbit);
}

WinOutFile::~WinOutFile() {
    if (fd_ >= 0) close();
}

bool WinOutFile::is_open() const { return fd_ >= 0; }

bool WinOutFile::close() {
    if (fd_ < 0) {
        setstate(std::ios::failbit);
        return false;
    }
    static_cast<WinOutFileBuf*>(buf_.get())->flushPending();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    if (failed_) setstate(std::ios::failbit);
    return !failed_;
}

// ---- safe replacement and creation ---------------------------------------

namespace {

// Writes `bytes` to a new temporary file beside `target` (every write checked, fsync'd, with
// the mode `mode`) and gives its name; "" on failure, with nothing left behind.
std::string writeTemporary(const std::string& target, const std::string& bytes, mode_t mode,
                           const struct stat* owner) {
    std::string folder = folderOf(target);
    std::string name = target.substr(target.rfind('/') + 1);
    std::string tmpl = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
    int fd = mkostemp(&tmpl[0], O_CLOEXEC);
    if (fd < 0) return "";
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0 && fchmod(fd, mode) == 0;
    if (ok && owner && fchown(fd, owner->st_uid, owner->st_gid) != 0) {
        // Only the owner's own groups can be given; the permissions are what matters.
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        unlink(tmpl.c_str());
        return "";
    }
    return tmpl;
}

// Once renamed, the new content is the file: a folder that cannot be synced (some file
// systems refuse, a failing disk) makes the rename less durable, not undone, and reporting
// a failure then would have the caller treat saved data as unsaved.
void syncFolderOf(const std::string& target) {
    int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        syncFolder(dir);
        ::close(dir);
    }
}

std::string textModeBytes(const std::string& content) {
    std::string bytes;
    bytes.reserve(content.size() + content.size() / 16);
    appendTextMode(bytes, content.data(), content.size());
    return bytes;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& textModeContent) {
    // The existing file (through any symbolic link) is the one replaced.
    char resolved[PATH_MAX];
    if (!realpath(NativePath(path).c_str(), resolved)) return false;
    std::string target = resolved;
    struct stat old;
    if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
    // The data files are opened for reading and writing: a file that cannot be both (made
    // read-only, or unreadable) is refused, never replaced.
    if (access(target.c_str(), R_OK | W_OK) != 0) return false;

    std::string tmp = writeTemporary(target, textModeBytes(textModeContent), old.st_mode & 07777, &old);
    if (tmp.empty()) return false;
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

bool CreateFileContent(const std::string& path, const std::string& content, bool textMode) {
    std::string target = NativePath(path);
    struct stat st;
    if (target.empty() || lstat(target.c_str(), &st) == 0) return false;
    // A new file gets the permissions the C runtime would give it.
    mode_t mask = umask(0);
    umask(mask);
    std::string tmp = writeTemporary(target, textMode ? textModeBytes(content) : content, 0666 & ~mask, nullptr);
    if (tmp.empty()) return false;
    // Never over a file that appeared meanwhile; a file system without the no-replace
    // rename (EINVAL) takes a plain one, the absence having just been checked.
    int moved = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) moved = rename(tmp.c_str(), target.c_str());
    if (moved != 0) {
        unlink(tmp.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

void SetFolderSyncHook(std::function<int(int)> hook) { folderSyncHook() = std::move(hook); }
