// FormatNumber: the progress bar's value-to-text routine.
//
// The digits come from a fixed, deliberately simple procedure (scale to
// m x 10^E in extended precision, take 18 digits, round by looking at a single
// digit) rather than from printf, because the text has to match that procedure
// digit for digit, quirks included: halves round away from zero on the
// decimal digits, digits past the 18th read as zeros, and a subnormal value
// is scaled with whatever precision 10^k keeps down there.
//
// Everything here relies on long double being the x87 80-bit format with
// round-to-nearest in force, and on -ffp-contract=off.

#include "KVT_ProgBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long long kMaxWidth = 255;
constexpr int kMaxDecimals = 216;
constexpr int kDigitCount = 18;      // digits taken from m x 10^17
constexpr int kMinMantissa = 2;      // exponent form: significant digits
constexpr int kMaxMantissa = 18;
constexpr int kExponentOverhead = 8; // sign, '.', 'E', exponent sign, 4 digits
constexpr int kExponentDigits = 4;

// Two divisions suffice for every extended value (the first lands within a
// decade of [1, 16), the second corrects that); the cap only guarantees that
// the loop ends.
constexpr int kMaxScaleSteps = 8;

// Correctly rounded extended value of 10^k, subnormal range included.
// Repeated multiplication and powl both drift for large |k|; glibc's strtold
// rounds exactly (and "1eK" has no decimal point for the locale to change).
// A number needs at most three of these, so they are not cached.
long double PowerOfTen(int k)
{
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    return std::strtold(text, nullptr);
}

// floor(x / 65536), also for negative x (C++ division truncates).
int FloorDiv65536(int x)
{
    return x >= 0 ? x / 65536 : -((-x + 65535) / 65536);
}

// The integer b with 2^b <= q < 2^(b+1), for positive finite q (subnormals too).
int BinaryExponent(long double q)
{
    int e = 0;
    std::frexp(q, &e); // q = f x 2^e with f in [0.5, 1)
    return e - 1;
}

long double DivideByPowerOfTen(long double q, int k)
{
    const long double p = PowerOfTen(k);
    if (p == 0.0L) {
        // 10^-4951 lies below half the smallest subnormal and rounds to zero;
        // only the three smallest subnormals ask for it. Dividing in two steps
        // keeps their quotient finite.
        return q / PowerOfTen(k / 2) / PowerOfTen(k - k / 2);
    }
    return q / p;
}

// Writes a = m x 10^E with m in [1, 16) (m = 0 for a = 0). 19728 / 65536 is
// just below log10(2), so k never overshoots by more than one decade.
long double ScaleToUnitDecade(long double a, int& E)
{
    E = 0;
    if (a == 0.0L)
        return a;
    long double q = a;
    for (int step = 0; step < kMaxScaleSteps; ++step) {
        const int k = FloorDiv65536(19728 * BinaryExponent(q));
        if (k == 0)
            break;
        q = DivideByPowerOfTen(q, k);
        E += k;
    }
    return q;
}

// The last `count` decimal digits of `value`, with leading zeros.
std::string ZeroPadded(std::uint64_t value, int count)
{
    std::string text(static_cast<std::size_t>(count), '0');
    for (int i = count - 1; i >= 0 && value > 0; --i, value /= 10)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return text;
}

// The significant digits of m x 10^E: the 18 digits of round(m x 10^17),
// preceded by an extra leading "1" when that integer reaches 10^18 (m >= 10,
// or m just below 10 rounding up). Digits past the end read as '0'.
struct DigitString {
    std::string digits;
    int exponent = 0;
    bool extraLeadingDigit = false;

    char At(std::size_t i) const { return i < digits.size() ? digits[i] : '0'; }
};

DigitString MakeDigitString(long double m, int E)
{
    constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;
    // m < 16, so the product stays below 1.6e18 and fits the integer; the
    // product and its rounding (ties to even) are both done in extended.
    const long double scaled = m * 1e17L;
    std::uint64_t n = static_cast<std::uint64_t>(std::nearbyint(scaled));

    DigitString result;
    result.exponent = E;
    result.extraLeadingDigit = n >= kTenTo18;
    if (result.extraLeadingDigit)
        n -= kTenTo18;
    result.digits = ZeroPadded(n, kDigitCount);
    if (result.extraLeadingDigit)
        result.digits.insert(result.digits.begin(), '1');
    return result;
}

// The first `count` digits, rounded by the single digit that follows them:
// 5 or more carries into the last digit (and leftward through 9s), anything
// less is dropped. A carry out of the first digit yields count + 1 digits
// starting with "1".
std::string RoundedPrefix(const DigitString& d, int count)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        out += d.At(static_cast<std::size_t>(i));
    if (d.At(static_cast<std::size_t>(count)) < '5')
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

std::string PadLeft(std::string text, long long width)
{
    if (static_cast<long long>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// "-ddd.ddd": the integer digits (the extra leading digit and E + 1 more),
// then `decimals` digits, rounded as one number.
std::string FixedText(const DigitString& d, bool negative, int decimals)
{
    const int integerDigits = (d.extraLeadingDigit ? 1 : 0) + d.exponent + 1;
    const std::string number = RoundedPrefix(d, integerDigits + decimals);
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
std::string ExponentText(const DigitString& d, bool negative, int significant)
{
    std::string mantissa = RoundedPrefix(d, significant);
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
    text += ZeroPadded(magnitude, kExponentDigits);
    return text;
}

// The basic conversion: right-aligned in `width` characters, fixed with
// `decimals` decimals when that is 0 or more and the magnitude is below
// 2^120, exponent form otherwise.
std::string ConvertNumber(long double x, long long width, int decimals)
{
    width = std::min(width, kMaxWidth);

    // Self-comparison also catches the x87's invalid encodings (unnormals,
    // pseudo-infinities), which compare unordered like a NaN.
    if (x != x)
        return PadLeft("Nan", width);
    if (std::isinf(x))
        return PadLeft(x > 0 ? "+Inf" : "-Inf", width);

    // The sign bit, so that -0 and negatives that round to zero keep their "-".
    const bool negative = std::signbit(x);
    const long double a = std::fabs(x);
    const long double kFixedLimit = 0x1p120L; // about 1.33e36

    int E = 0;
    if (decimals >= 0 && a < kFixedLimit) {
        decimals = std::min(decimals, kMaxDecimals);
        // Below 10 the value itself already has one integer digit (or none).
        const long double m = a < 10.0L ? a : ScaleToUnitDecade(a, E);
        return PadLeft(FixedText(MakeDigitString(m, E), negative, decimals), width);
    }

    const int significant = static_cast<int>(
        std::clamp<long long>(width - kExponentOverhead, kMinMantissa, kMaxMantissa));
    const long double m = ScaleToUnitDecade(a, E);
    return PadLeft(ExponentText(MakeDigitString(m, E), negative, significant), width);
}

// Code -2: drops the first two of the four exponent digits. When those were
// not "00" the exponent does not fit and the whole text becomes asterisks.
// Only a text of the exponent shape's length (the 'E' five from the end) is
// touched; P is 0 when there is no 'E', so a five-character text without one
// is treated the same way.
void ShortenExponent(std::string& text)
{
    const std::size_t e = text.find('E');
    const std::size_t P = e == std::string::npos ? 0 : e + 1; // 1-based
    if (text.size() != P + 5)
        return;
    // 1-based positions P + 2 and P + 3 are 0-based P + 1 and P + 2.
    const bool bothZero = text[P + 1] == '0' && text[P + 2] == '0';
    text.erase(P + 1, 2);
    if (!bothZero)
        text.assign(text.size(), '*');
}

// Negative widths: leading spaces become zeros, and a minus sign that stood
// behind them moves to the front.
void ZeroFill(std::string& text)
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
        text = ConvertNumber(Value, width + 2, -1);
        ShortenExponent(text);
    } else {
        text = ConvertNumber(Value, width, DecimalsCode);
    }
    if (FieldWidth < 0)
        ZeroFill(text);
    return text;
}

// Linear in the format's length; each placeholder adds one FormatNumber text.
std::string FormatValueText(const std::string& TextFormat, int DecimalsCode, double Value, double Min, double Max)
{
    const auto number = [DecimalsCode](long double x) { return FormatNumber(1, DecimalsCode, x); };
    const auto percentage = [&]() -> std::string {
        // The bar's own ratio, in the same order: r first, then the product.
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
