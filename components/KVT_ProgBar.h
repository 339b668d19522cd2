#pragma once
// Placeholder: the progress bar's declarations are being written; only the
// number formatter is declared so far.
#include <string>

// Text of Value in a field of |FieldWidth| characters (zero-filled when the width
// is negative): fixed with DecimalsCode decimals when it is 0 or more, exponent
// form with a four-digit (-1 and other negatives) or two-digit (-2) exponent.
std::string FormatNumber(int FieldWidth, int DecimalsCode, long double Value);
