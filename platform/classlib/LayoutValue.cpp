#include "LayoutValue.h"

#include <cctype>

namespace {

AnsiString lower(AnsiString s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

[[noreturn]] void wrongValue(const AnsiString& name, const char* wanted) {
    throw Exception("property " + name + " needs " + wanted);
}

}  // namespace

int LayoutInt(const AnsiString& name, const LayoutValue& v) {
    if (v.kind != LayoutValue::Integer) wrongValue(name, "an integer");
    return (int)v.integer;
}

double LayoutNumber(const AnsiString& name, const LayoutValue& v) {
    if (v.kind != LayoutValue::Integer && v.kind != LayoutValue::Float) wrongValue(name, "a number");
    return v.number;
}

bool LayoutBool(const AnsiString& name, const LayoutValue& v) {
    if (v.kind == LayoutValue::Identifier) {
        AnsiString t = lower(v.text);
        if (t == "true") return true;
        if (t == "false") return false;
    }
    wrongValue(name, "True or False");
}

AnsiString LayoutString(const AnsiString& name, const LayoutValue& v) {
    if (v.kind != LayoutValue::String) wrongValue(name, "a string");
    return v.text;
}

AnsiString LayoutIdent(const AnsiString& name, const LayoutValue& v) {
    if (v.kind != LayoutValue::Identifier) wrongValue(name, "an identifier");
    return v.text;
}

int LayoutEnum(const AnsiString& name, const LayoutValue& v,
               std::initializer_list<const char*> names) {
    AnsiString t = lower(LayoutIdent(name, v));
    int i = 0;
    for (const char* n : names) {
        if (lower(n) == t) return i;
        ++i;
    }
    throw Exception("property " + name + ": unknown value " + v.text);
}

unsigned LayoutSet(const AnsiString& name, const LayoutValue& v,
                   std::initializer_list<const char*> names) {
    if (v.kind != LayoutValue::Set) wrongValue(name, "a set [...]");
    unsigned bits = 0;
    for (const AnsiString& item : v.items) {
        LayoutValue one;
        one.kind = LayoutValue::Identifier;
        one.text = item;
        bits |= 1u << LayoutEnum(name, one, names);
    }
    return bits;
}

std::vector<AnsiString> LayoutStrings(const AnsiString& name, const LayoutValue& v) {
    if (v.kind != LayoutValue::List) wrongValue(name, "a list ( ... )");
    return v.items;
}
