// The canvas primitives, written on the pixel buffer with the framework's
// pixel rules.
#include "GraphicsInternal.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KVT_STREAMING_STORES 1 // SSE2, which every x86-64 processor has; AVX2 where it is
#endif

using namespace kvt::graphics;

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::Changed(const TRect&) {}

namespace {

// Rows narrower than this take overlapping 4-pixel stores: a bar's sides,
// a narrow bar's rows. The loop the compiler makes for any width spends
// more on its set-up and remainder than on such a row.
constexpr long long narrowRow = 32;

#if defined(__SSE2__)
// Rows of 4 to 31 pixels: a margin, a narrow bar's background, the inside
// of a frame. Each row takes a fixed set of 2, 4, 6 or 8 stores, half from
// its start and half back from its end (overlapping in the middle), chosen
// once for all rows.
void fillNarrowRows(std::uint32_t* Bits, long long Stride, long long Width, long long Rows, __m128i Pixels)
{
    const auto put = [Pixels](std::uint32_t* At) { _mm_storeu_si128(reinterpret_cast<__m128i*>(At), Pixels); };
    if (Width <= 8) {
        for (long long y = 0; y < Rows; ++y, Bits += Stride) {
            put(Bits);
            put(Bits + Width - 4);
        }
    } else if (Width <= 16) {
        for (long long y = 0; y < Rows; ++y, Bits += Stride) {
            put(Bits);
            put(Bits + 4);
            put(Bits + Width - 8);
            put(Bits + Width - 4);
        }
    } else if (Width <= 24) {
        for (long long y = 0; y < Rows; ++y, Bits += Stride) {
            put(Bits);
            put(Bits + 4);
            put(Bits + 8);
            put(Bits + Width - 12);
            put(Bits + Width - 8);
            put(Bits + Width - 4);
        }
    } else {
        for (long long y = 0; y < Rows; ++y, Bits += Stride) {
            put(Bits);
            put(Bits + 4);
            put(Bits + 8);
            put(Bits + 12);
            put(Bits + Width - 16);
            put(Bits + Width - 12);
            put(Bits + Width - 8);
            put(Bits + Width - 4);
        }
    }
}

void copyNarrowRow(std::uint32_t* To, const std::uint32_t* From, long long Width)
{
    long long x = 0;
    for (; x + 4 <= Width; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(To + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + x)));
    if (x < Width)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(To + Width - 4),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + Width - 4)));
}
#endif

// Rows of one pixel value. Where the processor has AVX2, a wide fill (a
// margin, a background) takes half the stores.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void fillWideRows(std::uint32_t* Bits, long long Stride, long long Width, long long Rows, std::uint32_t Pixel)
{
    for (long long y = 0; y < Rows; ++y, Bits += Stride)
        for (long long x = 0; x < Width; ++x)
            Bits[x] = Pixel;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KVT_AVX2_FILLS 1
// The same for rows of at least 8 pixels on a processor with AVX2: two
// 8-pixel stores a step and the row's last 8 pixels in one store that may
// overlap the one before, where the loop the compiler makes aligns each row
// and ends it pixel by pixel.
__attribute__((target("avx2"))) void fillWideRowsAvx2(std::uint32_t* Bits, long long Stride, long long Width,
                                                      long long Rows, std::uint32_t Pixel)
{
    const __m256i pixels = _mm256_set1_epi32(static_cast<int>(Pixel));
    for (long long y = 0; y < Rows; ++y, Bits += Stride) {
        long long x = 0;
        for (; x + 16 <= Width; x += 16) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Bits + x), pixels);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Bits + x + 8), pixels);
        }
        if (x + 8 <= Width) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Bits + x), pixels);
            x += 8;
        }
        if (x < Width)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Bits + Width - 8), pixels);
    }
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void fillRows(std::uint32_t* Bits, long long Stride, long long Width, long long Rows, std::uint32_t Pixel)
{
#if defined(__SSE2__)
    if (Width >= 4 && Width < narrowRow) {
        fillNarrowRows(Bits, Stride, Width, Rows, _mm_set1_epi32(static_cast<int>(Pixel)));
        return;
    }
#endif
#ifdef KVT_AVX2_FILLS
    if (Width >= 8 && hasAvx2()) {
        fillWideRowsAvx2(Bits, Stride, Width, Rows, Pixel);
        return;
    }
#endif
    fillWideRows(Bits, Stride, Width, Rows, Pixel);
}

// One pixel a row down Rows rows (a frame's side, a rectangle's), four rows
// a step.
void fillColumn(std::uint32_t* Bits, long long Stride, long long Rows, std::uint32_t Pixel)
{
    long long y = 0;
    for (; y + 4 <= Rows; y += 4, Bits += 4 * Stride) {
        Bits[0] = Pixel;
        Bits[Stride] = Pixel;
        Bits[2 * Stride] = Pixel;
        Bits[3 * Stride] = Pixel;
    }
    for (; y < Rows; ++y, Bits += Stride)
        *Bits = Pixel;
}

// Width pixels from From to To; the two do not overlap.
void copyRow(std::uint32_t* To, const std::uint32_t* From, long long Width)
{
    if (Width <= 0)
        return;
#if defined(__SSE2__)
    if (Width >= 4 && Width < narrowRow) {
        copyNarrowRow(To, From, Width);
        return;
    }
#endif
    std::memcpy(To, From, static_cast<std::size_t>(Width) * sizeof(std::uint32_t));
}

// The pixels a line from From towards To covers along its axis: LineTo
// includes the start and excludes the end, in either direction.
Span lineSpan(long long From, long long To) { return To > From ? Span{From, To} : Span{To + 1, From + 1}; }

// Count lines at First, First + Step, ...: the lowest and the step made positive.
struct SpacedLines {
    long long First, Step;
};
SpacedLines lowestFirst(long long First, long long Step, long long Count)
{
    return Step < 0 ? SpacedLines{First + Step * (Count - 1), -Step} : SpacedLines{First, Step};
}

// Of Count lines at First, First + Step, ... (Step not negative), the k
// from Lo to Hi (half-open) whose lines land within [ClipLo, ClipHi).
Span spacedLinesWithin(long long First, long long Step, long long Count, long long ClipLo, long long ClipHi)
{
    if (Step == 0)
        return {0, First >= ClipLo && First < ClipHi ? 1 : 0};
    const long long lo = First < ClipLo ? (ClipLo - First + Step - 1) / Step : 0;
    const long long hi = std::min(Count, First >= ClipHi ? 0 : (ClipHi - 1 - First) / Step + 1);
    return {lo, hi};
}

} // namespace

namespace kvt::graphics {

// A target of more device pixels than this (8 MB, a window larger than
// 1920 x 1080) is not likely to stay in the caches from one paint to the
// next: copies to it go round them with streaming stores, which do not read
// each line in before writing it. (Measured: at 2400 x 1600 and up a banded
// paint is faster with them, at 1600 x 1067 slower.)
constexpr long long streamingTargetPixels = 1LL << 21;

bool streams(const TDrawTarget& t) { return deviceStride(t) * deviceEdge(t, t.Height) > streamingTargetPixels; }

#ifdef KVT_STREAMING_STORES
namespace {

// Streaming stores go out a cache line at a time: the stores of one line
// follow each other with nothing between, so that the processor sends each
// line whole. (Measured: one 16-byte store after each 16-byte load, as a
// plain loop has it, costs 1.7 times as much at 2400 x 1600 and up; 32-byte
// stores save a fifth more.)
constexpr long long linePixels = 16; // 64 bytes

// The pixels from To up to its next cache line, at most Count.
long long beforeLine(const std::uint32_t* To, long long Count)
{
    const long long offset = static_cast<long long>(reinterpret_cast<std::uintptr_t>(To) % 64) / 4;
    return std::min(Count, (linePixels - offset) % linePixels);
}

int widestStreamingStores() { return __builtin_cpu_supports("avx2") ? 32 : 16; }

int& streamingStoreBytes()
{
    static int bytes = widestStreamingStores();
    return bytes;
}

bool hasAvx2() { return streamingStoreBytes() == 32; }

// Lines whole cache lines from From to To, To at a line's start.
void streamLines(const std::uint32_t* From, std::uint32_t* To, long long Lines)
{
    for (; Lines > 0; --Lines, From += linePixels, To += linePixels) {
        const auto* from = reinterpret_cast<const __m128i*>(From);
        const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
        const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
        auto* to = reinterpret_cast<__m128i*>(To);
        _mm_stream_si128(to, a);
        _mm_stream_si128(to + 1, b);
        _mm_stream_si128(to + 2, c);
        _mm_stream_si128(to + 3, d);
    }
}

__attribute__((target("avx2"))) void streamLinesAvx2(const std::uint32_t* From, std::uint32_t* To, long long Lines)
{
    for (; Lines > 0; --Lines, From += linePixels, To += linePixels) {
        const auto* from = reinterpret_cast<const __m256i*>(From);
        const __m256i a = _mm256_loadu_si256(from), b = _mm256_loadu_si256(from + 1);
        auto* to = reinterpret_cast<__m256i*>(To);
        _mm256_stream_si256(to, a);
        _mm256_stream_si256(to + 1, b);
    }
}

// Lines whole cache lines of one pixel value from To on, To at a line's start.
void streamPixelLines(std::uint32_t* To, long long Lines, std::uint32_t Pixel)
{
    const __m128i pixels = _mm_set1_epi32(static_cast<int>(Pixel));
    for (; Lines > 0; --Lines, To += linePixels) {
        auto* to = reinterpret_cast<__m128i*>(To);
        _mm_stream_si128(to, pixels);
        _mm_stream_si128(to + 1, pixels);
        _mm_stream_si128(to + 2, pixels);
        _mm_stream_si128(to + 3, pixels);
    }
}

__attribute__((target("avx2"))) void streamPixelLinesAvx2(std::uint32_t* To, long long Lines, std::uint32_t Pixel)
{
    const __m256i pixels = _mm256_set1_epi32(static_cast<int>(Pixel));
    for (; Lines > 0; --Lines, To += linePixels) {
        auto* to = reinterpret_cast<__m256i*>(To);
        _mm256_stream_si256(to, pixels);
        _mm256_stream_si256(to + 1, pixels);
    }
}

} // namespace
#endif

int StreamingStoreBytes()
{
#ifdef KVT_STREAMING_STORES
    return streamingStoreBytes();
#else
    return 0;
#endif
}

void SetStreamingStoreBytes(int Bytes)
{
#ifdef KVT_STREAMING_STORES
    streamingStoreBytes() = Bytes >= 32 ? widestStreamingStores() : 16;
#else
    (void)Bytes;
#endif
}

// Count pixels From to To; Stream: with streaming stores, which the caller
// orders with endStreaming.
void copyPixels(const std::uint32_t* From, std::uint32_t* To, long long Count, bool Stream)
{
#ifdef KVT_STREAMING_STORES
    if (Stream) {
        // The partial lines at either end are stored through the caches.
        const long long head = beforeLine(To, Count), lines = (Count - head) / linePixels;
        copyRow(To, From, head);
        if (hasAvx2())
            streamLinesAvx2(From + head, To + head, lines);
        else
            streamLines(From + head, To + head, lines);
        const long long done = head + lines * linePixels;
        copyRow(To + done, From + done, Count - done);
        return;
    }
#else
    (void)Stream;
#endif
    copyRow(To, From, Count);
}

// Orders streaming stores before whatever follows.
void endStreaming(bool Stream)
{
#ifdef KVT_STREAMING_STORES
    if (Stream)
        _mm_sfence();
#else
    (void)Stream;
#endif
}

// A fill or a run of copied rows of more device pixels than this (1 MB, a
// core's level-2 cache) on a target that streams leaves that cache before
// anything reads it again: it goes round the caches too. Smaller ones stay,
// for the steps that draw over them. (Measured: at 2400 x 1600 most of a
// bar's gradient and picture runs lie between 1 and 8 MB, and streaming them
// takes a quarter off its paint.)
constexpr long long streamingAreaPixels = 1LL << 18;

bool streamsArea(const TDrawTarget& t, long long Pixels) { return Pixels > streamingAreaPixels && streams(t); }

void streamPixel(std::uint32_t* To, long long Count, std::uint32_t Pixel)
{
#ifdef KVT_STREAMING_STORES
    const long long head = beforeLine(To, Count), lines = (Count - head) / linePixels;
    std::fill(To, To + head, Pixel);
    if (hasAvx2())
        streamPixelLinesAvx2(To + head, lines, Pixel);
    else
        streamPixelLines(To + head, lines, Pixel);
    std::fill(To + head + lines * linePixels, To + Count, Pixel);
#else
    std::fill(To, To + Count, Pixel);
#endif
}

} // namespace kvt::graphics

void TCanvas::fillClipped(const TDrawTarget& t, long long X1, long long Y1, long long X2, long long Y2,
                          std::uint32_t Pixel)
{
    const DeviceRect d = deviceRect(t, X1, Y1, X2, Y2);
    if (d.Empty())
        return;
    std::uint32_t* const bits = t.Bits + d.Left;
    const long long width = d.Right - d.Left, stride = deviceStride(t);
    if (width == 1) {
        fillColumn(bits + d.Top * stride, stride, d.Bottom - d.Top, Pixel);
        return;
    }
    if (streamsArea(t, width * (d.Bottom - d.Top))) {
        for (long long y = d.Top; y < d.Bottom; ++y)
            streamPixel(bits + y * stride, width, Pixel);
        endStreaming(true);
        return;
    }
    fillRows(bits + d.Top * stride, stride, width, d.Bottom - d.Top, Pixel);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    if (X1 == X2 || Y1 == Y2)
        return;
    const TDrawTarget t = Target();
    const bool outline = FPen->Style() != psClear;
    const long long x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (FBrush->Style() != bsClear) {
        const std::uint32_t fill = ColorToPixel(FBrush->Color());
        if (outline)
            fillClipped(t, x1 + 1, y1 + 1, x2 - 1, y2 - 1, fill);
        else
            fillClipped(t, x1, y1, x2 - 1, y2 - 1, fill); // without a pen the fill stops one short
    }
    if (outline) {
        const std::uint32_t pen = ColorToPixel(FPen->Color());
        fillClipped(t, x1, y1, x2, y1 + 1, pen);
        fillClipped(t, x1, y2 - 1, x2, y2, pen);
        // The two sides in one pass down the rows where both are single
        // device columns over the same rows, as they are unless clipped.
        const DeviceRect left = deviceRect(t, x1, y1, x1 + 1, y2), right = deviceRect(t, x2 - 1, y1, x2, y2);
        if (!left.Empty() && !right.Empty() && left.Right - left.Left == 1 && right.Right - right.Left == 1 &&
            left.Top == right.Top && left.Bottom == right.Bottom) {
            const long long stride = deviceStride(t);
            std::uint32_t* row = t.Bits + left.Top * stride;
            for (long long y = left.Top; y < left.Bottom; ++y, row += stride) {
                row[left.Left] = pen;
                row[right.Left] = pen;
            }
        } else {
            fillClipped(t, x1, y1, x1 + 1, y2, pen);
            fillClipped(t, x2 - 1, y1, x2, y2, pen);
        }
    }
    Changed({X1, Y1, X2, Y2});
}

void TCanvas::FillRect(const TRect& R)
{
    if (R.IsEmpty())
        return;
    const TDrawTarget t = Target();
    if (FBrush->Style() != bsClear)
        fillClipped(t, R.Left, R.Top, R.Right, R.Bottom, ColorToPixel(FBrush->Color()));
    Changed(R);
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

void TCanvas::LineTo(int X, int Y)
{
    const TPoint from = FPenPos;
    FPenPos = {X, Y};
    if (FPen->Style() == psClear || from == FPenPos)
        return;
    const TDrawTarget t = Target();
    const std::uint32_t pixel = ColorToPixel(FPen->Color());
    const long long x0 = from.X, y0 = from.Y, x1 = X, y1 = Y;

    if (y0 == y1) { // rows and columns are the common case: fill them as spans
        if (x1 > x0)
            fillClipped(t, x0, y0, x1, y0 + 1, pixel);
        else
            fillClipped(t, x1 + 1, y0, x0 + 1, y0 + 1, pixel);
    } else if (x0 == x1) {
        if (y1 > y0)
            fillClipped(t, x0, y0, x0 + 1, y1, pixel);
        else
            fillClipped(t, x0, y1 + 1, x0 + 1, y0 + 1, pixel);
    } else {
        // Steps along the major axis; the minor coordinate of step i is found
        // directly, so only the steps that can land in the clip are visited.
        const long long dx = x1 - x0, dy = y1 - y0;
        const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const bool xMajor = adx >= ady;
        const long long steps = xMajor ? adx : ady, minorLen = xMajor ? ady : adx;
        const long long majorStart = xMajor ? x0 + t.Origin.X : y0 + t.Origin.Y;
        const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const int clipLo = xMajor ? t.Clip.Left : t.Clip.Top, clipHi = xMajor ? t.Clip.Right : t.Clip.Bottom;
        long long iLo = 0, iHi = steps; // half-open range of steps
        if (majorSign > 0) {
            iLo = std::max(iLo, clipLo - majorStart);
            iHi = std::min(iHi, clipHi - majorStart);
        } else {
            iLo = std::max(iLo, majorStart - (clipHi - 1));
            iHi = std::min(iHi, majorStart - clipLo + 1);
        }
        const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
        for (long long i = iLo; i < iHi; ++i) {
            const auto minorOffset =
                static_cast<long long>((__int128{2} * i * minorLen + steps) / (__int128{2} * steps));
            const long long major = majorStart + majorSign * i;
            const long long minor = (xMajor ? y0 + t.Origin.Y : x0 + t.Origin.X) + minorSign * minorOffset;
            const long long px = (xMajor ? major : minor) - t.Origin.X, py = (xMajor ? minor : major) - t.Origin.Y;
            fillClipped(t, px, py, px + 1, py + 1, pixel);
        }
    }
    Changed(changedRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1));
}

TColor TCanvas::Pixels(int X, int Y) const
{
    const TDrawTarget t = Target();
    const DeviceRect d = deviceRect(t, X, Y, X + 1LL, Y + 1LL);
    if (d.Empty())
        return -1; // no such pixel
    return PixelToColor(t.Bits[d.Top * deviceStride(t) + d.Left]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color)
{
    fillClipped(Target(), X, Y, X + 1LL, Y + 1LL, ColorToPixel(Color));
    Changed(changedRect(X, Y, X + 1LL, Y + 1LL));
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic)
{
    if (Graphic != nullptr)
        Draw(X, Y, Graphic, {0, 0, Graphic->Width(), Graphic->Height()});
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic, const TRect& Source)
{
    if (Graphic == nullptr || Graphic->Empty())
        return;
    const int sw = Graphic->Width(), sh = Graphic->Height();
    const TRect part = Source.Intersected({0, 0, sw, sh});
    if (part.IsEmpty())
        return;
    const TDrawTarget t = Target();
    // The part's top-left pixel on the canvas, and its size.
    const long long x = static_cast<long long>(X) + part.Left - Source.Left;
    const long long y = static_cast<long long>(Y) + part.Top - Source.Top;
    const long long w = part.Right - part.Left, h = part.Bottom - part.Top;
    const DeviceRect d = deviceRect(t, x, y, x + w, y + h);
    // The part's top-left device pixel, its first pixel in the graphic, and
    // the graphic's device pixels a row.
    const long long ts = t.Scale, gs = Graphic->Scale(), stride = deviceStride(t);
    const long long left = (x + t.Origin.X) * ts, top = (y + t.Origin.Y) * ts;
    const long long srcStride = sw * gs;
    const std::uint32_t* src = Graphic->PixelData() + part.Top * gs * srcStride + part.Left * gs;
    const int te = TargetEighths(t), ge = Graphic->ScaleEighths();
    if (te % ScaleEighthsOne != 0 || ge % ScaleEighthsOne != 0) {
        // A fractional scale on either side: each device pixel takes the
        // graphic's device pixel at its place, one for one at equal scales.
        const long long srcW = DeviceEdge(sw, ge), srcH = DeviceEdge(sh, ge);
        const long long srcLeft = DeviceEdge(part.Left, ge), srcTop = DeviceEdge(part.Top, ge);
        const long long dLeft = deviceEdge(t, x + t.Origin.X), dTop = deviceEdge(t, y + t.Origin.Y);
        const std::uint32_t* pixels = Graphic->PixelData();
        for (long long row = d.Top; row < d.Bottom; ++row) {
            const long long sy = std::min(srcTop + (row - dTop) * ge / te, srcH - 1);
            const std::uint32_t* srcRow = pixels + sy * srcW;
            std::uint32_t* dst = t.Bits + row * stride;
            for (long long col = d.Left; col < d.Right; ++col)
                dst[col] = srcRow[std::min(srcLeft + (col - dLeft) * ge / te, srcW - 1)];
        }
    } else if (gs != ts) {
        // Each device pixel takes the graphic's pixel at its place: a block
        // each when the graphic is coarser, a sample when it is finer.
        for (long long row = d.Top; row < d.Bottom; ++row) {
            const std::uint32_t* srcRow = src + (row - top) * gs / ts * srcStride;
            std::uint32_t* dst = t.Bits + row * stride;
            for (long long col = d.Left; col < d.Right; ++col)
                dst[col] = srcRow[(col - left) * gs / ts];
        }
    } else if (!d.Empty() && d.Left == 0 && d.Right == stride && left == 0 && w * gs == stride && srcStride == stride) {
        // Whole rows on both sides lie end to end: one copy.
        const bool stream = streams(t);
        copyPixels(src + (d.Top - top) * srcStride, t.Bits + d.Top * stride, (d.Bottom - d.Top) * stride, stream);
        endStreaming(stream);
    } else {
        const bool stream = streams(t);
        for (long long row = d.Top; row < d.Bottom; ++row)
            copyPixels(src + (row - top) * srcStride + (d.Left - left), t.Bits + row * stride + d.Left,
                       d.Right - d.Left, stream);
        endStreaming(stream);
    }
    Changed(changedRect(x, y, x + w, y + h));
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic)
{
    if (Graphic == nullptr || Graphic->Empty() || R.Right == R.Left || R.Bottom == R.Top)
        return;
    if (stretchPixels(Target(), R, Graphic, nullptr, nullptr))
        Changed(R);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic, const TRect& Area)
{
    if (Graphic == nullptr || Graphic->Empty() || R.Right == R.Left || R.Bottom == R.Top || Area.IsEmpty())
        return;
    const TDrawTarget t = Target();
    const Span areaX{static_cast<long long>(Area.Left) + t.Origin.X, static_cast<long long>(Area.Right) + t.Origin.X};
    const Span areaY{static_cast<long long>(Area.Top) + t.Origin.Y, static_cast<long long>(Area.Bottom) + t.Origin.Y};
    if (stretchPixels(t, R, Graphic, &areaX, &areaY))
        Changed(R.Normalized().Intersected(Area));
}

void TCanvas::VerticalLines(int X, int Y1, int Y2, const TColor* Colors, int Count)
{
    if (Count <= 0 || Y1 == Y2)
        return;
    const TDrawTarget t = Target();
    const auto [top, bottom] = lineSpan(Y1, Y2);
    const long long left = static_cast<long long>(X) + t.Origin.X;
    const DeviceRect d = deviceRect(t, X, top, static_cast<long long>(X) + Count, bottom);
    if (!d.Empty()) {
        // The first row takes every line's pixel; the others are copies of it.
        const long long stride = deviceStride(t);
        std::uint32_t* first = t.Bits + d.Top * stride;
        if (TargetEighths(t) == ScaleEighthsOne) {
            for (long long x = d.Left; x < d.Right; ++x)
                first[x] = pixelOf(Colors[x - left]);
        } else {
            // The device pixels between a line's edges, found without a division a pixel.
            for (long long line = logicalOf(t, d.Left), x = d.Left; x < d.Right; ++line) {
                const std::uint32_t pixel = pixelOf(Colors[line - left]);
                for (const long long end = std::min(d.Right, deviceEdge(t, line + 1)); x < end; ++x)
                    first[x] = pixel;
            }
        }
        const bool stream = streamsArea(t, (d.Right - d.Left) * (d.Bottom - d.Top));
        for (long long y = d.Top + 1; y < d.Bottom; ++y)
            copyPixels(first + d.Left, t.Bits + y * stride + d.Left, d.Right - d.Left, stream);
        endStreaming(stream);
    }
    Changed(changedRect(X, top, static_cast<long long>(X) + Count, bottom));
}

void TCanvas::HorizontalLines(int Y, int X1, int X2, const TColor* Colors, int Count)
{
    if (Count <= 0 || X1 == X2)
        return;
    const TDrawTarget t = Target();
    const auto [left, right] = lineSpan(X1, X2);
    const long long top = static_cast<long long>(Y) + t.Origin.Y;
    const DeviceRect d = deviceRect(t, left, Y, right, static_cast<long long>(Y) + Count);
    const long long stride = deviceStride(t);
    const bool stream = !d.Empty() && streamsArea(t, (d.Right - d.Left) * (d.Bottom - d.Top));
#if defined(__SSE2__)
    // One for one, each row is its own line: no division a row to find it;
    // a narrow bar's rows take their stores directly.
    if (!stream && TargetEighths(t) == ScaleEighthsOne && d.Right - d.Left >= 4 && d.Right - d.Left < narrowRow) {
        for (long long y = d.Top; y < d.Bottom; ++y)
            fillNarrowRows(t.Bits + y * stride + d.Left, stride, d.Right - d.Left, 1,
                           _mm_set1_epi32(static_cast<int>(pixelOf(Colors[y - top]))));
        Changed(changedRect(left, Y, right, static_cast<long long>(Y) + Count));
        return;
    }
#endif
    for (long long y = d.Top; y < d.Bottom; ++y) {
        const std::uint32_t pixel = pixelOf(Colors[logicalOf(t, y) - top]);
        if (stream)
            streamPixel(t.Bits + y * stride + d.Left, d.Right - d.Left, pixel);
        else
            fillRows(t.Bits + y * stride + d.Left, stride, d.Right - d.Left, 1, pixel);
    }
    endStreaming(stream);
    Changed(changedRect(left, Y, right, static_cast<long long>(Y) + Count));
}

void TCanvas::SpacedVerticalLines(int X, int Step, int Count, int Y1, int Y2)
{
    if (Count <= 0 || Y1 == Y2 || FPen->Style() == psClear)
        return;
    const TDrawTarget t = Target();
    const auto [first, step] = lowestFirst(X, Step, Count);
    const auto [top, bottom] = lineSpan(Y1, Y2);
    const long long left = first + t.Origin.X;
    const Span ys = clipSpan(top + t.Origin.Y, bottom + t.Origin.Y, t.Clip.Top, t.Clip.Bottom);
    const auto [kLo, kHi] = spacedLinesWithin(left, step, Count, t.Clip.Left, t.Clip.Right);
    if (kLo < kHi && ys.Lo < ys.Hi) {
        const std::uint32_t pixel = ColorToPixel(FPen->Color());
        const long long stride = deviceStride(t);
        if (TargetEighths(t) % ScaleEighthsOne == 0) {
            // Each canvas pixel is a Scale x Scale block of device pixels.
            const long long scale = t.Scale;
            for (long long y = ys.Lo * scale; y < ys.Hi * scale; ++y) {
                std::uint32_t* row = t.Bits + y * stride;
                for (long long k = kLo; k < kHi; ++k) {
                    std::uint32_t* block = row + (left + k * step) * scale;
                    std::fill(block, block + scale, pixel);
                }
            }
        } else {
            // Each line covers the device pixels between its rounded edges.
            for (long long y = deviceEdge(t, ys.Lo); y < deviceEdge(t, ys.Hi); ++y) {
                std::uint32_t* row = t.Bits + y * stride;
                for (long long k = kLo; k < kHi; ++k)
                    std::fill(row + deviceEdge(t, left + k * step), row + deviceEdge(t, left + k * step + 1), pixel);
            }
        }
    }
    Changed(changedRect(first, top, first + step * (Count - 1LL) + 1, bottom));
}

void TCanvas::SpacedHorizontalLines(int Y, int Step, int Count, int X1, int X2)
{
    if (Count <= 0 || X1 == X2 || FPen->Style() == psClear)
        return;
    const TDrawTarget t = Target();
    const auto [first, step] = lowestFirst(Y, Step, Count);
    const auto [left, right] = lineSpan(X1, X2);
    const long long top = first + t.Origin.Y;
    const Span xs = clipSpan(left + t.Origin.X, right + t.Origin.X, t.Clip.Left, t.Clip.Right);
    const auto [kLo, kHi] = spacedLinesWithin(top, step, Count, t.Clip.Top, t.Clip.Bottom);
    if (kLo < kHi && xs.Lo < xs.Hi) {
        // Each line covers the device pixels between its edges.
        const std::uint32_t pixel = ColorToPixel(FPen->Color());
        const long long stride = deviceStride(t), dLeft = deviceEdge(t, xs.Lo), dRight = deviceEdge(t, xs.Hi);
        for (long long k = kLo; k < kHi; ++k) {
            const long long y0 = deviceEdge(t, top + k * step), y1 = deviceEdge(t, top + k * step + 1);
            fillRows(t.Bits + y0 * stride + dLeft, stride, dRight - dLeft, y1 - y0, pixel);
        }
    }
    Changed(changedRect(left, first, right, first + step * (Count - 1LL) + 1));
}
