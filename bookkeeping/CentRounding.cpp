#include "CentRounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Beyond this many scaled units the count would no longer be exact in a double.
const double countLimit = 9.0e17;

// The value's 15-significant-digit decimal form as a double.
double fifteenDigits(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
}

// floor(magnitude × 10^decimals) read off the 15-significant-digit decimal form, so the
// binary error of a value like 1.18 (held as 1.17999...) cannot lose a unit.
long long truncatedUnits(double magnitude, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", magnitude);  // d.dddddddddddddde±XX
    int exponent = std::atoi(text + 17);
    char digits[15];
    digits[0] = text[0];
    for (int i = 0; i < 14; i++) digits[i + 1] = text[2 + i];
    int kept = exponent + 1 + decimals;  // digits at or above the last place
    if (kept <= 0) return 0;
    long long units = 0;
    for (int i = 0; i < kept; i++) units = units * 10 + (i < 15 ? digits[i] - '0' : 0);
    return units;
}

}  // namespace

AnsiString CentText(double value, int decimals) {
    double scale = std::pow(10.0, -decimals);
    if (value < 0) {
        if (!(-value * std::pow(10.0, decimals) < countLimit)) return FloatToStr(value);
        long long units = -truncatedUnits(-value, decimals);
        return FloatToStr(units * scale);
    }
    double v = fifteenDigits(value);
    for (int i = 0; i < decimals; i++) v = v * 10;
    if (!(v < countLimit)) return FloatToStr(value);
    long long units = (long long)v;
    v = v * 10;
    if (v - (double)(10 * units) >= 5.0) units = units + 1;
    return FloatToStr(units * scale);
}
