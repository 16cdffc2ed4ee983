/*
 * Checks the file streams that imitate Windows text mode, and the two functions that write a whole
 * file at once. Reading joins CR LF and stops at Ctrl-Z, writing turns each newline into CR LF,
 * and binary mode leaves the bytes alone. The results are compared with the raw bytes on disk, and
 * folder listings show whether a failed write left something behind. Failures are brought about by
 * permission bits, a size limit or a hook, and the first of these has no effect for root, so such
 * tests are skipped there.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "FileStreams.h"
#include "TestSupport.h"
#include "Windows.h"

namespace {

const std::string kFixture = std::string(LIRVAN_FIXTURES) + "/platform/textmode.bin";

std::string readAll(std::istream& in) {
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives the names as they are on disk, in the order readdir returns them, which is not sorted.
// Callers therefore compare a single name or just the count. A folder that cannot be opened gives
// an empty list.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

bool runningAsRoot() { return geteuid() == 0; }

}  // namespace

TEST(WinInFile, TextModeJoinsCrLfAndStopsAtCtrlZ) {
    WinInFile in(kFixture);
    ASSERT_TRUE(in.is_open());
    // Only a CR directly before LF is dropped; the lone one after "ligne2" stays in the text.
    EXPECT_EQ(readAll(in), "ligne1\nligne2\rsuite\n\nfin");
}

TEST(WinInFile, TextModeLinesReadWithGetline) {
    WinInFile in(kFixture, std::ios::in);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The last line has no newline before the end and is still delivered.
    EXPECT_EQ(lines, (std::vector<std::string>{"ligne1", "ligne2\rsuite", "", "fin"}));
}

TEST(WinInFile, BinaryModeKeepsEveryByte) {
    WinInFile in(kFixture, std::ios::in | std::ios::binary);
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(readAll(in), ReadFileBytes(kFixture));
}

TEST(WinInFile, WindowsPathWithAccentsOpens) {
    TempDir dir;
    WriteFileBytes(dir.file("\xC3\xA9t\xC3\xA9.txt"), "a\r\nb");
    WinInFile in(WindowsPath(dir.path()) + "\\\xE9t\xE9.txt");
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(readAll(in), "a\nb");
}

TEST(WinInFile, NotOpenForMissingFileOrFolder) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("dossier").c_str(), 0755), 0);
    for (const char* path : {"absent.txt", "dossier"}) {
        // On POSIX systems a folder can be opened for reading, so the stream has to refuse it
        // explicitly.
        WinInFile in(path);
        EXPECT_FALSE(in.is_open()) << path;
        // A caller that does not ask is_open gets no lines, so a read loop ends at once.
        std::string line;
        EXPECT_FALSE(std::getline(in, line)) << path;
    }
}

TEST(WinInFile, NotOpenWhenUnreadable) {
    if (runningAsRoot()) GTEST_SKIP() << "root reads files whatever their permission bits";
    TempDir dir;
    WriteFileBytes(dir.file("secret.txt"), "x");
    ASSERT_EQ(chmod(dir.file("secret.txt").c_str(), 0), 0);
    EXPECT_FALSE(WinInFile("secret.txt").is_open());
}

TEST(WinOutFile, TextModeWritesCrLf) {
    TempDir dir;
    std::string expected;
    {
        WinOutFile out("\xE9t\xE9.txt");
        ASSERT_TRUE(out.is_open());
        // Enough lines to go through the stream's buffer more than once.
        for (int i = 0; i < 20000; i++) {
            out << "ligne " << i << "\n";
            expected += "ligne " + std::to_string(i) + "\r\n";
        }
        // A single character may reach the buffer by another path than a string, and must be
        // expanded just the same.
        out.put('\n');
        expected += "\r\n";
        EXPECT_TRUE(out.close());
    }
    EXPECT_EQ(ReadFileBytes(dir.file("\xC3\xA9t\xC3\xA9.txt")), expected);
}

TEST(WinOutFile, BinaryModeKeepsEveryByte) {
    TempDir dir;
    // The length is given because of the NUL inside. The bytes cover what text mode would alter: a
    // bare newline, a CR LF and Ctrl-Z.
    std::string bytes("a\nb\r\n\x1A\0z", 8);
    WinOutFile out("bin.cob", std::ios::out | std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.close());
    EXPECT_EQ(ReadFileBytes(dir.file("bin.cob")), bytes);
}

TEST(WinOutFile, OutEmptiesAnExistingFile) {
    TempDir dir;
    WriteFileBytes(dir.file("f.txt"), "a much longer old content");
    WinOutFile out("f.txt", std::ios::out);
    out << "new\n";
    EXPECT_TRUE(out.close());
    EXPECT_EQ(ReadFileBytes(dir.file("f.txt")), "new\r\n");
}

TEST(WinOutFile, InOutOverwritesFromTheStartWithoutShortening) {
    TempDir dir;
    WriteFileBytes(dir.file("f.ccp"), "0123456789");
    WinOutFile out("f.ccp", std::ios::in | std::ios::out);
    ASSERT_TRUE(out.is_open());
    out << "ab\n";
    EXPECT_TRUE(out.close());
    // "ab\n" becomes four bytes on disk, which cover "0123"; the remaining six stay.
    EXPECT_EQ(ReadFileBytes(dir.file("f.ccp")), "ab\r\n456789");
}

TEST(WinOutFile, InOutNeedsAnExistingFile) {
    TempDir dir;
    WinOutFile out("absent.ccp", std::ios::in | std::ios::out);
    EXPECT_FALSE(out.is_open());
    // Writing to a stream that did not open is dropped, and close reports it.
    out << "lost\n";
    EXPECT_FALSE(out.close());
    EXPECT_FALSE(NativeExists(dir.file("absent.ccp")));
}

TEST(WinOutFile, CloseReportsAFailedWrite) {
    TempDir dir;
    FileSizeLimit limit(1000);
    WinOutFile out("big.txt", std::ios::out | std::ios::binary);
    ASSERT_TRUE(out.is_open());
    out << std::string(5000, 'x');
    // The data may sit in the buffer until close, so its result is the place where a full disk
    // shows.
    EXPECT_FALSE(out.close());
}

TEST(WinOutFile, NotOpenInAMissingFolder) {
    TempDir dir;
    WinOutFile out("absent\\f.txt");
    EXPECT_FALSE(out.is_open());
    EXPECT_FALSE(out.close());
}

TEST(ReplaceFileContent, ReplacesInTextModeKeepingPermissions) {
    TempDir dir;
    WriteFileBytes(dir.file("\xC3\xA9t\xC3\xA9.ccp"), "old content that is longer\r\n");
    ASSERT_EQ(chmod(dir.file("\xC3\xA9t\xC3\xA9.ccp").c_str(), 0640), 0);

    EXPECT_TRUE(ReplaceFileContent(WindowsPath(dir.path()) + "\\\xE9t\xE9.ccp", "1\n2\n"));
    EXPECT_EQ(ReadFileBytes(dir.file("\xC3\xA9t\xC3\xA9.ccp")), "1\r\n2\r\n");
    // The old permission bits must survive, and the listing below shows that no helper file stays
    // in the folder.
    struct stat st;
    ASSERT_EQ(stat(dir.file("\xC3\xA9t\xC3\xA9.ccp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"\xC3\xA9t\xC3\xA9.ccp"});
}

TEST(ReplaceFileContent, MissingFileIsNotCreated) {
    TempDir dir;
    EXPECT_FALSE(ReplaceFileContent("absent.ccp", "x\n"));
    EXPECT_FALSE(ReplaceFileContent("no-folder\\absent.ccp", "x\n"));
    EXPECT_TRUE(folderNames(dir.path()).empty());
}

TEST(ReplaceFileContent, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    WriteFileBytes(dir.file("c.ccp"), "old\r\n");
    {
        // The limit lies between the old size and the 5000 bytes to be written, so the write fails
        // partway. It is confined to this block.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(ReplaceFileContent("c.ccp", std::string(5000, 'x')));
    }
    EXPECT_EQ(ReadFileBytes(dir.file("c.ccp")), "old\r\n");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"c.ccp"});
}

TEST(ReplaceFileContent, ReadOnlyOrUnreadableFileIsRefused) {
    if (runningAsRoot()) GTEST_SKIP() << "root may write read-only files";
    TempDir dir;
    WriteFileBytes(dir.file("c.ccp"), "old\r\n");
    // Renaming over a file needs rights on the folder only, so the file's own read-only bit has to
    // be checked separately.
    ASSERT_EQ(chmod(dir.file("c.ccp").c_str(), 0444), 0);
    EXPECT_FALSE(ReplaceFileContent("c.ccp", "new\n"));
    EXPECT_EQ(ReadFileBytes(dir.file("c.ccp")), "old\r\n");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"c.ccp"});
    // Nor is a file that cannot be read.
    ASSERT_EQ(chmod(dir.file("c.ccp").c_str(), 0200), 0);
    EXPECT_FALSE(ReplaceFileContent("c.ccp", "new\n"));
    // The file must be readable again before its bytes can be compared.
    ASSERT_EQ(chmod(dir.file("c.ccp").c_str(), 0644), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("c.ccp")), "old\r\n");
}

TEST(ReplaceFileContent, ReadOnlyFolderLeavesTheOldFile) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("ro").c_str(), 0755), 0);
    WriteFileBytes(dir.file("ro/c.ccp"), "old\r\n");
    // The file stays writable and only the folder is closed, so the refusal shows that the content
    // is not written over the old file in place.
    ASSERT_EQ(chmod(dir.file("ro").c_str(), 0555), 0);
    EXPECT_FALSE(ReplaceFileContent("ro\\c.ccp", "new\n"));
    EXPECT_EQ(ReadFileBytes(dir.file("ro/c.ccp")), "old\r\n");
    EXPECT_EQ(folderNames(dir.file("ro")), std::vector<std::string>{"c.ccp"});
}

TEST(ReplaceFileContent, AFailedFolderSyncAfterTheRenameIsNoFailure) {
    TempDir dir;
    WriteFileBytes(dir.file("c.ccp"), "old\r\n");
    int syncs = 0;
    // The hook acts like a failed sync, returning -1 with errno set. The count shows that it was
    // really reached.
    SetFolderSyncHook([&](int) {
        syncs++;
        errno = EIO;
        return -1;
    });
    bool replaced = ReplaceFileContent("c.ccp", "new\n");
    // Removed before the checks, so that it does not act on later tests.
    SetFolderSyncHook(nullptr);
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(replaced) << "the new content is in place";
    EXPECT_EQ(ReadFileBytes(dir.file("c.ccp")), "new\r\n");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"c.ccp"});
}

TEST(CreateFileContent, CreatesWholeOrNothingAndNeverOverAFile) {
    TempDir dir;
    EXPECT_TRUE(CreateFileContent("\xE9t\xE9.txt", "a\nb\n"));
    EXPECT_EQ(ReadFileBytes(dir.file("\xC3\xA9t\xC3\xA9.txt")), "a\r\nb\r\n");
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // new file gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(dir.file("\xC3\xA9t\xC3\xA9.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);

    std::string bytes("a\nb\r\n\x1A\0z", 8);
    // The last argument turns text mode off, so the newlines are stored as given.
    EXPECT_TRUE(CreateFileContent("copie.bin", bytes, false));
    EXPECT_EQ(ReadFileBytes(dir.file("copie.bin")), bytes);

    // An existing file (any spelling of its name) is left as it is.
    EXPECT_FALSE(CreateFileContent("COPIE.bin", "x"));
    EXPECT_EQ(ReadFileBytes(dir.file("copie.bin")), bytes);
    EXPECT_FALSE(CreateFileContent("absent\\f.txt", "x"));
    {
        // With no room for a single byte, a file that was already created has to be taken away
        // again. The two names counted below are those of the successful calls.
        FileSizeLimit full(0);
        EXPECT_FALSE(CreateFileContent("plein.txt", "x"));
    }
    EXPECT_EQ(folderNames(dir.path()).size(), 2u) << "no file left by a failure";
}
