// libFuzzer target for FormatNumber.
//
// Input: bytes 0-3 field width, 4-7 decimals code (both little-endian int32),
// 8-17 the raw 80-bit value (any bit pattern, invalid x87 encodings included).
// Missing bytes read as zero. Every result is checked against properties that
// hold for all inputs: its alphabet and length, the shape of the fixed and
// exponent texts, the sign, the closeness of the digits to the value, and that
// negating the value only changes the sign.
#include "KVT_ProgBar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/FuzzSupport.h"

namespace {

using kvt::fuzz::Require;

struct Input {
    int width = 0;
    int code = 0;
    long double value = 0;
};

Input Decode(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[18] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Input in;
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    in.width = static_cast<int>(word);
    std::memcpy(&word, bytes + 4, 4);
    in.code = static_cast<int>(word);
    std::uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, bytes + 8, 10);
    std::memcpy(&in.value, raw, sizeof raw);
    return in;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllOf(const std::string& s, std::size_t from, std::size_t to, char c)
{
    for (std::size_t i = from; i < to; ++i)
        if (s[i] != c)
            return false;
    return true;
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (!IsDigit(s[i]))
            return false;
    return true;
}

// The field that the basic conversion fills: |W| (two more for code -2), at
// most 255.
long long EffectiveWidth(const Input& in)
{
    const long long w = std::llabs(static_cast<long long>(in.width)) + (in.code == -2 ? 2 : 0);
    return std::min(w, 255LL);
}

// Left of the number: spaces and a sign column or minus for a positive width;
// zeros with the minus moved to the front for a negative one. The exponent
// form has a sign column, a space for a positive value, which the zero fill
// also turns into '0'.
void CheckPrefix(const std::string& text, std::size_t end, bool zeroFill, bool negative, bool signColumn)
{
    if (!zeroFill) {
        std::size_t spaces = 0;
        while (spaces < end && text[spaces] == ' ')
            ++spaces;
        if (negative) {
            Require(spaces + 1 == end && text[spaces] == '-');
        } else {
            Require(spaces == end);
            Require(!signColumn || spaces >= 1);
        }
        return;
    }
    if (negative) {
        Require(end >= 1 && text[0] == '-' && AllOf(text, 1, end, '0'));
    } else {
        Require(AllOf(text, 0, end, '0'));
        Require(!signColumn || end >= 1); // the sign column's space became '0'
    }
}

void CheckNonFinite(const Input& in, const std::string& text)
{
    const bool isNan = in.value != in.value;
    std::string expected = isNan ? "Nan" : (in.value > 0 ? "+Inf" : "-Inf");
    const auto w = static_cast<std::size_t>(EffectiveWidth(in));
    if (expected.size() < w)
        expected.insert(0, w - expected.size(), ' ');
    if (in.code == -2 && expected.size() == 5) // no 'E': the length rule sees P = 0
        expected = "***";
    if (in.width < 0) {
        std::size_t i = 0;
        while (i < expected.size() && expected[i] == ' ')
            expected[i++] = '0';
        if (i < expected.size() && expected[i] == '-') {
            expected[i] = '0';
            expected[0] = '-';
        }
    }
    Require(text == expected);
}

void CheckFixed(const Input& in, const std::string& text)
{
    const auto decimals = static_cast<std::size_t>(std::min(in.code, 216));
    const auto w = static_cast<std::size_t>(EffectiveWidth(in));
    const bool negative = std::signbit(in.value);

    // From the right: decimals, '.', then the integer digits.
    std::size_t end = text.size();
    if (decimals > 0) {
        Require(end >= decimals + 2);
        Require(AllDigits(text, end - decimals, end) && text[end - decimals - 1] == '.');
        end -= decimals + 1;
    }
    Require(text.find('.') == (decimals > 0 ? end : std::string::npos));
    std::size_t start = end;
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    Require(start < end);

    const bool zeroFill = in.width < 0;
    CheckPrefix(text, start, zeroFill, negative, false);
    Require(text.size() >= w);
    if (text.size() > w) {
        // Nothing was filled: no leading zero except a lone integer "0", and
        // below 2^120 at most 37 integer digits, even after a rounding carry.
        const std::size_t first = negative ? 1 : 0;
        Require(text[first] != '0' || first + 1 == end);
        Require(end - first <= 37);
    }

    // Digits within half a unit of the last decimal, plus the 18-digit limit.
    const long double parsed = std::strtold(text.c_str(), nullptr);
    const long double a = std::fabs(in.value);
    const long double tolerance =
        0.5L * std::pow(10.0L, -static_cast<long double>(decimals)) * (1 + 1e-12L) + std::max(a, 1.0L) * 2e-17L;
    Require(std::fabs(parsed - in.value) <= tolerance);
}

void CheckExponent(const Input& in, const std::string& text)
{
    const long long w = EffectiveWidth(in);
    const int significant = static_cast<int>(std::clamp(w - 8, 2LL, 18LL));
    const bool shortened = in.code == -2;
    const std::size_t exponentDigits = shortened ? 2 : 4;
    const auto length = static_cast<std::size_t>(std::max(w, significant + 8LL) - (shortened ? 2 : 0));
    Require(text.size() == length);

    if (shortened && text.find('*') != std::string::npos) {
        Require(AllOf(text, 0, text.size(), '*'));
        return;
    }

    // From the right: exponent digits, its sign, 'E', mantissa "d.ddd".
    const auto n = static_cast<std::size_t>(significant);
    const std::size_t tail = exponentDigits + 2 + n + 1; // "d." + n-1 digits + "E+" + digits
    Require(text.size() >= tail);
    const std::size_t start = text.size() - tail;
    Require(IsDigit(text[start]) && text[start + 1] == '.');
    Require(AllDigits(text, start + 2, start + 1 + n));
    Require(text[start + 1 + n] == 'E');
    const char expSign = text[start + 2 + n];
    Require(expSign == '+' || expSign == '-');
    Require(AllDigits(text, start + 3 + n, text.size()));

    const bool negative = std::signbit(in.value);
    CheckPrefix(text, start, in.width < 0, negative, true);

    // Only zero has a leading mantissa digit 0, with exponent +0.
    const bool zero = in.value == 0;
    Require((text[start] == '0') == zero);
    const int exponent = std::atoi(text.c_str() + start + 2 + n);
    if (zero)
        Require(exponent == 0 && expSign == '+');

    // Closeness, away from the ends of the range: there 10^k either overflows
    // the parse or keeps too few bits in the subnormals to scale accurately.
    const long double a = std::fabs(in.value);
    if (!zero && std::abs(exponent) < 4900 && a > 1e-4900L) {
        const long double parsed = std::strtold(text.c_str() + start, nullptr);
        const long double unit = std::pow(10.0L, static_cast<long double>(exponent - significant + 1));
        const long double tolerance = 0.5L * unit * (1 + 1e-12L) + a * 2e-17L;
        Require(std::fabs(std::fabs(parsed) - a) <= tolerance);
    }
}

// For a positive width, the text of -|x| is that of |x| with a minus in front
// of the number, in place of a fill space or the exponent form's sign column.
void CheckSignSymmetry(const Input& in)
{
    const int width = static_cast<int>(std::min(std::llabs(static_cast<long long>(in.width)), 300LL));
    const long double a = std::fabs(in.value);
    const std::string plus = FormatNumber(width, in.code, a);
    const std::string minus = FormatNumber(width, in.code, -a);
    if (plus.find('*') != std::string::npos) {
        Require(minus == plus);
        return;
    }
    const std::size_t p = plus.find_first_not_of(' ');
    const std::size_t m = minus.find_first_not_of(' ');
    Require(p != std::string::npos && m != std::string::npos);
    Require(minus[m] == '-' && minus.substr(m + 1) == plus.substr(p));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input in = Decode(data, size);
    const std::string text = FormatNumber(in.width, in.code, in.value);

    Require(!text.empty());
    Require(text.find_first_not_of(" 0123456789.-+E*InfNa") == std::string::npos);
    // Code -2 takes two columns more and gives them back with the exponent
    // digits, so its text falls short of a width above 253.
    const long long absWidth = std::llabs(static_cast<long long>(in.width));
    const long long minLength = in.code == -2 ? std::min(absWidth, 253LL) : std::min(absWidth, 255LL);
    Require(static_cast<long long>(text.size()) >= minLength);
    // The longest fixed text, "-" + 37 integer digits + "." + 216 decimals,
    // is just as long as the widest field.
    Require(text.size() <= 255);

    if (in.value != in.value || std::isinf(in.value)) {
        CheckNonFinite(in, text);
        return 0;
    }
    if (in.code >= 0 && std::fabs(in.value) < 0x1p120L)
        CheckFixed(in, text);
    else
        CheckExponent(in, text);
    CheckSignSymmetry(in);
    return 0;
}
