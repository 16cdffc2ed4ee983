// The spin edit: an integer field with up and down buttons.
#pragma once

#include "Control.h"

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
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};
