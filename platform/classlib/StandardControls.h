// The standard controls: label, button, edit, radio button, group box.
#pragma once

#include "Control.h"
#include "Forms.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    Property<AnsiString> Caption;
    Property<TAlignment> Alignment;
    Property<bool> Transparent;
    Property<bool> AutoSize;
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    Property<AnsiString> Caption;
    Property<TModalResult> ModalResult;
    Property<bool> Default;
    // What a user's click does: OnClick, then the modal result closes a modal form.
    void Click();
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    // A program write fires OnChange when it changes the text.
    Property<AnsiString> Text;
    Property<int> MaxLength;  // 0: no limit
    TNotifyEvent OnChange;
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    Property<AnsiString> Caption;
    // Writing true clears the siblings (same parent) and fires OnClick; writing true on
    // the chosen one fires nothing.
    Property<bool> Checked;
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    Property<AnsiString> Caption;
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};
