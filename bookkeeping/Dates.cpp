/*
 * Splits yyyymmdd numbers by division and remainder and builds them as a weighted sum, so
 * DateNumber and DateOfNumber undo each other for a valid day.
 */
#include "Dates.h"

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

int DateNumber(TDateTime date) {
    unsigned short year, month, day;
    DecodeDate(date, year, month, day);
    return year * 10000 + month * 100 + day;
}

TDateTime DateOfNumber(int date) {
    return EncodeDate(date / 10000, (date % 10000) / 100, date % 100);
}
