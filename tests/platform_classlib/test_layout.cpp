// The layout loader: a valid layout built into controls, and every kind of fault.
#include <QFile>
#include <QLabel>

#include <map>

#include "ClasslibTest.h"
#include "LayoutParser.h"

namespace {

// A test-only control that records the values of its own properties as the loader
// hands them over, and is a container like a group box.
class TProbe : public TWinControl {
public:
    explicit TProbe(TComponent* owner) : TWinControl(owner) {
        auto w = new QWidget;
        w->setFocusPolicy(Qt::StrongFocus);  // a windowed control takes the focus
        setWidget(w);
    }
    // Holds one value for each property name; the vector below it adds the order of arrival, which
    // a map sorted by name cannot show.
    std::map<std::string, LayoutValue> values;
    std::vector<std::string> order;

    // The table is built once, on the first call, and shared by all probes. It starts from the
    // table of TWinControl, so a probe takes the common properties such as Left and Font besides
    // its own nine.
    static const LayoutClass& Layout() {
        static const LayoutClass table = [] {
            LayoutTable<TProbe> t("TProbe", TWinControl::Layout());
            // The nine names share one setter, which tells them apart by the name in the entry.
            for (const char* own :
                 {"Text", "Utf", "Numbers", "Lines", "Flags", "Empty", "Ratio", "Negative", "Hex"})
                t.Set(own, [](TProbe& p, const LayoutEntry& e) {
                    p.values[e.name] = e.value;
                    p.order.push_back(e.name);
                });
            return t;
        }();
        return table;
    }
    // Hands out the probe's own table even when the object is reached through a pointer to a base
    // class.
    const LayoutClass& ClassLayout() const override { return Layout(); }
};

class TFormValid : public TForm {
public:
    // All names are registered before LoadLayout, which looks up the controls and handlers of the
    // file among them. By the end of the constructor the member pointers are set and the events
    // bound.
    explicit TFormValid(TComponent* owner) : TForm(owner) {
        REGISTER_CONTROL(Probe);
        REGISTER_CONTROL(Inner);
        REGISTER_CONTROL(EditName);
        REGISTER_CONTROL(ButtonOk);
        REGISTER_HANDLER(FormShow);
        REGISTER_HANDLER(FormClose);
        REGISTER_HANDLER(ProbeClick);
        REGISTER_HANDLER(ProbeKeyPress);
        REGISTER_HANDLER(EditChange);
        LoadLayout("Tvalid.dfm");
    }
    // These initialisers run after the TForm constructor and before the body of this one, so they
    // do not wipe out what LoadLayout stores. Loading from the base constructor would lose the
    // pointers.
    TProbe* Probe = nullptr;
    TLabel* Inner = nullptr;
    TEdit* EditName = nullptr;
    TButton* ButtonOk = nullptr;

    std::vector<std::string> calls;
    std::vector<TObject*> senders;
    std::vector<char> keys;
    char replaceWith = -1;  // -1: keep the key
    void FormShow(TObject*) { calls.push_back("FormShow"); }
    void FormClose(TObject*, TCloseAction&) { calls.push_back("FormClose"); }
    void ProbeClick(TObject* sender) {
        calls.push_back("ProbeClick");
        // The probe and the label share this handler, so the sender is what tells their clicks
        // apart.
        senders.push_back(sender);
    }
    void ProbeKeyPress(TObject*, char& key) {
        keys.push_back(key);
        // The key is a reference, so what is written here is what the control goes on with; the
        // original was stored the line before.
        if (replaceWith != -1) key = replaceWith;
    }
    void EditChange(TObject*) { calls.push_back("EditChange"); }
};

TEST(Layout, ValuesReachTheControlDecoded) {
    TFormValid form(nullptr);
    const auto& v = form.Probe->values;
    EXPECT_EQ(v.at("Text").kind, LayoutValue::String);
    EXPECT_EQ(v.at("Text").text, "Janvier F\xE9vrier 'x'");
    // The literal is cut after E9 because a hex escape takes in all hex digits that follow, and
    // the b of "bit" is one.
    EXPECT_EQ(v.at("Utf").text,
              "D\xE9"
              "bit \x80")
        << "UTF-8 text of the file becomes Windows-1252";
    EXPECT_EQ(v.at("Numbers").kind, LayoutValue::List);
    // List items stay text even when they are numbers, so whoever uses them has to convert them.
    EXPECT_EQ(v.at("Numbers").items, (std::vector<AnsiString>{"90", "185", "-3"}));
    EXPECT_EQ(v.at("Lines").items, (std::vector<AnsiString>{"a", "b\xE9"}));
    EXPECT_EQ(v.at("Flags").kind, LayoutValue::Set);
    EXPECT_EQ(v.at("Flags").items, (std::vector<AnsiString>{"goVertLine", "goRowSelect"}));
    EXPECT_EQ(v.at("Empty").kind, LayoutValue::Set);
    // An empty set still arrives as a Set with no items; it is not left out.
    EXPECT_TRUE(v.at("Empty").items.empty());
    EXPECT_EQ(v.at("Ratio").kind, LayoutValue::Float);
    EXPECT_DOUBLE_EQ(v.at("Ratio").number, 45000.5);
    EXPECT_EQ(v.at("Negative").kind, LayoutValue::Integer);
    EXPECT_EQ(v.at("Negative").integer, -4);
    EXPECT_EQ(v.at("Hex").integer, 0x00FF00);
    EXPECT_EQ(form.Probe->order,
              (std::vector<std::string>{"Text", "Utf", "Numbers", "Lines", "Flags", "Empty",
                                        "Ratio", "Negative", "Hex"}))
        << "properties arrive in file order";
}

TEST(Layout, FormPropertiesApply) {
    TFormValid form(nullptr);
    EXPECT_EQ(form.Name, "FormValid");
    EXPECT_EQ(form.Caption(), "  Caisse d\xE9part \x80");
    EXPECT_EQ(form.BorderStyle(), bsDialog);
    EXPECT_TRUE(form.BorderIcons().Contains(biSystemMenu));
    EXPECT_FALSE(form.BorderIcons().Contains(biMinimize));
    EXPECT_EQ(form.Position(), poDesigned);
    QWidget* w = form.Widget();
    // The layout's bsDialog gives a fixed size, so the minimum and maximum are both the client
    // size.
    EXPECT_EQ(w->minimumSize(), QSize(240, 150));
    EXPECT_EQ(w->maximumSize(), QSize(240, 150));
    EXPECT_EQ(w->font().pixelSize(), 11) << "Font.Height -11 is 11 pixels";
    EXPECT_EQ(w->font().family(), "DejaVu Sans");
    // poDesigned: the layout's Left/Top.
    form.Show();
    EXPECT_EQ(w->pos(), QPoint(10, 20));
    form.Close();
    // Neither handler is assigned in the test or in the constructor; the layout ties them to the
    // form's events by name.
    EXPECT_EQ(form.calls, (std::vector<std::string>{"FormShow", "FormClose"}));
}

// Owner and parent differ for a nested control: the form owns Inner, but Inner lies in Probe, and
// the Qt widgets are nested in the same way.
TEST(Layout, ControlsArePlacedInTheirParentsInFileOrder) {
    TFormValid form(nullptr);
    EXPECT_EQ(form.Probe->Name, "Probe");
    EXPECT_EQ(form.Probe->Owner, &form);
    EXPECT_EQ(form.Inner->Owner, &form) << "the form owns every control";
    EXPECT_EQ(form.Probe->Parent(), &form);
    EXPECT_EQ(form.Inner->Parent(), form.Probe);
    EXPECT_EQ(form.Inner->Widget()->parentWidget(), form.Probe->Widget());
    EXPECT_EQ(form.Probe->Widget()->geometry(), QRect(8, 8, 200, 100));
    EXPECT_EQ(form.EditName->Widget()->geometry(), QRect(8, 120, 100, 21));
    EXPECT_EQ(form.Inner->Caption(), "Int\xE9rieur");
    EXPECT_EQ(form.EditName->Text(), "abc");
    EXPECT_EQ(form.ButtonOk->Caption(), "OK");
    EXPECT_EQ((int)form.ButtonOk->ModalResult, 1);

    // Stacking order is file order: later controls lie above earlier ones.
    QList<QWidget*> stack =
        form.Widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Qt keeps the children of a widget in stacking order with the lowest first, so a smaller
    // index means further below.
    EXPECT_LT(stack.indexOf(form.Probe->Widget()), stack.indexOf(form.EditName->Widget()));
    EXPECT_LT(stack.indexOf(form.EditName->Widget()), stack.indexOf(form.ButtonOk->Widget()));

    form.Show();
    // Qt calls a widget visible only if all its parents are, so this covers the probe around the
    // label too.
    EXPECT_TRUE(form.Inner->Widget()->isVisible());
    EXPECT_TRUE(form.EditName->Widget()->isVisible());
}

TEST(Layout, CommonPropertiesReachTheWidgets) {
    TFormValid form(nullptr);
    QWidget* b = form.ButtonOk->Widget();
    EXPECT_EQ(b->toolTip(), "Valider");
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(form.ButtonOk->Enabled);

    QWidget* p = form.Probe->Widget();
    EXPECT_EQ(p->font().family(), "Comic Neue");
    // 9 * 96 / 72 = 12 with no rounding.
    EXPECT_EQ(p->font().pixelSize(), 12) << "9 points at 96 dpi";
    EXPECT_TRUE(p->font().bold());
    EXPECT_TRUE(p->font().italic());
    EXPECT_EQ(p->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(form.Probe->Font->Name(), "Comic Sans MS");
    EXPECT_EQ((int)form.Probe->Font->Size, 9);
    EXPECT_TRUE(form.Probe->Font->Style().Contains(fsItalic));
    EXPECT_EQ((TColor)form.Probe->Font->Color, clNavy);
    // A control inside the probe shows the probe's font unless it has its own.
    EXPECT_EQ(form.Inner->Font->Name(), "Comic Sans MS");
    EXPECT_EQ(form.Inner->Widget()->font().family(), "Comic Neue");
    // The edit lies directly in the form, so it keeps the form's font and not the probe's.
    EXPECT_EQ(form.EditName->Font->Name(), "MS Sans Serif");
}

TEST(Layout, KeyboardOrderFollowsTabOrder) {
    TFormValid form(nullptr);
    // Differs from the file order, in which Probe comes before EditName, so a loader that ignored
    // TabOrder would fail here.
    std::vector<QWidget*> wanted = {form.EditName->Widget(), form.Probe->Widget(),
                                    form.ButtonOk->Widget()};
    std::vector<QWidget*> seen;
    QWidget* w = form.EditName->Widget();
    // The focus chain is a ring that can also hold widgets not asked about. The walk starts at the
    // edit, notes the first visit to each wanted widget, and gives up after 50 steps, so a missing
    // one ends in a failed comparison and not in an endless loop.
    for (int i = 0; i < 50 && seen.size() < wanted.size(); ++i, w = w->nextInFocusChain())
        if (std::find(wanted.begin(), wanted.end(), w) != wanted.end() &&
            std::find(seen.begin(), seen.end(), w) == seen.end())
            seen.push_back(w);
    EXPECT_EQ(seen, wanted);
}

TEST(Layout, EventsAreBoundToTheNamedHandlers) {
    TFormValid form(nullptr);
    form.Show();
    // OnClick on the probe and on the label inside it; a click on the label is no click
    // on the probe underneath.
    QTest::mouseClick(form.Probe->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    // Qt offers a mouse event that a widget ignores to its parent. If the label let its click
    // through, the list would read Probe, Inner, Probe.
    QTest::mouseClick(form.Inner->Widget(), Qt::LeftButton);
    EXPECT_EQ(form.senders, (std::vector<TObject*>{form.Probe, form.Inner}));
    // OnChange of the edit.
    form.calls.clear();
    // Text set by the program fires OnChange just as typing does, so a handler that sets the text
    // of its own control is called again.
    form.EditName->Text = "xyz";
    EXPECT_EQ(form.calls, (std::vector<std::string>{"EditChange"}));
}

struct KeyCase {
    const char* what;
    Qt::Key key;
    const char* utf8Text;
    // The single byte in Windows-1252: the two bytes C3 A9 become E9, and the three bytes of the
    // euro sign become 80.
    char expected;
};

TEST(Layout, KeyPressGivesTheWindows1252Character) {
    const KeyCase cases[] = {
        {"letter", Qt::Key_A, "a", 'a'},
        {"Enter", Qt::Key_Return, "\r", 13},
        {"keypad Enter", Qt::Key_Enter, "\r", 13},
        {"Escape", Qt::Key_Escape, "\x1b", 27},
        {"e acute", Qt::Key_Eacute, "\xC3\xA9", '\xE9'},
        {"euro", Qt::Key_unknown, "\xE2\x82\xAC", '\x80'},
    };
    TFormValid form(nullptr);
    for (const KeyCase& c : cases) {
        form.keys.clear();
        // Built by hand so that key code and text can be chosen apart. The euro row has
        // Key_unknown, so its character can come from the text alone.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromUtf8(c.utf8Text));
        QCoreApplication::sendEvent(form.Probe->Widget(), &press);
        ASSERT_EQ(form.keys.size(), 1u) << c.what;
        EXPECT_EQ(form.keys[0], c.expected) << c.what;
    }
    form.keys.clear();
    QTest::keyClick(form.Probe->Widget(), Qt::Key_Shift);
    EXPECT_TRUE(form.keys.empty()) << "a key without a character fires nothing";
}

TEST(Layout, KeyPressHandlerCanSwallowOrReplaceTheKey) {
    TFormValid form(nullptr);
    char key = 0;
    // Replaces the handler for this edit. Typing "abcd" lets a and d through, turns b into 0,
    // which drops it, and c into C, which leaves "aCd".
    form.EditName->OnKeyPress = [&](TObject*, char& k) {
        if (k == 'b') k = 0;
        if (k == 'c') k = 'C';
        key = k;
    };
    // The layout fills the edit with "abc", which would otherwise mix with the typed text.
    form.EditName->Text = "";
    QTest::keyClicks(form.EditName->Widget(), "abcd");
    EXPECT_EQ(form.EditName->Text(), "aCd");
    (void)key;
}

// ---- faults ------------------------------------------------------------------

class TFormFault : public TForm {
public:
    // The layout's name is a parameter so that one class, with the same registrations, can load
    // the good file and all the faulty ones.
    TFormFault(TComponent* owner, const char* layout) : TForm(owner) {
        REGISTER_CONTROL(Probe1);
        REGISTER_CONTROL(Label1);
        REGISTER_HANDLER(ProbeClick);
        REGISTER_HANDLER(ProbeKeyPress);
        LoadLayout(layout);
    }
    TProbe* Probe1 = nullptr;
    TLabel* Label1 = nullptr;
    void ProbeClick(TObject*) {}
    // The char& makes this a handler of another kind than ProbeClick, which is what the file that
    // binds it to OnClick relies on.
    void ProbeKeyPress(TObject*, char&) {}
};

struct FaultCase {
    const char* file;
    // All of these parts must occur in the message, in any order.
    std::vector<std::string> messageHas;
};

// The loader checks both directions. A name in the file that the form did not register is a fault,
// and so is a registered control that the file lacks or a registered handler that no control
// binds.
TEST(Layout, FaultsRaiseAnExceptionNamingTheFileAndTheName) {
    const FaultCase cases[] = {
        {"Tunknownprop.dfm", {"line 3", "Probe1", "unknown property Colour"}},
        {"Tunknownclass.dfm", {"Probe1", "unknown control class TWidget"}},
        {"Tunregistered.dfm", {"Probe9", "not registered"}},
        {"Twrongclass.dfm", {"Label1", "another class"}},
        {"Tmissing.dfm", {"Label1", "missing"}},
        {"Ttwice.dfm", {"Probe1", "twice"}},
        {"Tunknownhandler.dfm", {"Probe1", "unknown handler NoSuchHandler"}},
        {"Twrongkind.dfm", {"Probe1", "ProbeKeyPress", "wrong kind", "OnClick"}},
        {"Teventforclass.dfm", {"Probe1", "unknown property OnChange"}},
        {"Tbadvalue.dfm", {"line 3", "Probe1", "Left", "integer"}},
        {"Tbadsyntax.dfm", {"line 3", "expected '='"}},
        {"Tnotcontainer.dfm", {"Label1", "cannot hold controls"}},
        {"Tunboundhandler.dfm", {"ProbeKeyPress", "bound by no control"}},
        {"Tnothere.dfm", {"not found"}},
    };
    {
        TFormFault ok(nullptr, "Tbase.dfm");  // the layout the faults start from is fine
        EXPECT_NE(ok.Label1, nullptr);
    }
    for (const FaultCase& c : cases) {
        try {
            // The exception leaves the constructor, so no form exists afterwards and the check
            // continues in the catch block.
            TFormFault form(nullptr, c.file);
            ADD_FAILURE() << c.file << ": no exception";
        } catch (Exception& e) {
            EXPECT_NE(e.Message.find(c.file), std::string::npos) << e.Message;
            for (const std::string& part : c.messageHas)
                EXPECT_NE(e.Message.find(part), std::string::npos) << c.file << ": " << e.Message;
        }
    }
}

// Registrations that would leave a member unset or a handler unreachable: each fails
// before the layout is read, naming what is doubled. (One member under two names: the
// first name's control would be lost and the member that should hold the second's left
// unset.)
class TFormRegistrations : public TForm {
public:
    TFormRegistrations(TComponent* owner, const std::string& fault) : TForm(owner) {
        // Uses the plain calls because REGISTER_CONTROL takes one identifier for both the name and
        // the member, which leaves no way to double just one of them.
        RegisterControl("Probe1", &Probe1);
        RegisterControl("Label1", &Label1);
        // The name Label2 is registered again two lines below, yet the expected message speaks of
        // the same member, so that fault has to be the one reported.
        if (fault == "one member, two names") RegisterControl("Label2", &Label1);
        if (fault == "one name, two members") RegisterControl("Label1", &Label2);
        RegisterControl("Label2", &Label2);
        REGISTER_HANDLER(ProbeClick);
        if (fault == "one handler name twice")
            RegisterHandler("ProbeClick", this, &TFormRegistrations::OtherClick);
        LoadLayout("Ttwolabels.dfm");
    }
    TProbe* Probe1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    void ProbeClick(TObject*) {}
    void OtherClick(TObject*) {}
};

struct RegistrationCase {
    const char* fault;
    std::vector<std::string> messageHas;
};

TEST(Layout, DoubledRegistrationsAreFaults) {
    const RegistrationCase cases[] = {
        {"one member, two names", {"Label1", "Label2", "same member"}},
        {"one name, two members", {"Label1", "twice"}},
        {"one handler name twice", {"ProbeClick", "twice"}},
    };
    {
        TFormRegistrations ok(nullptr, "");  // the registrations the faults start from are fine
        // The caption shows that the third control was really read from the file and stored in its
        // own member.
        EXPECT_EQ(ok.Label2->Caption(), "deux");
    }
    for (const RegistrationCase& c : cases) {
        try {
            TFormRegistrations form(nullptr, c.fault);
            ADD_FAILURE() << c.fault << ": no exception";
        } catch (Exception& e) {
            for (const std::string& part : c.messageHas)
                EXPECT_NE(e.Message.find(part), std::string::npos) << c.fault << ": " << e.Message;
        }
    }
}

struct SyntaxCase {
    const char* what;
    const char* text;
    const char* messageHas;
};

TEST(Layout, SyntaxErrorsNameTheLine) {
    const SyntaxCase cases[] = {
        {"no end", "object A: TA\n  Left = 1\n", "end missing"},
        {"no colon", "object A TA\nend\n", "expected ':'"},
        {"unterminated string", "object A: TA\n  Caption = 'abc\nend\n", "line 2"},
        {"bad number", "object A: TA\n  Left = 12x\nend\n", "bad number"},
        {"set without bracket", "object A: TA\n  S = [a, b\nend\n", "expected ']'"},
        {"list not closed", "object A: TA\n  L = ('a' 'b'\n", "list not closed"},
        {"string + nothing", "object A: TA\n  C = 'a' +\nend\n", "after +"},
        {"text after the end", "object A: TA\nend\nobject B: TB\nend\n", "after the last end"},
        {"not an object", "thing A: TA\nend\n", "expected object"},
        {"binary data", "object A: TA\n  P = {0A0B}\nend\n", "unexpected character"},
        {"no Windows-1252 form", "object A: TA\n  C = '\xE2\x88\x9E'\nend\n", "Windows-1252"},
    };
    for (const SyntaxCase& c : cases) {
        try {
            ParseLayout(c.text, "T.dfm");
            ADD_FAILURE() << c.what << ": no exception";
        } catch (Exception& e) {
            // The name passed to ParseLayout comes back at the head of the place, followed by the
            // line number.
            EXPECT_NE(e.Message.find("T.dfm, line "), std::string::npos)
                << c.what << ": " << e.Message;
            EXPECT_NE(e.Message.find(c.messageHas), std::string::npos)
                << c.what << ": " << e.Message;
        }
    }
}

TEST(Layout, ProgramFormLayoutsParse) {
    // Every layout of the program goes through the parser (the controls are tested with
    // the forms themselves).
    for (const char* name :
         {"Tformutilisateur.dfm", "Tformcreationcompte.dfm", "Tformcompte.dfm", "Tformsolde.dfm",
          "Tcorbeille.dfm", "Tformpropos.dfm", "Tformimpression.dfm"}) {
        // The macro has to be a string literal, since the compiler joins it to "/forms/".
        std::string path = std::string(LIRVAN_SOURCE_DIR "/forms/") + name;
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) continue;  // not every layout may exist yet
        // Checks syntax and text conversion only; whether the classes, properties and handlers
        // exist is decided when a form loads the layout.
        EXPECT_NO_THROW(ParseLayout(f.readAll().toStdString(), name)) << name;
    }
}

}  // namespace
