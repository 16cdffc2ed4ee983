#include <gtest/gtest.h>

#include "Codepage.h"
#include "Windows.h"

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; b++) all += static_cast<char>(b);
    std::string back;
    EXPECT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Codepage, BytesMapToTheirCharacters) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},
        {0x80, "\xE2\x82\xAC"},  // euro sign
        {0x81, "\xC2\x81"},      // undefined: the C1 control of the same value
        {0x85, "\xE2\x80\xA6"},  // ellipsis
        {0x8A, "\xC5\xA0"},      // S caron
        {0x8D, "\xC2\x8D"},
        {0x8F, "\xC2\x8F"},
        {0x90, "\xC2\x90"},
        {0x92, "\xE2\x80\x99"},  // right single quote
        {0x99, "\xE2\x84\xA2"},  // trade mark
        {0x9D, "\xC2\x9D"},
        {0x9F, "\xC5\xB8"},      // Y diaeresis
        {0xA0, "\xC2\xA0"},
        {0xE9, "\xC3\xA9"},      // e acute
        {0xFF, "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8) << std::hex << int(c.byte);
        std::string back;
        EXPECT_TRUE(Utf8ToCp1252(c.utf8, back)) << std::hex << int(c.byte);
        EXPECT_EQ(back, byte) << std::hex << int(c.byte);
    }
}

TEST(Codepage, CharactersWithoutAFormBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* expected;
        bool wellFormed;  // a character without a form, or no UTF-8 at all
    } cases[] = {
        {"a\xC2\x80z", "a?z", true},          // U+0080: a C1 control 1252 does not keep
        {"a\xE2\x98\x83z", "a?z", true},      // snowman
        {"a\xF0\x9F\x98\x80z", "a?z", true},  // outside the BMP
        {"a\xE2\x80\xAFz", "a?z", true},      // narrow no-break space of French grouping
        {"a\xC3z", "a?z", false},             // truncated sequence
        {"a\x80z", "a?z", false},             // stray continuation byte
        {"a\xC0\xAFz", "a??z", false},        // overlong form of '/'
        {"a\xED\xA0\x80z", "a???z", false},   // UTF-16 surrogate
        {"\xC3\xA9t\xC3\xA9\xE2\x98\x83", "\xE9t\xE9?", true},
        {"D\xE9p\xF4t", "D?p?t", false},      // Windows-1252 accented letters
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp1252(c.utf8, out)) << c.utf8;
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(IsUtf8(c.utf8), c.wellFormed) << c.utf8;
    }
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_TRUE(IsUtf8("Ch\xC3\xA8que \xE2\x82\xAC"));
}

TEST(Paths, NativeAndWindowsFormsAreInverse) {
    struct Case {
        const char* windows;
        const char* native;
    } cases[] = {
        {"\\home\\anne\\Lirvan\\Compte.ccp", "/home/anne/Lirvan/Compte.ccp"},
        {"Comptes\\\xC9pargne \x80.ccp", "Comptes/\xC3\x89pargne \xE2\x82\xAC.ccp"},
        {"plain.txt", "plain.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativePath(c.windows), c.native);
        EXPECT_EQ(WindowsPath(c.native), c.windows);
    }
}
