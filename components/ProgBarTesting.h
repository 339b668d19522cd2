#pragma once
// For the pack's own tests, not installed: the rows of the bands a bar is
// painted in, and a way to choose them or the off-screen bitmap, so that
// straight, whole and banded paints can be held against each other on bars
// of any size.

#include "KvtComponentsExport.h"

namespace kvt {

// The rows of each band of a bar of Width x Height painted off screen at
// Scale device pixels a pixel, one band after another, each copied to the
// surface before the next; 0 paints the bitmap whole. A bitmap larger than
// the caches is painted in bands that fit them. (A bar painted straight on
// its surface is painted whole.)
KVT_COMPONENTS_INTERNAL int ProgBarBandRows(int Width, int Height, int Scale);

// While one lives, every bar paints off screen in bands of Rows rows (0 or
// the height or more: whole, straight on the surface where it can be; -1:
// each bar's own choice). Nests.
class KVT_COMPONENTS_INTERNAL ForcedBandRows {
public:
    explicit ForcedBandRows(int Rows);
    ~ForcedBandRows();
    ForcedBandRows(const ForcedBandRows&) = delete;
    ForcedBandRows& operator=(const ForcedBandRows&) = delete;

private:
    int FPrevious;
};

// While one lives, every bar paints through an off-screen bitmap copied to
// its surface (whole, or in the bands above), never straight on the surface.
// Nests.
class KVT_COMPONENTS_INTERNAL ForcedOffScreen {
public:
    ForcedOffScreen();
    ~ForcedOffScreen();
    ForcedOffScreen(const ForcedOffScreen&) = delete;
    ForcedOffScreen& operator=(const ForcedOffScreen&) = delete;

private:
    bool FPrevious;
};

// How many paints so far went through an off-screen bitmap rather than
// straight on the surface: tests of a straight paint's pixels check with it
// that the paint they compare was straight.
KVT_COMPONENTS_INTERNAL long long ProgBarOffScreenPaints();

// Numerator / Denominator rounded to the nearest whole number, ties to the
// even one, for Numerator = First * Step, (First + 1) * Step, ... in turn:
// what rounding the long double quotient gives for Numerator >= 0,
// Denominator > 0 and Numerator < 2^63, in whole numbers, without a
// division a step. (The quotient's distance from a half, unless it is one,
// is at least 1 / (2 Denominator), more than its rounding error.)
class KVT_COMPONENTS_INTERNAL RoundedQuotients {
public:
    RoundedQuotients(long long First, long long Step, long long Denominator)
        : FQuotient(First * Step / Denominator), FRemainder(First * Step % Denominator),
          FStepQuotient(Step / Denominator), FStepRemainder(Step % Denominator), FDenominator(Denominator)
    {
    }
    long long Current() const
    {
        const long long twice = 2 * FRemainder;
        return FQuotient + (twice > FDenominator || (twice == FDenominator && (FQuotient & 1) != 0) ? 1 : 0);
    }
    void Next()
    {
        FQuotient += FStepQuotient;
        FRemainder += FStepRemainder;
        if (FRemainder >= FDenominator) {
            FRemainder -= FDenominator;
            ++FQuotient;
        }
    }

private:
    long long FQuotient, FRemainder, FStepQuotient, FStepRemainder, FDenominator;
};

} // namespace kvt
