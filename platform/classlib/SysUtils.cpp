// Number and date conversions and text helpers with the class library's rules.
#include "SysUtils.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/time.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Codepage.h"

// ---- format settings -------------------------------------------------------

char DecimalSeparator = '.';
char DateSeparator = '/';
char TimeSeparator = ':';
// The order of the letters here is also the order in which scanDate reads the numbers.
AnsiString ShortDateFormat = "dd/mm/yyyy";
AnsiString LongTimeFormat = "hh:nn:ss";

namespace {

// Turns the C library's D_FMT ("%d/%m/%Y") into class-library letters; false when the
// format is not a plain day, month and year with one separator.
bool dateFormatFromLocale(const char* fmt, AnsiString& format, char& separator) {
    // The result is built in locals and handed over only at the end, so a refused format leaves
    // the caller's variables alone. "%m/%d/%y" gives "mm/dd/yyyy" with '/', while "%d. %m. %Y" is
    // refused for its spaces.
    AnsiString out;
    char sep = 0;
    bool day = false, month = false, year = false;
    for (const char* p = fmt; *p; p++) {
        if (*p == '%') {
            p++;
            bool* seen;
            const char* letters;
            // A '%' at the very end meets the closing null byte here and returns by the default
            // branch, before the loop could step past the end.
            switch (*p) {
                case 'd': seen = &day, letters = "dd"; break;
                case 'e': seen = &day, letters = "d"; break;
                case 'm': seen = &month, letters = "mm"; break;
                case 'Y':
                case 'y': seen = &year, letters = "yyyy"; break;
                default: return false;
            }
            if (*seen) return false;
            *seen = true;
            out += letters;
        } else {
            unsigned char c = static_cast<unsigned char>(*p);
            // The first separator is remembered and later ones must equal it. Bytes from 0x80 up
            // are refused, because a multibyte character does not fit the single char of
            // DateSeparator.
            if (c >= 0x80 || std::isalnum(c) || c == ' ' || (sep && sep != *p)) return false;
            sep = *p;
            out += *p;
        }
    }
    if (!day || !month || !year || !sep) return false;
    format = out;
    separator = sep;
    return true;
}

// Runs while the static objects are built. It has to stay below the format variables, since
// objects in one file are constructed in order and the call assigns to ShortDateFormat.
struct LocaleInit {
    LocaleInit() { InitFormatSettingsFromLocale(); }
} localeInit;

locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Callers count on this not returning: in StrToInt, digit would have no value after a bad
// character.
[[noreturn]] void convertError(const AnsiString& text, const char* what) {
    throw EConvertError("'" + text + "' is not a valid " + what);
}

// The class library's conversions skip spaces only: a tab makes the text invalid.
bool isBlank(char c) { return c == ' '; }
// Unlike std::isdigit, this accepts negative char values without undefined behaviour.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads the locale named by the environment into a locale object of its own, without switching the
// locale of the process. If not even "C" can be opened, the settings keep their former values.
void InitFormatSettingsFromLocale() {
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (!loc) return;

    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // A radix longer than one byte cannot be stored in a char, so a comma is used instead.
    DecimalSeparator = radix && std::strlen(radix) == 1 ? radix[0] : ',';

    AnsiString format;
    char separator;
    if (dateFormatFromLocale(nl_langinfo_l(D_FMT, loc), format, separator)) {
        ShortDateFormat = format;
        DateSeparator = separator;
    } else {
        ShortDateFormat = "dd/mm/yyyy";
        DateSeparator = '/';
    }
    TimeSeparator = ':';
    LongTimeFormat = "hh:nn:ss";
    // The strings from nl_langinfo_l belong to loc, so it may be freed only after they have been
    // read.
    freelocale(loc);
}

// ---- numbers ---------------------------------------------------------------

int StrToInt(const AnsiString& s) {
    // Leading spaces are skipped but trailing ones are not, so "12 " is an error here although
    // StrToFloat takes it.
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) i++;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        i++;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing after the sign or prefix, as in "", "-" or "$", is an error.
    if (i == s.size()) convertError(s, "integer value");
    unsigned long long value = 0;
    for (; i < s.size(); i++) {
        char c = s[i];
        int digit;
        if (isDigit(c))
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            convertError(s, "integer value");
        // The limit is checked after each digit, so value is at most 0xFFFFFFFF before the next
        // multiplication and cannot overflow 64 bits.
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        // Hex takes any 32-bit pattern ($FFFFFFFF is -1); decimal must fit the signed range.
        if (value > (hex ? 0xFFFFFFFFull : 0x80000000ull)) convertError(s, "integer value");
    }
    if (hex) {
        int bits = static_cast<int>(static_cast<unsigned>(value));
        // Negating as unsigned wraps instead of overflowing: "-$1" gives -1 and "-$80000000" gives
        // -2147483648.
        return negative ? static_cast<int>(0u - static_cast<unsigned>(bits)) : bits;
    }
    // The loop lets 2147483648 through because "-2147483648" is valid; without the minus sign it
    // is too large.
    if (!negative && value > 0x7FFFFFFFull) convertError(s, "integer value");
    return negative ? static_cast<int>(-static_cast<long long>(value)) : static_cast<int>(value);
}

AnsiString IntToStr(long long v) { return std::to_string(v); }

double StrToFloat(const AnsiString& s) {
    // Checked here character by character, then converted in the "C" locale with '.'.
    size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) i++;
    while (n > i && isBlank(s[n - 1])) n--;
    // Collects the number in the form strtod_l expects: with ',' as DecimalSeparator, "1,5"
    // becomes "1.5".
    std::string c;
    if (i < n && (s[i] == '+' || s[i] == '-')) c += s[i++];
    int digits = 0;
    bool separator = false;
    for (; i < n; i++) {
        if (isDigit(s[i])) {
            digits++;
            c += s[i];
        } else if (s[i] == DecimalSeparator && !separator) {
            separator = true;
            c += '.';
        } else {
            break;
        }
    }
    // Digits on either side of the separator count, so ".5" and "5." pass when it is '.', but a
    // lone separator does not.
    if (digits == 0) convertError(s, "floating point value");
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        i++;
        if (i < n && (s[i] == '+' || s[i] == '-')) c += s[i++];
        int expDigits = 0;
        for (; i < n && isDigit(s[i]); i++, expDigits++) c += s[i];
        if (expDigits == 0) convertError(s, "floating point value");
    }
    if (i != n) convertError(s, "floating point value");
    char* end = nullptr;
    double v = strtod_l(c.c_str(), &end, cLocale());
    // An exponent too large for a double, as in "1E999", comes back as infinity and is refused.
    if (end != c.c_str() + c.size() || std::isinf(v)) convertError(s, "floating point value");
    return v;
}

AnsiString FloatToStr(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    // Catches -0.0 as well, so "-0" is not printed.
    if (v == 0) return "0";
    // "%.14e" gives 15 significant digits, correctly rounded; only its digits and its
    // exponent are read, so the C locale's decimal point never matters.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; p++)
        if (isDigit(*p)) digits += *p;
    // Rounding can raise the exponent, so it is read from the printed text: 999999999999999.9
    // prints as 1.00000000000000e+15 and ends as "1E15".
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    AnsiString out = v < 0 ? "-" : "";
    // Exponents from -4 to 14 are written out in full, the rest with E: 0.0001 stays "0.0001" but
    // 0.00001 becomes "1E-5".
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += DecimalSeparator + digits.substr(1);
        out += 'E';
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += '0';
        out += DecimalSeparator;
        // For 0.00123 the digits are 123 and the exponent is -3, so two zeros go in front of the
        // digits.
        out += std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // For 1500 the digits are 15 and the exponent is 3, so whole is 4 and two zeros are added;
        // 123.45 is split after three digits.
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole);
            out += DecimalSeparator;
            out += digits.substr(whole);
        }
    }
    return out;
}

// ---- dates -----------------------------------------------------------------

namespace {

const long long kMsPerDay = 86400000;

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end, so January and February
    // belong to the year before.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0 and January as 10: (153 * 10 + 2) / 5 = 306 days lie between 1 March
    // and 1 January. Adding -3 to the unsigned month wraps round to the right value.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil. Day 0 gives era 4, year 369 of the era and day 306 of the March
// year; that is month 10, which turns back into 1970-01-01.
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// This is -25569: adding it turns a TDateTime day into Unix days, and subtracting it goes the
// other way.
constexpr long long kEpochOffset = daysFromCivil(1899, 12, 30);  // TDateTime 0 in Unix days

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

bool validDate(int y, int m, int d) {
    // The month is checked before daysInMonth uses it as an array index.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

// The day number and the milliseconds of the day, rounded together so the two agree.
// Before 1899-12-30 the day is the whole part and the time the fraction's magnitude.
void split(TDateTime dt, long long& day, long long& ms) {
    if (dt >= 0) {
        // Rounding the whole value first lets a time just before midnight carry into the next day:
        // 0.9999999999 becomes day 1 with 0 ms.
        long long total = std::llround(dt * kMsPerDay);
        day = total / kMsPerDay;
        ms = total % kMsPerDay;
    } else {
        // -1.25 gives day -1 and a quarter of a day, 21600000 ms, which is 06:00 on 1899-12-29.
        day = static_cast<long long>(std::trunc(dt));
        ms = std::llround(std::fabs(dt - day) * kMsPerDay);
        if (ms >= kMsPerDay) {
            day--;
            ms -= kMsPerDay;
        }
    }
}

// Mirrors split: the time is subtracted from a negative date, so day -1 and 0.25 make -1.25.
TDateTime combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

std::string padded(long long v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
    return s;
}

size_t runLength(const AnsiString& f, size_t i) {
    size_t j = i;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    while (j < f.size() && std::tolower(static_cast<unsigned char>(f[j])) == c) j++;
    return j - i;
}

// Copies a quoted part of a format ('text' or "text") and moves past it.
bool copyQuoted(const AnsiString& f, size_t& i, AnsiString& out) {
    if (f[i] != '\'' && f[i] != '"') return false;
    size_t end = f.find(f[i], i + 1);
    // An unclosed quote takes the rest of the format. i then ends one past the size, so the
    // callers' loops must test with < and not with !=.
    if (end == AnsiString::npos) end = f.size();
    out += f.substr(i + 1, end - i - 1);
    i = end + 1;
    return true;
}

AnsiString formatDate(const AnsiString& f, long long day) {
    long long y;
    unsigned m, d;
    civilFromDays(day + kEpochOffset, y, m, d);
    AnsiString out;
    for (size_t i = 0; i < f.size();) {
        if (copyQuoted(f, i, out)) continue;
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        // A run of equal letters is one field, and its length picks the form: for the fifth, "d"
        // gives 5 and "dd" gives 05.
        size_t n = runLength(f, i);
        if (c == 'd') {
            out += padded(d, n >= 2 ? 2 : 1);
        } else if (c == 'm') {
            out += padded(m, n >= 2 ? 2 : 1);
        } else if (c == 'y') {
            out += n <= 2 ? padded(y % 100, 2) : padded(y, 4);
        } else if (c == '/') {
            // Only '/' becomes DateSeparator; another literal such as '.' is copied as it stands.
            out.append(n, DateSeparator);
        } else {
            out.append(f, i, n);
        }
        i += n;
    }
    return out;
}

AnsiString formatTime(const AnsiString& f, long long ms) {
    // ms comes from split and stays below 86400000 for times from 0 up, which keeps h within 0 to
    // 23.
    long long h = ms / 3600000, n = ms / 60000 % 60, s = ms / 1000 % 60, z = ms % 1000;
    AnsiString out;
    for (size_t i = 0; i < f.size();) {
        if (copyQuoted(f, i, out)) continue;
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        size_t len = runLength(f, i);
        if (c == 'h') {
            out += padded(h, len >= 2 ? 2 : 1);
        } else if (c == 'n' || c == 'm') {
            // Both letters mean minutes here, whereas formatDate reads m as the month.
            out += padded(n, len >= 2 ? 2 : 1);
        } else if (c == 's') {
            out += padded(s, len >= 2 ? 2 : 1);
        } else if (c == 'z') {
            out += padded(z, len >= 3 ? 3 : 1);
        } else if (c == ':') {
            out.append(len, TimeSeparator);
        } else {
            out.append(f, i, len);
        }
        i += len;
    }
    return out;
}

// A parser over the text of a date or a time.
struct Scanner {
    // A reference, so the text has to outlive the scanner.
    const AnsiString& s;
    size_t i = 0;
    explicit Scanner(const AnsiString& text) : s(text) {}
    void blanks() {
        while (i < s.size() && isBlank(s[i])) i++;
    }
    bool number(int& v, int& digits) {
        v = 0;
        digits = 0;
        // Nine digits always fit an int; a tenth stays unread for the caller.
        while (i < s.size() && isDigit(s[i]) && digits < 9) {
            v = v * 10 + (s[i++] - '0');
            digits++;
        }
        return digits > 0;
    }
    bool accept(char c) {
        if (i < s.size() && s[i] == c) {
            i++;
            return true;
        }
        return false;
    }
    bool atEnd() const { return i == s.size(); }
};

// The order of day, month and year in ShortDateFormat, as 'd', 'm', 'y'.
std::string dateOrder() {
    std::string order;
    for (char ch : ShortDateFormat) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos) order += c;
    }
    // "mm/dd/yyyy" gives "mdy". The fallback guarantees three different letters, which scanDate
    // needs when it indexes the order and looks for 'y'.
    return order.size() == 3 ? order : "dmy";
}

bool dateSeparator(Scanner& sc) {
    if (sc.accept(DateSeparator)) return true;
    // The format's own literal separator is accepted too.
    for (char c : ShortDateFormat)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ' && sc.accept(c)) return true;
    return false;
}

int currentYear() {
    std::time_t t = std::time(nullptr);
    std::tm tm;
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

bool scanDate(Scanner& sc, TDateTime& result) {
    std::string order = dateOrder();
    int values[3], digits[3];
    int count = 0;
    sc.blanks();
    if (!sc.number(values[0], digits[0])) return false;
    count = 1;
    while (count < 3) {
        // A separator without a number after it is given back: "5/3/" counts two numbers and
        // leaves the last '/' for StrToDate to refuse.
        size_t mark = sc.i;
        if (!dateSeparator(sc)) break;
        if (!sc.number(values[count], digits[count])) {
            sc.i = mark;
            break;
        }
        count++;
    }
    if (count < 2) return false;
    // yearDigits starts at 4 so that the current year, filled in for a day and month alone, skips
    // the two-digit rule.
    int y = 0, m = 0, d = 0, yearDigits = 4;
    if (count == 3) {
        for (int k = 0; k < 3; k++) {
            if (order[k] == 'd') d = values[k];
            if (order[k] == 'm') m = values[k];
            if (order[k] == 'y') y = values[k], yearDigits = digits[k];
        }
    } else {
        // Day and month alone: the current year.
        std::string dm = order;
        // "mdy" becomes "md", so "3/5" is read as the fifth of March.
        dm.erase(dm.find('y'), 1);
        d = values[dm[0] == 'd' ? 0 : 1];
        m = values[dm[0] == 'd' ? 1 : 0];
        y = currentYear();
    }
    if (yearDigits <= 2 && y < 100) {
        // Two-digit years fall within fifty years of now.
        int now = currentYear();
        // In 2024, 80 first becomes 2080, which lies beyond 2074, and so ends as 1980, while 74
        // stays 2074. In 2060, 5 becomes 2005 and then 2105.
        y += now / 100 * 100;
        if (y > now + 50) y -= 100;
        else if (y <= now - 50) y += 100;
    }
    if (!validDate(y, m, d)) return false;
    result = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - kEpochOffset;
    return true;
}

bool scanTime(Scanner& sc, TDateTime& result) {
    int h, n, s = 0, ms = 0, digits;
    sc.blanks();
    // Hours and minutes are required; seconds are optional, and a fraction is read only after
    // them.
    if (!sc.number(h, digits) || !sc.accept(TimeSeparator) || !sc.number(n, digits)) return false;
    if (sc.accept(TimeSeparator)) {
        if (!sc.number(s, digits)) return false;
        if (sc.accept('.') || sc.accept(DecimalSeparator)) {
            if (!sc.number(ms, digits) || digits > 3) return false;
            // Scales a short fraction to milliseconds: ".5" reads 5 with one digit and becomes
            // 500, ".05" becomes 50.
            for (; digits < 3; digits++) ms *= 10;
        }
    }
    if (h > 23 || n > 59 || s > 59) return false;
    result = (h * 3600000.0 + n * 60000.0 + s * 1000.0 + ms) / kMsPerDay;
    return true;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    if (!validDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month),
                                             static_cast<unsigned>(day)) -
                               kEpochOffset);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // The result is a fraction of a day: 18:00 is 64800000 / 86400000 = 0.75.
    return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime d, unsigned short& year, unsigned short& month, unsigned short& day) {
    long long dayNumber, ms;
    split(d, dayNumber, ms);
    long long y;
    unsigned m, dd;
    civilFromDays(dayNumber + kEpochOffset, y, m, dd);
    year = static_cast<unsigned short>(y);
    month = static_cast<unsigned short>(m);
    day = static_cast<unsigned short>(dd);
}

void DecodeTime(TDateTime t, unsigned short& hour, unsigned short& min, unsigned short& sec,
                unsigned short& msec) {
    long long day, ms;
    split(t, day, ms);
    hour = static_cast<unsigned short>(ms / 3600000);
    min = static_cast<unsigned short>(ms / 60000 % 60);
    sec = static_cast<unsigned short>(ms / 1000 % 60);
    msec = static_cast<unsigned short>(ms % 1000);
}

namespace {

// A static inside the function is built on the first call, so the hook can be used even while
// static objects of other files are being built.
std::function<TDateTime()>& clockHook() {
    static std::function<TDateTime()> hook;
    return hook;
}

}  // namespace

// An empty function brings back the system clock, since Now tests the hook before calling it.
void SetClockHook(std::function<TDateTime()> clock) { clockHook() = std::move(clock); }

TDateTime Now() {
    if (clockHook()) return clockHook()();
    // Date and time come from one reading of the clock, so they cannot fall on different sides of
    // midnight.
    timeval tv;
    gettimeofday(&tv, nullptr);
    std::time_t secs = tv.tv_sec;
    std::tm tm;
    localtime_r(&secs, &tm);
    TDateTime date = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    int ms = static_cast<int>(tv.tv_usec / 1000);
    // The C library allows second 60 for a leap second; it is cut to 59 because EncodeTime would
    // throw.
    return date + EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, ms);
}

TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
    TDateTime now = Now();
    return now - std::floor(now);
}

AnsiString DateToStr(TDateTime d) {
    long long day, ms;
    split(d, day, ms);
    return formatDate(ShortDateFormat, day);
}

AnsiString TimeToStr(TDateTime t) {
    long long day, ms;
    split(t, day, ms);
    return formatTime(LongTimeFormat, ms);
}

AnsiString DateTimeToStr(TDateTime dt) {
    long long day, ms;
    split(dt, day, ms);
    AnsiString out = formatDate(ShortDateFormat, day);
    // Midnight prints as the date alone, and StrToDateTime reads a missing time back as 0.
    if (ms != 0) out += " " + formatTime(LongTimeFormat, ms);
    return out;
}

TDateTime StrToDate(const AnsiString& s) {
    Scanner sc(s);
    TDateTime date;
    if (!scanDate(sc, date)) convertError(s, "date");
    sc.blanks();
    if (!sc.atEnd()) convertError(s, "date");
    return date;
}

TDateTime StrToDateTime(const AnsiString& s) {
    Scanner sc(s);
    TDateTime date, time = 0;
    if (!scanDate(sc, date)) convertError(s, "date and time");
    sc.blanks();
    // The time may be missing, but text that follows the date has to be a time.
    if (!sc.atEnd() && !scanTime(sc, time)) convertError(s, "date and time");
    sc.blanks();
    if (!sc.atEnd()) convertError(s, "date and time");
    return combine(date, time);
}

// ---- text ------------------------------------------------------------------

AnsiString AnsiLowerCase(const AnsiString& s) { return Cp1252LowerCase(s); }

// Strips bytes up to and including the space, so tabs and line ends go too. The unsigned cast
// keeps letters from 0x80 up, which could otherwise count as negative and be cut. A text of blanks
// alone gives an empty string.
AnsiString Trim(const AnsiString& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') b++;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') e--;
    return s.substr(b, e - b);
}

// Cuts by the same rule as Trim but leaves the start alone, so indentation survives.
AnsiString TrimRight(const AnsiString& s) {
    size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ') e--;
    return s.substr(0, e);
}
