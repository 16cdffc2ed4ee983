// The subset of the Windows API the program calls, on Linux.
// Paths are Windows-1252 with backslashes; every file-system call here turns the
// backslashes into slashes and the name into UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

typedef void* HWND;
typedef void* HANDLE;
typedef void* HINSTANCE;
typedef unsigned int UINT;
typedef unsigned long DWORD;
typedef int BOOL;
typedef char* LPSTR;
typedef const char* LPCSTR;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// ---- message boxes -------------------------------------------------------

const UINT MB_OK = 0x00;
const UINT MB_OKCANCEL = 0x01;
const UINT MB_YESNO = 0x04;
const UINT MB_ICONERROR = 0x10;
const UINT MB_ICONSTOP = 0x10;
const UINT MB_ICONQUESTION = 0x20;
const UINT MB_ICONWARNING = 0x30;
const UINT MB_ICONINFORMATION = 0x40;
const UINT MB_DEFBUTTON2 = 0x100;  // the second button is the default (No, Cancel)

const int IDOK = 1;
const int IDCANCEL = 2;
const int IDYES = 6;
const int IDNO = 7;

HWND GetDesktopWindow();
// A real modal Qt box (the flags' icon and buttons), unless a hook is installed.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

struct MessageBoxCall {
    std::string text;    // Windows-1252
    std::string caption; // Windows-1252
    UINT flags;
};
typedef std::function<int(const MessageBoxCall&)> MessageBoxHook;
// Installs a hook that answers every box instead of the user; an empty hook removes it.
void SetMessageBoxHook(MessageBoxHook hook);

// ---- files and folders ---------------------------------------------------

const DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
const DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
const DWORD MAX_PATH = 260;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    char cFileName[MAX_PATH]; // bare name, Windows-1252
};

// Pattern "folder\*.*". Entries whose name has no Windows-1252 form, or holds a backslash
// (no Windows name can), are skipped.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE h, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE h);
BOOL DeleteFileA(LPCSTR path);
// True for a file or a folder.
bool FileExists(const std::string& path);

// The path as the file system sees it (slashes, UTF-8). As on Windows, names are
// case-insensitive: a last component that does not exist as written takes the spelling of
// the entry of its folder that differs only in case.
std::string NativePath(const std::string& windowsPath);
// A native path (UTF-8) in the program's form (backslashes, Windows-1252).
std::string WindowsPath(const std::string& nativePath);
// The executable's path in the program's form. When that form of its folder does not lead
// back to it (letters without a Windows-1252 form, a backslash in a name), NativePath maps
// every path that starts with the folder's program form back to the real folder, so the
// account folder beside the executable works wherever it is.
std::string ProgramPath(const std::string& nativeExe);

// ---- processes -----------------------------------------------------------

const UINT SEE_MASK_NOCLOSEPROCESS = 0x40;
const int SW_SHOWDEFAULT = 10;
const int SW_SHOWMAXIMIZED = 3;
const DWORD INFINITE = 0xFFFFFFFF;
const DWORD WAIT_OBJECT_0 = 0;
const DWORD WAIT_FAILED = 0xFFFFFFFF;

struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    UINT fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    HANDLE hProcess;
};

// Opens the file with the default application that GIO finds for its content type,
// as a child process; with SEE_MASK_NOCLOSEPROCESS hProcess gets its handle.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, int show);
// Waits for the child to end; a null handle returns at once.
DWORD WaitForSingleObject(HANDLE h, DWORD ms);
BOOL CloseHandle(HANDLE h);

// Ends the process. Tests install a hook that records the code instead.
void ExitProcess(UINT code);
void SetExitProcessHook(std::function<void(UINT)> hook);
