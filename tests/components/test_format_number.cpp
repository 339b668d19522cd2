// FormatNumber: fixed and exponent texts, rounding, the two-digit exponent
// code and the zero fill of negative widths.
#include <gtest/gtest.h>

#include "KVT_ProgBar.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Case {
    int width;
    int code;
    long double value;
    std::string expected;
};

std::string Describe(const Case& c)
{
    char text[96];
    std::snprintf(text, sizeof text, "width %d, code %d, value %La", c.width, c.code, c.value);
    return text;
}

void ExpectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        EXPECT_EQ(FormatNumber(c.width, c.code, c.value), c.expected);
    }
}

using Limits = std::numeric_limits<long double>;
const long double kNan = Limits::quiet_NaN();
const long double kInf = Limits::infinity();
const long double kMax = Limits::max();
const long double kTrueMin = Limits::denorm_min();

// Values are double literals widened to extended, as the progress bar passes them.
TEST(FormatNumber, DocumentedCases)
{
    ExpectAll({
        {1, 0, 10, "10"},
        {1, 1, 70, "70.0"},
        {1, 0, 2.5, "3"},
        {1, 0, 3.5, "4"},
        {1, 0, -2.5, "-3"},
        {1, 0, -0.4, "-0"},
        {1, 1, -0.04, "-0.0"},
        {1, 2, 0.125, "0.13"},
        {1, 2, 2.675, "2.67"},   // the double lies below 2.675
        {1, 3, 0.0015, "0.002"}, // the double lies just below, yet 18 digits round up
        {1, 10, 2.0 / 3.0, "0.6666666667"},
        {1, 1, 9.96, "10.0"},
        {1, 0, 0.5, "1"},
        {1, -1, 70, " 7.0E+0001"},
        {1, -2, 70, " 7.0E+01"},
        {1, -2, 12.6, " 1.3E+01"},
        {1, -2, 15.5, " 1.6E+01"},
        {1, -2, 9.96, " 1.0E+01"},
        {1, -2, 99.95, " 1.0E+02"},
        {1, -2, 0, " 0.0E+00"},
        {1, -2, 0.001, " 1.0E-03"},
        {1, -2, -0.001, "-1.0E-03"},
        {1, -3, 70, " 7.0E+0001"},
        {1, -1, -3.75, "-3.8E+0000"},
        {1, -2, 1E100, "********"},
        {1, -2, 1E-100, "********"},
        {12, -1, 1234.5678, " 1.235E+0003"},
        {10, -2, 1234.5678, " 1.235E+03"},
        {-10, -2, 1234.5678, "01.235E+03"},
        {-10, -1, -1234.5678, "-1.2E+0003"},
        {8, 2, -3.75, "   -3.75"},
        {-8, 2, -3.75, "-0003.75"},
        {-8, 2, 3.75, "00003.75"},
        {-6, 0, 42, "000042"},
        {6, 0, 42, "    42"},
        {1, 0, 1.4E36, " 1.4E+0036"},
    });
}

TEST(FormatNumber, NonFiniteValuesArePaddedWords)
{
    ExpectAll({
        {6, 2, kNan, "   Nan"},
        {1, 0, kInf, "+Inf"},
        {1, -1, -kInf, "-Inf"},
        {-6, 0, -kInf, "-00Inf"}, // the minus moves in front of the zero fill
        {-6, -1, kNan, "000Nan"},
        // Code -2 widens by two; "+Inf" (4 long) is not of the length it shortens.
        {1, -2, kInf, "+Inf"},
        {4, -2, kNan, "   Nan"},
        // A five-character text without an 'E' is of that length, though, and a
        // non-"00" pair turns it into asterisks.
        {3, -2, kNan, "***"},
        {3, -2, -kInf, "***"},
    });
}

TEST(FormatNumber, NegativeZeroAndTinyNegativesKeepTheMinus)
{
    ExpectAll({
        {1, 0, -0.0, "-0"},
        {1, 2, -0.0, "-0.00"},
        {1, -1, -0.0, "-0.0E+0000"},
        {1, -2, -0.0, "-0.0E+00"},
        {-6, 1, -0.0, "-000.0"},
        {1, 1, -1e-300, "-0.0"},
        {1, 0, 0.0, "0"},
    });
}

TEST(FormatNumber, WidthAndDecimalsAreCapped)
{
    EXPECT_EQ(FormatNumber(300, 0, 1), std::string(254, ' ') + "1");
    EXPECT_EQ(FormatNumber(-300, 0, 5), std::string(254, '0') + "5");
    EXPECT_EQ(FormatNumber(INT_MIN, 0, 1), std::string(254, '0') + "1");
    EXPECT_EQ(FormatNumber(INT_MAX, -1, 1), std::string(229, ' ') + " 1.00000000000000000E+0000");
    // Code -2 caps the widened field at 255 and then drops two exponent digits.
    EXPECT_EQ(FormatNumber(254, -2, 1), std::string(229, ' ') + " 1.00000000000000000E+00");
    EXPECT_EQ(FormatNumber(INT_MAX, -2, 1), FormatNumber(254, -2, 1));

    const std::string third = "0.33333333333333331" + std::string(199, '0');
    EXPECT_EQ(FormatNumber(1, 216, 1.0 / 3.0), third);
    EXPECT_EQ(FormatNumber(1, 1000, 1.0 / 3.0), third);
    EXPECT_EQ(FormatNumber(1, INT_MAX, 0.5), "0.5" + std::string(215, '0'));
}

TEST(FormatNumber, NonNegativeCodesSwitchToExponentFormAtTwoTo120)
{
    const long double limit = 0x1p120L;
    const long double below = std::nextafter(limit, 0.0L);
    ExpectAll({
        {1, 0, limit, " 1.3E+0036"},
        {1, 5, -limit, "-1.3E+0036"},
        {12, 3, 1e40, " 1.000E+0040"}, // digits follow the width, not the code
        // Just below, all 37 integer digits are written; past the 19th they are 0.
        {1, 0, below, "1329227995784915873000000000000000000"},
        {1, 2, -below, "-1329227995784915873000000000000000000.00"},
        {-40, 0, below, "0001329227995784915873000000000000000000"},
    });
}

// 18 digits are taken; anything further reads as 0 and never rounds.
TEST(FormatNumber, DigitsPastTheEighteenthReadAsZero)
{
    ExpectAll({
        {1, 20, 1.0 / 3.0, "0.33333333333333331000"},
        {1, 0, 0x1p64L, "18446744073709551600"},
        {1, 0, 1e20, "100000000000000000000"},
        {1, 0, 123456789012345678901234.0, "123456789012345685800000"},
        {26, -1, 1, " 1.00000000000000000E+0000"},
    });
}

// Up to 10^27 the power of ten is exact in extended, so a digit times it
// scales back to that digit exactly, in both forms.
TEST(FormatNumber, DigitTimesAPowerOfTenKeepsItsDigit)
{
    for (int exponent = 0; exponent <= 27; ++exponent)
        for (int digit : {1, 3, 7, 9}) {
            const std::string text = std::to_string(digit) + "e" + std::to_string(exponent);
            SCOPED_TRACE(text);
            const long double value = std::strtold(text.c_str(), nullptr);
            char exponentForm[32];
            std::snprintf(exponentForm, sizeof exponentForm, " %d.0E+%04d", digit, exponent);
            EXPECT_EQ(FormatNumber(1, -1, value), exponentForm);
            if (exponent <= 17) {
                EXPECT_EQ(FormatNumber(1, 1, value), std::to_string(digit) + std::string(exponent, '0') + ".0");
            }
        }
}

// Unlike the rounding at a decimal, the 18-digit integer m x 10^17 rounds
// half to even: 1 + 2^-18 and 1 + 3 x 2^-18 make it end in exactly .5.
TEST(FormatNumber, DigitIntegerRoundsHalfToEven)
{
    ExpectAll({
        {1, 17, 1 + 0x1p-18L, "1.00000381469726562"},
        {26, -1, 1 + 0x1p-18L, " 1.00000381469726562E+0000"},
        {1, 17, 1 + 0x3p-18L, "1.00001144409179688"},
    });
}

// Mantissas from 10 to 16 (and values a hair below 10) give an integer of
// 10^18 or more: its leading "1" counts as an integer digit, or raises the
// exponent by one.
TEST(FormatNumber, ExtraLeadingDigit)
{
    const long double justBelowTen = std::nextafter(10.0L, 0.0L);
    ExpectAll({
        {1, 0, justBelowTen, "10"},
        {1, 3, justBelowTen, "10.000"},
        {1, -1, justBelowTen, " 1.0E+0001"},
        {1, 2, 12.345, "12.35"},
        {1, 2, 15.9995, "16.00"},
        {26, -1, 12.345, " 1.23450000000000006E+0001"},
    });
}

TEST(FormatNumber, RoundingCarries)
{
    ExpectAll({
        {1, 3, 0.9995, "1.000"},
        {1, 2, -9.999, "-10.00"},
        {11, -1, 9.9996, " 1.00E+0001"},
        {1, -1, -99.95, "-1.0E+0002"},
        {1, -2, 0.00996, " 1.0E-02"},
        // A carry can make the exponent need, or stop needing, a third digit.
        {1, -2, 9.94e99, " 9.9E+99"},
        {1, -2, 9.99e99, "********"},
        {1, -2, 9.94e-100, "********"},
        {1, -2, 9.96e-100, " 1.0E-99"},
    });
}

TEST(FormatNumber, ExtremeMagnitudes)
{
    ExpectAll({
        {1, -1, kMax, " 1.2E+4932"},
        {-1, -1, -kMax, "-1.2E+4932"},
        {26, -1, kMax, " 1.18973149535723177E+4932"},
        {1, 0, kMax, " 1.2E+4932"},
        {1, -2, kMax, "********"},
        {1, -1, kTrueMin, " 3.6E-4951"},
        {26, -1, kTrueMin, " 3.64519953188247460E-4951"},
        {26, -1, 0x1p-16400L, " 1.28254056667790485E-4937"},
        {1, 5, kTrueMin, "0.00000"},
        {-1, -2, -kTrueMin, "********"},
        // Deep in the subnormals 10^k keeps few bits: 10^-4950 is stored as
        // 3 x 2^-16445, so 4 x 2^-16445 (about 1.46E-4950) scales to 4/3.
        {1, -1, 4 * kTrueMin, " 1.3E-4950"},
    });
}

TEST(FormatNumber, OtherWidthsAndCodes)
{
    ExpectAll({
        {0, 0, 5, "5"},
        {0, -1, 5, " 5.0E+0000"},
        {1, INT_MIN, 70, " 7.0E+0001"},
        {-12, -1, -5, "-5.000E+0000"}, // already full: nothing to move
        {-3, 0, -42, "-42"},
        {-5, 0, -42, "-0042"},
        {-1, -1, 70, "07.0E+0001"}, // the sign column is a space, so it fills too
    });
}

} // namespace
