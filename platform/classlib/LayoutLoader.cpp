// The layout files: a parser for the class library's text form format (the subset our
// layouts use) and the loader that builds a form's controls from it.
#include <QFile>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "ClassLibrary.h"
#include "ClassLibraryInternal.h"

// ---- values --------------------------------------------------------------

namespace {

AnsiString lower(AnsiString s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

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

TColor LayoutColor(const AnsiString& name, const LayoutValue& v) {
    if (v.kind == LayoutValue::Integer) return (TColor)v.integer;
    static const std::pair<const char*, TColor> colors[] = {
        {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
        {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
        {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
        {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
        {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite},     {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
        {"clWindowText", clWindowText}};
    AnsiString t = lower(LayoutIdent(name, v));
    for (const auto& c : colors)
        if (lower(c.first) == t) return c.second;
    throw Exception("property " + name + ": unknown colour " + v.text);
}

// ---- parser --------------------------------------------------------------

namespace {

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
    const std::string& s_;
    AnsiString file_;
    size_t pos_ = 0;
    int line_ = 1;

    [[noreturn]] void fail(const AnsiString& what) const {
        throw Exception(file_ + ", line " + std::to_string(line_) + ": " + what);
    }

    bool atEnd() const { return pos_ >= s_.size(); }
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
        skipBlanks();
        size_t p = pos_;
        if (!identStart(peek())) return "";
        while (p < s_.size() && identChar(s_[p])) ++p;
        return s_.substr(pos_, p - pos_);
    }

    LayoutObject object() {
        LayoutObject o;
        o.line = line_;
        AnsiString kw = lower(identifier("object"));
        if (kw != "object") fail("expected object, found " + kw);
        o.name = identifier("a control name");
        expect(':');
        o.className = identifier("a class name");
        for (;;) {
            AnsiString w = lower(peekWord());
            if (w.empty()) {
                if (atEnd()) fail("end missing for " + o.name);
                fail("expected a property, object or end");
            }
            if (w == "end") {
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
                if (!Utf8ToCp1252(utf8, bytes)) fail("a character of the string has no Windows-1252 form");
                out += bytes;
                any = true;
            } else if (c == '#') {
                ++pos_;
                size_t start = pos_;
                while (!atEnd() && std::isdigit((unsigned char)s_[pos_])) ++pos_;
                if (start == pos_) fail("expected a character code after #");
                long code = std::strtol(s_.substr(start, pos_ - start).c_str(), nullptr, 10);
                if (code < 256) {
                    out += (char)(unsigned char)code;
                } else {
                    std::string utf8 = utf8Of((unsigned long)code);
                    std::string bytes;
                    if (!Utf8ToCp1252(utf8, bytes)) fail("#" + std::to_string(code) + " has no Windows-1252 form");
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
        if (identChar(peek())) fail("bad number");
        v.text = s_.substr(start, pos_ - start);
        if (isFloat) {
            v.kind = LayoutValue::Float;
            v.number = std::strtod(v.text.c_str(), nullptr);  // LC_NUMERIC is "C"
        } else {
            v.kind = LayoutValue::Integer;
            v.integer = std::strtoll(v.text.c_str(), nullptr, 10);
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

// ---- control classes -----------------------------------------------------

namespace {

std::map<std::string, LayoutClassFactory>& layoutClasses() {
    static std::map<std::string, LayoutClassFactory> classes = {
        {"TLabel", [](TComponent* o) -> TControl* { return new TLabel(o); }},
        {"TButton", [](TComponent* o) -> TControl* { return new TButton(o); }},
        {"TEdit", [](TComponent* o) -> TControl* { return new TEdit(o); }},
        {"TComboBox", [](TComponent* o) -> TControl* { return new TComboBox(o); }},
        {"TListBox", [](TComponent* o) -> TControl* { return new TListBox(o); }},
        {"TCheckListBox", [](TComponent* o) -> TControl* { return new TCheckListBox(o); }},
        {"TRadioButton", [](TComponent* o) -> TControl* { return new TRadioButton(o); }},
        {"TGroupBox", [](TComponent* o) -> TControl* { return new TGroupBox(o); }},
        {"TImage", [](TComponent* o) -> TControl* { return new TImage(o); }},
        {"TStringGrid", [](TComponent* o) -> TControl* { return new TStringGrid(o); }},
        {"TDateTimePicker", [](TComponent* o) -> TControl* { return new TDateTimePicker(o); }},
        {"TCSpinEdit", [](TComponent* o) -> TControl* { return new TCSpinEdit(o); }},
    };
    return classes;
}

}  // namespace

void RegisterLayoutClass(const AnsiString& className, LayoutClassFactory create) {
    layoutClasses()[className] = std::move(create);
}

// ---- loader --------------------------------------------------------------

class LayoutLoader {
public:
    LayoutLoader(TForm* form, const AnsiString& fileName) : form_(form), file_(fileName) {}

    void load() {
        QFile f(QStringLiteral(":/forms/") + QString::fromUtf8(file_.c_str()));
        if (!f.open(QIODevice::ReadOnly)) throw Exception(file_ + ": layout not found in the resources");
        std::string text = f.readAll().toStdString();
        LayoutObject root = ParseLayout(text, file_);
        form_->Name = root.name;
        applyProperties(form_, root);
        for (const LayoutObject& child : root.children) build(child, form_);
        for (const auto& binder : form_->controlBinders_)
            if (!seen_.count(binder.first))
                throw Exception(file_ + ": control " + binder.first + " is missing from the layout");
        ApplyTabOrder(form_);
    }

private:
    TForm* form_;
    AnsiString file_;
    std::set<std::string> seen_;

    [[noreturn]] void fail(int line, const AnsiString& object, const AnsiString& what) const {
        throw Exception(file_ + ", line " + std::to_string(line) + ": " + object + ": " + what);
    }

    void build(const LayoutObject& o, TWinControl* parent) {
        auto cls = layoutClasses().find(o.className);
        if (cls == layoutClasses().end()) fail(o.line, o.name, "unknown control class " + o.className);
        auto binder = form_->controlBinders_.find(o.name);
        if (binder == form_->controlBinders_.end())
            fail(o.line, o.name, "control not registered by the form");
        if (seen_.count(o.name)) fail(o.line, o.name, "control named twice");
        TControl* c = cls->second(form_);
        if (!binder->second(c)) {
            delete c;
            fail(o.line, o.name, "registered with another class than " + o.className);
        }
        seen_.insert(o.name);
        c->Name = o.name;
        c->SetParent(parent);
        applyProperties(c, o);
        if (o.children.empty()) return;
        TWinControl* container = dynamic_cast<TWinControl*>(c);
        if (!container) fail(o.line, o.name, "a " + o.className + " cannot hold controls");
        for (const LayoutObject& child : o.children) build(child, container);
    }

    void applyProperties(TComponent* c, const LayoutObject& o) {
        for (const LayoutObject::Prop& p : o.props) {
            if (p.name.size() > 2 && p.name.compare(0, 2, "On") == 0 &&
                std::isupper((unsigned char)p.name[2])) {
                bindEvent(c, o.name, p);
                continue;
            }
            try {
                c->SetLayoutProperty(p.name, p.value);
            } catch (Exception& e) {
                fail(p.line, o.name, e.Message);
            }
        }
    }

    // The handler the form registered under that name, of the event's kind.
    template <class H>
    H handler(const std::map<std::string, H>& handlers, const AnsiString& object,
              const LayoutObject::Prop& p) const {
        if (p.value.kind != LayoutValue::Identifier)
            fail(p.line, object, p.name + " needs a handler name");
        const AnsiString& name = p.value.text;
        auto it = handlers.find(name);
        if (it != handlers.end()) return it->second;
        if (form_->notifyHandlers_.count(name) || form_->keyHandlers_.count(name) ||
            form_->closeHandlers_.count(name))
            fail(p.line, object, "handler " + name + " is of the wrong kind for " + p.name);
        fail(p.line, object, "unknown handler " + name);
    }

    void bindEvent(TComponent* c, const AnsiString& object, const LayoutObject::Prop& p) {
        const AnsiString& e = p.name;
        auto notify = [&] { return handler(form_->notifyHandlers_, object, p); };
        if (e == "OnClick" || e == "OnDblClick") {
            if (auto t = dynamic_cast<TControl*>(c)) {
                (e == "OnClick" ? t->OnClick : t->OnDblClick) = notify();
                return;
            }
        } else if (e == "OnKeyPress") {
            if (auto t = dynamic_cast<TWinControl*>(c)) {
                t->OnKeyPress = handler(form_->keyHandlers_, object, p);
                return;
            }
        } else if (e == "OnChange") {
            if (auto t = dynamic_cast<TEdit*>(c)) {
                t->OnChange = notify();
                return;
            }
            if (auto t = dynamic_cast<TComboBox*>(c)) {
                t->OnChange = notify();
                return;
            }
            if (auto t = dynamic_cast<TDateTimePicker*>(c)) {
                t->OnChange = notify();
                return;
            }
            if (auto t = dynamic_cast<TCSpinEdit*>(c)) {
                t->OnChange = notify();
                return;
            }
        } else if (e == "OnClickCheck") {
            if (auto t = dynamic_cast<TCheckListBox*>(c)) {
                t->OnClickCheck = notify();
                return;
            }
        } else if (e == "OnShow") {
            if (auto t = dynamic_cast<TForm*>(c)) {
                t->OnShow = notify();
                return;
            }
        } else if (e == "OnClose") {
            if (auto t = dynamic_cast<TForm*>(c)) {
                t->OnClose = handler(form_->closeHandlers_, object, p);
                return;
            }
        }
        fail(p.line, object, "unknown property " + e);
    }
};

void TForm::registerControl(const char* name, std::function<bool(TComponent*)> bind) {
    controlBinders_[name] = std::move(bind);
}

void TForm::LoadLayout(const char* fileName) { LayoutLoader(this, fileName).load(); }
