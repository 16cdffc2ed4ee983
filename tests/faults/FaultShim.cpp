// The fault shim (see FaultShim.h). Each wrapper asks whether its call touches the watched
// folder; if so the call is counted and may be the one that fails. Anything else passes
// straight through to the next definition (the C library, or the sanitizer's wrapper).
#include "FaultShim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What a counted call acts on, as the log names it.
enum class Object { File, Folder, Input };
// Indexed by the numeric value of Object, so the names must stand in the same order as the
// enumerators: count() turns Object::Input, value 2, into "input".
const char* const kObjectNames[] = {"file", "folder", "input"};

// What a descriptor stands for from its opening to its close. The path is the one it was opened
// under: a later rename does not update it, so calls on the descriptor still log the old name.
struct Tracked {
    std::string path;
    Object object;
};

// Everything the wrappers and the control functions share. The two atomics are read without the
// lock to let unrelated calls through quickly; the other members are touched with the lock held,
// save for error, which is also read once a call has been chosen to fail.
struct State {
    std::mutex lock;
    std::atomic<bool> counting{false};
    // Kept equal to fds.size(), so that a call on a descriptor can tell without locking that
    // nothing is tracked.
    std::atomic<int> trackedCount{0};
    std::string folder;
    long calls = 0;
    // Compared with calls after its increment, so the first call is number 1 and 0 matches none.
    long failAt = 0;
    int error = 0;
    bool injected = false;
    std::map<int, Tracked> fds;  // descriptors opened in the folder while counting
    std::vector<std::string> log;
};

// Built on first use rather than as a global, since a preloaded library's wrappers can be called
// before its own static initialisers have run.
State& state() {
    static State* s = new State;  // never destroyed: calls may come during exit
    return *s;
}

// The next definition of a wrapped function, looked up once.
#define REAL(name)                                                                   \
    ([]() {                                                                          \
        static auto fn = reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)); \
        return fn;                                                                   \
    }())

// Works on the text alone: empty parts and "." are dropped, ".." removes the part before it, and
// symbolic links are not followed. "/a/./b//../c" gives "/a/c"; a ".." at the root is ignored, and
// an empty path gives "/".
std::string normal(const std::string& p) {
    std::vector<std::string> parts;
    size_t i = 0;
    // The bound includes p.size() so that a string ending in a slash, or an empty one, still ends
    // cleanly: the last part is then empty and is skipped.
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

// The absolute form of a path given to a call (lock held); "" when it cannot be known.
std::string absolute(State& s, int dirfd, const char* path) {
    if (!path) return "";
    std::string base;
    if (path[0] == '/') {
        return normal(path);
    } else if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return "";
        base = cwd;
    } else {
        // A path relative to a directory descriptor can be resolved only if that directory was
        // itself opened in the folder while counting. Otherwise the result is "", which watched()
        // rejects, and the call goes through uncounted.
        auto it = s.fds.find(dirfd);
        if (it == s.fds.end()) return "";
        base = it->second.path;
    }
    // An empty path stands for the descriptor itself, as with AT_EMPTY_PATH, so it resolves to the
    // path tracked for it.
    return normal(*path ? base + "/" + path : base);
}

// True for the folder and whatever lies below it. The slash test keeps out neighbours that share
// the prefix: with the folder "/tmp/a", "/tmp/a/x" is watched but "/tmp/ab" is not.
bool watched(const State& s, const std::string& p) {
    return !p.empty() && (p == s.folder || (p.size() > s.folder.size() &&
                                            p.compare(0, s.folder.size(), s.folder) == 0 &&
                                            p[s.folder.size()] == '/'));
}

// Counts one call (lock held); true when it is the one that fails.
bool count(State& s, const char* kind, Object object, const std::string& path,
           const std::string& target = "") {
    // The number is taken and the line logged before the failure is decided, so the failing call
    // is in the log too: call number n is log entry n - 1.
    s.calls++;
    s.log.push_back(std::string(kind) + "\t" + kObjectNames[(int)object] + "\t" + path + "\t" +
                    target);
    if (s.calls != s.failAt) return false;
    s.injected = true;
    return true;
}

// The result of a refused call: errno is set last, just before the return, so that nothing in the
// shim can overwrite it.
int failWith() {
    errno = state().error;
    return -1;
}

// A call on a descriptor: true when it is the one that fails.
bool onDescriptor(const char* kind, int fd) {
    State& s = state();
    // Checked before locking, so that output to descriptors outside the folder costs little while
    // nothing is tracked. The map is consulted again under the lock, which decides.
    if (!s.counting || s.trackedCount == 0) return false;
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.fds.find(fd);
    return it != s.fds.end() && count(s, kind, it->second.object, it->second.path);
}

// A call on one path: true when it is the one that fails.
bool onPath(const char* kind, int dirfd, const char* path) {
    State& s = state();
    if (!s.counting) return false;
    std::lock_guard<std::mutex> g(s.lock);
    std::string p = absolute(s, dirfd, path);
    // The order of the operands matters: count() has the side effect of numbering the call, so it
    // must run only for a watched path.
    return watched(s, p) && count(s, kind, p == s.folder ? Object::Folder : Object::File, p);
}

// A rename or link: counted when either side is in the folder.
bool onTwoPaths(const char* kind, int fromDir, const char* from, int toDir, const char* to) {
    State& s = state();
    if (!s.counting) return false;
    std::lock_guard<std::mutex> g(s.lock);
    std::string a = absolute(s, fromDir, from), b = absolute(s, toDir, to);
    if (from && !*from) {  // linkat(fd, "", ..., AT_EMPTY_PATH)
        auto it = s.fds.find(fromDir);
        if (it != s.fds.end()) a = it->second.path;
    }
    // Both sides go into one log entry, the source as path and the destination as target. A move
    // into or out of the folder therefore counts once, like one within it.
    return (watched(s, a) || watched(s, b)) && count(s, kind, Object::File, a, b);
}

void track(int fd, const std::string& path, Object object) {
    // A failed open has nothing to track, and leaving at once keeps the errno it set for the
    // caller.
    if (fd < 0) return;
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    // The counter moves only when an entry was really added, which keeps it equal to the size of
    // the map.
    if (s.fds.emplace(fd, Tracked{path, object}).second) s.trackedCount++;
}

// What an opening in the folder is; false when it is not in the folder.
struct Opening {
    std::string path;
    Object object = Object::File;
    bool fails = false;
};

bool onOpen(int dirfd, const char* path, int flags, Opening& o) {
    State& s = state();
    if (!s.counting) return false;
    std::lock_guard<std::mutex> g(s.lock);
    o.path = absolute(s, dirfd, path);
    if (!watched(s, o.path)) return false;
    // On Linux O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; testing for
    // any common bit would take a plain directory open for an unnamed file.
    bool anonymous = (flags & O_TMPFILE) == O_TMPFILE;
    bool creates = (flags & O_CREAT) || anonymous;
    // An unnamed file is opened through its folder's path, yet it is a file being created, so it
    // is excluded here before the path and O_DIRECTORY are looked at.
    if (!anonymous && (o.path == s.folder || (flags & O_DIRECTORY)))
        o.object = Object::Folder;
    else if (!creates && (flags & O_ACCMODE) == O_RDONLY)
        o.object = Object::Input;
    o.fails = count(s, creates ? "create" : "open", o.object, o.path);
    return true;
}

// The common course of the opening calls: classify and count, then either refuse without calling
// `open`, or call it and track the descriptor it gives. onOpen() has released the lock by the time
// the real call runs, and track() takes it again.
template <class Open>
int opening(int dirfd, const char* path, int flags, Open open) {
    Opening o;
    if (!onOpen(dirfd, path, flags, o)) return open();
    if (o.fails) return failWith();
    int fd = open();
    track(fd, o.path, o.object);
    return fd;
}

// Whether the caller passed a mode as the variable argument, which open and openat require for
// these flags only.
bool takesMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

// mkstemp and its kin: counted under the template's name, tracked under the name made.
template <class Make>
int making(char* tmpl, Make make) {
    // O_CREAT is given only to have the call counted as "create"; the flags of the real call are
    // in `make`.
    Opening o;
    if (!onOpen(AT_FDCWD, tmpl, O_CREAT, o)) return make();
    if (o.fails) return failWith();
    int fd = make();
    State& s = state();
    std::string made;
    {
        std::lock_guard<std::mutex> g(s.lock);
        // The path is worked out a second time because the call has replaced the X's in `tmpl` by
        // then. The creation is logged as, say, "/tmp/a/f.XXXXXX", while later writes and the
        // close carry the name really made.
        made = absolute(s, AT_FDCWD, tmpl);
    }
    track(fd, made, Object::File);
    return fd;
}

}  // namespace

extern "C" {

// ---- control -----------------------------------------------------------------------

void lirvan_fault_start(const char* folder, long failAt, int error) {
    // Forgets the descriptors of an earlier count: one opened before this call is not tracked, so
    // its writes are not counted.
    State& s = state();
    char resolved[PATH_MAX];
    std::lock_guard<std::mutex> g(s.lock);
    // Resolved through symbolic links, which matches what getcwd() gives for relative paths.
    // Absolute paths of later calls are only normalised, so they must spell the folder's real path
    // to be recognised. A folder that realpath() cannot resolve is taken as written.
    s.folder = realpath(folder, resolved) ? normal(resolved) : normal(folder);
    s.calls = 0;
    s.failAt = failAt;
    s.error = error;
    s.injected = false;
    s.fds.clear();
    s.trackedCount = 0;
    s.log.clear();
    s.counting = true;
}

// The log, the injected flag and the tracked descriptors are kept, so the results can be read
// afterwards and a descriptor closed later still leaves the map.
long lirvan_fault_stop() {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    s.counting = false;
    s.failAt = 0;
    return s.calls;
}

// The pointer leads into the log's own string, so it is meant to be read once counting has stopped
// and the log no longer grows.
const char* lirvan_fault_call(long i) {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return i >= 0 && i < (long)s.log.size() ? s.log[i].c_str() : nullptr;
}

int lirvan_fault_injected() {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return s.injected;
}

// ---- opening and creating ---------------------------------------------------------

int open(const char* path, int flags, ...) {
    // Stays 0 when the flags call for no mode: reading a variable argument the caller did not pass
    // is undefined. The real function ignores the value in that case.
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    return opening(AT_FDCWD, path, flags, [&] { return REAL(open)(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    return opening(AT_FDCWD, path, flags, [&] { return REAL(open64)(path, flags, mode); });
}

int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    // Unlike open, the path may be relative to `dirfd`: with descriptor 5 tracked as "/tmp/a", the
    // path "x.tmp" is counted as "/tmp/a/x.tmp".
    return opening(dirfd, path, flags, [&] { return REAL(openat)(dirfd, path, flags, mode); });
}

int openat64(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    return opening(dirfd, path, flags, [&] { return REAL(openat64)(dirfd, path, flags, mode); });
}

// The checked forms that fortified builds call.
int __open_2(const char* path, int flags);
int __open64_2(const char* path, int flags);
int __openat_2(int dirfd, const char* path, int flags);
int __openat64_2(int dirfd, const char* path, int flags);

// These forms have no mode parameter. Each passes on to its own namesake, so that the C library's
// check of the flags still takes place.
int __open_2(const char* path, int flags) {
    return opening(AT_FDCWD, path, flags, [&] { return REAL(__open_2)(path, flags); });
}
int __open64_2(const char* path, int flags) {
    return opening(AT_FDCWD, path, flags, [&] { return REAL(__open64_2)(path, flags); });
}
int __openat_2(int dirfd, const char* path, int flags) {
    return opening(dirfd, path, flags, [&] { return REAL(__openat_2)(dirfd, path, flags); });
}
int __openat64_2(int dirfd, const char* path, int flags) {
    return opening(dirfd, path, flags, [&] { return REAL(__openat64_2)(dirfd, path, flags); });
}

int creat(const char* path, mode_t mode) {
    // O_CREAT serves the classification alone: the opening is logged as "create", on a file.
    return opening(AT_FDCWD, path, O_CREAT, [&] { return REAL(creat)(path, mode); });
}
int creat64(const char* path, mode_t mode) {
    return opening(AT_FDCWD, path, O_CREAT, [&] { return REAL(creat64)(path, mode); });
}

int mkstemp(char* tmpl) {
    return making(tmpl, [&] { return REAL(mkstemp)(tmpl); });
}
int mkstemp64(char* tmpl) {
    return making(tmpl, [&] { return REAL(mkstemp64)(tmpl); });
}
int mkostemp(char* tmpl, int flags) {
    return making(tmpl, [&] { return REAL(mkostemp)(tmpl, flags); });
}
int mkostemp64(char* tmpl, int flags) {
    return making(tmpl, [&] { return REAL(mkostemp64)(tmpl, flags); });
}
// The suffix follows the X's and is left as it is; since the whole of `tmpl` is read again after
// the call, the tracked name includes it.
int mkstemps(char* tmpl, int suffix) {
    return making(tmpl, [&] { return REAL(mkstemps)(tmpl, suffix); });
}
int mkstemps64(char* tmpl, int suffix) {
    return making(tmpl, [&] { return REAL(mkstemps64)(tmpl, suffix); });
}
int mkostemps(char* tmpl, int suffix, int flags) {
    return making(tmpl, [&] { return REAL(mkostemps)(tmpl, suffix, flags); });
}
int mkostemps64(char* tmpl, int suffix, int flags) {
    return making(tmpl, [&] { return REAL(mkostemps64)(tmpl, suffix, flags); });
}

// ---- writing ----------------------------------------------------------------------

ssize_t write(int fd, const void* buf, size_t n) {
    // The variants below share the kind "write", so a log reads the same whichever one a library
    // picks. A refused call writes no byte at all; a partial write is not imitated.
    if (onDescriptor("write", fd)) return failWith();
    return REAL(write)(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(pwrite)(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(pwrite64)(fd, buf, n, at);
}
ssize_t writev(int fd, const struct iovec* iov, int n) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(writev)(fd, iov, n);
}
ssize_t pwritev(int fd, const struct iovec* iov, int n, off_t at) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(pwritev)(fd, iov, n, at);
}
ssize_t pwritev64(int fd, const struct iovec* iov, int n, off64_t at) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(pwritev64)(fd, iov, n, at);
}
ssize_t pwritev2(int fd, const struct iovec* iov, int n, off_t at, int flags) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(pwritev2)(fd, iov, n, at, flags);
}
ssize_t pwritev64v2(int fd, const struct iovec* iov, int n, off64_t at, int flags) {
    if (onDescriptor("write", fd)) return failWith();
    return REAL(pwritev64v2)(fd, iov, n, at, flags);
}
int ftruncate(int fd, off_t length) {
    if (onDescriptor("ftruncate", fd)) return failWith();
    return REAL(ftruncate)(fd, length);
}
int ftruncate64(int fd, off64_t length) {
    if (onDescriptor("ftruncate", fd)) return failWith();
    return REAL(ftruncate64)(fd, length);
}
int fallocate(int fd, int mode, off_t at, off_t length) {
    if (onDescriptor("fallocate", fd)) return failWith();
    return REAL(fallocate)(fd, mode, at, length);
}
int fallocate64(int fd, int mode, off64_t at, off64_t length) {
    if (onDescriptor("fallocate", fd)) return failWith();
    return REAL(fallocate64)(fd, mode, at, length);
}
// These two give the error number rather than setting errno.
int posix_fallocate(int fd, off_t at, off_t length) {
    if (onDescriptor("fallocate", fd)) return state().error;
    return REAL(posix_fallocate)(fd, at, length);
}
int posix_fallocate64(int fd, off64_t at, off64_t length) {
    if (onDescriptor("fallocate", fd)) return state().error;
    return REAL(posix_fallocate64)(fd, at, length);
}

// ---- syncing ----------------------------------------------------------------------

int fsync(int fd) {
    if (onDescriptor("fsync", fd)) return failWith();
    return REAL(fsync)(fd);
}
int fdatasync(int fd) {
    // The sync calls are all logged as "fsync", even syncfs, which acts on a whole file system but
    // is judged by the descriptor it is given.
    if (onDescriptor("fsync", fd)) return failWith();
    return REAL(fdatasync)(fd);
}
int sync_file_range(int fd, off64_t at, off64_t n, unsigned int flags) {
    if (onDescriptor("fsync", fd)) return failWith();
    return REAL(sync_file_range)(fd, at, n, flags);
}
int syncfs(int fd) {
    if (onDescriptor("fsync", fd)) return failWith();
    return REAL(syncfs)(fd);
}

// ---- permissions and owner ----------------------------------------------------------

int fchmod(int fd, mode_t mode) {
    if (onDescriptor("fchmod", fd)) return failWith();
    return REAL(fchmod)(fd, mode);
}
int fchown(int fd, uid_t uid, gid_t gid) {
    if (onDescriptor("fchown", fd)) return failWith();
    return REAL(fchown)(fd, uid, gid);
}
int chmod(const char* path, mode_t mode) {
    // Logged under the kind of the descriptor form, so that a change of permissions has one name
    // in the log whether made by path or by descriptor.
    if (onPath("fchmod", AT_FDCWD, path)) return failWith();
    return REAL(chmod)(path, mode);
}
int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    if (onPath("fchmod", dirfd, path)) return failWith();
    return REAL(fchmodat)(dirfd, path, mode, flags);
}
int chown(const char* path, uid_t uid, gid_t gid) {
    if (onPath("fchown", AT_FDCWD, path)) return failWith();
    return REAL(chown)(path, uid, gid);
}
int lchown(const char* path, uid_t uid, gid_t gid) {
    if (onPath("fchown", AT_FDCWD, path)) return failWith();
    return REAL(lchown)(path, uid, gid);
}
int fchownat(int dirfd, const char* path, uid_t uid, gid_t gid, int flags) {
    // With an empty path and AT_EMPTY_PATH the call acts on `dirfd` itself, and absolute() then
    // gives the path tracked for that descriptor.
    if (onPath("fchown", dirfd, path)) return failWith();
    return REAL(fchownat)(dirfd, path, uid, gid, flags);
}

// ---- closing ----------------------------------------------------------------------

int close(int fd) {
    State& s = state();
    bool fails = false;
    // Tests the tracked count rather than `counting`: a descriptor opened during the count and
    // closed after it must still be dropped, but is then neither counted nor failed.
    if (s.trackedCount > 0) {
        std::lock_guard<std::mutex> g(s.lock);
        auto it = s.fds.find(fd);
        if (it != s.fds.end()) {
            if (s.counting) fails = count(s, "close", it->second.object, it->second.path);
            // Dropped before the real close. Afterwards the kernel may hand the same number to
            // another thread's open, and track() would leave the old entry in place under the new
            // file.
            s.fds.erase(it);
            s.trackedCount--;
        }
    }
    // The descriptor is gone whatever close reports, as with the kernel's own errors.
    int r = REAL(close)(fd);
    // The chosen errno is set after the real close, which could otherwise change it; the real
    // result is discarded when the failure is injected.
    return fails ? failWith() : r;
}

// ---- renaming and linking -----------------------------------------------------------

int rename(const char* from, const char* to) {
    // A refused rename is not made, so both names stay as they were, and the destination keeps its
    // old content.
    if (onTwoPaths("rename", AT_FDCWD, from, AT_FDCWD, to)) return failWith();
    return REAL(rename)(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (onTwoPaths("rename", fromDir, from, toDir, to)) return failWith();
    return REAL(renameat)(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if (onTwoPaths("rename", fromDir, from, toDir, to)) return failWith();
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}
int link(const char* from, const char* to) {
    if (onTwoPaths("link", AT_FDCWD, from, AT_FDCWD, to)) return failWith();
    return REAL(link)(from, to);
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    // The log's target is the new name, which is what tells where the file was put when the source
    // is only a descriptor with an empty path.
    if (onTwoPaths("link", fromDir, from, toDir, to)) return failWith();
    return REAL(linkat)(fromDir, from, toDir, to, flags);
}

}  // extern "C"
