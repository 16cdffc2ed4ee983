// Strings, exceptions, number and date conversions of the class library.
// Every text of the program is an AnsiString of Windows-1252 bytes.
#pragma once

#include <string>
#include <exception>
#include <functional>

typedef std::string AnsiString;

// ---- exceptions ----------------------------------------------------------

class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& msg) : Message(msg) {}
    virtual ~Exception() = default;
    const char* what() const noexcept override { return Message.c_str(); }
    AnsiString Message;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// ---- format settings, initialised from the user's locale ------------------

extern char DecimalSeparator;      // '.' or ','
extern char DateSeparator;         // '/' or '.' ...
extern char TimeSeparator;         // ':'
extern AnsiString ShortDateFormat; // e.g. "dd/MM/yyyy" (class-library letters: d, m, y)
extern AnsiString LongTimeFormat;  // e.g. "hh:nn:ss"

// Reads the settings again from the process locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG).
void InitFormatSettingsFromLocale();

// ---- numbers -------------------------------------------------------------

// Optional leading spaces, optional sign, decimal digits; "$" or "0x" prefixes take hex
// digits. Anything else (a tab too) raises EConvertError.
int StrToInt(const AnsiString& s);
AnsiString IntToStr(long long v);

// Optional sign, digits with at most one DecimalSeparator, optional exponent; leading and
// trailing spaces allowed. Anything else (a tab too) raises EConvertError.
double StrToFloat(const AnsiString& s);
// General notation, 15 significant digits, DecimalSeparator, no grouping.
AnsiString FloatToStr(double v);

// ---- dates ---------------------------------------------------------------

// Days since 30 December 1899, the time of day as the fraction.
typedef double TDateTime;

TDateTime Date();   // today, midnight
TDateTime Now();    // today with the time of day
TDateTime Time();   // the time of day alone
// Tests: a clock that Now, Date and Time read in place of the system's; an empty one puts
// the system clock back.
void SetClockHook(std::function<TDateTime()> clock);
// Raises EConvertError for an invalid day.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime d, unsigned short& year, unsigned short& month, unsigned short& day);
void DecodeTime(TDateTime t, unsigned short& hour, unsigned short& min, unsigned short& sec,
                unsigned short& msec);
AnsiString DateToStr(TDateTime d);      // ShortDateFormat
AnsiString TimeToStr(TDateTime t);      // LongTimeFormat
AnsiString DateTimeToStr(TDateTime dt); // date, then the time unless it is midnight
TDateTime StrToDate(const AnsiString& s);
TDateTime StrToDateTime(const AnsiString& s); // inverse of DateTimeToStr; EConvertError

// ---- text ----------------------------------------------------------------

AnsiString AnsiLowerCase(const AnsiString& s); // Windows-1252 aware
AnsiString Trim(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

// Windows-1252 <-> UTF-8 (Cp1252ToUtf8, Utf8ToCp1252) come from the Windows layer.
#include "Codepage.h"
