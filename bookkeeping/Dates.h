// Date numbers (yyyymmdd), their text in the grids and the statement's table, and their
// conversion to and from the class library's dates.
#pragma once

#include "SysUtils.h"

// dd\mm\yyyy of a yyyymmdd number: day and month with a leading zero below 10.
AnsiString DateText(int date);
// yyyymmdd of a date of the class library (its time of day ignored).
int DateNumber(TDateTime date);
// The class library's date of a yyyymmdd number; EConvertError for no valid day.
TDateTime DateOfNumber(int date);
