#include "Graphics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "Registration.h"
#include "backend/Backend.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KVT_SHUFFLED_ROWS 1 // stretched rows through SSSE3 shuffles, when the processor has them
#endif

// ---------------------------------------------------------------- colours

namespace {

struct NamedColor {
    TColor Value;
    const char* Name;
};

// The names ColorToString gives and a stored definition may use.
constexpr std::array<NamedColor, 47> colorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// Classic defaults of the 31 system colours, $00BBGGRR.
constexpr std::array<TColor, 31> classicSysColors{
    0xC8D0D4, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, // 0-7
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, // 8-15
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, // 16-23
    0xE1FFFF, 0xB5B5B5, 0xD8A600, 0xF0CAA6, 0xFF0000, 0xD8A600, 0xF0F0F0,           // 24-30
};

TSysColorProvider& sysColorProvider()
{
    static TSysColorProvider provider;
    return provider;
}

} // namespace

TColor ClassicSysColor(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(classicSysColors.size()))
        return clBlack;
    return classicSysColors[static_cast<std::size_t>(Index)];
}

void SetSysColorProvider(TSysColorProvider Provider)
{
    sysColorProvider() = std::move(Provider);
}

TColor GetSysColor(int Index)
{
    if (const auto& provider = sysColorProvider())
        return provider(Index) & 0xFFFFFF;
    if (auto palette = kvt::backend::PaletteSysColor(Index))
        return *palette;
    return ClassicSysColor(Index);
}

TColor ColorToRGB(TColor Color)
{
    return Color < 0 ? GetSysColor(Color & 0xFF) : Color;
}

std::string ColorToString(TColor Color)
{
    for (const NamedColor& c : colorNames)
        if (c.Value == Color)
            return c.Name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(Color));
    return text;
}

const TIdentMap& ColorIdents()
{
    static const TIdentMap idents = [] {
        TIdentMap m;
        m.TypeName = "TColor";
        for (const NamedColor& c : colorNames)
            m.Entries.emplace_back(c.Name, c.Value);
        return m;
    }();
    return idents;
}

const TIdentMap& CharsetIdents()
{
    static const TIdentMap idents{"TFontCharset",
                                  {{"ANSI_CHARSET", 0},
                                   {"DEFAULT_CHARSET", 1},
                                   {"SYMBOL_CHARSET", 2},
                                   {"MAC_CHARSET", 77},
                                   {"SHIFTJIS_CHARSET", 128},
                                   {"HANGEUL_CHARSET", 129},
                                   {"JOHAB_CHARSET", 130},
                                   {"GB2312_CHARSET", 134},
                                   {"CHINESEBIG5_CHARSET", 136},
                                   {"GREEK_CHARSET", 161},
                                   {"TURKISH_CHARSET", 162},
                                   {"VIETNAMESE_CHARSET", 163},
                                   {"HEBREW_CHARSET", 177},
                                   {"ARABIC_CHARSET", 178},
                                   {"BALTIC_CHARSET", 186},
                                   {"RUSSIAN_CHARSET", 204},
                                   {"THAI_CHARSET", 222},
                                   {"EASTEUROPE_CHARSET", 238},
                                   {"OEM_CHARSET", 255}}};
    return idents;
}

const TEnumInfo& EnumInfo(TPenStyle)
{
    static const TEnumInfo info{"TPenStyle", "Graphics",
                                {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
    return info;
}

const TEnumInfo& EnumInfo(TBrushStyle)
{
    static const TEnumInfo info{"TBrushStyle", "Graphics",
                                {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                 "bsCross", "bsDiagCross"}};
    return info;
}

const TEnumInfo& EnumInfo(TFontStyle)
{
    static const TEnumInfo info{"TFontStyle", "Graphics", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
    return info;
}

const TEnumInfo& EnumInfo(TFontPitch)
{
    static const TEnumInfo info{"TFontPitch", "Graphics", {"fpDefault", "fpVariable", "fpFixed"}};
    return info;
}

std::uint32_t ColorToPixel(TColor Color)
{
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(Color));
    const std::uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

TColor PixelToColor(std::uint32_t Pixel)
{
    const std::uint32_t r = (Pixel >> 16) & 0xFF, g = (Pixel >> 8) & 0xFF, b = Pixel & 0xFF;
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// ---------------------------------------------------------------- pens and brushes

void TGraphicsObject::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

void TPen::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value;
        Changed();
    }
}

void TPen::SetWidth(int Value)
{
    if (Value >= 0 && FWidth != Value) {
        FWidth = Value;
        Changed();
    }
}

void TPen::SetStyle(TPenStyle Value)
{
    if (FStyle != Value) {
        FStyle = Value;
        Changed();
    }
}

void TPen::Assign(TPersistent* Source)
{
    if (auto* pen = dynamic_cast<TPen*>(Source)) {
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (FStyle != Value) {
        FStyle = Value;
        Changed();
    }
}

void TBrush::Assign(TPersistent* Source)
{
    if (auto* brush = dynamic_cast<TBrush*>(Source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// ---------------------------------------------------------------- canvas

namespace {

// Canvas coordinates may be anywhere in the 32-bit range; they are mapped to
// the buffer in 64 bits so that no offset overflows.
struct Span {
    long long Lo, Hi; // half-open
};

// A changed area in canvas coordinates, held inside int.
TRect changedRect(long long Left, long long Top, long long Right, long long Bottom)
{
    auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(Left), clamp(Top), clamp(Right), clamp(Bottom)};
}

Span clipSpan(long long Lo, long long Hi, int ClipLo, int ClipHi)
{
    return {std::max<long long>(Lo, ClipLo), std::min<long long>(Hi, ClipHi)};
}

// Buffer pixels, half-open, counted in device pixels.
struct DeviceRect {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

// The device pixels of canvas columns X1..X2 and rows Y1..Y2 that the clip
// lets through: each canvas pixel is a Scale x Scale block. Empty when none.
DeviceRect deviceRect(const TDrawTarget& t, long long X1, long long Y1, long long X2, long long Y2)
{
    const Span xs = clipSpan(X1 + t.Origin.X, X2 + t.Origin.X, t.Clip.Left, t.Clip.Right);
    const Span ys = clipSpan(Y1 + t.Origin.Y, Y2 + t.Origin.Y, t.Clip.Top, t.Clip.Bottom);
    if (xs.Lo >= xs.Hi || ys.Lo >= ys.Hi)
        return {};
    // Clipped to the buffer, so the products stay far inside 64 bits.
    const long long s = t.Scale;
    return {xs.Lo * s, ys.Lo * s, xs.Hi * s, ys.Hi * s};
}

// Device pixels a buffer row holds.
long long deviceStride(const TDrawTarget& t)
{
    return static_cast<long long>(t.Width) * t.Scale;
}

} // namespace

TCanvas::TCanvas() : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::Changed(const TRect&)
{
}

void TCanvas::fillClipped(const TDrawTarget& t, long long X1, long long Y1, long long X2, long long Y2,
                          std::uint32_t Pixel)
{
    const DeviceRect d = deviceRect(t, X1, Y1, X2, Y2);
    if (d.Empty())
        return;
    std::uint32_t* const bits = t.Bits + d.Left;
    const long long width = d.Right - d.Left, stride = deviceStride(t);
    if (width == 1) { // a column (a frame's side): one store a row
        for (long long y = d.Top; y < d.Bottom; ++y)
            bits[y * stride] = Pixel;
        return;
    }
    for (long long y = d.Top; y < d.Bottom; ++y)
        std::fill_n(bits + y * stride, width, Pixel);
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
        fillClipped(t, x1, y1, x1 + 1, y2, pen);
        fillClipped(t, x2 - 1, y1, x2, y2, pen);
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

void TCanvas::MoveTo(int X, int Y)
{
    FPenPos = {X, Y};
}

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
            const auto minorOffset = static_cast<long long>((__int128{2} * i * minorLen + steps) / (__int128{2} * steps));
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
    if (Graphic == nullptr || Graphic->Empty())
        return;
    const TDrawTarget t = Target();
    const int sw = Graphic->Width(), sh = Graphic->Height();
    const DeviceRect d = deviceRect(t, X, Y, static_cast<long long>(X) + sw, static_cast<long long>(Y) + sh);
    // The graphic's top-left device pixel, and its device pixels a row.
    const long long ts = t.Scale, gs = Graphic->Scale(), stride = deviceStride(t);
    const long long left = (static_cast<long long>(X) + t.Origin.X) * ts;
    const long long top = (static_cast<long long>(Y) + t.Origin.Y) * ts;
    const long long srcStride = sw * gs;
    const std::uint32_t* src = Graphic->PixelData();
    if (gs != ts) {
        // Each device pixel takes the graphic's pixel at its place: a block
        // each when the graphic is coarser, a sample when it is finer.
        for (long long y = d.Top; y < d.Bottom; ++y) {
            const std::uint32_t* srcRow = src + (y - top) * gs / ts * srcStride;
            std::uint32_t* dst = t.Bits + y * stride;
            for (long long x = d.Left; x < d.Right; ++x)
                dst[x] = srcRow[(x - left) * gs / ts];
        }
    } else if (!d.Empty() && d.Left == 0 && d.Right == stride && left == 0 && srcStride == stride) {
        // Whole rows on both sides lie end to end: one copy, which for a
        // large bitmap the library makes without pulling the target into the cache.
        std::copy(src + (d.Top - top) * srcStride, src + (d.Bottom - top) * srcStride, t.Bits + d.Top * stride);
    } else {
        for (long long y = d.Top; y < d.Bottom; ++y) {
            const std::uint32_t* srcRow = src + (y - top) * srcStride + (d.Left - left);
            std::copy(srcRow, srcRow + (d.Right - d.Left), t.Bits + y * stride + d.Left);
        }
    }
    Changed(changedRect(X, Y, static_cast<long long>(X) + sw, static_cast<long long>(Y) + sh));
}

namespace {

// Samples destination rows from source rows through a fixed table of source
// columns. Where every four neighbouring destination pixels come from four
// neighbouring source pixels (a stretch that does not narrow the picture),
// and the processor can shuffle bytes, a group of four takes one load, one
// shuffle and one store instead of four lookups.
class RowSampler {
public:
    RowSampler(std::vector<std::uint32_t> ColumnOf, long long SourceWidth) : FColumnOf(std::move(ColumnOf))
    {
#ifdef KVT_SHUFFLED_ROWS
        if (!__builtin_cpu_supports("ssse3") || SourceWidth < 4)
            return;
        for (std::size_t at = 0; at + 4 <= FColumnOf.size(); at += 4) {
            const auto [lo, hi] = std::minmax_element(FColumnOf.begin() + at, FColumnOf.begin() + at + 4);
            if (*hi - *lo > 3) {
                FGroups.clear(); // narrowed: one lookup a pixel
                return;
            }
            // The load stays inside the source row.
            Group g{std::min<std::uint32_t>(*lo, static_cast<std::uint32_t>(SourceWidth - 4)), {}};
            for (int k = 0; k < 4; ++k)
                for (int b = 0; b < 4; ++b)
                    g.Mask[4 * k + b] = static_cast<std::uint8_t>((FColumnOf[at + k] - g.First) * 4 + b);
            FGroups.push_back(g);
        }
#else
        (void)SourceWidth;
#endif
    }

    std::size_t Width() const { return FColumnOf.size(); }

    void Sample(const std::uint32_t* SrcRow, std::uint32_t* Dst) const
    {
        std::size_t i = 0;
#ifdef KVT_SHUFFLED_ROWS
        if (!FGroups.empty()) {
            shuffleGroups(SrcRow, FGroups.data(), FGroups.size(), Dst);
            i = 4 * FGroups.size();
        }
#endif
        for (; i < FColumnOf.size(); ++i)
            Dst[i] = SrcRow[FColumnOf[i]];
    }

private:
    std::vector<std::uint32_t> FColumnOf;
#ifdef KVT_SHUFFLED_ROWS
    struct Group {
        std::uint32_t First;    // the first of the four source pixels loaded
        std::uint8_t Mask[16];  // which source byte each destination byte takes
    };
    __attribute__((target("ssse3"))) static void shuffleGroups(const std::uint32_t* SrcRow, const Group* Groups,
                                                               std::size_t Count, std::uint32_t* Dst)
    {
        for (std::size_t g = 0; g < Count; ++g, Dst += 4) {
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(SrcRow + Groups[g].First));
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Groups[g].Mask));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst), _mm_shuffle_epi8(source, mask));
        }
    }
    std::vector<Group> FGroups; // empty: one lookup a pixel
#endif
};

// Samples the destination pixels xs x ys of a picture stretched over
// Width x Height pixels whose top-left pixel lies at (Left, Top), into rows of
// Stride pixels at Bits (buffer coordinates), mirrored as asked.
void samplePixels(std::uint32_t* Bits, long long Stride, const TGraphic* Graphic, long long Left, long long Top,
                  long long Width, long long Height, bool MirrorX, bool MirrorY, Span xs, Span ys)
{
    // The source's device pixels, its rows end to end.
    const long long sw = static_cast<long long>(Graphic->Width()) * Graphic->Scale();
    const long long sh = static_cast<long long>(Graphic->Height()) * Graphic->Scale();
    // Nearest neighbour, sampling each destination pixel at its centre.
    std::vector<std::uint32_t> columnOf(static_cast<std::size_t>(xs.Hi - xs.Lo));
    for (long long x = xs.Lo; x < xs.Hi; ++x) {
        long long u = x - Left;
        if (MirrorX)
            u = Width - 1 - u;
        columnOf[static_cast<std::size_t>(x - xs.Lo)] = static_cast<std::uint32_t>((2 * u + 1) * sw / (2 * Width));
    }
    const RowSampler sampler(std::move(columnOf), sw);
    const std::uint32_t* src = Graphic->PixelData();
    const std::uint32_t* previousSrcRow = nullptr;
    const std::uint32_t* previousDst = nullptr;
    for (long long y = ys.Lo; y < ys.Hi; ++y) {
        long long v = y - Top;
        if (MirrorY)
            v = Height - 1 - v;
        const std::uint32_t* srcRow = src + ((2 * v + 1) * sh / (2 * Height)) * sw;
        std::uint32_t* dst = Bits + y * Stride + xs.Lo;
        if (srcRow == previousSrcRow) // enlarged: the row above is this one
            std::copy_n(previousDst, sampler.Width(), dst);
        else
            sampler.Sample(srcRow, dst);
        previousSrcRow = srcRow;
        previousDst = dst;
    }
}

// The last pictures stretched whole, by content id, size and mirroring: a
// bar stretches the same picture to the same rectangle paint after paint,
// and copying rows of the finished picture costs less than sampling them.
// Two entries of at most maxPixels each, so the memory held stays bounded.
class StretchCache {
public:
    static constexpr long long maxPixels = 1LL << 21; // 8 MB an entry

    // Copies the pixels xs x ys (relative to the stretched picture's top-left
    // corner at Left, Top) to Bits, making the stretched picture first if it
    // is not kept. Returns false, drawing nothing, when the picture is not to be kept.
    bool Draw(std::uint32_t* Bits, long long Stride, const TGraphic* Graphic, long long Left, long long Top,
              long long Width, long long Height, bool MirrorX, bool MirrorY, Span xs, Span ys)
    {
        const std::uint64_t id = Graphic->ContentId();
        if (id == 0 || Width * Height > maxPixels)
            return false;
        std::lock_guard<std::mutex> lock(FMutex);
        Entry* e = nullptr;
        for (Entry& c : FEntries)
            if (c.Id == id && c.Width == Width && c.Height == Height && c.MirrorX == MirrorX && c.MirrorY == MirrorY)
                e = &c;
        if (e == nullptr) {
            std::swap(FEntries[0], FEntries[1]); // the older one goes
            e = &FEntries[0];
            *e = Entry{id, Width, Height, MirrorX, MirrorY, std::move(e->Pixels)};
            e->Pixels.resize(static_cast<std::size_t>(Width * Height));
            samplePixels(e->Pixels.data(), Width, Graphic, 0, 0, Width, Height, MirrorX, MirrorY, {0, Width},
                         {0, Height});
        } else if (e != &FEntries[0]) {
            std::swap(FEntries[0], FEntries[1]);
            e = &FEntries[0];
        }
        for (long long y = ys.Lo; y < ys.Hi; ++y) {
            const std::uint32_t* from = e->Pixels.data() + (y - Top) * Width + (xs.Lo - Left);
            std::copy(from, from + (xs.Hi - xs.Lo), Bits + y * Stride + xs.Lo);
        }
        return true;
    }

private:
    struct Entry {
        std::uint64_t Id = 0;
        long long Width = 0, Height = 0;
        bool MirrorX = false, MirrorY = false;
        std::vector<std::uint32_t> Pixels;
    };
    std::mutex FMutex;
    std::array<Entry, 2> FEntries; // most recently used first
};

// Never destroyed, like the pixel pool.
StretchCache& stretchCache()
{
    static StretchCache* cache = new StretchCache;
    return *cache;
}

// StretchDraw's pixels, limited to Area (buffer coordinates) when one is given.
// Returns whether anything could be drawn.
bool stretchPixels(const TDrawTarget& t, const TRect& R, TGraphic* Graphic, const Span* AreaX, const Span* AreaY)
{
    const long long dw = static_cast<long long>(R.Right) - R.Left, dh = static_cast<long long>(R.Bottom) - R.Top;
    // A rectangle given right to left (or bottom to top) mirrors the picture.
    const long long left = std::min<long long>(R.Left, R.Right), top = std::min<long long>(R.Top, R.Bottom);
    const long long w = dw < 0 ? -dw : dw, h = dh < 0 ? -dh : dh;
    DeviceRect d = deviceRect(t, left, top, left + w, top + h);
    if (AreaX != nullptr)
        d = {std::max(d.Left, AreaX->Lo * t.Scale), std::max(d.Top, AreaY->Lo * t.Scale),
             std::min(d.Right, AreaX->Hi * t.Scale), std::min(d.Bottom, AreaY->Hi * t.Scale)};
    if (d.Empty())
        return false;
    // The picture is stretched over the device pixels, at their resolution.
    const long long s = t.Scale, stride = deviceStride(t);
    const long long dLeft = (left + t.Origin.X) * s, dTop = (top + t.Origin.Y) * s;
    const Span xs{d.Left, d.Right}, ys{d.Top, d.Bottom};
    if (!stretchCache().Draw(t.Bits, stride, Graphic, dLeft, dTop, w * s, h * s, dw < 0, dh < 0, xs, ys))
        samplePixels(t.Bits, stride, Graphic, dLeft, dTop, w * s, h * s, dw < 0, dh < 0, xs, ys);
    return true;
}

} // namespace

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
        Changed({std::max(std::min(R.Left, R.Right), Area.Left), std::max(std::min(R.Top, R.Bottom), Area.Top),
                 std::min(std::max(R.Left, R.Right), Area.Right), std::min(std::max(R.Top, R.Bottom), Area.Bottom)});
}

void TCanvas::VerticalLines(int X, int Y1, int Y2, const TColor* Colors, int Count)
{
    if (Count <= 0 || Y1 == Y2)
        return;
    const TDrawTarget t = Target();
    // LineTo includes the start and excludes the end, in either direction.
    const long long top = Y2 > Y1 ? Y1 : Y2 + 1LL, bottom = Y2 > Y1 ? Y2 : Y1 + 1LL;
    const long long left = static_cast<long long>(X) + t.Origin.X;
    const DeviceRect d = deviceRect(t, X, top, static_cast<long long>(X) + Count, bottom);
    if (!d.Empty()) {
        // The first row takes every line's pixel; the others are copies of it.
        const long long stride = deviceStride(t);
        std::uint32_t* first = t.Bits + d.Top * stride;
        for (long long x = d.Left; x < d.Right; ++x)
            first[x] = ColorToPixel(Colors[x / t.Scale - left]);
        for (long long y = d.Top + 1; y < d.Bottom; ++y)
            std::copy(first + d.Left, first + d.Right, t.Bits + y * stride + d.Left);
    }
    Changed(changedRect(X, top, static_cast<long long>(X) + Count, bottom));
}

void TCanvas::HorizontalLines(int Y, int X1, int X2, const TColor* Colors, int Count)
{
    if (Count <= 0 || X1 == X2)
        return;
    const TDrawTarget t = Target();
    const long long left = X2 > X1 ? X1 : X2 + 1LL, right = X2 > X1 ? X2 : X1 + 1LL;
    const long long top = static_cast<long long>(Y) + t.Origin.Y;
    const DeviceRect d = deviceRect(t, left, Y, right, static_cast<long long>(Y) + Count);
    const long long stride = deviceStride(t);
    for (long long y = d.Top; y < d.Bottom; ++y)
        std::fill(t.Bits + y * stride + d.Left, t.Bits + y * stride + d.Right, ColorToPixel(Colors[y / t.Scale - top]));
    Changed(changedRect(left, Y, right, static_cast<long long>(Y) + Count));
}

void TCanvas::SpacedVerticalLines(int X, int Step, int Count, int Y1, int Y2)
{
    if (Count <= 0 || Y1 == Y2 || FPen->Style() == psClear)
        return;
    const TDrawTarget t = Target();
    // Lowest column first, the step made positive.
    long long first = X, step = Step;
    if (step < 0) {
        first += step * (Count - 1LL);
        step = -step;
    }
    const long long top = Y2 > Y1 ? Y1 : Y2 + 1LL, bottom = Y2 > Y1 ? Y2 : Y1 + 1LL;
    const long long left = first + t.Origin.X;
    const Span ys = clipSpan(top + t.Origin.Y, bottom + t.Origin.Y, t.Clip.Top, t.Clip.Bottom);
    // The lines that land inside the clip: k from kLo to kHi (half-open).
    long long kLo = 0, kHi = Count;
    if (step == 0) {
        if (left < t.Clip.Left || left >= t.Clip.Right)
            kHi = 0;
        else
            kHi = 1;
    } else {
        if (left < t.Clip.Left)
            kLo = (t.Clip.Left - left + step - 1) / step;
        kHi = std::min<long long>(kHi, left >= t.Clip.Right ? 0 : (t.Clip.Right - 1 - left) / step + 1);
    }
    if (kLo < kHi && ys.Lo < ys.Hi) {
        // Each canvas pixel is a Scale x Scale block of device pixels.
        const std::uint32_t pixel = ColorToPixel(FPen->Color());
        const long long scale = t.Scale, stride = deviceStride(t);
        for (long long y = ys.Lo * scale; y < ys.Hi * scale; ++y) {
            std::uint32_t* row = t.Bits + y * stride;
            for (long long k = kLo; k < kHi; ++k) {
                std::uint32_t* block = row + (left + k * step) * scale;
                std::fill(block, block + scale, pixel);
            }
        }
    }
    Changed(changedRect(first, top, first + step * (Count - 1LL) + 1, bottom));
}

// ---------------------------------------------------------------- bitmap

class TBitmapCanvas : public TCanvas {
    KVT_CLASS(TBitmapCanvas, TCanvas)
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}

protected:
    TDrawTarget Target() const override
    {
        TDrawTarget t;
        t.Bits = FBitmap->PixelData();
        t.Width = FBitmap->Width();
        t.Height = FBitmap->Height();
        t.Clip = {0, 0, t.Width, t.Height};
        t.Scale = FBitmap->Scale();
        return t;
    }

private:
    TBitmap* FBitmap;
};

namespace {

// Pixel buffers of bitmaps that went, kept for the next ones: a bitmap made
// for every paint then reuses memory the process has already touched instead
// of faulting fresh pages in. Bounded in count and in size; a buffer is only
// handed out for a size it fits without much waste. A buffer keeps its
// length (and its pixels) while kept, so that a bitmap that paints every
// pixel can take it without a fill.
class PixelPool {
public:
    std::vector<std::uint32_t> Take(std::size_t Pixels)
    {
        const auto fits = [Pixels](const std::vector<std::uint32_t>& B) {
            return B.capacity() >= Pixels && B.capacity() <= 2 * Pixels + slack;
        };
        std::lock_guard<std::mutex> lock(FMutex);
        if (fits(FLarge))
            return std::move(FLarge);
        for (auto it = FBuffers.begin(); it != FBuffers.end(); ++it)
            if (fits(*it)) {
                std::vector<std::uint32_t> buffer = std::move(*it);
                FBuffers.erase(it);
                FKept -= buffer.capacity();
                return buffer;
            }
        return {};
    }
    void Give(std::vector<std::uint32_t>&& Buffer)
    {
        if (Buffer.capacity() < minPixels)
            return; // small ones cost little to make, and the allocator keeps them anyway
        if (Buffer.capacity() > budget) {
            // One large bitmap painted again and again (a bar the size of a
            // screen) would otherwise fault its whole buffer in at every
            // paint; the last such buffer is kept, no more.
            std::lock_guard<std::mutex> lock(FMutex);
            FLarge = std::move(Buffer);
            return;
        }
        std::lock_guard<std::mutex> lock(FMutex);
        while (!FBuffers.empty() && (FBuffers.size() == maxBuffers || FKept + Buffer.capacity() > budget)) {
            FKept -= FBuffers.back().capacity();
            FBuffers.pop_back();
        }
        FKept += Buffer.capacity();
        FBuffers.insert(FBuffers.begin(), std::move(Buffer));
    }

private:
    static constexpr std::size_t maxBuffers = 4;
    static constexpr std::size_t budget = 4 * 1024 * 1024; // pixels kept in all, 16 MB
    static constexpr std::size_t minPixels = 16 * 1024;
    static constexpr std::size_t slack = 4096;
    std::mutex FMutex;
    std::vector<std::vector<std::uint32_t>> FBuffers; // most recently given first
    std::size_t FKept = 0;
    std::vector<std::uint32_t> FLarge; // above the budget, at most MaxPixels
};

// Never destroyed, so bitmaps that outlive static destruction can still give.
PixelPool& pixelPool()
{
    static PixelPool* pool = new PixelPool;
    return *pool;
}

} // namespace

TBitmap::TBitmap() = default;

void TBitmap::touched()
{
    static std::atomic<std::uint64_t> lastId{0};
    FContentId = lastId.fetch_add(1, std::memory_order_relaxed) + 1;
}

TBitmap::~TBitmap()
{
    pixelPool().Give(std::move(FPixels));
}

TCanvas* TBitmap::Canvas() const
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(const_cast<TBitmap*>(this));
    return FCanvas.get();
}

void TBitmap::SetSize(int Width, int Height)
{
    resize(Width, Height, true);
}

void TBitmap::SetSizeUnfilled(int Width, int Height)
{
    resize(Width, Height, !FPixels.empty());
}

namespace {

// Fails with EOutOfResources when Width x Height pixels of Scale x Scale
// device pixels each pass the limits, which count device pixels. At scale 1
// a side beyond the limit is named alone: with SetWidth the other side is
// still the old one, and naming it would mislead.
void checkDeviceSize(int Width, int Height, int Scale)
{
    const int maxSide = TBitmap::MaxDimension / Scale;
    const std::string at = Scale == 1 ? "" : " at device scale " + std::to_string(Scale);
    if (Width > maxSide || Height > maxSide)
        throw EOutOfResources("Bitmap " + std::string(Width > maxSide ? "width" : "height") + " of " +
                              std::to_string(Width > maxSide ? Width : Height) + " pixels" + at +
                              " is too large (at most " + std::to_string(maxSide) + ")");
    // Both sides are within MaxDimension device pixels: the product fits.
    if (static_cast<long long>(Width) * Scale * Height * Scale > TBitmap::MaxPixels)
        throw EOutOfResources(Format(msg::BitmapTooLarge, {std::to_string(Width), std::to_string(Height)}) + at);
}

} // namespace

void TBitmap::SetScale(int Value)
{
    Value = std::clamp(Value, 1, MaxScale);
    if (Value == FScale)
        return;
    if (FPixels.empty()) { // nothing to keep (a bitmap made for one paint)
        FScale = Value;
        touched();
        return;
    }
    checkDeviceSize(FWidth, FHeight, Value);
    // Each new device pixel takes the old one at its place.
    const std::size_t width = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(Value);
    const std::size_t height = static_cast<std::size_t>(FHeight) * static_cast<std::size_t>(Value);
    const std::size_t oldWidth = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FScale);
    const std::size_t from = static_cast<std::size_t>(FScale), to = static_cast<std::size_t>(Value);
    std::vector<std::uint32_t> pixels = pixelPool().Take(width * height);
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t* src = FPixels.data() + y * from / to * oldWidth;
        for (std::size_t x = 0; x < width; ++x)
            pixels[y * width + x] = src[x * from / to];
    }
    pixelPool().Give(std::exchange(FPixels, std::move(pixels)));
    FScale = Value;
    touched();
}

void TBitmap::resize(int Width, int Height, bool Fill)
{
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == FWidth && Height == FHeight)
        return;
    checkDeviceSize(Width, Height, FScale);
    // Device pixels from here on; the limits keep every product in range.
    const std::size_t s = static_cast<std::size_t>(FScale);
    const std::size_t width = static_cast<std::size_t>(Width) * s, oldWidth = static_cast<std::size_t>(FWidth) * s;
    const std::size_t count = width * static_cast<std::size_t>(Height) * s;
    std::vector<std::uint32_t> pixels = pixelPool().Take(count);
    if (Fill)
        pixels.assign(count, 0xFFFFFFFFu); // a new bitmap is white
    else
        pixels.resize(count); // a shorter kept buffer keeps its pixels; a longer one is filled
    const std::size_t keepW = std::min(width, oldWidth);
    const std::size_t keepH = static_cast<std::size_t>(std::min(Height, FHeight)) * s;
    for (std::size_t y = 0; y < keepH; ++y)
        std::copy_n(FPixels.data() + y * oldWidth, keepW, pixels.data() + y * width);
    pixelPool().Give(std::exchange(FPixels, std::move(pixels)));
    FWidth = Width;
    FHeight = Height;
    touched();
}

namespace {

// The file's bytes decoded, or EInvalidGraphic naming the reason and, when
// the bytes came from a file, its name.
kvt::backend::DecodedImage decodeBitmap(const std::uint8_t* Data, std::size_t Size, const std::string* FileName)
{
    kvt::backend::DecodedImage image;
    std::string error;
    if (!kvt::backend::DecodeBmp(Data, Size, TBitmap::MaxPixels, TBitmap::MaxDimension, image, error))
        throw EInvalidGraphic(FileName == nullptr
                                  ? std::string(msg::InvalidBitmap) + ": " + error
                                  : "Bitmap image \"" + *FileName + "\" is not valid: " + error);
    return image;
}

[[noreturn]] void cannotOpen(const std::string& FileName, int Error)
{
    throw EFOpenError(Format(msg::FOpenError, {FileName}) +
                      (Error != 0 ? ": " + std::string(std::strerror(Error)) : ""));
}

} // namespace

void CheckPaintSize(std::string_view What, int Width, int Height)
{
    if (!FitsPaintLimit(Width, Height))
        throw EOutOfResources(Format("%s of %s x %s pixels is too large to paint",
                                     {What, std::to_string(Width), std::to_string(Height)}));
}

void TBitmap::LoadFromFile(const std::string& FileName)
{
    // A bitmap of MaxPixels with its headers; anything longer is no picture we take.
    constexpr std::streamoff maxFileSize = MaxPixels * 4 + 4096;
    if (FileName.empty())
        cannotOpen(FileName, ENOENT);
    errno = 0;
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        cannotOpen(FileName, errno);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0)
        cannotOpen(FileName, errno);
    if (size > maxFileSize)
        throw EInvalidGraphic("Bitmap image \"" + FileName + "\" is not valid: file of " + std::to_string(size) +
                              " bytes is larger than any bitmap that may be loaded");
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    errno = 0;
    if (!file.read(reinterpret_cast<char*>(data.data()), size))
        cannotOpen(FileName, errno);
    kvt::backend::DecodedImage image = decodeBitmap(data.data(), data.size(), &FileName);
    touched();
    FScale = 1; // one file pixel a pixel
    FPixels = std::move(image.Pixels);
    FWidth = image.Width;
    FHeight = image.Height;
}

void TBitmap::LoadFromMemory(const std::uint8_t* Data, std::size_t Size)
{
    kvt::backend::DecodedImage image = decodeBitmap(Data, Size, nullptr);
    touched();
    FScale = 1; // one file pixel a pixel
    FPixels = std::move(image.Pixels);
    FWidth = image.Width;
    FHeight = image.Height;
}

void TBitmap::Assign(TPersistent* Source)
{
    touched();
    if (Source == nullptr) {
        FPixels.clear();
        FWidth = FHeight = 0;
        return;
    }
    if (auto* other = dynamic_cast<TBitmap*>(Source)) {
        if (other != this) {
            FPixels = other->FPixels;
            FWidth = other->FWidth;
            FHeight = other->FHeight;
            FScale = other->FScale;
        }
        return;
    }
    TGraphic::Assign(Source);
}

// ---------------------------------------------------------------- registration

void registerGraphicsClasses()
{
    RegisterClassInfo(TClassTable<TFont>()
                          .Int("Charset", &TFont::Charset, &TFont::SetCharset, &CharsetIdents())
                          .Int("Color", &TFont::Color, &TFont::SetColor, &ColorIdents())
                          .Int("Height", &TFont::Height, &TFont::SetHeight)
                          .String("Name", &TFont::Name, &TFont::SetName)
                          .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch)
                          .Int("Size", &TFont::Size, &TFont::SetSize)
                          .Set("Style", &TFont::Style, &TFont::SetStyle)
                          .Done());
    RegisterClassInfo(TClassTable<TPen>()
                          .Int("Color", &TPen::Color, &TPen::SetColor, &ColorIdents())
                          .Int("Width", &TPen::Width, &TPen::SetWidth)
                          .Enum("Style", &TPen::Style, &TPen::SetStyle)
                          .Done());
    RegisterClassInfo(TClassTable<TBrush>()
                          .Int("Color", &TBrush::Color, &TBrush::SetColor, &ColorIdents())
                          .Enum("Style", &TBrush::Style, &TBrush::SetStyle)
                          .Done());
}
