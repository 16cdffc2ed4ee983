// Colours and fonts.
#pragma once

#include <functional>
#include <memory>

#include "LayoutValue.h"
#include "Property.h"
#include "SysUtils.h"

class QColor;
class QString;
class QWidget;

typedef unsigned int TColor;  // 0x00BBGGRR
const TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
             clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
             clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
             clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
             clBtnFace = 0x8000000F, clWindow = 0x80000005, clWindowText = 0x80000008;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles& operator<<(TFontStyle s) {
        bits_ |= 1u << s;
        return *this;
    }
    TFontStyles& operator>>(TFontStyle s) {
        bits_ &= ~(1u << s);
        return *this;
    }
    bool Contains(TFontStyle s) const { return (bits_ >> s) & 1u; }
    bool operator==(const TFontStyles& o) const { return bits_ == o.bits_; }
    bool operator!=(const TFontStyles& o) const { return bits_ != o.bits_; }

private:
    unsigned bits_ = 0;
};

// A control's font. Until it is changed, the font of the control's parent shows through
// (the class library's ParentFont); the first change makes it the control's own.
class TFont {
public:
    // `widget` gives the control's widget (null until it exists); `parent` the font of the
    // control's parent (null when it has none).
    TFont(std::function<QWidget*()> widget, std::function<const TFont*()> parent);
    ~TFont();
    Property<AnsiString> Name;
    Property<int> Size;  // points
    Property<TColor> Color;
    Property<TFontStyles> Style;

private:
    friend class TControl;
    friend class TForm;
    struct State;
    std::function<QWidget*()> widget_;
    std::function<const TFont*()> parent_;
    std::unique_ptr<State> state_;
    void change(const std::function<void(State&)>& edit);  // makes the font the control's own
    void makeOwn();
    void setPixels(int pixels);
    void apply();  // onto the widget, once the font is the control's own
    State effective() const;
};

// ---- for the layer's own units ----------------------------------------------------

// 0x00BBGGRR, or one of the system colours (clBtnFace, clWindow, clWindowText) taken
// from the application's palette.
QColor ToQColor(TColor c);
// The installed family standing for a face name of the original platform.
QString FontFamilyFor(const AnsiString& faceName);
// Points at 96 dpi, the same pixel size on every platform.
int PointsToPixels(int points);
// A layout's colour: a clXxx name or a number.
TColor LayoutColor(const LayoutEntry& e);
