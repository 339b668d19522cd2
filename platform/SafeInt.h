#pragma once
// Saturating int arithmetic for geometry. Sizes and coordinates come from
// properties and stored definitions, so any int may meet any other; results
// stop at the ends of int instead of overflowing. Every value that fits
// comes out exactly as plain arithmetic gives it.

#include <algorithm>
#include <climits>

namespace kvt {

// Value brought into int's range.
constexpr int SatInt(long long Value) { return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX)); }

constexpr int SatAdd(int A, int B) { return SatInt(static_cast<long long>(A) + B); }

constexpr int SatSub(int A, int B) { return SatInt(static_cast<long long>(A) - B); }

// Both factors fit in 32 bits, so their product fits in long long.
constexpr int SatMul(int A, int B) { return SatInt(static_cast<long long>(A) * B); }

// -INT_MIN saturates to INT_MAX.
constexpr int SatNeg(int A) { return SatInt(-static_cast<long long>(A)); }

} // namespace kvt
