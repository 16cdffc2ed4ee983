/*
 * Reads the text of a layout file into a tree of LayoutObject by recursive descent. document()
 * takes one root object, object() calls itself for nested ones, and value() picks the kind of a
 * property value from its first character. All methods share one position and one line number,
 * which move forward together, and any syntax error raises an Exception with the current line.
 * String values leave here already converted from UTF-8 to Windows-1252.
 */
#include "LayoutParser.h"

#include <cctype>
#include <cstdlib>

namespace {

AnsiString lower(AnsiString s) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// Encodes a code point of 0x80 or more; there is no one-byte branch, and the caller passes codes
// from 256 up. For 8364 (0x20AC) the middle branch gives E2 and 82, and the shared last line adds
// AC.
std::string utf8Of(unsigned long cp) {
    std::string out;
    if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += (char)(0xF0 | ((cp >> 18) & 0x07));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
    }
    out += (char)(0x80 | (cp & 0x3F));
    return out;
}

class Parser {
public:
    Parser(const std::string& text, const AnsiString& fileName) : s_(text), file_(fileName) {}

    LayoutObject document() {
        skipBlanks();
        LayoutObject root = object();
        skipBlanks();
        if (pos_ < s_.size()) fail("text after the last end");
        return root;
    }

private:
    // A reference, so the text must outlive the parser.
    const std::string& s_;
    AnsiString file_;
    size_t pos_ = 0;
    // Counted from 1 and advanced in skipBlanks() alone. That is enough because no token may
    // contain a line break: a string that meets one fails.
    int line_ = 1;

    [[noreturn]] void fail(const AnsiString& what) const {
        throw Exception(file_ + ", line " + std::to_string(line_) + ": " + what);
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // At the end this gives '\0', which matches none of the characters tested for, so callers can
    // look ahead without a separate end check.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }

    void skipBlanks() {
        while (!atEnd()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    static bool identStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
    // The dot makes a name such as Items.Strings a single word.
    static bool identChar(char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '.'; }

    AnsiString identifier(const char* what) {
        skipBlanks();
        if (!identStart(peek())) fail(AnsiString("expected ") + what);
        size_t start = pos_;
        while (!atEnd() && identChar(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    void expect(char c) {
        skipBlanks();
        if (peek() != c) fail(AnsiString("expected '") + c + "'");
        ++pos_;
    }

    // The next word without consuming it.
    AnsiString peekWord() {
        // The blanks are consumed even though the word is not, so afterwards line_ is the line of
        // that word.
        skipBlanks();
        size_t p = pos_;
        if (!identStart(peek())) return "";
        while (p < s_.size() && identChar(s_[p])) ++p;
        return s_.substr(pos_, p - pos_);
    }

    LayoutObject object() {
        LayoutObject o;
        // Correct only because the callers have already skipped the blanks before the word object.
        o.line = line_;
        AnsiString kw = lower(identifier("object"));
        if (kw != "object") fail("expected object, found " + kw);
        o.name = identifier("a control name");
        expect(':');
        o.className = identifier("a class name");
        for (;;) {
            AnsiString w = lower(peekWord());
            // No word follows: either the text ran out before this object's end, or something
            // stands there that cannot start a name.
            if (w.empty()) {
                if (atEnd()) fail("end missing for " + o.name);
                fail("expected a property, object or end");
            }
            if (w == "end") {
                // Consumes the word that peekWord() left in place.
                identifier("end");
                return o;
            }
            if (w == "object") {
                o.children.push_back(object());
                continue;
            }
            LayoutObject::Prop p;
            p.line = line_;
            p.name = identifier("a property name");
            expect('=');
            p.value = value();
            o.props.push_back(std::move(p));
        }
    }

    // One quoted or #-escaped run: 'abc'#233'def'.
    bool stringRun(std::string& out) {
        // Tells an empty string from no string at all: '' adds nothing to out but still returns
        // true.
        bool any = false;
        for (;;) {
            char c = peek();
            if (c == '\'') {
                ++pos_;
                std::string utf8;
                for (;;) {
                    if (atEnd() || s_[pos_] == '\n') fail("unterminated string");
                    char d = s_[pos_++];
                    if (d == '\'') {
                        // A doubled quote stands for one quote, so 'it''s' gives it's.
                        if (peek() == '\'') {
                            utf8 += '\'';
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    utf8 += d;
                }
                std::string bytes;
                // Converted once the closing quote is found, since a character may span several
                // UTF-8 bytes and could not be converted byte by byte.
                if (!Utf8ToCp1252(utf8, bytes))
                    fail("a character of the string has no Windows-1252 form");
                out += bytes;
                any = true;
            } else if (c == '#') {
                ++pos_;
                size_t start = pos_;
                while (!atEnd() && std::isdigit((unsigned char)s_[pos_])) ++pos_;
                if (start == pos_) fail("expected a character code after #");
                long code = std::strtol(s_.substr(start, pos_ - start).c_str(), nullptr, 10);
                // A code below 256 is taken as the Windows-1252 byte itself, so #233 becomes 0xE9.
                // A larger one is a Unicode code point and goes through UTF-8: #8364, the euro
                // sign, becomes 0x80.
                if (code < 256) {
                    out += (char)(unsigned char)code;
                } else {
                    std::string utf8 = utf8Of((unsigned long)code);
                    std::string bytes;
                    if (!Utf8ToCp1252(utf8, bytes))
                        fail("#" + std::to_string(code) + " has no Windows-1252 form");
                    out += bytes;
                }
                any = true;
            } else {
                return any;
            }
        }
    }

    // A string, its runs possibly joined with '+'.
    AnsiString stringValue() {
        std::string out;
        if (!stringRun(out)) fail("expected a string");
        for (;;) {
            // A '+' may follow after blanks or on the next line. If there is none, position and
            // line go back together; restoring just the position would count the skipped line
            // breaks twice.
            size_t savePos = pos_;
            int saveLine = line_;
            skipBlanks();
            if (peek() != '+') {
                pos_ = savePos;
                line_ = saveLine;
                return out;
            }
            ++pos_;
            skipBlanks();
            if (!stringRun(out)) fail("expected a string after +");
        }
    }

    // Reads a signed decimal, float or $ hexadecimal number, keeping its spelling in text. In -$10
    // the sign is stepped over, the digits 10 give 16, and the sign at start turns that into -16.
    LayoutValue number() {
        LayoutValue v;
        size_t start = pos_;
        if (peek() == '-' || peek() == '+') ++pos_;
        if (peek() == '$') {
            ++pos_;
            size_t hs = pos_;
            while (!atEnd() && std::isxdigit((unsigned char)s_[pos_])) ++pos_;
            if (hs == pos_) fail("expected hex digits");
            v.kind = LayoutValue::Integer;
            v.text = s_.substr(start, pos_ - start);
            long long x = (long long)std::strtoull(s_.substr(hs, pos_ - hs).c_str(), nullptr, 16);
            v.integer = s_[start] == '-' ? -x : x;
            v.number = (double)v.integer;
            return v;
        }
        size_t digits = pos_;
        while (!atEnd() && std::isdigit((unsigned char)s_[pos_])) ++pos_;
        if (digits == pos_) fail("expected a number");
        bool isFloat = false;
        if (peek() == '.') {
            isFloat = true;
            ++pos_;
            while (!atEnd() && std::isdigit((unsigned char)s_[pos_])) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            isFloat = true;
            ++pos_;
            if (peek() == '-' || peek() == '+') ++pos_;
            size_t es = pos_;
            while (!atEnd() && std::isdigit((unsigned char)s_[pos_])) ++pos_;
            if (es == pos_) fail("expected an exponent");
        }
        // Rejects a decimal number that runs into letters or a second dot, such as 12ab or 1.5.2.
        if (identChar(peek())) fail("bad number");
        v.text = s_.substr(start, pos_ - start);
        if (isFloat) {
            v.kind = LayoutValue::Float;
            v.number = std::strtod(v.text.c_str(), nullptr);  // LC_NUMERIC is "C"
        } else {
            v.kind = LayoutValue::Integer;
            v.integer = std::strtoll(v.text.c_str(), nullptr, 10);
            // Filled for integers too, so that a property wanting a floating-point number can be
            // written without a decimal point.
            v.number = (double)v.integer;
        }
        return v;
    }

    LayoutValue value() {
        skipBlanks();
        char c = peek();
        LayoutValue v;
        if (c == '\'' || c == '#') {
            v.kind = LayoutValue::String;
            v.text = stringValue();
        } else if (c == '-' || c == '+' || c == '$' || std::isdigit((unsigned char)c)) {
            v = number();
        } else if (identStart(c)) {
            v.kind = LayoutValue::Identifier;
            v.text = identifier("a value");
        } else if (c == '[') {
            ++pos_;
            v.kind = LayoutValue::Set;
            skipBlanks();
            // The empty set is handled apart because the loop below demands a name on each pass.
            // For the same reason a comma just before the bracket is an error.
            if (peek() == ']') {
                ++pos_;
                return v;
            }
            for (;;) {
                v.items.push_back(identifier("a set member"));
                skipBlanks();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect(']');
                break;
            }
        } else if (c == '(') {
            ++pos_;
            v.kind = LayoutValue::List;
            // Elements are separated by blanks alone: 'a' 'b' is two items, while 'a' + 'b' is
            // joined into one by stringValue().
            for (;;) {
                skipBlanks();
                char d = peek();
                if (d == ')') {
                    ++pos_;
                    break;
                }
                if (atEnd()) fail("list not closed");
                LayoutValue item = value();
                if (item.kind == LayoutValue::Set || item.kind == LayoutValue::List)
                    fail("nested lists are not supported");
                // Only the text is kept, so 1 and '1' give the same item.
                v.items.push_back(item.text);
            }
        } else if (atEnd()) {
            fail("value missing");
        } else {
            fail(AnsiString("unexpected character '") + c + "'");
        }
        return v;
    }
};

}  // namespace

LayoutObject ParseLayout(const std::string& text, const AnsiString& fileName) {
    return Parser(text, fileName).document();
}
