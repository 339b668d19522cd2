// FormatNumber: the progress bar's value-to-text routine.
//
// The digits come from a fixed, deliberately simple procedure (scale to a
// mantissa times a power of ten in extended precision, take 18 digits, round
// by looking at a single digit) rather than from printf, because the text has
// to match that procedure digit for digit, quirks included: halves round away
// from zero on the decimal digits, digits past the 18th read as zeros, and a
// subnormal value is scaled with whatever precision the power of ten keeps
// down there.
//
// Everything here relies on long double being the x87 80-bit format with
// round-to-nearest in force, and on -ffp-contract=off.

#include "KVT_ProgBar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long long maxWidth = 255;
constexpr int maxDecimals = 216;
constexpr int digitCount = 18; // digits taken from mantissa x 10^17
constexpr int minMantissa = 2; // exponent form: significant digits
constexpr int maxMantissa = 18;
constexpr int exponentOverhead = 8; // sign, '.', 'E', exponent sign, 4 digits
constexpr int exponentDigits = 4;

// Two divisions suffice for every extended value (the first lands within a
// decade of [1, 16), the second corrects that); the cap only guarantees that
// the loop ends.
constexpr int maxScaleSteps = 8;

// Correctly rounded extended value of 10^exponent, subnormal range included.
// Repeated multiplication and powl both drift for a large |exponent|; glibc's
// strtold rounds exactly (and "1e<exponent>" has no decimal point for the
// locale to change). A number needs at most three of these, so they are not
// cached. From 10^0 to 10^27 the power is exact in extended (5^27 < 2^64),
// so a product of tens gives the same value without parsing a string.
long double powerOfTen(int exponent)
{
    if (exponent >= 0 && exponent <= 27) {
        long double power = 1;
        for (int i = 0; i < exponent; ++i)
            power *= 10;
        return power;
    }
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", exponent);
    return std::strtold(text, nullptr);
}

// floor(x / 65536), also for negative x (C++ division truncates).
int floorDiv65536(int x) { return x >= 0 ? x / 65536 : -((-x + 65535) / 65536); }

// The integer b with 2^b <= q < 2^(b+1), for positive finite q (subnormals too).
int binaryExponent(long double q)
{
    int e = 0;
    std::frexp(q, &e); // q = f x 2^e with f in [0.5, 1)
    return e - 1;
}

long double divideByPowerOfTen(long double q, int exponent)
{
    const long double power = powerOfTen(exponent);
    if (power == 0.0L) {
        // 10^-4951 lies below half the smallest subnormal and rounds to zero;
        // only the three smallest subnormals ask for it. Dividing in two steps
        // keeps their quotient finite.
        return q / powerOfTen(exponent / 2) / powerOfTen(exponent - exponent / 2);
    }
    return q / power;
}

// Splits magnitude into mantissa x 10^exponent with the mantissa in [1, 16)
// (0 for a magnitude of 0): returns the mantissa, stores the exponent.
// 19728 / 65536 is just below log10(2), so no division overshoots by more
// than one decade.
long double scaleToUnitDecade(long double magnitude, int& exponent)
{
    exponent = 0;
    if (magnitude == 0.0L)
        return magnitude;
    long double q = magnitude;
    for (int step = 0; step < maxScaleSteps; ++step) {
        const int decades = floorDiv65536(19728 * binaryExponent(q));
        if (decades == 0)
            break;
        q = divideByPowerOfTen(q, decades);
        exponent += decades;
    }
    return q;
}

// The last `count` decimal digits of `value`, with leading zeros.
std::string zeroPadded(std::uint64_t value, int count)
{
    std::string text(static_cast<std::size_t>(count), '0');
    for (int i = count - 1; i >= 0 && value > 0; --i, value /= 10)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return text;
}

// The significant digits of mantissa x 10^exponent: the 18 digits of
// round(mantissa x 10^17), preceded by an extra leading "1" when that integer
// reaches 10^18 (a mantissa of 10 or more, or one just below 10 rounding up).
// Digits past the end read as '0'.
struct DigitString {
    // In place rather than a string: 18 or 19 characters are past what a
    // string holds without an allocation, and every paint of a value makes one.
    std::array<char, digitCount + 1> digits{};
    std::size_t size = 0;
    int exponent = 0;
    bool extraLeadingDigit = false;

    char at(std::size_t i) const { return i < size ? digits[i] : '0'; }
};

DigitString makeDigitString(long double mantissa, int exponent)
{
    constexpr std::uint64_t tenTo18 = 1000000000000000000ULL;
    // The mantissa is below 16, so the product stays below 1.6e18 and fits
    // the integer; the product and its rounding (ties to even) are both done
    // in extended. rint rounds as nearbyint does (ties to even under the
    // default rounding) without saving and restoring the x87 environment.
    const long double scaled = mantissa * 1e17L;
    std::uint64_t n = static_cast<std::uint64_t>(std::rint(scaled));

    DigitString result;
    result.exponent = exponent;
    result.extraLeadingDigit = n >= tenTo18;
    if (result.extraLeadingDigit)
        n -= tenTo18;
    // The 18 digits with leading zeros, after the extra "1" when there is one.
    std::size_t at = 0;
    if (result.extraLeadingDigit)
        result.digits[at++] = '1';
    for (int i = digitCount - 1; i >= 0; --i, n /= 10)
        result.digits[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
    result.size = at + digitCount;
    return result;
}

// The first `count` digits, rounded by the single digit that follows them:
// 5 or more carries into the last digit (and leftward through 9s), anything
// less is dropped. A carry out of the first digit yields count + 1 digits
// starting with "1".
std::string roundedPrefix(const DigitString& d, int count)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        out += d.at(static_cast<std::size_t>(i));
    if (d.at(static_cast<std::size_t>(count)) < '5')
        return out;
    for (int i = count - 1; i >= 0; --i) {
        if (out[static_cast<std::size_t>(i)] != '9') {
            ++out[static_cast<std::size_t>(i)];
            return out;
        }
        out[static_cast<std::size_t>(i)] = '0';
    }
    return "1" + out;
}

std::string padLeft(std::string text, long long width)
{
    if (static_cast<long long>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// "-ddd.ddd": the integer digits (the extra leading digit and exponent + 1 more),
// then `decimals` digits, rounded as one number.
std::string fixedText(const DigitString& d, bool negative, int decimals)
{
    const int integerDigits = (d.extraLeadingDigit ? 1 : 0) + d.exponent + 1;
    const std::string number = roundedPrefix(d, integerDigits + decimals);
    const std::size_t pointAt = number.size() - static_cast<std::size_t>(decimals);

    std::string text = negative ? "-" : "";
    text += number.substr(0, pointAt);
    if (decimals > 0) {
        text += '.';
        text += number.substr(pointAt);
    }
    return text;
}

// "sd.ddddE+dddd" with `significant` mantissa digits; s is ' ' or '-'.
std::string exponentText(const DigitString& d, bool negative, int significant)
{
    std::string mantissa = roundedPrefix(d, significant);
    int exponent = d.exponent + (d.extraLeadingDigit ? 1 : 0);
    if (static_cast<int>(mantissa.size()) > significant) {
        mantissa.resize(static_cast<std::size_t>(significant)); // "100..0"
        ++exponent;
    }
    // |exponent| stays below 4960, so four digits always suffice.
    const auto magnitude = static_cast<std::uint64_t>(std::abs(exponent));

    std::string text(1, negative ? '-' : ' ');
    text += mantissa[0];
    text += '.';
    text += mantissa.substr(1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    text += zeroPadded(magnitude, exponentDigits);
    return text;
}

// The basic conversion: right-aligned in `width` characters, fixed with
// `decimals` decimals when that is 0 or more and the magnitude is below
// 2^120, exponent form otherwise.
std::string convertNumber(long double x, long long width, int decimals)
{
    width = std::min(width, maxWidth);

    // Self-comparison also catches the x87's invalid encodings (unnormals,
    // pseudo-infinities), which compare unordered like a NaN.
    if (x != x)
        return padLeft("Nan", width);
    if (std::isinf(x))
        return padLeft(x > 0 ? "+Inf" : "-Inf", width);

    // The sign bit, so that -0 and negatives that round to zero keep their "-".
    const bool negative = std::signbit(x);
    const long double magnitude = std::fabs(x);
    const long double fixedLimit = 0x1p120L; // about 1.33e36

    int exponent = 0;
    if (decimals >= 0 && magnitude < fixedLimit) {
        decimals = std::min(decimals, maxDecimals);
        // Below 10 the value itself already has one integer digit (or none).
        const long double mantissa = magnitude < 10.0L ? magnitude : scaleToUnitDecade(magnitude, exponent);
        return padLeft(fixedText(makeDigitString(mantissa, exponent), negative, decimals), width);
    }

    const int significant = static_cast<int>(std::clamp<long long>(width - exponentOverhead, minMantissa, maxMantissa));
    const long double mantissa = scaleToUnitDecade(magnitude, exponent);
    return padLeft(exponentText(makeDigitString(mantissa, exponent), negative, significant), width);
}

// Code -2: drops the first two of the four exponent digits. When those were
// not "00" the exponent does not fit and the whole text becomes asterisks.
// Only a text that ends five characters after its first 'E' (the exponent's
// sign and four digits) is touched. Without an 'E' the sign counts as
// standing at 0, so a five-character text without one is treated the same way.
void shortenExponent(std::string& text)
{
    const std::size_t e = text.find('E');
    const std::size_t signAt = e == std::string::npos ? 0 : e + 1;
    if (text.size() != signAt + 5)
        return;
    // The two digits that follow the sign.
    const bool bothZero = text[signAt + 1] == '0' && text[signAt + 2] == '0';
    text.erase(signAt + 1, 2);
    if (!bothZero)
        text.assign(text.size(), '*');
}

// Negative widths: leading spaces become zeros, and a minus sign that stood
// behind them moves to the front.
void zeroFill(std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        text[i++] = '0';
    if (i < text.size() && text[i] == '-') {
        text[i] = '0';
        text[0] = '-';
    }
}

} // namespace

std::string FormatNumber(int FieldWidth, int DecimalsCode, long double Value)
{
    // 64-bit so that the magnitude of INT_MIN (and that plus 2) is exact.
    const long long width = std::llabs(static_cast<long long>(FieldWidth));

    std::string text;
    if (DecimalsCode == -2) {
        // Two more columns, given back when the exponent loses two digits.
        text = convertNumber(Value, width + 2, -1);
        shortenExponent(text);
    } else {
        text = convertNumber(Value, width, DecimalsCode);
    }
    if (FieldWidth < 0)
        zeroFill(text);
    return text;
}

// Linear in the format's length; each placeholder adds one FormatNumber text.
std::string FormatValueText(const std::string& TextFormat, int DecimalsCode, double Value, double Min, double Max)
{
    const auto number = [DecimalsCode](long double x) { return FormatNumber(1, DecimalsCode, x); };
    const auto percentage = [&]() -> std::string {
        // The bar's own ratio, in the same order: the quotient
        // (Value - Min) / range first, then the product with 100.
        const long double range = static_cast<long double>(Max) - Min;
        if (range == 0)
            return "0";
        return number((static_cast<long double>(Value) - Min) / range * 100);
    };
    std::string text;
    for (std::size_t i = 0; i < TextFormat.size(); ++i) {
        if (TextFormat[i] != '%' || i + 1 == TextFormat.size()) {
            text += TextFormat[i];
            continue;
        }
        switch (TextFormat[i + 1]) {
        case 'v': text += number(Value); break;
        case 'p': text += percentage(); break;
        case 'm': text += number(Max); break;
        case 'n': text += number(Min); break;
        case '%': text += '%'; break;
        default: text += TextFormat.substr(i, 2); break; // unknown: kept as it stands
        }
        ++i;
    }
    return text;
}
