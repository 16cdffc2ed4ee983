// The control base: geometry, visibility, the common properties, the mouse and key events
// of a control's widgets, and the keyboard order.
#pragma once

#include <memory>

#include "Components.h"
#include "Graphics.h"

class QObject;
class QWidget;
class TWinControl;

enum TCursor { crDefault = 0, crHandPoint = -21, crArrow = -2 };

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

    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }

    QWidget* Widget() const { return widget_; }  // the Qt widget behind the control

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
    friend class ControlFilter;
    struct ControlState;
    std::unique_ptr<ControlState> cs_;
    void setGeometryPart(int part, int v);
    // A form's visibility is its window's and fires OnShow.
    virtual void applyVisible(bool v);
    virtual bool readVisible() const;
    // A control is greyed when disabled; a form is not (it only refuses the user's input).
    virtual void applyEnabled(bool v);
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    Property<int> TabOrder;
    Property<bool> TabStop;
    TKeyPressEvent OnKeyPress;
    void SetFocus();
    bool Focused() const;

    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }

protected:
    // Routes the key presses of an inner widget (a line edit) to OnKeyPress as well; a
    // press that travels through several filtered widgets of one control fires once.
    void installKeyPressFilter(QObject* target);
};

// ---- for the layer's own units ----------------------------------------------------

// Sets the keyboard order of the form's controls from their TabOrder values: siblings in
// TabOrder order, a container's controls right after the container.
void ApplyTabOrder(TWinControl* form);

// A form's window, as opposed to a control's widget that has no parent yet (Qt counts
// every widget without a parent as a window, so it cannot tell them apart).
void MarkFormWindow(QWidget* w);
bool IsFormWindow(const QWidget* w);

// Runs a handler of the program through Dispatch; the copy keeps it alive if the handler
// rebinds itself.
void FireEvent(const TNotifyEvent& ev, TObject* sender);

// The control's widget as the widget class the control made.
template <class W>
W* WidgetOf(const TControl* c) {
    return static_cast<W*>(c->Widget());
}
