// Forms, the application object and its loop, and the way a form class binds its members
// and handlers to its layout.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "Control.h"
#include "LayoutLoader.h"

typedef int TModalResult;
const TModalResult mrNone = 0;
const TModalResult mrOk = 1;
const TModalResult mrCancel = 2;
const TModalResult mrYes = 6;
const TModalResult mrNo = 7;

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
enum TPosition {
    poDesigned,
    poDefault,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// In a form class's constructor, before LoadLayout: registers the control member or the
// handler method under its own name, which is the name the layout gives it.
#define REGISTER_CONTROL(member) RegisterControl(#member, &member)
#define REGISTER_HANDLER(method) \
    RegisterHandler(#method, this, &std::remove_pointer_t<decltype(this)>::method)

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

    TNotifyEvent OnShow;  // each change from hidden to visible
    TCloseEvent OnClose;

    void Show();  // Visible = true, brought to front
    void Hide();  // Visible = false
    // A real nested loop; the other windows are disabled meanwhile. Returns the modal
    // result: a button's ModalResult, or mrCancel when the window is closed.
    int ShowModal();
    // OnClose (action caHide), then hidden unless the action is caNone; closing the main
    // form ends the application's loop; in a modal loop the result becomes mrCancel.
    void Close();

    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }

protected:
    // Each form class registers its control members and handlers (REGISTER_CONTROL,
    // REGISTER_HANDLER), then loads its layout (a resource file by its bare name).
    template <class C>
    void RegisterControl(const char* name, C** member) {
        bindings_.AddControl(name, member);
    }
    template <class F>
    void RegisterHandler(const char* name, F* self, void (F::*m)(TObject*)) {
        bindings_.AddHandler(name, TNotifyEvent([self, m](TObject* s) { (self->*m)(s); }));
    }
    template <class F>
    void RegisterHandler(const char* name, F* self, void (F::*m)(TObject*, char&)) {
        bindings_.AddHandler(name,
                             TKeyPressEvent([self, m](TObject* s, char& k) { (self->*m)(s, k); }));
    }
    template <class F>
    void RegisterHandler(const char* name, F* self, void (F::*m)(TObject*, TCloseAction&)) {
        bindings_.AddHandler(
            name, TCloseEvent([self, m](TObject* s, TCloseAction& a) { (self->*m)(s, a); }));
    }
    void LoadLayout(const char* fileName);

private:
    FormBindings bindings_;
    struct State;
    std::unique_ptr<State> state_;
    friend class FormWindow;
    friend class TApplication;
    void applyVisible(bool v) override;
    bool readVisible() const override;
    void applyEnabled(bool v) override;
    void applyWindowFlags();
    void applyClientSize();
    void placeAtFirstShow();
};

// The form a control sits on (parents walked up, else the owner), or null.
TForm* ParentFormOf(const TControl* c);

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
