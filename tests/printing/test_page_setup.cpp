// The browser's page setup, written and checked through the registry store.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Imprimer.h"
#include "RegistryFixture.h"

namespace fs = std::filesystem;

namespace {

// Checks what Imprimer's registry methods return and what they leave in the store's .ini files.
// Values are read back through a fresh TRegistry, so they count as written only when another
// object can see them. The fixture points the store at a folder that does not exist yet, which
// lets the tests prove that a refused write creates nothing. Key and value names are deliberately
// spelled in different cases, because lookups must ignore case.
const char kPageSetup[] = "software\\microsoft\\internet explorer\\pagesetup";

class PageSetupTest : public RegistryTest {};

}  // namespace

TEST_F(PageSetupTest, ConfigurerPageWritesTheSixValuesEveryTime) {
    // Compared as text, so the decimal point and the number of digits are part of what must be
    // written.
    const std::vector<std::pair<AnsiString, AnsiString>> expected = {
        {"header", ""},
        {"footer", ""},
        {"margin_bottom", "0.49843"},
        {"margin_left", "0.27559"},
        {"margin_right", "0.19685"},
        {"margin_top", "0.19685"},
    };
    Imprimer imprimer;
    imprimer.ConfigurerPage();  // from an empty store: every key of the path is made
    TRegistry reg;
    for (const char* key : {"software", "software\\microsoft",
                            "software\\microsoft\\internet explorer", kPageSetup})
        EXPECT_TRUE(reg.KeyExists(key)) << key;
    for (const auto& v : expected) EXPECT_EQ(read(kPageSetup, v.first), v.second) << v.first;

    // Earlier values of those names are replaced, other values stay.
    const char mixedCase[] = "Software\\Microsoft\\Internet Explorer\\PageSetup";
    // Written through the mixed-case path and read through the lower-case one, so the second pass
    // also shows that both spellings reach the same key.
    write(mixedCase, "header", "&w&bPage &p");
    write(mixedCase, "margin_top", "0.75");
    write(mixedCase, "Shrink_To_Fit", "yes");
    imprimer.ConfigurerPage();
    for (const auto& v : expected) EXPECT_EQ(read(kPageSetup, v.first), v.second) << v.first;
    // Still there after the second call, so ConfigurerPage replaces its own values without
    // clearing the key.
    EXPECT_EQ(read(kPageSetup, "shrink_to_fit"), "yes");
}

TEST_F(PageSetupTest, EcrireRegistreWritesAndChecksOneValue) {
    // The result and the store file are separate expectations because a write can land and still
    // be reported as false: "a\0b" is stored, but reads back as "a" and fails the comparison. Root
    // names must match exactly, so lower case or a trailing space is refused before anything is
    // written.
    struct Case {
        const char* root;
        AnsiString value;
        bool result;
        const char* storeFile;  // where the value lands; nullptr: nothing is written
        HKEY key;
        AnsiString stored;
    } cases[] = {
        {"HKEY_CURRENT_USER", "texte", true, "HKEY_CURRENT_USER", HKEY_CURRENT_USER, "texte"},
        {"HKEY_CURRENT_USER", "", true, "HKEY_CURRENT_USER", HKEY_CURRENT_USER, ""},
        {"HKEY_CLASSES_ROOT", "a", true, "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, "a"},
        {"HKEY_LOCAL_MACHINE", "b", true, "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, "b"},
        {"HKEY_USERS", "c", true, "HKEY_USERS", HKEY_USERS, "c"},
        {"HKEY_CURRENT_CONFIG", "d", true, "HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG, "d"},
        // Written, but it reads back cut at the NUL.
        {"HKEY_CURRENT_USER", std::string("a\0b", 3), false, "HKEY_CURRENT_USER",
         HKEY_CURRENT_USER, "a"},
        {"hkey_current_user", "texte", false, nullptr, nullptr, ""},
        {"HKEY_CURRENT_USER ", "texte", false, nullptr, nullptr, ""},
        {"", "texte", false, nullptr, nullptr, ""},
        {"HKEY_DYN_DATA", "texte", false, nullptr, nullptr, ""},
    };
    Imprimer imprimer;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " / " + c.value);
        // A new folder for each case (config0, config1 and so on) keeps one case's files out of
        // the next one's listing.
        useConfig("config" + std::to_string(n++));
        EXPECT_EQ(imprimer.EcrireRegistre(c.root, "Software\\Lirvan", "Nom", c.value), c.result);
        if (!c.storeFile) {
            // The folder was not made beforehand, so its absence proves that the store was not
            // touched.
            EXPECT_FALSE(NativeExists(config));
            continue;
        }
        std::vector<std::string> files;
        for (auto& e : fs::directory_iterator(config + "/Lirvan"))
            files.push_back(e.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{std::string(c.storeFile) + ".ini"});
        EXPECT_EQ(read("software\\lirvan", "nom", c.key), c.stored);
    }
}

TEST_F(PageSetupTest, LireRegistreReadsOneValue) {
    fs::create_directories(config + "/Lirvan");
    // The store file is put in place directly, so reading is tested without relying on the write
    // path.
    WriteFileBytes(store(), StoreFixture("typed.ini"));
    // The two kinds of failure differ in the output text. A missing key empties it, while an
    // unknown root name or a missing value in an existing key leaves "avant". A value without data
    // succeeds with an empty text.
    struct Case {
        const char* root;
        const char* key;
        const char* name;
        bool result;
        AnsiString text;  // the output text, which starts as "avant"
    } cases[] = {
        {"HKEY_CURRENT_USER", "software\\lirvan", "chaine", true, "texte"},
        {"HKEY_CURRENT_USER", "SOFTWARE\\Lirvan", "CHAINE", true, "texte"},
        {"HKEY_CURRENT_USER", "software\\lirvan", "sansdonnees", true, ""},
        {"HKEY_CURRENT_USER", "software\\lirvan", "absente", false, "avant"},
        {"HKEY_CURRENT_USER", "software\\autre", "chaine", false, ""},
        {"HKEY_LOCAL_MACHINE", "software\\lirvan", "chaine", false, ""},
        {"hkey_current_user", "software\\lirvan", "chaine", false, "avant"},
        {"HKEY", "software\\lirvan", "chaine", false, "avant"},
    };
    Imprimer imprimer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.key + " " + c.name);
        AnsiString text = "avant";
        EXPECT_EQ(imprimer.LireRegistre(c.root, c.key, c.name, text), c.result);
        EXPECT_EQ(text, c.text);
    }
    AnsiString text;
    // This value makes the read throw instead of returning false, so a caller has to expect both
    // ways of failing.
    EXPECT_THROW(imprimer.LireRegistre("HKEY_CURRENT_USER", "software\\lirvan", "nombre", text),
                 ERegistryException);
    // Reading made no key and changed no byte.
    EXPECT_EQ(ReadFileBytes(store()), StoreFixture("typed.ini"));
    // The table looked under this root and found no key; the lookup must not have created its
    // file.
    EXPECT_FALSE(NativeExists(store("HKEY_LOCAL_MACHINE")));
}
