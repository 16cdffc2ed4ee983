/*
 * Scans one folder with the Win32 find calls and collects bare file names, without the folder in
 * front; the extension helper then lets a caller pick files of one type from that list.
 */
#include "Explorateur.h"

#include "Windows.h"

void Explorateur::ListerFichiers(AnsiString folder, std::vector<AnsiString>& files) {
    files.clear();
    AnsiString pattern = folder;
    if (pattern.empty() || pattern[pattern.size() - 1] != '\\') pattern += "\\";
    pattern += "*.*";

    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        AnsiString name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !name.empty() &&
            name != "." && name != "..")
            files.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
}

AnsiString Explorateur::Extension(AnsiString name) {
    size_t dot = name.rfind('.');
    if (dot == AnsiString::npos) return "";
    // Lower case lets callers compare with one spelling: "A.CCP" and "a.ccp" both give "ccp".
    return AnsiLowerCase(name.substr(dot + 1));
}
