// The date picker.
#pragma once

#include "Control.h"

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    // Writing Date keeps the picker's time of day; reading gives date and time of day. A
    // day before 14 September 1752 (or after 9999) raises an Exception and changes nothing.
    Property<TDateTime> Date;
    Property<TDateTime> Time;
    Property<TDateTime> DateTime;  // both at once
    TNotifyEvent OnChange;         // the user's changes only
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};
