// The registry store: one INI file per root key under the user's config folder.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RegistryFixture.h"

namespace fs = std::filesystem;

// One object writes the key and a second one looks it up under other spellings, so the matches
// come from the store and not from state kept in the first object.
TEST_F(RegistryTest, KeyPathsIgnoreCaseAndStartFromTheOpenKey) {
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_FALSE(reg.OpenKey("Software\\Lirvan", false));
    // Neither a lookup nor an open with false for its second argument may leave a store file
    // behind.
    EXPECT_FALSE(NativeExists(store()));

    ASSERT_TRUE(reg.OpenKey("Software\\Lirvan\\Essai", true));
    reg.WriteString("Nom", "Dupont");
    // E9 and C9 are the small and capital e acute in Latin-1, so line by line the later read of
    // LIBELL\xC9 shows that case folding covers accented bytes as well as ASCII.
    reg.WriteString("Libell\xE9", "accent");

    TRegistry other;
    // A leading, doubled or trailing backslash does not change which key a path names.
    for (const char* key : {"software", "SOFTWARE\\lirvan", "\\Software\\LIRVAN\\essai",
                            "software\\\\lirvan\\essai\\"})
        EXPECT_TRUE(other.KeyExists(key)) << key;
    EXPECT_FALSE(other.KeyExists("software\\essai"));

    ASSERT_TRUE(other.OpenKey("SOFTWARE\\LIRVAN", false));
    ASSERT_TRUE(other.OpenKey("ESSAI", false));  // below the open key
    EXPECT_TRUE(other.ValueExists("NOM"));
    EXPECT_EQ(other.ReadString("nom"), "Dupont");
    EXPECT_EQ(other.ReadString("LIBELL\xC9"), "accent");
    EXPECT_FALSE(other.OpenKey("\\essai", false));  // a leading backslash: from the root
    EXPECT_TRUE(other.ValueExists("nom"));          // a failed open keeps the open key
    EXPECT_TRUE(other.OpenKey("\\software\\lirvan\\essai", false));
    EXPECT_TRUE(other.ValueExists("nom"));
    other.CloseKey();
    // With no key open, asking for a value answers false, while writing one raises.
    EXPECT_FALSE(other.ValueExists("nom"));
    EXPECT_THROW(other.WriteString("nom", "x"), ERegistryException);
}

// Every value written reads back as written, whatever its text or its name; names that
// look like the store's own escapes or separators stay apart from each other.
TEST_F(RegistryTest, ValuesKeepTheirTextAndTheirNames) {
    // Zero is left out because text ends at the first NUL: the "nul" case below writes a, NUL, b
    // and reads back just "a".
    std::string everyByte;
    for (int c = 1; c < 256; c++) everyByte += static_cast<char>(c);
    // The literals are split after \xE9 where the next letter is a hex digit, as in "d\xE9"
    // "faut"; joined, the f and a would be taken into the escape. The empty name stands beside
    // "%default", and "a/b\\c" beside "a%2Fb%5Cc", its percent-encoded form.
    struct Case {
        AnsiString name;
        AnsiString text;
        AnsiString readBack;
    } cases[] = {
        {"header", "", ""},
        {"octets", everyByte, everyByte},
        {"a=b;c", "[x]\n#y=\"z\"\\ ,", "[x]\n#y=\"z\"\\ ,"},
        {" nom ", "  deux  ", "  deux  "},
        {"nul", std::string("a\0b", 3), "a"},
        {"", "d\xE9" "faut", "d\xE9" "faut"},
        {"%default", "nomm\xE9", "nomm\xE9"},
        {"a/b\\c", "s\xE9parateurs", "s\xE9parateurs"},
        {"a%2Fb%5Cc", "pourcents", "pourcents"},
        {"%key", "pas une cl\xE9", "pas une cl\xE9"},
        {"sous", "valeur", "valeur"},
    };
    // The writes are finished before the first read, so two names that shared a slot would show up
    // as one value overwritten by the other.
    for (const Case& c : cases) write("software\\essai", c.name, c.text);
    // Neighbours that a careless mapping would mix up with those values.
    write("software\\essai\\sous", "fille", "1");  // a subkey named as a value
    write("software\\essai\\a", "b\\c", "2");     // a path that reads like "a/b\\c"
    write("software", "essai", "3");                // a path that reads like the unnamed value
    for (const Case& c : cases) EXPECT_EQ(read("software\\essai", c.name), c.readBack) << c.name;
    EXPECT_EQ(read("software\\essai\\sous", "fille"), "1");
    EXPECT_EQ(read("software\\essai\\a", "b\\c"), "2");
    EXPECT_EQ(read("software", "essai"), "3");
    EXPECT_EQ(read("software\\essai", "autre"), "<no value>");
}

// A value keeps its type: only the two string types read as text.
TEST_F(RegistryTest, ReadStringReadsStringTypesOnly) {
    // The fixture goes straight to the store's path without passing through TRegistry, so the
    // folder has to be there first.
    fs::create_directories(config + "/Lirvan");
    WriteFileBytes(store(), StoreFixture("typed.ini"));
    // A missing value reads as empty text, the same as one without data; a value of another type
    // raises instead.
    struct Case {
        const char* name;
        const char* text;  // nullptr: raises
    } cases[] = {
        {"chaine", "texte"},      {"etendue", "texte \xE9tendu"}, {"sansdonnees", ""},
        {"octetsvides", ""},      {"absente", ""},                {"nombre", nullptr},
        {"octets", nullptr},      {"sanstype", nullptr},
    };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software\\lirvan", false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value whose type cannot be read as text still counts as existing; "absente" is the one
        // name that must not be found.
        EXPECT_EQ(reg.ValueExists(c.name), std::string(c.name) != "absente");
        if (c.text)
            EXPECT_EQ(reg.ReadString(c.name), c.text);
        else
            EXPECT_THROW(reg.ReadString(c.name), ERegistryException);
    }
    // Opening, testing and reading, failed reads included, must leave the file byte for byte as it
    // was.
    EXPECT_EQ(ReadFileBytes(store()), StoreFixture("typed.ini"));
}

TEST_F(RegistryTest, AccessRightsAndRootKeys) {
    TRegistry reader(KEY_READ);
    EXPECT_FALSE(reader.OpenKey("software\\lirvan", true));  // no right to create
    EXPECT_FALSE(NativeExists(store()));
    write("software\\lirvan", "a", "1");
    // The reader was created before this key was written, yet it must find it now.
    ASSERT_TRUE(reader.OpenKey("software\\lirvan", false));
    EXPECT_EQ(reader.ReadString("a"), "1");
    EXPECT_THROW(reader.WriteString("a", "2"), ERegistryException);
    EXPECT_EQ(read("software\\lirvan", "a"), "1");

    // One file per root key; changing the root closes the open key.
    TRegistry machine;
    machine.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(machine.OpenKey("software\\lirvan", true));
    machine.WriteString("b", "2");
    EXPECT_EQ(read("software\\lirvan", "b", HKEY_LOCAL_MACHINE), "2");
    EXPECT_EQ(read("software\\lirvan", "b"), "<no value>");
    EXPECT_TRUE(NativeExists(store("HKEY_LOCAL_MACHINE")));
    machine.RootKey = HKEY_CURRENT_USER;
    // HKEY_CURRENT_USER does hold "a" under software\lirvan, so false here means that the key
    // opened under the previous root is no longer open.
    EXPECT_FALSE(machine.ValueExists("a"));
    EXPECT_THROW(machine.WriteString("b", "3"), ERegistryException);

    TRegistry nowhere;
    // The value 1 stands for a root that is not known: even the empty path does not exist there,
    // and a creating open fails without raising.
    nowhere.RootKey = reinterpret_cast<HKEY>(static_cast<uintptr_t>(1));
    EXPECT_FALSE(nowhere.KeyExists(""));
    EXPECT_FALSE(nowhere.OpenKey("software", true));
}

TEST_F(RegistryTest, TheStoreIsAFileOfTheUsersConfigFolder) {
    home.set(dir.file("home"));
    std::string homeStore = dir.file("home/.config/Lirvan/HKEY_CURRENT_USER.ini");
    struct Case {
        const char* why;
        bool set;
        std::string xdg;
        std::string file;
    } cases[] = {
        {"XDG_CONFIG_HOME", true, dir.file("xdg"), dir.file("xdg/Lirvan/HKEY_CURRENT_USER.ini")},
        {"unset", false, "", homeStore},
        {"empty", true, "", homeStore},
        {"relative, so ignored", true, "rel", homeStore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Removing the folder keeps the file of an earlier case from satisfying this one, and
        // makes the write create the whole chain home/.config/Lirvan when it falls back there.
        fs::remove_all(dir.file("home"));
        if (c.set)
            xdgConfig.set(c.xdg);
        else
            xdgConfig.unset();
        write("software\\lirvan", "nom", "un");
        EXPECT_NE(ReadFileBytes(c.file).find("REG_SZ:un"), std::string::npos);
        EXPECT_FALSE(NativeExists(dir.file("rel")));
    }

    // A write replaces the file as a whole: a link to the old file keeps the old content.
    xdgConfig.set(dir.file("xdg"));
    std::string file = dir.file("xdg/Lirvan/HKEY_CURRENT_USER.ini");
    // A hard link shares the file's content, so writing in place would change old.ini too; it
    // keeps "un" only if a new file takes over the name.
    fs::create_hard_link(file, dir.file("old.ini"));
    std::string before = ReadFileBytes(file);
    write("software\\lirvan", "nom", "deux");
    EXPECT_EQ(ReadFileBytes(dir.file("old.ini")), before);
    EXPECT_NE(ReadFileBytes(file).find("REG_SZ:deux"), std::string::npos);
}

TEST_F(RegistryTest, WriteStringRaisesWhenTheStoreCannotBeWritten) {
    // In the first case a plain file stands where a parent folder is needed; in the second, a
    // folder occupies the store file's own path.
    struct Case {
        const char* why;
        std::function<void()> prepare;
    } cases[] = {
        {"the folder cannot be made",
         [&] {
             WriteFileBytes(dir.file("plain"), "");
             xdgConfig.set(dir.file("plain/config"));
         }},
        {"a folder in the file's place", [&] { fs::create_directories(store()); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // This comes before prepare(), which either overrides the folder chosen here or asks
        // store() for the path inside it.
        useConfig("config" + std::to_string(n++));
        c.prepare();
        TRegistry reg;
        // A creating open succeeds even though nothing can be saved; the failure surfaces at
        // WriteString, and the key stays invisible to a new object.
        EXPECT_TRUE(reg.OpenKey("software\\lirvan", true));
        EXPECT_THROW(reg.WriteString("nom", "x"), ERegistryException);
        TRegistry other;
        EXPECT_FALSE(other.KeyExists("software"));
    }
    EXPECT_EQ(ReadFileBytes(dir.file("plain")), "");
    // store() still names the path of the last case, whose folder must not have been replaced by a
    // file.
    EXPECT_TRUE(fs::is_directory(store()));
}

TEST_F(RegistryTest, WriteStringRaisesInAReadOnlyStore) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders and files";
    {
        fs::create_directories(config + "/Lirvan");
        chmod((config + "/Lirvan").c_str(), 0555);
        TRegistry reg;
        EXPECT_TRUE(reg.OpenKey("software\\lirvan", true));
        EXPECT_THROW(reg.WriteString("nom", "x"), ERegistryException);
        EXPECT_FALSE(NativeExists(store()));
        EXPECT_FALSE(TRegistry().KeyExists("software"));
        // Write permission is given back so that the folder can be cleaned up afterwards.
        chmod((config + "/Lirvan").c_str(), 0755);
    }
    // Over an existing store: its bytes stay, and this process reads them as they are.
    struct Case {
        const char* why;
        // A function, because the path depends on the configuration folder that the loop selects
        // later. Replacing a file by rename needs write permission on its folder alone, so the
        // second case requires the file's own mode to be respected too.
        std::function<std::string()> readOnly;  // the path made read-only
    } cases[] = {
        {"a read-only folder", [&] { return config + "/Lirvan"; }},
        {"a read-only store file", [&] { return store(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        useConfig("existing" + std::to_string(n++));
        write("software\\lirvan", "nom", "avant");
        std::string before = ReadFileBytes(store());
        std::string path = c.readOnly();
        // Mode 0555 keeps read and search permission, so the store can still be opened and read
        // while writes are refused.
        chmod(path.c_str(), 0555);
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("software\\lirvan", false));
        EXPECT_THROW(reg.WriteString("nom", "apr\xE8s"), ERegistryException);
        EXPECT_THROW(reg.WriteString("autre", "x"), ERegistryException);
        // The open may succeed or fail here; what is ruled out is reporting success and having a
        // new object find the subkey.
        EXPECT_FALSE(reg.OpenKey("software\\lirvan\\fille", true) &&
                     TRegistry().KeyExists("software\\lirvan\\fille"));
        EXPECT_EQ(ReadFileBytes(store()), before);
        EXPECT_EQ(read("software\\lirvan", "nom"), "avant");
        EXPECT_EQ(read("software\\lirvan", "autre"), "<no value>");
        chmod(path.c_str(), 0755);
    }
}
