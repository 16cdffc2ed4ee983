// Our class library: the application object, forms and the controls the program uses,
// over Qt 6 Widgets. Names, properties and event rules are the class library's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Property.h"
#include "Registry.h"
#include "SysUtils.h"

class QWidget;
class QObject;

// ---- basics --------------------------------------------------------------

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent;
class TControl;
class TWinControl;
class TForm;

typedef std::function<void(TObject*)> TNotifyEvent;
typedef std::function<void(TObject*, char&)> TKeyPressEvent;
enum TCloseAction { caNone, caHide, caFree, caMinimize };
typedef std::function<void(TObject*, TCloseAction&)> TCloseEvent;

// Runs a call from Qt into the program: an Exception is shown with
// Application->ShowException, anything else as a box with an empty text; never throws.
void Dispatch(const std::function<void()>& call);

typedef int TModalResult;
const TModalResult mrNone = 0;
const TModalResult mrOk = 1;
const TModalResult mrCancel = 2;
const TModalResult mrYes = 6;
const TModalResult mrNo = 7;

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

class TFont {
public:
    explicit TFont(TControl* owner);
    Property<AnsiString> Name;
    Property<int> Size;  // points
    Property<TColor> Color;
    Property<TFontStyles> Style;

    struct State;

private:
    friend class TControl;
    friend class TForm;
    TControl* owner_;
    std::shared_ptr<State> state_;
    void change(const std::function<void(State&)>& edit);  // makes the font the control's own
    void apply();
    static State effective(const TControl* c);
};

// ---- string lists --------------------------------------------------------

class TStrings {
public:
    TStrings();
    virtual ~TStrings() = default;
    virtual int Add(const AnsiString& s) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual int GetCount() const = 0;
    virtual AnsiString Get(int index) const = 0;  // EStringListError-like Exception when out of range
    virtual void Put(int index, const AnsiString& s) = 0;
    int IndexOf(const AnsiString& s) const;
    ReadProperty<int> Count;
    IndexedProperty<AnsiString> Strings;
    AnsiString operator[](int i) const { return Get(i); }
};

// ---- layout values -------------------------------------------------------

// One property value of a layout file (class-library text form format):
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

// ---- components and controls --------------------------------------------

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent* Owner;
    AnsiString Name;
    int ComponentCount() const { return (int)components_.size(); }
    TComponent* Components(int i) const { return components_[i]; }

    // A property read from a layout file; unknown names raise an Exception.
    // `value` is the layout's text of the value (strings already decoded to Windows-1252).
    virtual void SetLayoutProperty(const AnsiString& name, const LayoutValue& value);

private:
    friend class TControl;
    std::vector<TComponent*> components_;  // owned
    void removeComponent(TComponent* c);
    void destroyComponents();  // newest first
};

enum TCursor { crDefault = 0, crHandPoint = -21, crArrow = -2 };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    Property<int> Left;
    Property<int> Top;
    Property<int> Width;
    Property<int> Height;
    Property<bool> Visible;
    Property<bool> Enabled;
    Property<AnsiString> Hint;
    Property<bool> ShowHint;
    Property<TCursor> Cursor;
    Property<TColor> Color;
    std::unique_ptr<TFont> Font;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;

    QWidget* Widget() const { return widget_; }  // the Qt widget behind the control

    // The form this control sits on (parents walked up, else the owner), or null.
    TForm* OwnerForm() const;

protected:
    // Which of OnClick / OnDblClick the base fires from a widget's own mouse events.
    enum BaseMouseEvents { baseNoMouse = 0, baseClick = 1, baseDblClick = 2 };
    // Called once by each control's constructor. The base owns the widget from then on
    // (deletes it; a control never deletes it itself), parents it into the parent
    // control's widget and wires the common properties. Controls whose click has its own
    // rule (buttons, radio buttons, lists) leave baseClick out and fire OnClick themselves.
    void setWidget(QWidget* w, int baseMouse = baseClick | baseDblClick);
    // Fires OnClick / OnDblClick from the mouse events of an inner widget too (a viewport).
    void installMouseFilter(QObject* target, int baseMouse);
    QWidget* widget_ = nullptr;
    TWinControl* parent_ = nullptr;

private:
    friend class TWinControl;
    friend class TFont;
    friend class ControlFilter;
    struct ControlState;
    std::unique_ptr<ControlState> cs_;
    void setGeometryPart(int part, int v);
    // A form's visibility is its window's and fires OnShow.
    virtual void applyVisible(bool v);
    virtual bool readVisible() const;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    Property<int> TabOrder;
    Property<bool> TabStop;
    TKeyPressEvent OnKeyPress;
    void SetFocus();
    bool Focused() const;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;

protected:
    // Routes the key presses of an inner widget (a line edit) to OnKeyPress as well; a
    // press that travels through several filtered widgets of one control fires once.
    void installKeyPressFilter(QObject* target);
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    Property<AnsiString> Caption;
    Property<TAlignment> Alignment;
    Property<bool> Transparent;
    Property<bool> AutoSize;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    Property<AnsiString> Caption;
    Property<TModalResult> ModalResult;
    Property<bool> Default;
    // What a user's click does: OnClick, then the modal result closes a modal form.
    void Click();
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    // A program write fires OnChange when it changes the text.
    Property<AnsiString> Text;
    Property<int> MaxLength;  // 0: no limit
    TNotifyEvent OnChange;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

enum TComboBoxStyle { csDropDown, csDropDownList, csSimple };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    // A program write of the text fires nothing; OnChange fires on the user's typing and
    // on the user's choice of a line of the list.
    Property<AnsiString> Text;
    TStrings* Items;
    Property<int> ItemIndex;  // -1: none
    Property<TComboBoxStyle> Style;
    TNotifyEvent OnChange;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;

private:
    std::unique_ptr<TStrings> items_;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;
    TStrings* Items;
    Property<int> ItemIndex;  // -1: none
    Property<int> ItemHeight;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;

private:
    std::unique_ptr<TStrings> items_;
};

class TCheckListBox : public TWinControl {
public:
    explicit TCheckListBox(TComponent* owner);
    ~TCheckListBox() override;
    TStrings* Items;
    Property<int> ItemIndex;
    Property<int> ItemHeight;
    // A program write of a mark fires no OnClickCheck.
    IndexedProperty<bool> Checked;
    // The user toggled a mark (mouse or space bar); ItemIndex is that item.
    TNotifyEvent OnClickCheck;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;

private:
    std::unique_ptr<TStrings> items_;
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    Property<AnsiString> Caption;
    // Writing true clears the siblings (same parent) and fires OnClick; writing true on
    // the chosen one fires nothing.
    Property<bool> Checked;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    Property<AnsiString> Caption;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    Property<bool> Transparent;  // white drawn transparent for bitmaps
    Property<bool> Stretch;
    Property<bool> Center;
    // Loads a picture (bmp, ico, png, jpg) from the resource forms/ by file name.
    void LoadPicture(const AnsiString& resourceName);
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

struct TGridRect {
    int Left, Top, Right, Bottom;
};

enum TGridOption { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                   goDrawFocusSelected, goRowSelect, goEditing, goTabs, goThumbTracking };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* owner);
    Property<int> ColCount;
    Property<int> RowCount;
    Property<int> FixedCols;
    Property<int> FixedRows;
    Property<int> DefaultRowHeight;
    IndexedProperty<int> ColWidths;
    Property<TGridRect> Selection;  // starts on row 0
    Property<int> Row;              // the current row
    Property<int> TopRow;

    class Column {
    public:
        Column(TStringGrid* g, int c) : g_(g), c_(c) {}
        class Cell {
        public:
            Cell(TStringGrid* g, int c, int r) : g_(g), c_(c), r_(r) {}
            operator AnsiString() const;
            Cell& operator=(const AnsiString& v);
            friend bool operator==(const Cell& a, const AnsiString& b) { return AnsiString(a) == b; }

        private:
            TStringGrid* g_;
            int c_, r_;
        };
        Cell operator[](int r) const { return Cell(g_, c_, r); }

    private:
        TStringGrid* g_;
        int c_;
    };
    class CellsAccess {
    public:
        explicit CellsAccess(TStringGrid* g) : g_(g) {}
        Column operator[](int c) const { return Column(g_, c); }

    private:
        TStringGrid* g_;
    };
    CellsAccess Cells{this};  // Cells[col][row]

    AnsiString GetCell(int col, int row) const;
    void SetCell(int col, int row, const AnsiString& v);
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    // Writing Date keeps the picker's time of day; reading gives date and time of day.
    Property<TDateTime> Date;
    Property<TDateTime> Time;
    Property<TDateTime> DateTime;  // both at once
    TNotifyEvent OnChange;         // the user's changes only
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

class TCSpinEdit : public TWinControl {
public:
    explicit TCSpinEdit(TComponent* owner);
    // Reading parses the text; a text that is not an integer reads as MinValue and the
    // text becomes "0". MinValue == MaxValue: no bounds.
    Property<int> Value;
    Property<int> MinValue;
    Property<int> MaxValue;
    Property<AnsiString> Text;
    TNotifyEvent OnChange;
    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;
};

// ---- forms ---------------------------------------------------------------

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
class TBorderIcons {
public:
    TBorderIcons& operator<<(TBorderIcon b) {
        bits_ |= 1u << b;
        return *this;
    }
    bool Contains(TBorderIcon b) const { return (bits_ >> b) & 1u; }
    bool operator==(const TBorderIcons& o) const { return bits_ == o.bits_; }

private:
    unsigned bits_ = 0;
};
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter,
                 poOwnerFormCenter };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    Property<AnsiString> Caption;
    Property<int> ClientWidth;
    Property<int> ClientHeight;
    Property<TFormBorderStyle> BorderStyle;
    Property<TBorderIcons> BorderIcons;
    Property<TPosition> Position;
    Property<TModalResult> ModalResult;

    TNotifyEvent OnShow;   // each change from hidden to visible
    TCloseEvent OnClose;

    void Show();           // Visible = true, brought to front
    void Hide();           // Visible = false
    // A real nested loop; the other windows are disabled meanwhile. Returns the modal
    // result: a button's ModalResult, or mrCancel when the window is closed.
    int ShowModal();
    // OnClose (action caHide), then hidden unless the action is caNone; closing the main
    // form ends the application's loop; in a modal loop the result becomes mrCancel.
    void Close();

    void SetLayoutProperty(const AnsiString& name, const LayoutValue& value) override;

protected:
    // Each form class registers its control members and handlers by name, then loads
    // its layout (resource forms/<fileName>). Unknown names are an Exception.
    template <class C>
    void RegisterControl(const char* name, C** member) {
        registerControl(name, [member](TComponent* c) {
            C* typed = dynamic_cast<C*>(c);
            if (!typed) return false;
            *member = typed;
            return true;
        });
    }
    template <class F>
    void RegisterHandler(const char* name, F* self, void (F::*m)(TObject*)) {
        notifyHandlers_[name] = [self, m](TObject* s) { (self->*m)(s); };
    }
    template <class F>
    void RegisterHandler(const char* name, F* self, void (F::*m)(TObject*, char&)) {
        keyHandlers_[name] = [self, m](TObject* s, char& k) { (self->*m)(s, k); };
    }
    template <class F>
    void RegisterHandler(const char* name, F* self, void (F::*m)(TObject*, TCloseAction&)) {
        closeHandlers_[name] = [self, m](TObject* s, TCloseAction& a) { (self->*m)(s, a); };
    }
    void LoadLayout(const char* fileName);

private:
    friend class LayoutLoader;
    void registerControl(const char* name, std::function<bool(TComponent*)> bind);
    std::map<std::string, std::function<bool(TComponent*)>> controlBinders_;
    std::map<std::string, TNotifyEvent> notifyHandlers_;
    std::map<std::string, TKeyPressEvent> keyHandlers_;
    std::map<std::string, TCloseEvent> closeHandlers_;
    struct State;
    std::unique_ptr<State> state_;
    friend class FormWindow;
    friend class TApplication;
    void applyVisible(bool v) override;
    bool readVisible() const override;
    void applyWindowFlags();
    void applyClientSize();
    void placeAtFirstShow();
};

// ---- the application object ---------------------------------------------

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    Property<AnsiString> Title;
    ReadProperty<AnsiString> ExeName;  // backslash form, Windows-1252
    TForm* MainForm = nullptr;

    // Allocates the form, stores it in *ref, then runs its constructor with the
    // application as owner; the first form created becomes the main form.
    template <class T>
    void CreateForm(T** ref) {
        void* mem = ::operator new(sizeof(T));
        *ref = static_cast<T*>(mem);
        try {
            if (CreateFormHook) CreateFormHook();
            new (mem) T(this);
        } catch (...) {
            *ref = nullptr;
            ::operator delete(mem);
            throw;
        }
        formCreated(*ref);
    }
    // Tests: runs before each form's constructor (and may throw, as a constructor would).
    std::function<void()> CreateFormHook;
    // Shows the main form and runs the loop until the main form is closed.
    void Run();
    // Ends the loop (the main form's close).
    void Terminate();
    void ShowException(Exception* e);
    // Processes pending events (tests).
    void ProcessMessages();
    // Destroys every form created so far (end of the run; tests between cases).
    void DestroyForms();

private:
    friend class TForm;
    void formCreated(TForm* f);
    AnsiString title_;
    std::vector<TForm*> forms_;
    bool running_ = false;     // inside Run's loop
    bool terminated_ = false;  // Terminate was called during this Run
};

extern TApplication* Application;

// The layer's process entry calls the program's WinMain.
#include "../windows/Windows.h"
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
