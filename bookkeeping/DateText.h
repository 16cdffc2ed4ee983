// The date text of the grids and of the statement's table.
#pragma once

#include "SysUtils.h"

// dd\mm\yyyy of a yyyymmdd number: day and month with a leading zero below 10.
AnsiString DateText(int date);
