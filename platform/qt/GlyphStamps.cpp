#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "GlyphStamps.h"
#include "MruList.h"
#include "QtText.h"

// Qt's raster engine draws a glyph of a cached font as one coverage map per
// glyph and quarter-pixel phase, blended onto the buffer glyph after glyph
// at whole pixels, in a scalar loop that costs far more than the rest of a
// value text's drawing. Here the same maps are kept per font and turn, taken
// from Qt itself by drawing each glyph once on black in white, and blended
// with Qt's arithmetic, several pixels at a time. What the maps and their
// places depend on, as the raster engine of a FreeType font works:
//  - a glyph's pen position is mapped to the device and truncated to 1/64
//    pixel;
//  - its horizontal phase is floor(4 * (fraction + 1/64)), 0 to 4; there is
//    no vertical phase;
//  - its map is placed from the floor of x and the rounding of y;
//  - the map depends on nothing else but the font and the transform's linear
//    part.
// tests/platform/test_text_glyph_runs.cpp holds the result to drawGlyphRun's
// over faces, sizes, styles, turns, scales, colours, backgrounds and clips.

namespace kvt::backend {
namespace {

constexpr char16_t firstChar = 0x20, lastChar = 0x7E; // as the plain glyphs
constexpr int phases = 5;
constexpr int rowPadding = 8; // a row's last pixels are blended eight at a time
constexpr std::size_t charCount = lastChar - firstChar + 1;
constexpr int maxProbeSide = 512;              // glyphs this large on the device are left to Qt
constexpr std::size_t maxSetBytes = 4u << 20;  // coverage kept per font and turn
constexpr std::size_t setCapacity = 4;         // fonts and turns kept
constexpr qreal maxDeviceCoordinate = 1 << 22; // 26.6 fixed point holds it with room
constexpr qsizetype maxRunGlyphs = 256;        // longer runs are left to Qt: the placements stay small

// One glyph's coverage in one phase, relative to its placing pixel.
struct GlyphStamp {
    bool Usable = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Coverage;     // Height rows of Width, each followed by rowPadding zeros
    std::vector<std::uint16_t> First, Last; // per row, the columns [First, Last) that have any
    // The wide blend's rows: from column First, Steps runs of eight pixels
    // (past Last into the row's padding), their colour's share
    // byteMul(InkColor, coverage) at Ink[At]. An opaque colour's share has
    // the coverage itself for alpha, so the blend reads nothing else.
    struct Span {
        std::uint16_t First = 0, Steps = 0;
        std::uint32_t At = 0;
    };
    std::vector<Span> Spans;
    std::uint32_t InkColor = 0;
    std::vector<std::uint32_t> Ink; // kept for the colour last drawn in; eight zeros at its end
    // Where each step starts on a surface PlanWidth pixels wide, in bytes
    // from the map's top-left pixel: a map drawn whole is one run of steps.
    int PlanWidth = 0;
    std::vector<std::ptrdiff_t> Plan;
};

struct StampSet {
    std::shared_ptr<const ResolvedFont> Font; // keeps the face the maps came from
    QRawFont Face;
    qreal M11 = 1, M12 = 0, M21 = 0, M22 = 1;
    int Draws = 0;
    std::size_t Bytes = 0;
    std::unique_ptr<std::unique_ptr<GlyphStamp>[]> Stamps; // by character, then phase
};

struct Placed {
    GlyphStamp* Stamp;
    long long X, Y; // the map's top-left pixel
};

struct Stamps {
    GlyphStampUse Use = GlyphStampUse::Repeated;
    MruList<StampSet, setCapacity> Sets;
    std::vector<Placed> Placements; // kept: no allocation per paint
};

// Never destroyed: the fonts it holds go at the application object's end.
Stamps& stamps()
{
    static Stamps* s = new Stamps;
    return *s;
}

// Draws the glyph alone with Qt, white on black, at the phase's middle, and
// reads its coverage back: white over black blends to the coverage itself.
std::unique_ptr<GlyphStamp> probe(const StampSet& Set, quint32 Glyph, int Phase)
{
    auto stamp = std::make_unique<GlyphStamp>();
    const QTransform linear(Set.M11, Set.M12, Set.M21, Set.M22, 0, 0);
    const QRectF reach = linear.mapRect(Set.Face.boundingRect(Glyph)).adjusted(-4, -4, 4, 4);
    if (!(reach.width() < maxProbeSide && reach.height() < maxProbeSide && std::abs(reach.left()) < maxProbeSide &&
          std::abs(reach.top()) < maxProbeSide))
        return stamp;
    const int originX = static_cast<int>(-std::floor(reach.left())),
              originY = static_cast<int>(-std::floor(reach.top()));
    const int width = static_cast<int>(std::ceil(reach.width())) + 2;
    const int height = static_cast<int>(std::ceil(reach.height())) + 2;
    // Fractions of 1/64 pixel whose phase (see above) is Phase.
    const int sixtyFourths = Phase == 4 ? 63 : 16 * Phase + 6;

    QImage scratch(width, height, QImage::Format_RGB32);
    scratch.fill(0xFF000000u);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(QColor(255, 255, 255));
        painter.setTransform(QTransform(Set.M11, Set.M12, Set.M21, Set.M22, originX + sixtyFourths / 64.0, originY));
        QGlyphRun run;
        run.setRawFont(Set.Face);
        run.setGlyphIndexes({Glyph});
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(QPointF(0, 0), run);
    }

    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x] & 0xFFFFFFu;
            if (p == 0)
                continue;
            // Grey only, and clear of the edge: anything else is not a coverage map of ours.
            const std::uint32_t v = p & 0xFF;
            if (p != v * 0x010101u || x == 0 || y == 0 || x == width - 1 || y == height - 1)
                return stamp;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    stamp->Usable = true;
    if (right < 0)
        return stamp; // no ink: a space
    stamp->Left = left - originX;
    stamp->Top = top - originY;
    stamp->Width = right - left + 1;
    stamp->Height = bottom - top + 1;
    const std::size_t stride = static_cast<std::size_t>(stamp->Width) + rowPadding;
    stamp->Coverage.resize(stride * static_cast<std::size_t>(stamp->Height));
    stamp->First.resize(static_cast<std::size_t>(stamp->Height));
    stamp->Last.resize(static_cast<std::size_t>(stamp->Height));
    for (int y = 0; y < stamp->Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(top + y)) + left;
        std::uint8_t* out = stamp->Coverage.data() + static_cast<std::size_t>(y) * stride;
        int first = stamp->Width, last = 0;
        for (int x = 0; x < stamp->Width; ++x) {
            out[x] = static_cast<std::uint8_t>(row[x] & 0xFF);
            if (out[x] != 0) {
                first = std::min(first, x);
                last = x + 1;
            }
        }
        stamp->First[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(std::min(first, last));
        stamp->Last[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(last);
    }
    stamp->Spans.resize(static_cast<std::size_t>(stamp->Height));
    std::size_t inkPixels = 0;
    for (std::size_t y = 0; y < stamp->Spans.size(); ++y) {
        const int steps = (stamp->Last[y] - stamp->First[y] + 7) / 8;
        stamp->Spans[y] = {stamp->First[y], static_cast<std::uint16_t>(steps), static_cast<std::uint32_t>(inkPixels)};
        inkPixels += 8 * static_cast<std::size_t>(steps);
    }
    stamp->Ink.assign(inkPixels + 8, 0);
    return stamp;
}

// Qt's BYTE_MUL: each byte of X times A / 255, rounded its way.
inline std::uint32_t byteMul(std::uint32_t X, std::uint32_t A)
{
    std::uint64_t t = ((std::uint64_t{X} | (std::uint64_t{X} << 24)) & 0x00FF00FF00FF00FFull) * A;
    t = (t + ((t >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8;
    t &= 0x00FF00FF00FF00FFull;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// Qt's blend of an opaque colour at coverage A: A = 0 keeps the pixel and
// A = 255 writes the colour, which the one formula gives too.
inline std::uint32_t blendPixel(std::uint32_t Pixel, std::uint32_t Color, std::uint32_t A)
{
    return byteMul(Color, A) + byteMul(Pixel, 255 - A);
}

void blendTail(std::uint32_t* Pixels, const std::uint8_t* Coverage, int Count, std::uint32_t Color)
{
    for (int i = 0; i < Count; ++i)
        if (Coverage[i] != 0)
            Pixels[i] = blendPixel(Pixels[i], Color, Coverage[i]);
}

#if defined(__x86_64__) || defined(__i386__)
// X * A / 255 in each 16-bit lane, as byteMul rounds it: for every
// product t of two bytes, (t + (t >> 8) + 0x80) >> 8 equals
// ((t * 514 >> 16) + 1) >> 1, a high multiply and an average with zero.
__attribute__((target("avx2"))) inline __m256i mul255(__m256i X, __m256i A)
{
    const __m256i t = _mm256_mullo_epi16(X, A);
    return _mm256_avg_epu16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(514)), _mm256_setzero_si256());
}

// Eight pixels blended with an opaque colour's share of each (whose alpha
// is the pixel's coverage); Qt adds the colour's and the pixel's shares as
// whole pixels, and so does this.
__attribute__((target("avx2"))) inline __m256i blend8(__m256i Pixels, __m256i Ink)
{
    // Unpacking splits the pixels as (0, 1 | 4, 5) and (2, 3 | 6, 7), one
    // half of the vector each; each pixel's 255 - coverage goes to its four lanes.
    constexpr char z = -128;                                                             // a zero byte
    const __m256i low = _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z, //
                                         3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z);
    const __m256i high = _mm256_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z, //
                                          11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rest = _mm256_xor_si256(Ink, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m256i aLow = _mm256_shuffle_epi8(rest, low), aHigh = _mm256_shuffle_epi8(rest, high);
    const __m256i kept = _mm256_packus_epi16(mul255(_mm256_unpacklo_epi8(Pixels, zero), aLow),
                                             mul255(_mm256_unpackhi_epi8(Pixels, zero), aHigh));
    return _mm256_add_epi32(Ink, kept);
}

// The rows of one glyph's map that the clip (half-open, within the
// surface) leaves, eight pixels a step. Where the map lies within the
// clip's columns and its row's padding within the surface's row, each row
// is blended in its whole steps: past the row's last pixel the coverage and
// the colour's share are zero, so a pixel gets its own value back.
__attribute__((target("avx2"), always_inline)) inline void blendGlyphAvx2(const TextSurface& Surface,
                                                                          long long ClipLeft, long long ClipTop,
                                                                          long long ClipRight, long long ClipBottom,
                                                                          const Placed& At)
{
    const GlyphStamp& s = *At.Stamp;
    const long long top = std::max(At.Y, ClipTop), bottom = std::min(At.Y + s.Height, ClipBottom);
    const std::size_t surfaceWidth = static_cast<std::size_t>(Surface.Width);
    const bool columns =
        ClipLeft <= At.X && ClipRight >= At.X + s.Width && At.X + s.Width + rowPadding <= Surface.Width;
    // Without a branch on what a step covers, which would cost more than the pixels.
    if (columns && top == At.Y && bottom == At.Y + s.Height && s.PlanWidth == Surface.Width) {
        char* const pixels = reinterpret_cast<char*>(Surface.Bits + static_cast<std::size_t>(top) * surfaceWidth +
                                                     static_cast<std::size_t>(At.X));
        const std::uint32_t* share = s.Ink.data();
        for (const std::ptrdiff_t offset : s.Plan) {
            auto* eight = reinterpret_cast<__m256i*>(pixels + offset);
            _mm256_storeu_si256(
                eight, blend8(_mm256_loadu_si256(eight), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(share))));
            share += 8;
        }
        return;
    }
    if (columns) {
        const GlyphStamp::Span* span = s.Spans.data() + (top - At.Y);
        const std::uint32_t* const ink = s.Ink.data();
        std::uint32_t* pixels =
            Surface.Bits + static_cast<std::size_t>(top) * surfaceWidth + static_cast<std::size_t>(At.X);
        for (long long y = top; y < bottom; ++y, ++span, pixels += surfaceWidth) {
            const std::uint32_t* share = ink + span->At;
            std::uint32_t* at = pixels + span->First;
            for (int step = span->Steps; step > 0; --step, at += 8, share += 8) {
                auto* eight = reinterpret_cast<__m256i*>(at);
                _mm256_storeu_si256(
                    eight,
                    blend8(_mm256_loadu_si256(eight), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(share))));
            }
        }
        return;
    }
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (long long y = top; y < bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - At.Y);
        const long long first = At.X + s.First[row];
        const long long left = std::max(first, ClipLeft);
        const long long right = std::min(At.X + s.Last[row], ClipRight);
        if (left >= right)
            continue;
        // The span's share from the left edge on; a last step past the
        // row's right edge is masked, as its lanes hold the next row's.
        const std::uint32_t* ink = s.Ink.data() + s.Spans[row].At + static_cast<std::size_t>(left - first);
        std::uint32_t* pixels =
            Surface.Bits + static_cast<std::size_t>(y) * surfaceWidth + static_cast<std::size_t>(left);
        const int count = static_cast<int>(right - left);
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            auto* at = reinterpret_cast<__m256i*>(pixels + i);
            _mm256_storeu_si256(
                at, blend8(_mm256_loadu_si256(at), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ink + i))));
        }
        if (i >= count)
            continue;
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        const __m256i share = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ink + i)), mask);
        if (left + i + 8 <= Surface.Width) {
            // A pixel with no share of the colour gets its own value back.
            auto* at = reinterpret_cast<__m256i*>(pixels + i);
            _mm256_storeu_si256(at, blend8(_mm256_loadu_si256(at), share));
        } else {
            auto* at = reinterpret_cast<int*>(pixels + i);
            _mm256_maskstore_epi32(at, mask, blend8(_mm256_maskload_epi32(at, mask), share));
        }
    }
}

// The run's glyphs, in order, within the clip (half-open, within the surface).
__attribute__((target("avx2"))) void blendRunAvx2(const TextSurface& Surface, const QRect& Clip,
                                                  const std::vector<Placed>& Run)
{
    const long long left = Clip.left(), top = Clip.top();
    const long long right = static_cast<long long>(Clip.right()) + 1,
                    bottom = static_cast<long long>(Clip.bottom()) + 1;
    for (const Placed& at : Run)
        blendGlyphAvx2(Surface, left, top, right, bottom, at);
}
#endif

int widestBlend()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2"))
        return 8;
#endif
#if defined(__SSE2__)
    return 4;
#else
    return 1;
#endif
}

int& blendWidth()
{
    static int width = widestBlend();
    return width;
}

void blendRow(std::uint32_t* Pixels, const std::uint8_t* Coverage, int Count, std::uint32_t Color)
{
    if (blendWidth() == 1)
        return blendTail(Pixels, Coverage, Count, Color);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i color = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(Color)), zero);
    // x * a / 255 in each 16-bit lane, as byteMul rounds it.
    const auto mul = [&](__m128i X, __m128i A) {
        __m128i t = _mm_mullo_epi16(X, A);
        t = _mm_add_epi16(t, _mm_add_epi16(_mm_srli_epi16(t, 8), half));
        return _mm_srli_epi16(t, 8);
    };
    for (; i + 4 <= Count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, Coverage + i, 4);
        if (four == 0)
            continue;
        __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a); // each coverage in its pixel's four bytes
        const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Pixels + i));
        const __m128i ink = _mm_packus_epi16(mul(color, aLow), mul(color, aHigh));
        const __m128i kept = _mm_packus_epi16(mul(_mm_unpacklo_epi8(pixels, zero), _mm_sub_epi16(full, aLow)),
                                              mul(_mm_unpackhi_epi8(pixels, zero), _mm_sub_epi16(full, aHigh)));
        // Whole pixels added, as Qt adds them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Pixels + i), _mm_add_epi32(ink, kept));
    }
#endif
    blendTail(Pixels + i, Coverage + i, Count - i, Color);
}

// The wide blend's colour share and steps for this colour and surface.
void prepareWide(GlyphStamp& s, const TextSurface& Surface, std::uint32_t Color)
{
    if (s.InkColor != Color) {
        const std::size_t stride = static_cast<std::size_t>(s.Width) + rowPadding;
        for (std::size_t row = 0; row < s.Spans.size(); ++row) {
            const std::uint8_t* coverage = s.Coverage.data() + row * stride + s.First[row];
            std::uint32_t* ink = s.Ink.data() + s.Spans[row].At;
            for (int i = 0; i < 8 * s.Spans[row].Steps; ++i) // within the row's padding
                ink[i] = byteMul(Color, coverage[i]);
        }
        s.InkColor = Color;
    }
    if (s.PlanWidth != Surface.Width) {
        s.Plan.clear();
        for (std::size_t row = 0; row < s.Spans.size(); ++row)
            for (int step = 0; step < s.Spans[row].Steps; ++step)
                s.Plan.push_back(4 *
                                 (static_cast<std::ptrdiff_t>(row) * Surface.Width + s.Spans[row].First + 8 * step));
        s.PlanWidth = Surface.Width;
    }
}

// One glyph's map, blended four pixels at a time or one.
void blend(const TextSurface& Surface, const QRect& Clip, const Placed& At, std::uint32_t Color)
{
    const GlyphStamp& s = *At.Stamp;
    const long long top = std::max<long long>(At.Y, Clip.top());
    const long long bottom = std::min<long long>(At.Y + s.Height, static_cast<long long>(Clip.bottom()) + 1);
    const long long clipLeft = Clip.left(), clipRight = static_cast<long long>(Clip.right()) + 1;
    const std::size_t stride = static_cast<std::size_t>(s.Width) + rowPadding;
    for (long long y = top; y < bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - At.Y);
        const long long left = std::max(At.X + s.First[row], clipLeft);
        const long long right = std::min(At.X + s.Last[row], clipRight);
        if (left >= right)
            continue;
        const std::size_t from = row * stride + static_cast<std::size_t>(left - At.X);
        blendRow(Surface.Bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(Surface.Width) +
                     static_cast<std::size_t>(left),
                 s.Coverage.data() + from, static_cast<int>(right - left), Color);
    }
}

// The set of the font and the transform's linear part, made if new.
StampSet& stampSet(const std::shared_ptr<const ResolvedFont>& Font, const QRawFont& Face, const QTransform& Baseline)
{
    auto& sets = stamps().Sets;
    if (StampSet* hit = sets.Find([&](const StampSet& s) {
            return s.Font == Font && s.Face == Face && s.M11 == Baseline.m11() && s.M12 == Baseline.m12() &&
                s.M21 == Baseline.m21() && s.M22 == Baseline.m22();
        }))
        return *hit;
    StampSet set;
    set.Font = Font;
    set.Face = Face;
    set.Stamps = std::make_unique<std::unique_ptr<GlyphStamp>[]>(charCount * phases);
    set.M11 = Baseline.m11(), set.M12 = Baseline.m12(), set.M21 = Baseline.m21(), set.M22 = Baseline.m22();
    return sets.Insert(std::move(set));
}

} // namespace

int GlyphBlendWidth() { return blendWidth(); }

void SetGlyphBlendWidth(int Pixels)
{
    blendWidth() = Pixels >= 8 ? widestBlend() : Pixels >= 4 ? std::min(4, widestBlend()) : 1;
}

GlyphStampUse GlyphStamps() { return stamps().Use; }

void SetGlyphStamps(GlyphStampUse Use)
{
    stamps().Use = Use;
    ClearGlyphStamps();
}

void ClearGlyphStamps()
{
    stamps().Sets.Clear();
    stamps().Placements = {};
}

bool BlendGlyphRun(const TextSurface& Surface, const QRect& Clip, const std::shared_ptr<const ResolvedFont>& Font,
                   const QString& Text, const ResolvedFont::PlainRun& Glyphs, const QTransform& Baseline,
                   std::uint32_t Color)
{
    Stamps& all = stamps();
    const auto& indexes = Glyphs.Indexes;
    const auto& positions = Glyphs.Positions;
    const auto length = static_cast<std::size_t>(Text.size());
    if (all.Use == GlyphStampUse::Never || (Color >> 24) != 0xFF || Baseline.type() > QTransform::TxRotate ||
        indexes.size() != length || positions.size() != length || Text.size() > maxRunGlyphs || Surface.Bits == nullptr)
        return false;
    StampSet& set = stampSet(Font, Glyphs.Face, Baseline);
    set.Draws = std::min(set.Draws + 1, 2);
    if (all.Use == GlyphStampUse::Repeated && set.Draws < 2)
        return false;

    // Every glyph's map first, so that a run is blended whole or left to Qt.
    all.Placements.clear();
    // QTransform::map's arithmetic for a transform without projection, in
    // its order (its shortcuts for simpler transforms give the same bits).
    const qreal m11 = Baseline.m11(), m12 = Baseline.m12(), m21 = Baseline.m21(), m22 = Baseline.m22();
    const qreal dx = Baseline.dx(), dy = Baseline.dy();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        const QPointF pen = positions[static_cast<std::size_t>(i)];
        const qreal deviceX = m11 * pen.x() + m21 * pen.y() + dx, deviceY = m12 * pen.x() + m22 * pen.y() + dy;
        if (c < firstChar || c > lastChar || !(std::abs(deviceX) < maxDeviceCoordinate) ||
            !(std::abs(deviceY) < maxDeviceCoordinate))
            return false;
        const int x = static_cast<int>(deviceX * 64), y = static_cast<int>(deviceY * 64); // truncated, as Qt
        const int phase = (((x & 63) + 1) * 4) >> 6;
        std::unique_ptr<GlyphStamp>& stamp = set.Stamps[static_cast<std::size_t>(c - firstChar) * phases + phase];
        if (!stamp) {
            if (set.Bytes > maxSetBytes)
                return false;
            stamp = probe(set, indexes[static_cast<std::size_t>(i)], phase);
            set.Bytes += sizeof(GlyphStamp) + stamp->Coverage.size() + 4 * stamp->Ink.size() + 8 * stamp->First.size();
        }
        if (!stamp->Usable)
            return false;
        // x's floor and y's rounding, in whole pixels; a map without ink (a space) has nothing to blend.
        if (stamp->Width > 0)
            all.Placements.push_back({stamp.get(), (x >> 6) + stamp->Left, ((y + 32) >> 6) + stamp->Top});
    }
    const QRect clip = Clip & QRect(0, 0, Surface.Width, Surface.Height);
    if (clip.isEmpty())
        return true;
#if defined(__x86_64__) || defined(__i386__)
    if (blendWidth() == 8) {
        for (const Placed& at : all.Placements)
            prepareWide(*at.Stamp, Surface, Color);
        blendRunAvx2(Surface, clip, all.Placements);
        return true;
    }
#endif
    for (const Placed& at : all.Placements)
        blend(Surface, clip, at, Color);
    return true;
}

} // namespace kvt::backend
