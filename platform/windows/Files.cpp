// Files and folders of the Windows API over POSIX.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "Codepage.h"
#include "Windows.h"

namespace {

// File names are case-insensitive on Windows: a name that does not exist as written takes
// the spelling of the entry of its folder that differs from it only in case.
std::string matchCase(const std::string& native) {
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) == 0) return native;
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string wanted;
    if (name.empty() || !Utf8ToCp1252(name, wanted)) return native;
    wanted = Cp1252LowerCase(wanted);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return native;
    std::string found;
    while (dirent* e = readdir(dir)) {
        std::string entry;
        if (Utf8ToCp1252(e->d_name, entry) && Cp1252LowerCase(entry) == wanted) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    if (found.empty()) return native;
    return slash == std::string::npos ? found : native.substr(0, slash + 1) + found;
}

}  // namespace

namespace {

// The program's folder when its own form does not lead back to it (see ProgramPath).
struct FolderMapping {
    std::string windows;  // the program's form, no trailing backslash
    std::string native;
};

FolderMapping& programFolder() {
    static FolderMapping mapping;
    return mapping;
}

std::string plainNative(const std::string& windowsPath) {
    std::string p = Cp1252ToUtf8(windowsPath);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace

std::string NativePath(const std::string& windowsPath) {
    const FolderMapping& m = programFolder();
    size_t n = m.windows.size();
    if (n && windowsPath.compare(0, n, m.windows) == 0 && (windowsPath.size() == n || windowsPath[n] == '\\'))
        return matchCase(m.native + plainNative(windowsPath.substr(n)));
    return matchCase(plainNative(windowsPath));
}

std::string WindowsPath(const std::string& nativePath) {
    std::string p;
    Utf8ToCp1252(nativePath, p);  // a name without a Windows-1252 form keeps its '?'
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string ProgramPath(const std::string& nativeExe) {
    std::string exe = WindowsPath(nativeExe);
    size_t slash = nativeExe.rfind('/');
    size_t backslash = exe.rfind('\\');
    FolderMapping& m = programFolder();
    m = FolderMapping();
    if (slash != std::string::npos && backslash != std::string::npos) {
        std::string native = nativeExe.substr(0, slash);
        std::string windows = exe.substr(0, backslash);
        // Letters without a Windows-1252 form became '?', a backslash in a name became a
        // folder separator: the program's form of the folder then needs mapping back.
        if (plainNative(windows) != native) m = FolderMapping{windows, native};
    }
    return exe;
}

namespace {

struct FindState {
    DIR* dir;
    std::string folder;   // native, no trailing slash ("" for the current folder)
    std::string pattern;  // native, last part of the search pattern
};

bool matches(const FindState& s, const char* name) {
    // "*.*" matches every name on Windows, even one without a dot.
    if (s.pattern == "*.*" || s.pattern == "*") return true;
    return fnmatch(s.pattern.c_str(), name, 0) == 0;
}

// Fills data with the next listable entry; false at the end of the folder.
bool nextEntry(FindState& s, WIN32_FIND_DATAA* data) {
    while (dirent* e = readdir(s.dir)) {
        if (!matches(s, e->d_name)) continue;
        // No Windows name holds a backslash; in a path the layer would take it for a
        // folder separator, and a name like ..\x.ccp would reach the parent folder.
        if (std::strchr(e->d_name, '\\')) continue;
        std::string name;
        if (!Utf8ToCp1252(e->d_name, name) || name.size() >= MAX_PATH) continue;
        std::string full = (s.folder.empty() ? std::string(".") : s.folder) + "/" + e->d_name;
        struct stat st;
        bool isDir = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        data->dwFileAttributes = isDir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) return INVALID_HANDLE_VALUE;
    std::string native = NativePath(pattern);
    size_t slash = native.rfind('/');
    auto* s = new FindState{nullptr, "", native};
    if (slash != std::string::npos) {
        s->folder = native.substr(0, slash);
        s->pattern = native.substr(slash + 1);
        if (slash == 0) s->folder = "/";
    }
    s->dir = opendir(s->folder.empty() ? "." : s->folder.c_str());
    if (s->dir && nextEntry(*s, data)) return s;
    if (s->dir) closedir(s->dir);
    delete s;
    return INVALID_HANDLE_VALUE;
}

BOOL FindNextFileA(HANDLE h, WIN32_FIND_DATAA* data) {
    if (!h || h == INVALID_HANDLE_VALUE || !data) return FALSE;
    return nextEntry(*static_cast<FindState*>(h), data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return FALSE;
    auto* s = static_cast<FindState*>(h);
    closedir(s->dir);
    delete s;
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
    if (!path) return FALSE;
    std::string native = NativePath(path);
    struct stat st;
    if (lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
    return unlink(native.c_str()) == 0 ? TRUE : FALSE;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(NativePath(path).c_str(), &st) == 0;
}
