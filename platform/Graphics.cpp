#include "Graphics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "qt/Backend.h"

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
    const Span xs = clipSpan(X1 + t.Origin.X, X2 + t.Origin.X, t.Clip.Left, t.Clip.Right);
    const Span ys = clipSpan(Y1 + t.Origin.Y, Y2 + t.Origin.Y, t.Clip.Top, t.Clip.Bottom);
    if (xs.Lo >= xs.Hi || ys.Lo >= ys.Hi)
        return;
    for (long long y = ys.Lo; y < ys.Hi; ++y) {
        std::uint32_t* row = t.Bits + y * t.Width;
        std::fill(row + xs.Lo, row + xs.Hi, Pixel);
    }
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
            const long long px = xMajor ? major : minor, py = xMajor ? minor : major;
            if (px >= t.Clip.Left && px < t.Clip.Right && py >= t.Clip.Top && py < t.Clip.Bottom)
                t.Bits[py * t.Width + px] = pixel;
        }
    }
    Changed(changedRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1));
}

TColor TCanvas::Pixels(int X, int Y) const
{
    const TDrawTarget t = Target();
    const long long px = static_cast<long long>(X) + t.Origin.X, py = static_cast<long long>(Y) + t.Origin.Y;
    if (px < t.Clip.Left || px >= t.Clip.Right || py < t.Clip.Top || py >= t.Clip.Bottom)
        return -1; // no such pixel
    return PixelToColor(t.Bits[py * t.Width + px]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color)
{
    const TDrawTarget t = Target();
    const long long px = static_cast<long long>(X) + t.Origin.X, py = static_cast<long long>(Y) + t.Origin.Y;
    if (px >= t.Clip.Left && px < t.Clip.Right && py >= t.Clip.Top && py < t.Clip.Bottom)
        t.Bits[py * t.Width + px] = ColorToPixel(Color);
    Changed(changedRect(X, Y, X + 1LL, Y + 1LL));
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic)
{
    if (Graphic == nullptr || Graphic->Empty())
        return;
    const TDrawTarget t = Target();
    const int sw = Graphic->Width(), sh = Graphic->Height();
    const long long left = static_cast<long long>(X) + t.Origin.X, top = static_cast<long long>(Y) + t.Origin.Y;
    const Span xs = clipSpan(left, left + sw, t.Clip.Left, t.Clip.Right);
    const Span ys = clipSpan(top, top + sh, t.Clip.Top, t.Clip.Bottom);
    const std::uint32_t* src = Graphic->PixelData();
    for (long long y = ys.Lo; y < ys.Hi; ++y) {
        const std::uint32_t* srcRow = src + (y - top) * sw + (xs.Lo - left);
        std::copy(srcRow, srcRow + (xs.Hi - xs.Lo), t.Bits + y * t.Width + xs.Lo);
    }
    Changed(changedRect(X, Y, static_cast<long long>(X) + sw, static_cast<long long>(Y) + sh));
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic)
{
    if (Graphic == nullptr || Graphic->Empty())
        return;
    const long long dw = static_cast<long long>(R.Right) - R.Left, dh = static_cast<long long>(R.Bottom) - R.Top;
    if (dw == 0 || dh == 0)
        return;
    const TDrawTarget t = Target();
    const long long sw = Graphic->Width(), sh = Graphic->Height();
    // A rectangle given right to left (or bottom to top) mirrors the picture.
    const long long left = std::min<long long>(R.Left, R.Right) + t.Origin.X;
    const long long top = std::min<long long>(R.Top, R.Bottom) + t.Origin.Y;
    const long long w = dw < 0 ? -dw : dw, h = dh < 0 ? -dh : dh;
    const Span xs = clipSpan(left, left + w, t.Clip.Left, t.Clip.Right);
    const Span ys = clipSpan(top, top + h, t.Clip.Top, t.Clip.Bottom);
    if (xs.Lo >= xs.Hi || ys.Lo >= ys.Hi)
        return;

    // Nearest neighbour, sampling each destination pixel at its centre.
    std::vector<std::uint32_t> columnOf(static_cast<std::size_t>(xs.Hi - xs.Lo));
    for (long long x = xs.Lo; x < xs.Hi; ++x) {
        long long u = x - left;
        if (dw < 0)
            u = w - 1 - u;
        columnOf[static_cast<std::size_t>(x - xs.Lo)] = static_cast<std::uint32_t>((2 * u + 1) * sw / (2 * w));
    }
    const std::uint32_t* src = Graphic->PixelData();
    for (long long y = ys.Lo; y < ys.Hi; ++y) {
        long long v = y - top;
        if (dh < 0)
            v = h - 1 - v;
        const std::uint32_t* srcRow = src + ((2 * v + 1) * sh / (2 * h)) * sw;
        std::uint32_t* dst = t.Bits + y * t.Width + xs.Lo;
        for (std::size_t i = 0; i < columnOf.size(); ++i)
            dst[i] = srcRow[columnOf[i]];
    }
    Changed(R);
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
        return t;
    }

private:
    TBitmap* FBitmap;
};

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

TCanvas* TBitmap::Canvas() const
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(const_cast<TBitmap*>(this));
    return FCanvas.get();
}

void TBitmap::SetSize(int Width, int Height)
{
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (Width == FWidth && Height == FHeight)
        return;
    if (Width > MaxDimension || Height > MaxDimension || static_cast<long long>(Width) * Height > MaxPixels)
        throw EOutOfResources(Format(msg::BitmapTooLarge, {std::to_string(Width), std::to_string(Height)}));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0xFFFFFFFFu);
    const int keepW = std::min(Width, FWidth), keepH = std::min(Height, FHeight);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(FPixels.data() + static_cast<std::size_t>(y) * FWidth, keepW,
                    pixels.data() + static_cast<std::size_t>(y) * Width);
    FPixels = std::move(pixels);
    FWidth = Width;
    FHeight = Height;
}

void TBitmap::LoadFromFile(const std::string& FileName)
{
    // A bitmap of MaxPixels with its headers; anything longer is no picture we take.
    constexpr std::streamoff maxFileSize = MaxPixels * 4 + 4096;
    std::ifstream file(FileName, std::ios::binary);
    if (FileName.empty() || !file)
        throw EFOpenError(Format(msg::FOpenError, {FileName}));
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0)
        throw EFOpenError(Format(msg::FOpenError, {FileName}));
    if (size > maxFileSize)
        throw EInvalidGraphic(msg::InvalidBitmap.data());
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(data.data()), size))
        throw EFOpenError(Format(msg::FOpenError, {FileName}));
    LoadFromMemory(data.data(), data.size());
}

void TBitmap::LoadFromMemory(const std::uint8_t* Data, std::size_t Size)
{
    kvt::backend::DecodedImage image;
    std::string error;
    if (!kvt::backend::DecodeBmp(Data, Size, MaxPixels, image, error) || image.Width > MaxDimension ||
        image.Height > MaxDimension)
        throw EInvalidGraphic(std::string(msg::InvalidBitmap));
    FPixels = std::move(image.Pixels);
    FWidth = image.Width;
    FHeight = image.Height;
}

void TBitmap::Assign(TPersistent* Source)
{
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
    RegisterClassInfo(TClassTable<TStrings>().StringList("Strings", &TStrings::Self).Done());
}
