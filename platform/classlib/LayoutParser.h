// The parser of layout files (the subset of the class library's text form format that
// our layouts use).
#pragma once

#include <string>
#include <vector>

#include "LayoutValue.h"

// A parsed layout file: one object, its properties in file order, its children.
struct LayoutObject {
    AnsiString name;
    AnsiString className;
    int line = 0;
    struct Prop {
        AnsiString name;
        LayoutValue value;
        int line = 0;
    };
    std::vector<Prop> props;
    std::vector<LayoutObject> children;
};

// Parses the text (UTF-8) of a layout file; a syntax error raises an Exception naming
// `fileName` and the line.
LayoutObject ParseLayout(const std::string& text, const AnsiString& fileName);
