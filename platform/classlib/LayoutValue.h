// One property value of a layout file, and the checked conversions the control kinds use
// to read it.
#pragma once

#include <initializer_list>
#include <vector>

#include "SysUtils.h"

// A value in the class library's text form format:
//   'text' (with '' and #233 escapes, joined by +), 123, -4, 1.5, identifier,
//   [a, b] (a set), ( 'a' 'b' ) or ( 1 2 ) (a list).
struct LayoutValue {
    enum Kind { String, Integer, Float, Identifier, Set, List };
    Kind kind = String;
    AnsiString text;                // String: decoded Windows-1252; Identifier; number text
    long long integer = 0;          // Integer
    double number = 0.0;            // Float or Integer
    std::vector<AnsiString> items;  // Set members, or List elements (strings decoded)
};

// One `Name = value` of a layout file, as a class's layout table reads it.
struct LayoutEntry {
    const AnsiString& name;
    const LayoutValue& value;
};

// Each raises an Exception naming the property when the value is of the wrong kind.
int LayoutInt(const LayoutEntry& e);
double LayoutNumber(const LayoutEntry& e);
bool LayoutBool(const LayoutEntry& e);  // True / False
AnsiString LayoutString(const LayoutEntry& e);
AnsiString LayoutIdent(const LayoutEntry& e);
// The identifier's index in `names` (e.g. {"taLeftJustify", "taRightJustify", "taCenter"}).
int LayoutEnum(const LayoutEntry& e, std::initializer_list<const char*> names);
// A set of identifiers, each member's index in `names` as a bit.
unsigned LayoutSet(const LayoutEntry& e, std::initializer_list<const char*> names);
// A list of strings (Items.Strings = ( 'a' 'b' )).
std::vector<AnsiString> LayoutStrings(const LayoutEntry& e);
