/*
 * Converts layout colours and face names to Qt's terms and keeps the font state behind each
 * control. A write to a font property goes through change(), which first copies the inherited font
 * if the control has none of its own, then edits that copy and pushes it to the widget with
 * apply(). Reads go through effective(), which climbs the parents until it meets an own font.
 * Sizes are held in pixels and system colours as their codes; both are converted at the edges.
 */
#include "Graphics.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "QtText.h"

// The top bit marks a system colour, looked up in the application palette at the time of the call.
// Otherwise red is the lowest byte: clTeal, 0x808000, gives red 0, green 0x80, blue 0x80.
QColor ToQColor(TColor c) {
    if (c & 0x80000000u) {
        QPalette p = QApplication::palette();
        switch (c) {
            case clWindow: return p.color(QPalette::Base);
            case clWindowText: return p.color(QPalette::WindowText);
            default: return p.color(QPalette::Window);  // clBtnFace and the rest
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString FontFamilyFor(const AnsiString& faceName) {
    if (faceName == "Comic Sans MS") return QStringLiteral("Comic Neue");
    if (faceName == "Arial") return QStringLiteral("Nimbus Sans");
    if (faceName == "Verdana" || faceName == "MS Sans Serif") return QStringLiteral("DejaVu Sans");
    return ToQt(faceName);
}

// Rounds to the nearest pixel: 8 points is 10.67, so 11 pixels.
int PointsToPixels(int points) { return (int)std::lround(points * 96.0 / 72.0); }

// A number is taken as the colour itself, and a negative one wraps to unsigned: -2147483633
// becomes 0x8000000F, clBtnFace. Names match in any letter case; an unknown name throws.
TColor LayoutColor(const LayoutEntry& e) {
    if (e.value.kind == LayoutValue::Integer) return (TColor)e.value.integer;
    static const std::pair<const char*, TColor> colors[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clBtnFace", clBtnFace},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
    };
    auto lower = [](AnsiString s) {
        for (char& c : s) c = (char)std::tolower((unsigned char)c);
        return s;
    };
    AnsiString t = lower(LayoutIdent(e));
    for (const auto& c : colors)
        if (lower(c.first) == t) return c.second;
    throw Exception("property " + e.name + ": unknown colour " + e.value.text);
}

// ---- fonts -----------------------------------------------------------------------

struct TFont::State {
    bool own = false;  // false: the parent's font shows through (ParentFont)
    AnsiString name = "MS Sans Serif";
    int pixels = PointsToPixels(8);
    TColor color = clWindowText;
    TFontStyles style;
};

TFont::TFont(std::function<QWidget*()> widget, std::function<const TFont*()> parent)
    : Name([this] { return effective().name; },
           [this](const AnsiString& v) {
               AnsiString n = v;
               change([n](State& s) { s.name = n; });
           }),
      Size([this] { return (int)std::lround(effective().pixels * 72.0 / 96.0); },
           [this](const int& v) {
               // The rounding survives a round trip: 8 points is stored as 11 pixels, which reads
               // back as 8.25, rounded to 8.
               int px = PointsToPixels(v);
               change([px](State& s) { s.pixels = px; });
           }),
      Color([this] { return effective().color; },
            [this](const TColor& v) {
                TColor c = v;
                change([c](State& s) { s.color = c; });
            }),
      Style([this] { return effective().style; },
            [this](const TFontStyles& v) {
                TFontStyles st = v;
                change([st](State& s) { s.style = st; });
            }),
      widget_(std::move(widget)),
      parent_(std::move(parent)),
      state_(new State) {}

TFont::~TFont() = default;

void TFont::change(const std::function<void(State&)>& edit) {
    if (!state_->own) {
        *state_ = effective();
        // Set after the copy, because the copied state may be the default one, whose flag is
        // false; apply() would then do nothing.
        state_->own = true;
    }
    edit(*state_);
    apply();
}

// The empty edit still runs the copy in change(), so the font now showing is fixed and later
// changes to the parent's no longer reach it.
void TFont::makeOwn() {
    change([](State&) {});
}

void TFont::setPixels(int pixels) {
    change([pixels](State& s) { s.pixels = pixels; });
}

void TFont::apply() {
    QWidget* w = widget_ ? widget_() : nullptr;
    // Without a widget the edit stays in the state, ready for a later apply().
    if (!w || !state_->own) return;
    QFont f(FontFamilyFor(state_->name));
    // Qt rejects a pixel size of zero or less, so the smallest passed on is 1.
    f.setPixelSize(std::max(1, state_->pixels));
    f.setBold(state_->style.Contains(fsBold));
    f.setItalic(state_->style.Contains(fsItalic));
    f.setUnderline(state_->style.Contains(fsUnderline));
    f.setStrikeOut(state_->style.Contains(fsStrikeOut));
    w->setFont(f);
    QPalette p = w->palette();
    QColor c = ToQColor(state_->color);
    // A disabled control keeps the style's greyed text, whatever its font colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // Widgets differ in which of these roles they draw text with, so the colour goes to all
        // three.
        p.setColor(g, QPalette::WindowText, c);
        p.setColor(g, QPalette::Text, c);
        p.setColor(g, QPalette::ButtonText, c);
    }
    w->setPalette(p);
}

// What a control shows: its own font, else its parent's, else the default.
TFont::State TFont::effective() const {
    if (state_->own) return *state_;
    const TFont* parent = parent_ ? parent_() : nullptr;
    return parent ? parent->effective() : State();
}
