// Helpers shared by the class library's own sources (not used by the program).
#pragma once

#include <QColor>
#include <QFont>
#include <functional>

#include "ClassLibrary.h"

// 0x00BBGGRR, or one of the system colours (clBtnFace, clWindow, clWindowText) taken
// from the application's palette.
QColor ToQColor(TColor c);

// The installed family standing for a face name of the original platform.
QString FontFamilyFor(const AnsiString& faceName);
// Points at 96 dpi, the same pixel size on every platform.
int PointsToPixels(int points);

// Layout values: each raises an Exception naming the property when the kind is wrong.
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
// Colours: clXxx names or numbers.
TColor LayoutColor(const AnsiString& name, const LayoutValue& v);

// The loader creates controls by class name; the library's classes are known already,
// tests may add their own.
typedef std::function<TControl*(TComponent* owner)> LayoutClassFactory;
void RegisterLayoutClass(const AnsiString& className, LayoutClassFactory create);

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

// Sets the keyboard order of the form's controls from their TabOrder values: siblings in
// TabOrder order, a container's controls right after the container.
void ApplyTabOrder(TForm* form);
