// The list controls: combo box, list box, check-list box.
#pragma once

#include <memory>

#include "Control.h"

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
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }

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
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }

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
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }

private:
    std::unique_ptr<TStrings> items_;
};
