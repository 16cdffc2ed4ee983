/*
 * Converts parsed layout values to the C++ types that the controls' layout tables ask for. Each
 * function first checks the kind the parser recorded and raises an Exception naming the property
 * if it does not fit, so nothing is converted silently between kinds.
 */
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

int LayoutInt(const LayoutEntry& e) {
    if (e.value.kind != LayoutValue::Integer) wrongValue(e.name, "an integer");
    return (int)e.value.integer;
}

double LayoutNumber(const LayoutEntry& e) {
    // The parser fills number for integers as well, so both kinds can be read from it.
    if (e.value.kind != LayoutValue::Integer && e.value.kind != LayoutValue::Float)
        wrongValue(e.name, "a number");
    return e.value.number;
}

bool LayoutBool(const LayoutEntry& e) {
    if (e.value.kind == LayoutValue::Identifier) {
        AnsiString t = lower(e.value.text);
        if (t == "true") return true;
        if (t == "false") return false;
    }
    wrongValue(e.name, "True or False");
}

AnsiString LayoutString(const LayoutEntry& e) {
    if (e.value.kind != LayoutValue::String) wrongValue(e.name, "a string");
    return e.value.text;
}

AnsiString LayoutIdent(const LayoutEntry& e) {
    if (e.value.kind != LayoutValue::Identifier) wrongValue(e.name, "an identifier");
    return e.value.text;
}

// Case is ignored. The result is a position, so callers that cast it to an enum depend on the
// order of names.
int LayoutEnum(const LayoutEntry& e, std::initializer_list<const char*> names) {
    AnsiString t = lower(LayoutIdent(e));
    int i = 0;
    for (const char* n : names) {
        if (lower(n) == t) return i;
        ++i;
    }
    throw Exception("property " + e.name + ": unknown value " + e.value.text);
}

unsigned LayoutSet(const LayoutEntry& e, std::initializer_list<const char*> names) {
    if (e.value.kind != LayoutValue::Set) wrongValue(e.name, "a set [...]");
    unsigned bits = 0;
    for (const AnsiString& item : e.value.items) {
        LayoutValue one;
        one.kind = LayoutValue::Identifier;
        one.text = item;
        // With the names a, b, c the set [a, c] gives 1 | 4 = 5. A repeated member changes
        // nothing. The names must number no more than the bits of an unsigned.
        bits |= 1u << LayoutEnum(LayoutEntry{e.name, one}, names);
    }
    return bits;
}

std::vector<AnsiString> LayoutStrings(const LayoutEntry& e) {
    if (e.value.kind != LayoutValue::List) wrongValue(e.name, "a list ( ... )");
    return e.value.items;
}
