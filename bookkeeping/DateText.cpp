/*
 * Formats a yyyymmdd number as day, month and year by integer division, padding day and month
 * below 10.
 */
#include "DateText.h"

AnsiString DateText(int date) {
    int year = date / 10000;
    int month = (date - year * 10000) / 100;
    int day = date - year * 10000 - month * 100;
    AnsiString text;
    if (day < 10) text += "0";
    text += IntToStr(day) + "\\";
    if (month < 10) text += "0";
    text += IntToStr(month) + "\\" + IntToStr(year);
    return text;
}
