// The one cent-rounding rule of every balance shown, on screen and in the statement.
#pragma once

#include "SysUtils.h"

// The screen text of `value` brought to `decimals` places. A positive value is taken to
// 15 significant digits, then rounded half up on the scaled double; a negative value is
// truncated toward zero at the last place, from its 15-significant-digit decimal form, so
// an exact cent never shows as its neighbour. Counts are 64-bit.
AnsiString CentText(double value, int decimals);
