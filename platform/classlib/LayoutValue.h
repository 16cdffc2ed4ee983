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

// Each raises an Exception naming the property when the value is of the wrong kind.
int LayoutInt(const AnsiString& name, const LayoutValue& v);
double LayoutNumber(const AnsiString& name, const LayoutValue& v);
bool LayoutBool(const AnsiString& name, const LayoutValue& v);  // True / False
AnsiString LayoutString(const AnsiString& name, const LayoutValue& v);
AnsiString LayoutIdent(const AnsiString& name, const LayoutValue& v);
// The identifier's index in `names` (e.g. {"taLeftJustify", "taRightJustify", "taCenter"}).
int LayoutEnum(const AnsiString& name, const LayoutValue& v,
               std::initializer_list<const char*> names);
// A set of identifiers, each member's index in `names` as a bit.
unsigned LayoutSet(const AnsiString& name, const LayoutValue& v,
                   std::initializer_list<const char*> names);
// A list of strings (Items.Strings = ( 'a' 'b' )).
std::vector<AnsiString> LayoutStrings(const AnsiString& name, const LayoutValue& v);
