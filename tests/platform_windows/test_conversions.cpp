/*
 * Checks the text conversions of SysUtils: integers, floats, dates and times in both directions,
 * then the format settings read from the locale, and finally case folding and trimming. The
 * conversions read global separators and format strings at the time of the call, so the fixture
 * gives each test a known set and a test changes them just before converting. Refused input is
 * judged by the EConvertError it raises, mostly by its exact text, through convertErrorOf.
 * Expected date values are built by at() from EncodeDate and EncodeTime, so the date tables
 * further down rest on the tests that pin those two to fixed day numbers.
 */
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "SysUtils.h"
#include "TestSupport.h"

namespace {

// Each test sets the format globals it needs; they are put back afterwards.
class Conversions : public ::testing::Test {
protected:
    // The globals must be saved before the assignments below, or TearDown would put the test
    // values back. The fixed values keep a test that sets nothing itself independent of the
    // machine's locale.
    void SetUp() override {
        saved_ = {DecimalSeparator, DateSeparator, TimeSeparator, ShortDateFormat,
                  LongTimeFormat};
        DecimalSeparator = '.';
        DateSeparator = '/';
        TimeSeparator = ':';
        ShortDateFormat = "dd/mm/yyyy";
        LongTimeFormat = "hh:nn:ss";
    }
    // GoogleTest runs this after a failed ASSERT too, so a comma left in DecimalSeparator cannot
    // reach the next test.
    void TearDown() override {
        DecimalSeparator = saved_.decimal;
        DateSeparator = saved_.date;
        TimeSeparator = saved_.time;
        ShortDateFormat = saved_.shortDate;
        LongTimeFormat = saved_.longTime;
    }

private:
    // SetUp fills this by position, so the fields must stay in the order of its list; two swapped
    // char fields would still compile.
    struct {
        char decimal, date, time;
        AnsiString shortDate, longTime;
    } saved_;
};

// Runs f and hands back the text of the EConvertError it raises, or a fixed marker when it returns
// normally. Other exception types pass through and fail the test. Callers that do not care about
// the wording compare against the marker with EXPECT_NE.
template <typename F>
std::string convertErrorOf(F f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message;
    }
    return "(no EConvertError)";
}

// Adding the time to the day is right only from 1899-12-30 on, where day numbers are not negative.
// For 06:00 on 1899-12-29 it would give -1 + 0.25 = -0.75, while that moment is written -1.25. The
// dates passed here start at 1900.
TDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

}  // namespace

// ---- numbers ---------------------------------------------------------------

TEST_F(Conversions, StrToIntAcceptsDecimalAndHex) {
    // Leading spaces and one sign are accepted, also before a hex prefix: "-$10" is -16. A leading
    // zero does not mean octal, so "007" is plain 7.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},           {"42", 42},
        {"  -17", -17},     {"+5", 5},
        {"007", 7},         {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FF", 255},       {"0x1a", 26},
        {"0X1A", 26},       {"-$10", -16},
        {"$7FFFFFFF", INT_MAX},
        {"$FFFFFFFF", -1},  // a hex literal is a 32-bit pattern
    };
    for (const Case& c : cases) {
        // Catching inside the loop reports the row by its text and lets the remaining rows run.
        try {
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } catch (const EConvertError& e) {
            ADD_FAILURE() << c.text << ": " << e.Message;
        }
    }
}

TEST_F(Conversions, StrToIntRejectsEverythingElse) {
    // The numbers lie just past the limits: 2147483648 is INT_MAX + 1, and $100000000 needs 33
    // bits. Trailing blanks are refused although leading spaces are not, and a tab is refused even
    // after a space.
    for (const char* text : {"", "   ", "abc", "12a", "12 ", "1.5", "1,5", "2147483648",
                             "-2147483649", "99999999999", "$", "0x", "$1G", "$100000000", "--1",
                             "+", "- 1", "1e3", "\t5", " \t5", "5\t", "\n5"}) {
        // The message quotes the input unchanged, with its blanks and control characters.
        EXPECT_EQ(convertErrorOf([&] { StrToInt(text); }),
                  std::string("'") + text + "' is not a valid integer value");
    }
}

TEST_F(Conversions, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // Nine thousand million does not fit in 32 bits, so a narrower parameter would show here.
    EXPECT_EQ(IntToStr(9000000000LL), "9000000000");
}

TEST_F(Conversions, StrToFloatFollowsTheDecimalSeparator) {
    // Unlike StrToInt, spaces are accepted on both sides. The digits before or after the separator
    // may be left out, but not both: "." is refused in the next test.
    struct Case {
        char separator;
        const char* text;
        double value;
    } cases[] = {
        {'.', "12.5", 12.5},    {'.', " 3 ", 3},        {'.', "-0.25", -0.25},
        {'.', "+1e3", 1000},    {'.', "1.5E-2", 0.015}, {'.', ".5", 0.5},
        {'.', "5.", 5},         {'.', "1e308", 1e308},  {'.', "0", 0},
        {',', "12,5", 12.5},    {',', "-0,5", -0.5},    {',', "1,5e2", 150},
        {',', "  7  ", 7},
    };
    for (const Case& c : cases) {
        // Set for each row because the separator in force at the call decides how the text is
        // read.
        DecimalSeparator = c.separator;
        try {
            EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
        } catch (const EConvertError& e) {
            ADD_FAILURE() << c.text << ": " << e.Message;
        }
    }
}

TEST_F(Conversions, StrToFloatRejectsEverythingElse) {
    // The other separator is an error and not a grouping mark: "1,5" fails under a point and
    // "12.5" under a comma. "1e309" is beyond the largest double and must raise, not give
    // infinity. "inf", "nan" and "0x10", which the C function strtod would take, are refused as
    // well.
    struct Case {
        char separator;
        const char* text;
    } cases[] = {
        {'.', ""},      {'.', "abc"},  {'.', "1,5"},   {'.', "1.2.3"}, {'.', "1e"},
        {'.', "1e+"},   {'.', "e5"},   {'.', "."},     {'.', "-"},     {'.', "1e309"},
        {'.', "-1e999"}, {'.', "inf"}, {'.', "nan"},   {'.', "0x10"},  {'.', "1 2"},
        {'.', "--1"},   {'.', "1.5x"}, {',', "12.5"},  {',', "1,2,3"}, {',', ","},
        // Spaces are the only blanks.
        {'.', "12.5\t"}, {'.', "\t12.5"}, {'.', " 12.5 \t"}, {'.', "12.5\r"}, {',', "12,5\t"},
    };
    for (const Case& c : cases) {
        DecimalSeparator = c.separator;
        EXPECT_EQ(convertErrorOf([&] { StrToFloat(c.text); }),
                  std::string("'") + c.text + "' is not a valid floating point value");
    }
}

TEST_F(Conversions, FloatToStrGeneralFifteenDigits) {
    // Values are rounded to fifteen significant digits before the form is chosen. So 0.1 + 0.2,
    // which is 0.30000000000000004 as a double, prints as "0.3", and 999999999999999.9 rounds up
    // to 1E15 and takes the exponent form. On the small side 0.0001 stays plain and 0.00001
    // becomes "1E-5". Negative zero loses its sign.
    struct Case {
        char separator;
        double value;
        const char* text;
    } cases[] = {
        {'.', 0.1 + 0.2, "0.3"},
        {'.', 12.3, "12.3"},
        {'.', -12.3, "-12.3"},
        {'.', 1234.57, "1234.57"},
        {'.', 100, "100"},
        {'.', 0, "0"},
        {'.', -0.0, "0"},
        {'.', 1e15, "1E15"},
        {'.', 123456789012345, "123456789012345"},
        {'.', 999999999999999.9, "1E15"},
        {'.', 0.0001, "0.0001"},
        {'.', 0.00001, "1E-5"},
        {'.', 1.5e20, "1.5E20"},
        {'.', -2.5e-7, "-2.5E-7"},
        {'.', 1.0 / 3, "0.333333333333333"},
        {'.', 2.0 / 3, "0.666666666666667"},
        {'.', 2147483.65, "2147483.65"},
        {',', 12.5, "12,5"},
        {',', 1.5e-7, "1,5E-7"},
        {',', -0.05, "-0,05"},
    };
    for (const Case& c : cases) {
        DecimalSeparator = c.separator;
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST_F(Conversions, FloatTextRoundTripsUnderEitherSeparator) {
    for (char separator : {'.', ','}) {
        DecimalSeparator = separator;
        // Exact equality holds because these values have at most fifteen significant digits. A
        // value such as 1.0 / 3 would not come back the same from its fifteen digits.
        for (double v : {12.34, -0.01, 1e-5, 1.5e20, 123456.789, 2147483.65})
            EXPECT_EQ(StrToFloat(FloatToStr(v)), v) << separator << " " << v;
    }
}

// ---- dates -----------------------------------------------------------------

TEST_F(Conversions, EncodeDateCountsDaysFrom1899December30) {
    // One table serves both directions. Day 0 is 1899-12-30, so 1900-01-01 is 2 and the day before
    // the start is -1; the first and last rows are the limits of the year range.
    struct Case {
        int y, m, d;
        double days;
    } cases[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2},     {1899, 12, 29, -1},   {2000, 1, 1, 36526},
        {2000, 2, 29, 36585}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        unsigned short y, m, d;
        DecodeDate(c.days, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST_F(Conversions, EncodeDateDecodeDateAgreeOnEveryDay) {
    // Holds the number the next existing day must have. It moves on only after an accepted date,
    // so a real day that is refused or an impossible one that is accepted breaks the match on the
    // following day.
    double expected = EncodeDate(1600, 1, 1);
    for (int y = 1600; y <= 2400; y++)
        for (int m = 1; m <= 12; m++)
            for (int d = 1; d <= 31; d++) {
                TDateTime t;
                try {
                    t = EncodeDate(y, m, d);
                } catch (const EConvertError&) {
                    // Days such as 31 April raise and are passed over without advancing the count.
                    continue;
                }
                ASSERT_EQ(t, expected) << y << "-" << m << "-" << d;
                expected++;
                // Three quarters of a day is 18:00 and must not change the date. For 1899-12-29
                // that is -1.75; adding instead would give -0.25, which belongs to day 0.
                unsigned short yy, mm, dd;
                // Before 1899-12-30 a time of day is counted away from zero.
                DecodeDate(t < 0 ? t - 0.75 : t + 0.75, yy, mm, dd);
                ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d);
            }
    // The count has moved one past 2400-12-31, so this also shows a refused day at the very end of
    // the range.
    EXPECT_EQ(expected, EncodeDate(2401, 1, 1));
}

TEST_F(Conversions, EncodeDateRejectsInvalidDays) {
    // 1900 has no 29 February while 2000, in the table further up, has one. The years 0 and 10000
    // lie just outside the accepted 1 to 9999.
    struct Case {
        int y, m, d;
    } cases[] = {
        {2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1},    {2024, 4, 31},
        {2024, 1, 0},  {2024, 1, 32}, {0, 1, 1},     {10000, 1, 1},   {-5, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NE(convertErrorOf([&] { EncodeDate(c.y, c.m, c.d); }), "(no EConvertError)")
            << c.y << "-" << c.m << "-" << c.d;
    EXPECT_NE(convertErrorOf([] { EncodeTime(24, 0, 0, 0); }), "(no EConvertError)");
    EXPECT_NE(convertErrorOf([] { EncodeTime(0, 60, 0, 0); }), "(no EConvertError)");
}

TEST_F(Conversions, DecodeTimeOfFractions) {
    // The third row is about nine microseconds short of midnight, less than the millisecond
    // DecodeTime can give. If only the time were rounded up, the result would be midnight at the
    // start of the wrong day.
    struct Case {
        TDateTime t;
        unsigned short h, n, s, ms;
        unsigned short y, m, d;
    } cases[] = {
        {at(2024, 3, 5, 13, 45, 30, 250), 13, 45, 30, 250, 2024, 3, 5},
        {36526.5, 12, 0, 0, 0, 2000, 1, 1},
        {36526.9999999999, 0, 0, 0, 0, 2000, 1, 2},  // rounds into the next day, both ways
        {-1.25, 6, 0, 0, 0, 1899, 12, 29},           // before 1899: the fraction is the time
    };
    for (const Case& c : cases) {
        unsigned short h, n, s, ms, y, m, d;
        DecodeTime(c.t, h, n, s, ms);
        DecodeDate(c.t, y, m, d);
        EXPECT_EQ((std::vector<int>{h, n, s, ms, y, m, d}),
                  (std::vector<int>{c.h, c.n, c.s, c.ms, c.y, c.m, c.d}))
            << c.t;
    }
}

TEST_F(Conversions, NowDateAndTimeAgree) {
    TDateTime now = Now(), date = Date(), time = Time();
    EXPECT_EQ(date, std::floor(date));
    // The three clock readings are taken one after the other, hence the tolerance of two seconds.
    EXPECT_NEAR(now, date + time, 2.0 / 86400);
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
    // The C library's local time is the reference, so a Now that gave UTC could differ here in the
    // date.
    std::time_t t = std::time(nullptr);
    std::tm tm;
    localtime_r(&t, &tm);
    unsigned short y, m, d;
    DecodeDate(now, y, m, d);
    EXPECT_EQ(y, tm.tm_year + 1900);
    EXPECT_EQ(m, tm.tm_mon + 1);
}

TEST_F(Conversions, DateAndTimeTextFollowTheFormats) {
    // A '/' or ':' in a format stands for the separator global, while other marks such as '-' are
    // copied as they are. Format letters work in either case. A value at exact midnight is written
    // without a time, but one second later it has one. Milliseconds are cut and not rounded:
    // 14:30:15.900 gives "14:30:15".
    struct Case {
        const char* dateFormat;
        char dateSep;
        const char* timeFormat;
        char timeSep;
        TDateTime value;
        const char* text;
    } cases[] = {
        {"dd/mm/yyyy", '/', "hh:nn:ss", ':', at(2024, 3, 5, 14, 30, 15, 900), "05/03/2024 14:30:15"},
        {"dd/mm/yyyy", '/', "hh:nn:ss", ':', at(2024, 3, 5), "05/03/2024"},
        {"dd/mm/yyyy", '/', "hh:nn:ss", ':', at(2024, 3, 5, 0, 0, 1), "05/03/2024 00:00:01"},
        {"dd/mm/yyyy", '.', "hh:nn:ss", '.', at(2024, 3, 5, 9, 5, 3), "05.03.2024 09.05.03"},
        {"d/m/yy", '/', "h:nn", ':', at(2024, 3, 5, 9, 5, 3), "5/3/24 9:05"},
        {"mm/dd/yyyy", '-', "hh:nn:ss", ':', at(1999, 12, 31, 23, 59, 59), "12-31-1999 23:59:59"},
        {"yyyy-mm-dd", '/', "hh:nn:ss", ':', at(2024, 3, 5), "2024-03-05"},
        {"dd.MM.yyyy", '.', "HH:NN:SS", ':', at(2024, 11, 25, 8, 0, 0), "25.11.2024 08:00:00"},
    };
    for (const Case& c : cases) {
        ShortDateFormat = c.dateFormat;
        DateSeparator = c.dateSep;
        LongTimeFormat = c.timeFormat;
        TimeSeparator = c.timeSep;
        EXPECT_EQ(DateTimeToStr(c.value), c.text);
        std::string text = c.text;
        // The date is what stands before the first space. In the midnight rows find returns npos
        // and substr takes the whole text.
        EXPECT_EQ(DateToStr(c.value), text.substr(0, text.find(' ')));
    }
    LongTimeFormat = "h:nn";
    EXPECT_EQ(TimeToStr(at(2024, 3, 5, 9, 5, 3)), "9:05");
    // TimeToStr writes midnight out, unlike DateTimeToStr, which leaves it away.
    LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(TimeToStr(0), "00:00:00");
}

TEST_F(Conversions, StrToDateTimeReadsDayMonthYear) {
    // A missing time means midnight, and the seconds may be left out. A two-digit year 24 is read
    // as 2024.
    struct Case {
        const char* text;
        TDateTime value;
    } cases[] = {
        {"05/03/2024", at(2024, 3, 5)},
        {"5/3/2024", at(2024, 3, 5)},
        {" 05/03/2024 ", at(2024, 3, 5)},
        {"05/03/2024 14:30", at(2024, 3, 5, 14, 30)},
        {"05/03/2024 14:30:15", at(2024, 3, 5, 14, 30, 15)},
        {"29/02/2000 00:00:00", at(2000, 2, 29)},
        {"31/12/9999 23:59:59", at(9999, 12, 31, 23, 59, 59)},
        {"05/03/24", at(2024, 3, 5)},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_DOUBLE_EQ(StrToDateTime(c.text), c.value) << c.text;
        } catch (const EConvertError& e) {
            ADD_FAILURE() << c.text << ": " << e.Message;
        }
    }
    EXPECT_EQ(StrToDate("05/03/2024"), at(2024, 3, 5));

    // The order of day and month comes from ShortDateFormat: "03/05/2024" is 5 March here, but
    // would be 3 May under the fixture's format.
    ShortDateFormat = "mm/dd/yyyy";
    EXPECT_EQ(StrToDateTime("03/05/2024 08:00"), at(2024, 3, 5, 8, 0));
    ShortDateFormat = "dd/mm/yyyy";
    // The text must use the separator global, although the format itself is still written with
    // '/'.
    DateSeparator = '.';
    EXPECT_EQ(StrToDate("05.03.2024"), at(2024, 3, 5));
}

TEST_F(Conversions, StrToDateTimeRejectsInvalidText) {
    // Besides days and times out of range, this refuses a separator other than the current one, an
    // hour without minutes, a time without a date, text after the value, and tabs at either end.
    for (const char* text : {"", "abc", "31/02/2024", "32/01/2024", "05/13/2024", "00/01/2024",
                             "05-03-2024", "05/03/2024 25:00", "05/03/2024 14:60",
                             "05/03/2024 14", "05/03/2024 14:30:15 x", "05/03/2024x",
                             "05//2024", "14:30", "\t05/03/2024", "05/03/2024\t"}) {
        EXPECT_EQ(convertErrorOf([&] { StrToDateTime(text); }),
                  std::string("'") + text + "' is not a valid date and time");
    }
    // StrToDate does not drop a time part silently; it raises with its own wording.
    EXPECT_EQ(convertErrorOf([] { StrToDate("05/03/2024 10:00"); }),
              "'05/03/2024 10:00' is not a valid date");
}

TEST_F(Conversions, DateTimeTextRoundTripsToTheSecond) {
    for (TDateTime x : {at(2024, 3, 5, 14, 30, 15, 999), at(1900, 1, 1), at(2000, 2, 29, 23, 59, 59),
                        at(1950, 6, 1, 0, 0, 0, 400), at(2024, 12, 31, 12, 0, 0, 1)}) {
        // The text keeps whole seconds, so up to 999 ms are lost and the tolerance is one second.
        // The texts of both values must still be equal, which fails if the way back lands just
        // under the second.
        TDateTime back = StrToDateTime(DateTimeToStr(x));
        EXPECT_NEAR(back, x, 1.0 / 86400) << DateTimeToStr(x);
        EXPECT_EQ(DateToStr(back), DateToStr(x));
        EXPECT_EQ(TimeToStr(back), TimeToStr(x));
    }
}

// ---- format settings from the locale --------------------------------------

// Compiles locales into a private folder (LOCPATH) and reads the settings under each.
TEST_F(Conversions, SettingsComeFromTheProcessLocale) {
    TempDir dir;
    struct Case {
        const char* name;
        char decimal;
        const char* dateFormat;
        char dateSep;
    } cases[] = {
        {"C", '.', "mm/dd/yyyy", '/'},
        {"fr_FR", ',', "dd/mm/yyyy", '/'},
        {"de_DE", ',', "dd.mm.yyyy", '.'},
    };
    const char* savedLcAll = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = savedLcAll ? savedLcAll : "";
    for (const Case& c : cases) {
        std::string locale = c.name;
        if (locale != "C") {
            // localedef exits 1 for mere warnings, so the compiled locale itself is the proof.
            std::string out = dir.path() + "/" + locale + ".UTF-8";
            // With -c the locale is written despite warnings, and the slash in the output path
            // makes localedef write to that folder and not to the system's archive.
            std::string cmd = "localedef -c -i " + locale + " -f UTF-8 " + out + " >/dev/null 2>&1";
            (void)std::system(cmd.c_str());
            if (!std::filesystem::exists(out + "/LC_NUMERIC")) {
                ADD_FAILURE() << "localedef could not make " << locale
                              << ".UTF-8: it needs the locale sources of Debian's locales package";
                continue;
            }
            setenv("LOCPATH", dir.path().c_str(), 1);
            locale += ".UTF-8";
        }
        // LC_ALL outranks the other LC_ variables and LANG, so the outcome does not depend on the
        // environment the tests run in.
        setenv("LC_ALL", locale.c_str(), 1);
        InitFormatSettingsFromLocale();
        EXPECT_EQ(DecimalSeparator, c.decimal) << c.name;
        EXPECT_EQ(ShortDateFormat, c.dateFormat) << c.name;
        EXPECT_EQ(DateSeparator, c.dateSep) << c.name;
        EXPECT_EQ(LongTimeFormat, "hh:nn:ss");
        EXPECT_EQ(TimeSeparator, ':');
    }
    // A variable that was not set is removed and not left empty. The format globals changed in the
    // loop are put back by TearDown.
    if (savedLcAll)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    unsetenv("LOCPATH");
}

// ---- text ------------------------------------------------------------------

TEST_F(Conversions, AnsiLowerCaseKnowsWindows1252Capitals) {
    // Most capitals move up by 0x20, but 0x8A moves by 0x10 to 0x9A, and 0x9F goes to 0xFF. The
    // multiplication sign 0xD7 lies among the capitals and 0xDF right after them; both must stay
    // as they are.
    EXPECT_EQ(AnsiLowerCase("ABC xyz 09 \xC0\xC9\xCE\xD6\xD8\xDE\xD7\xDF \x8A\x8C\x8E\x9F \x80"),
              "abc xyz 09 \xE0\xE9\xEE\xF6\xF8\xFE\xD7\xDF \x9A\x9C\x9E\xFF \x80");
    EXPECT_EQ(AnsiLowerCase("\xE9t\xE9"), "\xE9t\xE9");
}

TEST_F(Conversions, TrimRemovesBlanksAndControls) {
    // The length 14 is given because the text ends in a NUL, which the plain constructor would
    // stop at. The literal is split after \x01 since the letters "ab" would be read as more hex
    // digits. The no-break space 0xA0 is not a blank for Trim.
    std::string padded("\t \r\n\x01" "ab c\xA0" " \x1A\n\0", 14);
    EXPECT_EQ(Trim(padded), "ab c\xA0");
    EXPECT_EQ(TrimRight(padded), "\t \r\n\x01" "ab c\xA0");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(TrimRight(""), "");
}
