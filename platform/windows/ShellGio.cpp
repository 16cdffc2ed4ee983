// Shell execution through GIO's default applications, and the wait for the child.
// No Qt include here: <gio/gio.h> clashes with Qt's "signals" macro.
#include <gio/gio.h>
#include <gio/gdesktopappinfo.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <strings.h>
#include <thread>
#include <vector>

#include "Windows.h"

namespace {

const unsigned kProcessMagic = 0x50524F43;  // tells our handles from stray pointers
const DWORD kWaitTimeout = 0x102;

// Shell error codes: anything up to 32 is a failure.
const intptr_t kErrFileNotFound = 2;
const intptr_t kErrAccessDenied = 5;
const intptr_t kErrNoAssociation = 31;
const intptr_t kSuccess = 42;

// Allocated by ShellExecuteExA and freed by CloseHandle. Once ended is true the pid is not waited
// for again, since the system may have given the number to another process.
struct ProcessHandle {
    unsigned magic;
    pid_t pid;
    bool ended;
};

ProcessHandle* asProcess(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
    auto* p = static_cast<ProcessHandle*>(h);
    return p->magic == kProcessMagic ? p : nullptr;
}

// Reaps a child nobody waits for, so no zombie stays behind.
void reapInBackground(pid_t pid) {
    // The pid is captured by value because the detached thread outlives the caller's frame. Only
    // an interrupted wait is repeated; another error ends the thread.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// g_filename_to_uri accepts absolute paths only, hence this step. With the current folder /home/u,
// "a.html" and no directory give /home/u/a.html, and the directory "data" gives
// /home/u/data/a.html.
std::string absolutePath(const std::string& file, const char* directory) {
    if (!file.empty() && file[0] == '/') return file;
    std::string base;
    if (directory && *directory) base = NativePath(directory);
    if (base.empty() || base[0] != '/') {
        char cwd[4096];
        std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
        base = base.empty() ? here : here + "/" + base;
    }
    if (base.back() != '/') base += '/';
    return base + file;
}

// Gives at most 4096 bytes, fewer for a shorter file, and an empty string when the file cannot be
// opened.
std::string firstBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buf(4096);
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    return std::string(buf.data(), static_cast<size_t>(in.gcount()));
}

// GIO calls this for a started child; userData is the vector that launch passed along with the
// callback.
void collectPid(GDesktopAppInfo*, GPid pid, gpointer userData) {
    static_cast<std::vector<pid_t>*>(userData)->push_back(pid);
}

// Starts the default application for the file; the children's PIDs go to pids.
intptr_t launch(const std::string& path, std::vector<pid_t>& pids) {
    struct stat st;
    // Tested first so that a missing file is reported as 2 and not as a missing association, 31.
    if (stat(path.c_str(), &st) != 0) return kErrFileNotFound;

    std::string head = firstBytes(path);
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(head.data()),
                                       head.size(), &uncertain);
    GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
    g_free(type);
    if (!app) return kErrNoAssociation;
    // The launch call below, which reports the PIDs, exists only for desktop app infos. The
    // reference is given back on this early way out too.
    if (!G_IS_DESKTOP_APP_INFO(app)) {
        g_object_unref(app);
        return kErrNoAssociation;
    }

    // This stays the result when no URI can be made, the launch fails or no PID was reported.
    intptr_t result = kErrAccessDenied;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri) {
        GList* uris = g_list_append(nullptr, uri);
        GError* error = nullptr;
        // G_SPAWN_DO_NOT_REAP_CHILD leaves the children to this code: without it GLib would reap
        // them itself and waitpid could not follow them.
        gboolean ok = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(app), uris, nullptr,
            GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr, nullptr,
            collectPid, &pids, &error);
        if (error) g_error_free(error);
        // g_list_free releases the list nodes only, so the URI string needs its own g_free.
        g_list_free(uris);
        g_free(uri);
        if (ok && !pids.empty()) result = kSuccess;
    }
    g_object_unref(app);
    return result;
}

bool isOpenVerb(LPCSTR verb) { return !verb || !*verb || strcasecmp(verb, "open") == 0; }

}  // namespace

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    if (!info) return FALSE;
    info->hProcess = nullptr;
    std::vector<pid_t> pids;
    intptr_t result = kErrNoAssociation;
    // A verb other than "open" keeps kErrNoAssociation, while a null or empty file name gives
    // kErrFileNotFound.
    if (isOpenVerb(info->lpVerb) && info->lpFile && *info->lpFile)
        result = launch(absolutePath(NativePath(info->lpFile), info->lpDirectory), pids);
    else if (!info->lpFile || !*info->lpFile)
        result = kErrFileNotFound;
    info->hInstApp = reinterpret_cast<HINSTANCE>(result);

    // The caller's handle takes the first child, and pids is not empty on success. The other
    // children, or all of them without the mask, are reaped in the background.
    size_t kept = 0;
    if (result == kSuccess && (info->fMask & SEE_MASK_NOCLOSEPROCESS)) {
        info->hProcess = new ProcessHandle{kProcessMagic, pids.front(), false};
        kept = 1;
    }
    for (size_t i = kept; i < pids.size(); i++) reapInBackground(pids[i]);
    return result == kSuccess ? TRUE : FALSE;
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir,
                        int show) {
    // fMask stays 0, so no process handle is made that the caller would have to close.
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = hwnd;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = params;
    info.lpDirectory = dir;
    info.nShow = show;
    ShellExecuteExA(&info);
    return info.hInstApp;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
    ProcessHandle* p = asProcess(h);
    if (!p) return WAIT_FAILED;
    if (p->ended) return WAIT_OBJECT_0;
    int status;
    if (ms == INFINITE) {
        while (waitpid(p->pid, &status, 0) < 0 && errno == EINTR) {
        }
        p->ended = true;  // ended, or reaped by someone else (ECHILD)
        return WAIT_OBJECT_0;
    }
    // The steady clock keeps the timeout right when the system time is changed during the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // With WNOHANG waitpid gives 0 while the child runs. The deadline is tested after this
        // poll, so a wait of 0 ms still notices a child that has already ended.
        pid_t r = waitpid(p->pid, &status, WNOHANG);
        if (r == p->pid || (r < 0 && errno != EINTR)) {
            p->ended = true;
            return WAIT_OBJECT_0;
        }
        if (std::chrono::steady_clock::now() >= deadline) return kWaitTimeout;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

BOOL CloseHandle(HANDLE h) {
    ProcessHandle* p = asProcess(h);
    if (!p) return FALSE;
    // Closing the handle does not end the child. A result of 0 means it still runs and goes to a
    // background thread; otherwise this call has already reaped it.
    if (!p->ended) {
        int status;
        if (waitpid(p->pid, &status, WNOHANG) == 0) reapInBackground(p->pid);
    }
    p->magic = 0;
    delete p;
    return TRUE;
}
