/*
 * Checks the Windows file calls against real folders: listing, deleting, existence tests and the
 * translation between the program's names and those on disk. Files are made under their UTF-8
 * native names and then reached through Windows-1252 names with backslashes, or the other way
 * round. Relative names are expected to resolve inside the test's TempDir, so one must exist
 * before they are used. The last test shows state kept between calls: ProgramPath must see a
 * folder first, and NativePath can then lead its program form back to it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include <gtest/gtest.h>

#include "FileStreams.h"
#include "TestSupport.h"
#include "Windows.h"

namespace {

// Every entry FindFirstFileA/FindNextFileA give for the pattern, with its attributes.
std::map<std::string, DWORD> listFolder(const std::string& pattern) {
    std::map<std::string, DWORD> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    // Nothing was opened in this case, so there is no handle to close and the map stays empty.
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled data with the first entry, so it is stored before the next
    // one is asked for.
    do {
        // The map would silently merge a name given twice, so repeats are caught before storing.
        EXPECT_EQ(names.count(data.cFileName), 0u) << data.cFileName;
        names[data.cFileName] = data.dwFileAttributes;
    } while (FindNextFileA(h, &data));
    EXPECT_EQ(FindClose(h), TRUE);
    return names;
}

}  // namespace

TEST(FindFiles, ListsEveryNameWithItsAttributes) {
    TempDir dir;
    // The literal is split because the "e" that follows would be read as another digit of the hex
    // escape.
    ASSERT_EQ(mkdir(dir.file("Donn\xC3\xA9" "es").c_str(), 0755), 0);
    std::string folder = dir.file("Donn\xC3\xA9" "es");
    WriteFileBytes(folder + "/Compte.ccp", "1\n");
    WriteFileBytes(folder + "/LISEZMOI", "no dot in this name");
    WriteFileBytes(folder + "/\xC3\xA9t\xC3\xA9.txt", "");
    WriteFileBytes(folder + "/snow\xE2\x98\x83.ccp", "");  // no Windows-1252 form
    WriteFileBytes(folder + "/..\\Compte.ccp", "");  // a backslash: no Windows name holds one
    ASSERT_EQ(mkdir((folder + "/archives").c_str(), 0755), 0);
    ASSERT_EQ(symlink("archives", (folder + "/lien").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (folder + "/casse").c_str()), 0);

    // The two names that cannot be expressed for Windows are left out of the listing. "*.*" also
    // matches a name without a dot, and a link whose target is missing is listed as an ordinary
    // file.
    std::map<std::string, DWORD> expected = {
        {".", FILE_ATTRIBUTE_DIRECTORY},
        {"..", FILE_ATTRIBUTE_DIRECTORY},
        {"Compte.ccp", FILE_ATTRIBUTE_NORMAL},
        {"LISEZMOI", FILE_ATTRIBUTE_NORMAL},
        {"\xE9t\xE9.txt", FILE_ATTRIBUTE_NORMAL},
        {"archives", FILE_ATTRIBUTE_DIRECTORY},
        {"lien", FILE_ATTRIBUTE_DIRECTORY},  // a link is followed
        {"casse", FILE_ATTRIBUTE_NORMAL},
    };
    // The program's own form: backslashes and a Windows-1252 folder name, absolute or not.
    EXPECT_EQ(listFolder(WindowsPath(dir.path()) + "\\Donn\xE9" "es\\*.*"), expected);
    EXPECT_EQ(listFolder("Donn\xE9" "es\\*.*"), expected);
}

TEST(FindFiles, MissingFolderGivesAnInvalidHandle) {
    TempDir dir;
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA("absent\\*.*", &data), INVALID_HANDLE_VALUE);
    WriteFileBytes(dir.file("file"), "x");
    EXPECT_EQ(FindFirstFileA("file\\*.*", &data), INVALID_HANDLE_VALUE);
}

TEST(DeleteFile, RemovesFilesOnly) {
    TempDir dir;
    WriteFileBytes(dir.file("\xC3\xA9t\xC3\xA9.ccp"), "x");
    ASSERT_EQ(mkdir(dir.file("dossier").c_str(), 0755), 0);

    EXPECT_EQ(DeleteFileA("\xE9t\xE9.ccp"), TRUE);
    EXPECT_FALSE(NativeExists(dir.file("\xC3\xA9t\xC3\xA9.ccp")));
    // The file is already gone, so a second deletion reports failure.
    EXPECT_EQ(DeleteFileA("\xE9t\xE9.ccp"), FALSE);
    EXPECT_EQ(DeleteFileA((WindowsPath(dir.path()) + "\\dossier").c_str()), FALSE);
    EXPECT_TRUE(NativeExists(dir.file("dossier")));
}

TEST(FileExists, TrueForFilesAndFolders) {
    TempDir dir;
    WriteFileBytes(dir.file("\xC3\xA9t\xC3\xA9.ccp"), "x");
    ASSERT_EQ(mkdir(dir.file("mun").c_str(), 0755), 0);
    EXPECT_TRUE(FileExists("\xE9t\xE9.ccp"));
    EXPECT_TRUE(FileExists(WindowsPath(dir.path()) + "\\\xE9t\xE9.ccp"));
    EXPECT_TRUE(FileExists("mun"));
    EXPECT_FALSE(FileExists("absent.ccp"));
    EXPECT_FALSE(FileExists("\xC3\xA9t\xC3\xA9.ccp"));  // the UTF-8 bytes are another name
}

TEST(FileNames, MatchIgnoringCaseAsOnWindows) {
    TempDir dir;
    WriteFileBytes(dir.file("Maj.CCP"), "x");
    WriteFileBytes(dir.file("\xC3\x89t\xC3\xA9.ccp"), "y");  // "Été.ccp"
    EXPECT_TRUE(FileExists("maj.ccp"));
    EXPECT_TRUE(FileExists("\xE9t\xE9.CCP"));  // "été.CCP": accented capitals fold too
    // The answer carries the spelling found on disk. Without a match the name comes back as asked,
    // which is what a file about to be created needs.
    EXPECT_EQ(NativePath("MAJ.ccp"), "Maj.CCP");
    EXPECT_EQ(NativePath("absent.ccp"), "absent.ccp");
    EXPECT_EQ(DeleteFileA("maj.ccp"), TRUE);
    EXPECT_FALSE(NativeExists(dir.file("Maj.CCP")));
    // A name written exactly as it stands is taken as it is, even beside a case variant.
    WriteFileBytes(dir.file("a.txt"), "1");
    // Both spellings now exist, so a search that took the first match ignoring case could return
    // the wrong file.
    WriteFileBytes(dir.file("A.txt"), "2");
    EXPECT_EQ(NativePath("A.txt"), "A.txt");
}

TEST(ProgramPath, AFolderWithoutAWindowsFormIsReachedThroughItsProgramForm) {
    TempDir dir;
    // Chinese letters (no Windows-1252 form), and a backslash in a folder's name.
    for (const std::string folderName : {"\xE8\xB4\xA6\xE6\x88\xB7", "a\\b"}) {
        SCOPED_TRACE(folderName);
        const std::string folder = dir.file(folderName);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        WriteFileBytes(folder + "/Lirvan", "");
        WriteFileBytes(folder + "/Courant.ccp", "1\n");

        // This call has to come before the lookups below. The program form alone does not lead
        // back: a backslash inside a name, as in "a\b", would be taken for a folder separator and
        // give "a/b".
        const std::string exe = ProgramPath(folder + "/Lirvan");
        const std::string programFolder = exe.substr(0, exe.rfind('\\'));
        EXPECT_EQ(programFolder, WindowsPath(folder));  // the form the program sees
        EXPECT_EQ(NativePath(programFolder + "\\Courant.ccp"), folder + "/Courant.ccp");
        EXPECT_TRUE(FileExists(programFolder + "\\Courant.ccp"));
        EXPECT_TRUE(FileExists(programFolder));
        // Listing, creating and deleting must all go through the same translation; each is checked
        // against the real folder.
        EXPECT_EQ(listFolder(programFolder + "\\*.*").count("Courant.ccp"), 1u);
        EXPECT_TRUE(CreateFileContent(programFolder + "\\Neuf.ccp", "0"));
        EXPECT_EQ(ReadFileBytes(folder + "/Neuf.ccp"), "0");
        EXPECT_EQ(DeleteFileA((programFolder + "\\Courant.ccp").c_str()), TRUE);
        EXPECT_FALSE(NativeExists(folder + "/Courant.ccp"));
    }
    // A folder the program's form leads back to is not remembered: its paths stay plain.
    WriteFileBytes(dir.file("Lirvan"), "");
    EXPECT_EQ(ProgramPath(dir.file("Lirvan")), WindowsPath(dir.file("Lirvan")));
    // A question mark in a path that matches no remembered folder is kept as an ordinary
    // character.
    EXPECT_EQ(NativePath(WindowsPath(dir.path()) + "\\?\\x"), dir.path() + "/?/x");
}
