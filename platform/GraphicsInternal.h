#pragma once
// What the graphics sources share: spans and device rectangles of the
// canvas, the stretch behind StretchDraw and the pool of pixel buffers.
// Private to the framework.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE.
#if !defined(KVT_FRAMEWORK_PRIVATE)
#error "GraphicsInternal.h is private to the framework"
#endif

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics.h"

namespace kvt::graphics {

// The pixel of an explicit colour ($00BBGGRR; the top byte is not looked at).
inline std::uint32_t explicitPixel(TColor Color)
{
    const auto c = static_cast<std::uint32_t>(Color);
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// ColorToPixel, without a call for an explicit colour: for loops that convert
// a colour a line.
inline std::uint32_t pixelOf(TColor Color) { return Color >= 0 ? explicitPixel(Color) : ColorToPixel(Color); }

// Canvas coordinates may be anywhere in the 32-bit range; they are mapped to
// the buffer in 64 bits so that no offset overflows.
struct Span {
    long long Lo, Hi; // half-open
};

// A changed area in canvas coordinates, held inside int.
inline TRect changedRect(long long Left, long long Top, long long Right, long long Bottom)
{
    auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(Left), clamp(Top), clamp(Right), clamp(Bottom)};
}

inline Span clipSpan(long long Lo, long long Hi, int ClipLo, int ClipHi)
{
    return {std::max<long long>(Lo, ClipLo), std::min<long long>(Hi, ClipHi)};
}

// Buffer pixels, half-open, counted in device pixels.
struct DeviceRect {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

// Buffer coordinate X's device edge on the target (see DeviceEdge).
inline long long deviceEdge(const TDrawTarget& t, long long X) { return DeviceEdge(X, TargetEighths(t)); }

// The buffer pixel whose device pixels hold device column (or row) D: the
// last X whose edge is at or before D.
inline long long logicalOf(const TDrawTarget& t, long long D)
{
    return (D * ScaleEighthsOne + ScaleEighthsOne / 2 - 1) / TargetEighths(t);
}

// The device pixels of canvas columns X1..X2 and rows Y1..Y2 that the clip
// lets through: each canvas pixel is a Scale x Scale block (at a fractional
// scale, the device pixels between its rounded edges). Empty when none.
inline DeviceRect deviceRect(const TDrawTarget& t, long long X1, long long Y1, long long X2, long long Y2)
{
    const Span xs = clipSpan(X1 + t.Origin.X, X2 + t.Origin.X, t.Clip.Left, t.Clip.Right);
    const Span ys = clipSpan(Y1 + t.Origin.Y, Y2 + t.Origin.Y, t.Clip.Top, t.Clip.Bottom);
    if (xs.Lo >= xs.Hi || ys.Lo >= ys.Hi)
        return {};
    // Clipped to the buffer, so the products stay far inside 64 bits.
    return {deviceEdge(t, xs.Lo), deviceEdge(t, ys.Lo), deviceEdge(t, xs.Hi), deviceEdge(t, ys.Hi)};
}

// Device pixels a buffer row holds.
inline long long deviceStride(const TDrawTarget& t) { return deviceEdge(t, t.Width); }

// Whether a fill or a run of copied rows of Pixels device pixels on t goes
// round the caches with streaming stores: t and the run are both too large
// to stay in them.
bool streamsArea(const TDrawTarget& t, long long Pixels);
// Count pixels From to To (which do not overlap); Stream: with streaming
// stores, which the caller orders with endStreaming before anything reads
// them.
KVT_PLATFORM_INTERNAL void copyPixels(const std::uint32_t* From, std::uint32_t* To, long long Count, bool Stream);
// Count pixels of one value from To on, with streaming stores, ordered as above.
KVT_PLATFORM_INTERNAL void streamPixel(std::uint32_t* To, long long Count, std::uint32_t Pixel);
KVT_PLATFORM_INTERNAL void endStreaming(bool Stream);
// The streaming stores' width in bytes: 32 where the processor has AVX2,
// else 16. Tests set 16 to reach the narrower stores on any processor; a
// width the processor lacks is not taken.
KVT_PLATFORM_INTERNAL int StreamingStoreBytes();
KVT_PLATFORM_INTERNAL void SetStreamingStoreBytes(int Bytes);

// StretchDraw's pixels of Graphic over R, limited to AreaX x AreaY (buffer
// coordinates) when they are given. Returns whether anything could be drawn.
bool stretchPixels(const TDrawTarget& t, const TRect& R, TGraphic* Graphic, const Span* AreaX, const Span* AreaY);
// The pixels a stretch samples at a time: 8 where the processor has AVX2, 4
// where it has SSSE3, else 1. Tests set fewer to reach the narrower ways on
// any processor; more than the processor has is not taken.
KVT_PLATFORM_INTERNAL int StretchSamplingPixels();
KVT_PLATFORM_INTERNAL void SetStretchSamplingPixels(int Pixels);

// A pixel buffer of at least Pixels pixels, kept from a bitmap that went, with
// whatever it held; empty when none fits (for a large one, with room for
// Pixels reserved on memory asked to come in huge pages).
std::vector<std::uint32_t> takePixels(std::size_t Pixels);
// Gives a bitmap's buffer back for the next one.
void givePixels(std::vector<std::uint32_t>&& Buffer);

} // namespace kvt::graphics
