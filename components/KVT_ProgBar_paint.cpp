// Painting of the progress bar: margin, background or picture, bar, grid,
// frames and value text, drawn off screen and copied in one operation, or,
// for a bar larger than the caches, in bands of rows copied one by one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "KVT_ProgBar.h"

namespace {

// Coordinates handed to the canvas stay far outside any bitmap yet well
// inside int; clamping there changes no visible pixel.
constexpr long long drawLimit = 1LL << 30;

int toCanvas(long long v) { return static_cast<int>(std::clamp(v, -drawLimit, drawLimit)); }

// Ties go to the even neighbour (the default rounding mode). rint rounds
// exactly as nearbyint does and may also raise the inexact flag, which
// nothing here reads; unlike nearbyint it needs no save and restore of the
// floating-point environment on every call, and a gradient calls it per line.
long double rounded(long double v) { return std::rint(v); }

// A rounded length or position that does not fit 32 bits is held at the limit.
long long toInt32(long double v)
{
    if (v >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<long long>(v);
}

TRect intersect(const TRect& A, const TRect& B)
{
    const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

// The pixels Rectangle(X1, Y1, X2, Y2) covers, corners put in order, within Area.
TRect orderedWithin(const TRect& Area, int X1, int Y1, int X2, int Y2)
{
    return intersect(Area, {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)});
}

// Area without Cover, when that is one rectangle; otherwise all of Area.
TRect uncoveredPart(const TRect& Area, const TRect& Cover)
{
    const TRect c = intersect(Area, Cover);
    if (c.IsEmpty())
        return Area;
    const bool fullWidth = c.Left == Area.Left && c.Right == Area.Right;
    const bool fullHeight = c.Top == Area.Top && c.Bottom == Area.Bottom;
    if (fullWidth && fullHeight)
        return {};
    if (fullHeight && c.Left == Area.Left)
        return {c.Right, Area.Top, Area.Right, Area.Bottom};
    if (fullHeight && c.Right == Area.Right)
        return {Area.Left, Area.Top, c.Left, Area.Bottom};
    if (fullWidth && c.Top == Area.Top)
        return {Area.Left, c.Bottom, Area.Right, Area.Bottom};
    if (fullWidth && c.Bottom == Area.Bottom)
        return {Area.Left, Area.Top, Area.Right, c.Top};
    return Area;
}

// Fills Area except Hole (which lies within it, or is empty) with the brush.
void fillAround(TCanvas* Canvas, const TRect& Area, const TRect& Hole)
{
    if (Hole.IsEmpty()) {
        Canvas->FillRect(Area);
        return;
    }
    Canvas->FillRect({Area.Left, Area.Top, Area.Right, Hole.Top});
    Canvas->FillRect({Area.Left, Hole.Bottom, Area.Right, Area.Bottom});
    Canvas->FillRect({Area.Left, Hole.Top, Hole.Left, Hole.Bottom});
    Canvas->FillRect({Hole.Right, Hole.Top, Area.Right, Hole.Bottom});
}

// The colour map entry of a rounded index: clamped to 0..1023, 0 when not
// a number. The clamped value is whole and small, so it goes through double
// to int, which spares the two switches of the x87 rounding mode that a
// direct conversion makes for every line.
int mapEntry(long double Index)
{
    if (std::isnan(Index))
        return 0;
    return static_cast<int>(static_cast<double>(std::clamp(Index, 0.0L, 1023.0L)));
}

// A bitmap of up to this many device pixels (2 MB: PBar1 and every smaller
// bar) is painted whole. A larger one is painted in bands of about
// bandPixels (512 KB), which stay in the caches while every step paints them
// and the copy reads them, so that the bar's pixels go to memory once, on
// the surface, instead of three times. Measured here, bands of 256 KB paint
// slower (what each band costs whatever its size, such as the gradient's
// first row and the first row of each picture row, weighs more), and so do
// bands of 1 MB (which leave the second-level cache).
constexpr long long wholePaintPixels = 1LL << 19;
constexpr long long bandPixels = 1LL << 17;

} // namespace

// Everything the steps share, in 64 bits so that no sum of margins and
// sizes overflows.
struct TProgBar::Geometry {
    long long bitmapWidth = 0, bitmapHeight = 0; // the control's size
    long long innerLeft = 0, innerTop = 0, innerRight = 0, innerBottom = 0;
    long long barLeft = 0, barTop = 0, barRight = 0, barBottom = 0;
    long long barLength = 0;   // along the bar's axis: one gradient line per pixel
    long long innerLength = 0; // the inner rectangle along the bar's axis
    bool vertical = false;
    // Pixels of the bitmap that a later step paints over completely, so
    // earlier ones need not: the background covers the inner rectangle,
    // the bar its own rectangle.
    TRect bitmapArea, innerArea, barArea;
    // The colour of every visible gradient line, lowest position first, the
    // first at gradientLowest.
    std::vector<TColor> gradientColors;
    int gradientLowest = 0;
    // The rows being painted, all of the bitmap or one band: the steps that
    // visit lines one by one visit only those that cross them.
    long long paintTop = 0, paintBottom = 0;
};

struct TProgBar::ValueTextPlacement {
    std::string Text;
    int X = 0, Y = 0; // the top-left of its first cell
};

TProgBar::Geometry TProgBar::computeGeometry() const
{
    Geometry g;
    g.bitmapWidth = Width();
    g.bitmapHeight = Height();
    g.innerLeft = FMarginLeft;
    g.innerTop = FMarginTop;
    g.innerRight = g.bitmapWidth - FMarginRight;
    g.innerBottom = g.bitmapHeight - FMarginBottom;
    g.vertical = FDirection == dirUpward || FDirection == dirDownward;
    g.paintBottom = g.bitmapHeight;
    g.innerLength = g.vertical ? g.innerBottom - g.innerTop : g.innerRight - g.innerLeft;
    g.bitmapArea = {0, 0, toCanvas(g.bitmapWidth), toCanvas(g.bitmapHeight)};
    g.innerArea = orderedWithin(g.bitmapArea, toCanvas(g.innerLeft), toCanvas(g.innerTop), toCanvas(g.innerRight),
                                toCanvas(g.innerBottom));
    return g;
}

void TProgBar::placeBar(Geometry& G) const
{
    // The quotient offset / range first, then its product with the inner
    // length, then rounding.
    const long double range = static_cast<long double>(FMax) - FMin;
    const long double offset = static_cast<long double>(FValue) - FMin;
    if (range == 0 && offset != 0)
        throw EZeroDivide(std::string(msg::ZeroDivide));
    const long double exactLength = static_cast<long double>(G.innerLength) * (offset / range);
    if (std::isnan(exactLength))
        throw EInvalidOp(std::string(msg::InvalidOp));
    const long long barLength = toInt32(rounded(exactLength));
    G.barLength = barLength;
    G.barLeft = G.innerLeft;
    G.barTop = G.innerTop;
    G.barRight = G.innerRight;
    G.barBottom = G.innerBottom;
    switch (FDirection) {
    case dirUpward: G.barTop = G.innerBottom - barLength; break;
    case dirDownward: G.barBottom = G.innerTop + barLength; break;
    case dirLeftward: G.barLeft = G.innerRight - barLength; break;
    case dirRightward: G.barRight = G.innerLeft + barLength; break;
    }
    // Solid or in lines across it, the bar fills its rectangle when that is
    // the right way round (a positive bar length); a reversed solid bar is
    // left alone here.
    if (G.barLeft < G.barRight && G.barTop < G.barBottom)
        G.barArea = orderedWithin(G.bitmapArea, toCanvas(G.barLeft), toCanvas(G.barTop), toCanvas(G.barRight),
                                  toCanvas(G.barBottom));
}

int TProgBar::PaintBandRows(int Scale) const
{
    // Both sides are within the paint limits: no product overflows.
    const long long rowPixels = static_cast<long long>(std::max(Width(), 0)) * Scale * Scale;
    if (rowPixels * std::max(Height(), 0) <= wholePaintPixels)
        return 0;
    return static_cast<int>(std::clamp(bandPixels / rowPixels, 1LL, static_cast<long long>(Height())));
}

void TProgBar::Paint()
{
    if (!Visible() && !Designing())
        return;
    CheckPaintSize(DisplayName(), Width(), Height());
    // At the canvas's device scale, or the largest below it at which the bar
    // fits a bitmap (as a form's surface steps down); Draw enlarges the rest.
    int scale = Canvas()->Scale();
    while (scale > 1 && !FitsPaintLimit(kvt::SatMul(Width(), scale), kvt::SatMul(Height(), scale)))
        --scale;

    Geometry g = computeGeometry();
    // First, so that the fills below can leave out what the bar covers. A
    // busy bar reads neither Min, Max nor Value, so an empty range is no error.
    if (FBusy)
        placeBusyBlock(g);
    else
        placeBar(g);
    if (FShowColorGradient)
        placeGradient(g);

    // Lives for this call only; with it go the canvas and the font made for
    // the text. The margin, the background (or picture) and the bar together
    // paint every pixel, so the bitmap need not start white.
    TBitmap bitmap;
    bitmap.SetScale(scale);
    TCanvas* canvas = bitmap.Canvas();
    const int bandRows = PaintBandRows(scale);
    if (bandRows <= 0 || bandRows >= Height()) {
        bitmap.SetSizeUnfilled(Width(), Height());
        paintRows(canvas, g);
        if (showsValueText()) {
            const TComponentGuard alive(this); // OnShowValue may free the bar: the paint then ends
            const ValueTextPlacement text = placeValueText(canvas);
            if (!alive)
                return;
            drawValueText(canvas, text);
        }
        Canvas()->Draw(0, 0, &bitmap);
        return;
    }

    // Band by band, each painted through a canvas moved to its first row.
    // The text is asked for once, before any band reaches the surface, and
    // drawn in a band of its own: the rows it may change and as many again
    // above and below, or up to the bitmap's edge. Qt fills a large glyph as
    // a path, and where a surface's top edge cuts through the glyph's outline
    // (which can pass the text's box by a few pixels, as a synthesised bold
    // does) an edge pixel can come out a shade different. With that much
    // room the text band's edges fall where the bitmap's would, or clear of
    // the outline.
    bitmap.SetSizeUnfilled(Width(), bandRows);
    TBitmap textBand;
    textBand.SetScale(scale);
    std::optional<ValueTextPlacement> text;
    long long textTop = 0, textBottom = 0; // the rows of the text's band
    if (showsValueText()) {
        const TComponentGuard alive(this);
        text = placeValueText(textBand.Canvas());
        if (!alive)
            return;
        const TRect bounds = textBand.Canvas()->TextBounds(text->X, text->Y, text->Text);
        if (!bounds.IsEmpty()) {
            const long long margin = bounds.Height();
            textTop = std::max<long long>(bounds.Top - margin, 0);
            textBottom = std::min<long long>(bounds.Bottom + margin, g.bitmapHeight);
        }
    }
    const bool textShows = textTop < textBottom;
    if (textShows)
        textBand.SetSizeUnfilled(Width(), static_cast<int>(textBottom - textTop));
    for (long long top = 0; top < g.bitmapHeight; top = g.paintBottom) {
        const bool inText = textShows && top == textTop;
        g.paintTop = top;
        g.paintBottom = inText ? textBottom : std::min(top + bandRows, g.bitmapHeight);
        if (textShows && top < textTop)
            g.paintBottom = std::min(g.paintBottom, textTop);
        TBitmap& band = inText ? textBand : bitmap;
        band.SetCanvasOrigin({0, static_cast<int>(-top)});
        band.Canvas()->Brush()->SetStyle(bsSolid); // as a new canvas has it; the frames and the text clear it
        paintRows(band.Canvas(), g);
        if (inText)
            drawValueText(band.Canvas(), *text);
        Canvas()->Draw(0, static_cast<int>(top), &band, {0, 0, Width(), static_cast<int>(g.paintBottom - top)});
    }
}

void TProgBar::paintRows(TCanvas* Canvas, const Geometry& G)
{
    fillMargin(Canvas, G);
    drawBackground(Canvas, G);
    if (FShowColorGradient)
        drawGradientBar(Canvas, G);
    else
        drawSolidBar(Canvas, G);
    if (FGridDist > 1) {
        if (FBusy)
            drawBusyGrid(Canvas, G);
        else
            drawGrid(Canvas, G);
    }
    drawFrames(Canvas, G);
}

void TProgBar::fillMargin(TCanvas* Canvas, const Geometry& G)
{
    // Rectangle(0, 0, Width, Height) in one colour, but for the inner
    // rectangle, which the background covers.
    Canvas->Pen()->SetColor(FColorMargin);
    Canvas->Brush()->SetColor(FColorMargin);
    fillAround(Canvas, G.bitmapArea, G.innerArea);
}

void TProgBar::drawBackground(TCanvas* Canvas, const Geometry& G)
{
    const TRect innerRect{toCanvas(G.innerLeft), toCanvas(G.innerTop), toCanvas(G.innerRight), toCanvas(G.innerBottom)};
    Canvas->Pen()->SetColor(FColorBackGnd);
    Canvas->Brush()->SetColor(FColorBackGnd);
    // Only what the bar leaves showing; the picture, when there is one,
    // covers the colour completely.
    const TRect showing = uncoveredPart(G.innerArea, G.barArea);
    if (FBackGroundImg.empty() || FBackgroundBitmap->Empty()) {
        Canvas->FillRect(showing);
        return;
    }
    try {
        Canvas->StretchDraw(innerRect, FBackgroundBitmap.get(), showing);
    } catch (const std::exception&) {
        // A picture that cannot be drawn leaves the background colour.
        Canvas->FillRect(showing);
    }
}

void TProgBar::drawSolidBar(TCanvas* Canvas, const Geometry& G)
{
    Canvas->Pen()->SetColor(FColorMap[0]);
    Canvas->Brush()->SetColor(FColorMap[0]);
    Canvas->Rectangle(toCanvas(G.barLeft), toCanvas(G.barTop), toCanvas(G.barRight), toCanvas(G.barBottom));
}

void TProgBar::placeGradient(Geometry& G) const
{
    if (G.barLength <= 0)
        return;
    const long double barLength = static_cast<long double>(G.barLength);
    const long double innerLength = static_cast<long double>(G.innerLength);
    const auto index = [&](long long i) -> long double {
        const long double step = 1023.0L * static_cast<long double>(i); // exact
        switch (FColorMapMode) {
        case cgmCover: return rounded(step / innerLength);
        case cgmStretch: return rounded(step / barLength);
        case cgmMove:
            return rounded(step / innerLength) + 1023 -
                rounded(1023.0L * static_cast<long double>(G.barLength - 1) / innerLength);
        }
        return 0;
    };

    // Line i lies at base + stepSign * i; only lines inside the bitmap can
    // leave a mark, and each line's colour depends on its own i alone.
    long long base = 0, stepSign = 1, extent = 0;
    switch (FDirection) {
    case dirUpward: base = G.barBottom - 1, stepSign = -1, extent = G.bitmapHeight; break;
    case dirDownward: base = G.barTop, stepSign = 1, extent = G.bitmapHeight; break;
    case dirLeftward: base = G.barRight - 1, stepSign = -1, extent = G.bitmapWidth; break;
    case dirRightward: base = G.barLeft, stepSign = 1, extent = G.bitmapWidth; break;
    }
    long long first = 0, last = G.barLength - 1; // visible range of i
    if (stepSign > 0) {
        first = std::max(first, -base);
        last = std::min(last, extent - 1 - base);
    } else {
        first = std::max(first, base - (extent - 1));
        last = std::min(last, base);
    }

    if (first > last)
        return;

    // The colour of every visible line, lowest position first.
    flushColorMap();
    G.gradientColors.resize(static_cast<std::size_t>(last - first + 1));
    for (long long i = first; i <= last; ++i) {
        G.gradientColors[static_cast<std::size_t>(stepSign > 0 ? i - first : last - i)] = FColorMap[mapEntry(index(i))];
    }
    G.gradientLowest = toCanvas(stepSign > 0 ? base + first : base - last);
}

void TProgBar::drawGradientBar(TCanvas* Canvas, const Geometry& G)
{
    // All lines in one go; the canvas leaves out the rows outside the band.
    if (G.gradientColors.empty())
        return;
    const int count = static_cast<int>(G.gradientColors.size());
    if (G.vertical)
        Canvas->HorizontalLines(G.gradientLowest, toCanvas(G.barLeft), toCanvas(G.barRight), G.gradientColors.data(),
                                count);
    else
        Canvas->VerticalLines(G.gradientLowest, toCanvas(G.barTop), toCanvas(G.barBottom), G.gradientColors.data(),
                              count);
}

// One grid line across the bar at position p along its axis.
void TProgBar::drawGridLine(TCanvas* Canvas, const Geometry& G, long long p)
{
    const int at = toCanvas(p);
    if (G.vertical) {
        Canvas->MoveTo(toCanvas(G.barLeft), at);
        Canvas->LineTo(toCanvas(G.barRight), at);
    } else {
        Canvas->MoveTo(at, toCanvas(G.barTop));
        Canvas->LineTo(at, toCanvas(G.barBottom));
    }
}

void TProgBar::drawGrid(TCanvas* Canvas, const Geometry& G)
{
    Canvas->Pen()->SetColor(FColorGrid);
    const long long dist = FGridDist;
    // Each direction has its own start and end; positions outside the
    // bitmap (or, across a vertical bar, outside the rows being painted)
    // are skipped, not visited.
    long long p = 0, stop = 0, stepSign = 1;
    switch (FDirection) {
    case dirUpward: p = G.bitmapHeight - FMarginBottom - 1, stop = G.barTop, stepSign = -1; break;
    case dirDownward: p = FMarginTop, stop = G.barBottom, stepSign = 1; break;
    case dirLeftward: p = G.bitmapWidth - FMarginRight, stop = G.barLeft, stepSign = -1; break;
    case dirRightward: p = FMarginLeft, stop = G.barRight, stepSign = 1; break;
    }
    const long long low = G.vertical ? G.paintTop : 0, high = G.vertical ? G.paintBottom : G.bitmapWidth;
    if (stepSign > 0) {
        if (p < low)
            p += (low - p + dist - 1) / dist * dist;
        stop = std::min(stop, high - 1);
    } else {
        if (p > high - 1)
            p -= (p - (high - 1) + dist - 1) / dist * dist;
        stop = std::max(stop, low);
    }
    // All lines in one call: columns across a horizontal bar are stored row
    // by row, a store a line and row, rather than a column of single stores
    // a line; rows across a vertical one without a pen move a line.
    const long long count =
        stepSign > 0 ? (p <= stop ? (stop - p) / dist + 1 : 0) : (p >= stop ? (p - stop) / dist + 1 : 0);
    if (G.vertical)
        Canvas->SpacedHorizontalLines(toCanvas(p), static_cast<int>(stepSign * dist), static_cast<int>(count),
                                      toCanvas(G.barLeft), toCanvas(G.barRight));
    else
        Canvas->SpacedVerticalLines(toCanvas(p), static_cast<int>(stepSign * dist), static_cast<int>(count),
                                    toCanvas(G.barTop), toCanvas(G.barBottom));
}

void TProgBar::drawFrames(TCanvas* Canvas, const Geometry& G)
{
    drawFrame(Canvas, FFrameStyleInner, toCanvas(G.innerLeft), toCanvas(G.innerRight), toCanvas(G.innerTop),
              toCanvas(G.innerBottom));
    drawFrame(Canvas, FFrameStyleOuter, 0, toCanvas(G.bitmapWidth), 0, toCanvas(G.bitmapHeight));
}

void TProgBar::drawFrame(TCanvas* Canvas, TFrameStyle Style, int Left, int Right, int Top, int Bottom)
{
    if (Style == fsNone)
        return;
    Canvas->Brush()->SetStyle(bsClear);
    const auto corners = [&] {
        Canvas->SetPixels(Left, Bottom - 1, FColorMargin);
        Canvas->SetPixels(Right - 1, Top, FColorMargin);
    };
    const auto bevel = [&](TColor topLeft, TColor bottomRight) {
        Canvas->Pen()->SetColor(topLeft);
        Canvas->MoveTo(Left + 1, Bottom - 3);
        Canvas->LineTo(Left + 1, Top + 1);
        Canvas->LineTo(Right - 1, Top + 1);
        Canvas->Pen()->SetColor(bottomRight);
        Canvas->MoveTo(Left + 1, Bottom - 1);
        Canvas->LineTo(Right - 1, Bottom - 1);
        Canvas->LineTo(Right - 1, Top);
        Canvas->Pen()->SetColor(FFrameShadowColor);
        Canvas->Rectangle(Left, Top, Right - 1, Bottom - 1);
        corners();
    };
    const auto etch = [&](TColor first, TColor second) {
        Canvas->Pen()->SetColor(first);
        Canvas->Rectangle(Left + 1, Top + 1, Right, Bottom);
        Canvas->Pen()->SetColor(second);
        Canvas->Rectangle(Left, Top, Right - 1, Bottom - 1);
        corners();
    };
    switch (Style) {
    case fsNone: break;
    case fsSimple:
        Canvas->Pen()->SetColor(FFrameShadowColor);
        Canvas->Rectangle(Left, Top, Right, Bottom);
        break;
    case fsLowered: bevel(FFrameDarkColor, FFrameLightColor); break;
    case fsRaised: bevel(FFrameLightColor, FFrameDarkColor); break;
    case fsEmbossed: etch(FFrameShadowColor, FFrameLightColor); break;
    case fsEngraved: etch(FFrameLightColor, FFrameShadowColor); break;
    }
}

std::string TProgBar::ValueText() const
{
    // Codes -1 and -2 trade places between the property and the formatter.
    const int decimals = FTextDecPlaces == -1 ? -2 : FTextDecPlaces == -2 ? -1 : FTextDecPlaces;
    std::string text = FTextFormat.empty() ? FormatNumber(1, decimals, static_cast<long double>(FValue))
                                           : FormatValueText(FTextFormat, decimals, FValue, FMin, FMax);
    if (FOnShowValue)
        FOnShowValue(const_cast<TProgBar*>(this), text);
    return text;
}

TAccessibleInfo TProgBar::AccessibleInfo() const
{
    TAccessibleInfo info;
    info.Role = arProgressBar;
    const TComponentGuard alive(this);
    if (FTextVisible)
        info.Name = ValueText();
    if (!alive)
        return info;
    info.HasValue = true;
    info.Value = FValue;
    info.Min = FMin;
    info.Max = FMax;
    return info;
}

bool TProgBar::showsValueText() const { return FTextVisible && !FBusy; } // a busy bar shows no value

TProgBar::ValueTextPlacement TProgBar::placeValueText(TCanvas* Canvas) const
{
    // The control's font, turned by the text angle, in the default charset and pitch.
    Canvas->SetFont(Font());
    win32::LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    win32::GetObjectA(Canvas->Font()->Handle(), sizeof logFont, &logFont);
    logFont.lfEscapement = FTextAngle * 10;
    logFont.lfOrientation = FTextAngle * 10;
    logFont.lfCharSet = win32::DEFAULT_CHARSET;
    logFont.lfOutPrecision = win32::OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = win32::CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = win32::DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = win32::DEFAULT_PITCH | win32::FF_DONTCARE;
    Canvas->Font()->SetHandle(win32::CreateFontIndirectA(&logFont));

    ValueTextPlacement placement;
    const TComponentGuard alive(this);
    placement.Text = ValueText();
    if (!alive)
        return placement;

    // The anchor (TextPosX, TextPosY) lies half the text's height below its
    // top and, by the alignment, at its start, middle or end; the text's
    // top-left lies that offset, turned by the angle, back from the anchor.
    const long long halfWidth = Canvas->TextWidth(placement.Text) / 2;
    const long long halfHeight = Canvas->TextHeight(placement.Text) / 2;
    const long double angle = (static_cast<long double>(FTextAngle) / 180) * std::numbers::pi_v<long double>;
    const long long along = FTextAlignment == taLeftJustify ? 0
        : FTextAlignment == taCenter                        ? halfWidth
                                                            : 2 * halfWidth;
    const long double cosine = std::cos(angle), sine = std::sin(angle);
    const long double alongText = static_cast<long double>(along), acrossText = static_cast<long double>(halfHeight);
    const long long x = FTextPosX + static_cast<long long>(rounded(-alongText * cosine - acrossText * sine));
    const long long y = FTextPosY + static_cast<long long>(rounded(alongText * sine - acrossText * cosine));
    placement.X = toCanvas(x);
    placement.Y = toCanvas(y);
    return placement;
}

void TProgBar::drawValueText(TCanvas* Canvas, const ValueTextPlacement& Text)
{
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(Text.X, Text.Y, Text.Text);
}

// ---------------------------------------------------------------- busy mode

// The block is as long as a bar at a fifth of the range would be (to the
// nearest pixel, at least one) and spans the inner rectangle across the axis
// like the bar. Its near edge lies at step/50 of the travel (the inner
// length less the block's) from the base, to the nearest pixel with halves to
// even, so step 50 reaches the leading edge exactly and step 100 the base,
// whatever the inner length. With an inner length of 0 or less there is nothing to travel in and
// nothing is drawn.
void TProgBar::placeBusyBlock(Geometry& G) const
{
    G.barLeft = G.innerLeft;
    G.barTop = G.innerTop;
    G.barRight = G.innerRight;
    G.barBottom = G.innerBottom;
    long long blockLength = 0, offset = 0;
    if (G.innerLength > 0) {
        blockLength = std::max((G.innerLength + 2) / 5, 1LL);
        const long long outward = FBusyStep <= BusyStepsPerTravel ? FBusyStep : 2 * BusyStepsPerTravel - FBusyStep;
        offset = static_cast<long long>(
            rounded(static_cast<long double>((G.innerLength - blockLength) * outward) / BusyStepsPerTravel));
    }
    G.barLength = blockLength;
    switch (FDirection) {
    case dirUpward: G.barBottom = G.innerBottom - offset, G.barTop = G.barBottom - blockLength; break;
    case dirDownward: G.barTop = G.innerTop + offset, G.barBottom = G.barTop + blockLength; break;
    case dirLeftward: G.barRight = G.innerRight - offset, G.barLeft = G.barRight - blockLength; break;
    case dirRightward: G.barLeft = G.innerLeft + offset, G.barRight = G.barLeft + blockLength; break;
    }
    if (G.barLeft < G.barRight && G.barTop < G.barBottom)
        G.barArea = orderedWithin(G.bitmapArea, toCanvas(G.barLeft), toCanvas(G.barTop), toCanvas(G.barRight),
                                  toCanvas(G.barBottom));
}

// The grid lines a full bar would have, where they cross the block.
void TProgBar::drawBusyGrid(TCanvas* Canvas, const Geometry& G)
{
    if (G.barLength <= 0)
        return;
    Canvas->Pen()->SetColor(FColorGrid);
    const long long dist = FGridDist;
    long long first = 0, stepSign = 1, low = 0, high = 0, extent = 0;
    switch (FDirection) {
    case dirUpward:
        first = G.bitmapHeight - FMarginBottom - 1, stepSign = -1, low = G.barTop, high = G.barBottom,
        extent = G.bitmapHeight;
        break;
    case dirDownward:
        first = FMarginTop, stepSign = 1, low = G.barTop, high = G.barBottom, extent = G.bitmapHeight;
        break;
    case dirLeftward:
        first = G.bitmapWidth - FMarginRight, stepSign = -1, low = G.barLeft, high = G.barRight, extent = G.bitmapWidth;
        break;
    case dirRightward:
        first = FMarginLeft, stepSign = 1, low = G.barLeft, high = G.barRight, extent = G.bitmapWidth;
        break;
    }
    // Only positions inside the block and the bitmap (across a vertical
    // bar, the rows being painted) are visited.
    low = std::max(low, G.vertical ? G.paintTop : 0);
    high = std::min(high, G.vertical ? G.paintBottom : extent);
    if (low >= high)
        return;
    // The first position inside the block, and how many follow within it.
    const long long start = stepSign > 0 ? first + (std::max(low - first, 0LL) + dist - 1) / dist * dist
                                         : first - (std::max(first - (high - 1), 0LL) + dist - 1) / dist * dist;
    const long long count = stepSign > 0 ? (start < high ? (high - 1 - start) / dist + 1 : 0)
                                         : (start >= low ? (start - low) / dist + 1 : 0);
    if (!G.vertical) {
        // Row by row, as the bar's own grid.
        Canvas->SpacedVerticalLines(toCanvas(start), static_cast<int>(stepSign * dist), static_cast<int>(count),
                                    toCanvas(G.barTop), toCanvas(G.barBottom));
        return;
    }
    for (long long k = 0; k < count; ++k)
        drawGridLine(Canvas, G, start + stepSign * dist * k);
}
