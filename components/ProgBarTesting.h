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

} // namespace kvt
