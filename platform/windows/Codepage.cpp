// Windows-1252 against UTF-8.
#include "Codepage.h"

namespace {

// 0x80-0x9F; the five bytes Windows-1252 leaves undefined stand for the C1 controls
// of the same value, so every byte has a form and comes back unchanged.
const char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form needed, since the largest value the callers pass is 0x2122 from
// kHigh. The euro sign 0x20AC, for example, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// -1 when the code point has no Windows-1252 byte.
int toCp1252(char32_t c) {
    // Code points 0x80-0x9F are left to the table, where only the five undefined ones match: 0x81
    // gives byte 0x81, but 0x80 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; i++)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; false for a malformed one (then one byte is used).
bool decodeUtf8(const std::string& s, size_t& i, char32_t& c) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t min;
    if (b < 0x80) {
        c = b;
        i++;
        return true;
    } else if (b >= 0xC2 && b <= 0xDF) {
        // C0 and C1 could only begin overlong forms of ASCII, so they end in the last branch with
        // the stray continuation bytes.
        extra = 1, min = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2, min = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3, min = 0x10000, c = b & 0x07;
    } else {
        i++;
        return false;
    }
    // i + extra is the index of the sequence's last byte, so this check keeps the loop below
    // inside the string.
    if (i + extra >= s.size()) {
        i++;
        return false;
    }
    for (int k = 1; k <= extra; k++) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets the next byte be decoded afresh: E2 41 42
            // loses E2 but still yields "AB".
            i++;
            return false;
        }
        c = (c << 6) | (t & 0x3F);
    }
    // The lead byte does not rule out every bad value: E0 80 80 decodes to 0, below min, and ED A0
    // 80 to the surrogate 0xD800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        i++;
        return false;
    }
    i += extra + 1;
    return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char ch : cp1252) {
        unsigned char b = static_cast<unsigned char>(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

// `out` must not be the same string as `utf8`, as it is cleared before the input is read.
// Malformed input also gives '?', one for each byte skipped.
bool Utf8ToCp1252(const std::string& utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    bool ok = true;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        int b = decodeUtf8(utf8, i, c) ? toCp1252(c) : -1;
        if (b < 0) {
            out += '?';
            ok = false;
        } else {
            out += static_cast<char>(b);
        }
    }
    return ok;
}

// Empty and pure ASCII input count as UTF-8 too.
bool IsUtf8(const std::string& bytes) {
    size_t i = 0;
    char32_t c;
    while (i < bytes.size())
        if (!decodeUtf8(bytes, i, c)) return false;
    return true;
}

std::string Cp1252LowerCase(const std::string& cp1252) {
    std::string out = cp1252;
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // 0xD7 is the multiplication sign, not a letter, and must stay as it is; 0xC9 becomes
        // 0xE9.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<unsigned char>(c + 0x20);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)  // S, OE, Z caron
            c = static_cast<unsigned char>(c + 0x10);
        else if (c == 0x9F)  // Y diaeresis
            c = 0xFF;
        ch = static_cast<char>(c);
    }
    return out;
}
