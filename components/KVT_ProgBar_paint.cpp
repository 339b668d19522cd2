// Painting of the progress bar: margin, background or picture, bar, grid,
// frames and value text, drawn straight on the form's surface (itself off
// the screen), or, where that cannot give the same pixels, off screen and
// copied in one operation or in bands of rows copied one by one.
// Paint first takes every value it reads into one paint state; the steps
// that draw read that state alone, so straight, whole and banded paints
// agree even when OnShowValue changes the bar in the middle of one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "KVT_ProgBar.h"
#include "ProgBarTesting.h"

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

// The pixels Rectangle(X1, Y1, X2, Y2) covers, corners put in order, within Area.
TRect orderedWithin(const TRect& Area, int X1, int Y1, int X2, int Y2)
{
    return TRect{X1, Y1, X2, Y2}.Normalized().Intersected(Area);
}

// Area without Cover, when that is one rectangle; otherwise all of Area.
TRect uncoveredPart(const TRect& Area, const TRect& Cover)
{
    const TRect c = Area.Intersected(Cover);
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

// The cosine and sine of a text angle in degrees. Those of the last few
// angles asked for on this thread are kept: a bar turns its text by the same
// angle paint after paint, bars side by side by different ones, and the long
// double functions reduce any angle past a quarter turn the slow way.
struct TurnedAxes {
    long double cosine, sine;
};
TurnedAxes turnedAxes(int Degrees)
{
    struct Entry {
        int degrees = 0;
        TurnedAxes axes{1, 0};
    };
    thread_local struct {
        std::array<Entry, 8> entries; // all 0 degrees until replaced
        std::size_t next = 0;         // the one replaced next, in turn
    } kept;
    for (const Entry& e : kept.entries)
        if (e.degrees == Degrees)
            return e.axes;
    const long double angle = (static_cast<long double>(Degrees) / 180) * std::numbers::pi_v<long double>;
    Entry& e = kept.entries[kept.next];
    kept.next = (kept.next + 1) % kept.entries.size();
    e = {Degrees, {std::cos(angle), std::sin(angle)}};
    return e.axes;
}

// Each direction as data: the axis, the way the bar grows along it, and how
// far inside the inner rectangle's base edge the grid's first line lies
// (upward on the base row; leftward on the first column of the right margin).
struct DirectionAxis {
    bool vertical;
    int stepSign;
    int gridInset;
};
constexpr DirectionAxis directionAxes[] = {
    {true, -1, 1},  // dirUpward
    {true, 1, 0},   // dirDownward
    {false, -1, 0}, // dirLeftward
    {false, 1, 0},  // dirRightward
};

// Where a bar cannot be painted straight on its surface, a bitmap of up to
// this many device pixels (2 MB: PBar1 and every smaller bar) is painted
// whole. A larger one is painted in bands of about bandPixels (512 KB),
// which stay in the caches while every step paints them and the copy reads
// them, so that the bar's pixels go to memory once, on the surface, instead
// of three times. Measured here, bands of 256 KB paint slower (what each
// band costs whatever its size, such as the gradient's first row and the
// first row of each picture row, weighs more), and so do bands of 1 MB
// (which leave the second-level cache).
constexpr long long wholePaintPixels = 1LL << 19;
constexpr long long bandPixels = 1LL << 17;
int forcedBandRows = -1;       // see ProgBarTesting.h
bool forcedOffScreen = false;  // see ProgBarTesting.h
long long offScreenPaints = 0; // see ProgBarTesting.h

} // namespace

namespace kvt {

// The colours of a gradient's visible lines, lowest position first, and what
// they were worked out from: the map's version, the mapping, the lengths, the
// way the bar grows and the visible range of line numbers.
struct ProgBarGradient {
    unsigned mapVersion = 0;
    TColorMapping mode = cgmStretch;
    long long innerLength = 0, barLength = 0, stepSign = 1, first = 0, last = -1;
    std::vector<TColor> colors;
};

// Every value one paint reads. Geometry is in 64 bits so that no sum of
// margins and sizes overflows.
struct ProgBarPaintState {
    int scale = 1;                               // device pixels a pixel
    int eighths = 8;                             // the same in eighths, when fractional
    int bandRows = 0;                            // 0: the bitmap is painted whole
    long long bitmapWidth = 0, bitmapHeight = 0; // the control's size
    long long innerLeft = 0, innerTop = 0, innerRight = 0, innerBottom = 0;
    long long barLeft = 0, barTop = 0, barRight = 0, barBottom = 0;
    long long barLength = 0;   // along the bar's axis: one gradient line per pixel
    long long innerLength = 0; // the inner rectangle along the bar's axis
    // The bar's axis: rows (vertical) or columns, the way the bar grows along
    // it, and the grid's first line on it.
    bool vertical = false;
    long long stepSign = 1;
    long long gridStart = 0;
    // Pixels of the bitmap that a later step paints over completely, so
    // earlier ones need not: the background covers the inner rectangle,
    // the bar its own rectangle.
    TRect bitmapArea, innerArea, barArea;

    TColor margin = clSilver, background = clSilver, solidBar = clBlack, grid = clBlack;
    std::shared_ptr<TBitmap> picture; // drawn over the background when set
    bool gradient = false, busy = false;
    int gridDist = 0;
    // The colour of every visible gradient line, lowest position first, the
    // first at gradientLowest; null when no line shows.
    std::shared_ptr<const ProgBarGradient> gradientLines;
    int gradientLowest = 0;
    TFrameStyle frameInner = fsNone, frameOuter = fsNone;
    TColor frameDark = clBlack, frameShadow = clGray, frameLight = clWhite;

    // The value text: what it says (formatted, then as OnShowValue leaves it),
    // its font and placement, and the top-left of its first cell.
    bool showsText = false;
    std::string text;
    win32::LOGFONTA font{}; // the control's font as it draws, and its colour
    TColor fontColor = clWindowText;
    int textAngle = 0, textPosX = 0, textPosY = 0;
    TAlignment textAlignment = taCenter;
    int textX = 0, textY = 0;

    // The rows being painted, all of the bitmap or one band: the steps that
    // visit lines one by one visit only those that cross them.
    long long paintTop = 0, paintBottom = 0;
};

} // namespace kvt

namespace {

using PaintState = kvt::ProgBarPaintState;

// The bar (or busy block) spans the inner rectangle across the axis and,
// along it, Length lines from Offset lines past the base edge.
void placeAlongAxis(PaintState& S, long long Offset, long long Length)
{
    S.barLeft = S.innerLeft;
    S.barTop = S.innerTop;
    S.barRight = S.innerRight;
    S.barBottom = S.innerBottom;
    long long& low = S.vertical ? S.barTop : S.barLeft;
    long long& high = S.vertical ? S.barBottom : S.barRight;
    if (S.stepSign > 0) {
        low += Offset;
        high = low + Length;
    } else {
        high -= Offset;
        low = high - Length;
    }
    // Solid or in lines across it, the bar fills its rectangle when that is
    // the right way round (a positive length); a reversed solid bar is left
    // alone here.
    if (S.barLeft < S.barRight && S.barTop < S.barBottom)
        S.barArea = orderedWithin(S.bitmapArea, toCanvas(S.barLeft), toCanvas(S.barTop), toCanvas(S.barRight),
                                  toCanvas(S.barBottom));
}

void fillMargin(TCanvas* Canvas, const PaintState& S)
{
    // Rectangle(0, 0, Width, Height) in one colour, but for the inner
    // rectangle, which the background covers.
    Canvas->Pen()->SetColor(S.margin);
    Canvas->Brush()->SetColor(S.margin);
    fillAround(Canvas, S.bitmapArea, S.innerArea);
}

void drawBackground(TCanvas* Canvas, const PaintState& S)
{
    const TRect innerRect{toCanvas(S.innerLeft), toCanvas(S.innerTop), toCanvas(S.innerRight), toCanvas(S.innerBottom)};
    Canvas->Pen()->SetColor(S.background);
    Canvas->Brush()->SetColor(S.background);
    // Only what the bar leaves showing; the picture, when there is one,
    // covers the colour completely.
    const TRect showing = uncoveredPart(S.innerArea, S.barArea);
    if (!S.picture) {
        Canvas->FillRect(showing);
        return;
    }
    try {
        Canvas->StretchDraw(innerRect, S.picture.get(), showing);
    } catch (const std::exception&) {
        // A picture that cannot be drawn leaves the background colour.
        Canvas->FillRect(showing);
    }
}

void drawSolidBar(TCanvas* Canvas, const PaintState& S)
{
    Canvas->Pen()->SetColor(S.solidBar);
    Canvas->Brush()->SetColor(S.solidBar);
    Canvas->Rectangle(toCanvas(S.barLeft), toCanvas(S.barTop), toCanvas(S.barRight), toCanvas(S.barBottom));
}

void drawGradientBar(TCanvas* Canvas, const PaintState& S)
{
    // All lines in one go; the canvas leaves out the rows outside the band.
    if (!S.gradientLines || S.gradientLines->colors.empty())
        return;
    const std::vector<TColor>& colors = S.gradientLines->colors;
    const int count = static_cast<int>(colors.size());
    if (S.vertical)
        Canvas->HorizontalLines(S.gradientLowest, toCanvas(S.barLeft), toCanvas(S.barRight), colors.data(), count);
    else
        Canvas->VerticalLines(S.gradientLowest, toCanvas(S.barTop), toCanvas(S.barBottom), colors.data(), count);
}

// The grid lines at gridStart + stepSign * gridDist * k (k = 0, 1, ...) that
// lie between Lowest and Highest (both included) along the axis. Positions
// outside the bitmap (or, across a vertical bar, outside the rows being
// painted) are skipped, not visited.
void drawGridLines(TCanvas* Canvas, const PaintState& S, long long Lowest, long long Highest)
{
    const long long dist = S.gridDist, start = S.gridStart;
    Lowest = std::max(Lowest, S.vertical ? S.paintTop : 0);
    Highest = std::min(Highest, (S.vertical ? S.paintBottom : S.bitmapWidth) - 1);
    if (S.stepSign > 0)
        Lowest = std::max(Lowest, start);
    else
        Highest = std::min(Highest, start);
    if (Lowest > Highest)
        return;
    // The first line within, counted from the start, and how many follow.
    const long long first = S.stepSign > 0 ? start + (Lowest - start + dist - 1) / dist * dist
                                           : start - (start - Highest + dist - 1) / dist * dist;
    const long long count = S.stepSign > 0 ? (first <= Highest ? (Highest - first) / dist + 1 : 0)
                                           : (first >= Lowest ? (first - Lowest) / dist + 1 : 0);
    Canvas->Pen()->SetColor(S.grid);
    // All lines in one call: columns across a horizontal bar are stored row
    // by row, a store a line and row, rather than a column of single stores
    // a line; rows across a vertical one without a pen move a line.
    if (S.vertical)
        Canvas->SpacedHorizontalLines(toCanvas(first), static_cast<int>(S.stepSign * dist), static_cast<int>(count),
                                      toCanvas(S.barLeft), toCanvas(S.barRight));
    else
        Canvas->SpacedVerticalLines(toCanvas(first), static_cast<int>(S.stepSign * dist), static_cast<int>(count),
                                    toCanvas(S.barTop), toCanvas(S.barBottom));
}

// From the start to the bar's far end: its last line going up or left, the
// first line beyond its leading edge going down or right.
void drawGrid(TCanvas* Canvas, const PaintState& S)
{
    const long long low = S.vertical ? S.barTop : S.barLeft, high = S.vertical ? S.barBottom : S.barRight;
    if (S.stepSign > 0)
        drawGridLines(Canvas, S, S.gridStart, high);
    else
        drawGridLines(Canvas, S, low, S.gridStart);
}

// The grid a full bar would have, clipped to the busy block.
void drawBusyGrid(TCanvas* Canvas, const PaintState& S)
{
    if (S.barLength <= 0)
        return;
    const long long low = S.vertical ? S.barTop : S.barLeft, high = S.vertical ? S.barBottom : S.barRight;
    drawGridLines(Canvas, S, low, high - 1);
}

// One frame along the edges of (Left, Top, Right, Bottom), whose right
// column and bottom row lie outside it.
void drawFrame(TCanvas* Canvas, const PaintState& S, TFrameStyle Style, int Left, int Right, int Top, int Bottom)
{
    if (Style == fsNone)
        return;
    const TCanvasStateSaver saved(Canvas);
    Canvas->Brush()->SetStyle(bsClear);
    const auto corners = [&] {
        Canvas->SetPixels(Left, Bottom - 1, S.margin);
        Canvas->SetPixels(Right - 1, Top, S.margin);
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
        Canvas->Pen()->SetColor(S.frameShadow);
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
        Canvas->Pen()->SetColor(S.frameShadow);
        Canvas->Rectangle(Left, Top, Right, Bottom);
        break;
    case fsLowered: bevel(S.frameDark, S.frameLight); break;
    case fsRaised: bevel(S.frameLight, S.frameDark); break;
    case fsEmbossed: etch(S.frameShadow, S.frameLight); break;
    case fsEngraved: etch(S.frameLight, S.frameShadow); break;
    }
}

void drawFrames(TCanvas* Canvas, const PaintState& S)
{
    drawFrame(Canvas, S, S.frameInner, toCanvas(S.innerLeft), toCanvas(S.innerRight), toCanvas(S.innerTop),
              toCanvas(S.innerBottom));
    drawFrame(Canvas, S, S.frameOuter, 0, toCanvas(S.bitmapWidth), 0, toCanvas(S.bitmapHeight));
}

// The rows S.paintTop..S.paintBottom of every step but the value text.
void paintRows(TCanvas* Canvas, const PaintState& S)
{
    fillMargin(Canvas, S);
    drawBackground(Canvas, S);
    if (S.gradient)
        drawGradientBar(Canvas, S);
    else
        drawSolidBar(Canvas, S);
    if (S.gridDist > 1) {
        if (S.busy)
            drawBusyGrid(Canvas, S);
        else
            drawGrid(Canvas, S);
    }
    drawFrames(Canvas, S);
}

// On a canvas that has the text's font (see showValueText).
void drawValueText(TCanvas* Canvas, const PaintState& S)
{
    const TCanvasStateSaver saved(Canvas);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(S.textX, S.textY, S.text);
}

void paintRowsAndText(TCanvas* Canvas, const PaintState& S)
{
    // The margin, the background (or picture) and the bar together paint
    // every pixel of the bar's size, so no pixel need be cleared first.
    paintRows(Canvas, S);
    if (S.showsText)
        drawValueText(Canvas, S);
}

} // namespace

// Draws from the paint state alone: a handler called from the value text's
// step, which comes first, may change the bar, but not the pixels this paint
// draws.
void TProgBar::Paint()
{
    if (!Visible() && !Designing())
        return;
    // A surface whose pixels are given back takes no drawing: its paint cycle
    // paints the bar again, whole, when its item next shows it. What the
    // write settles is settled all the same, as at every paint: the errors
    // of the size and the bar's place, and the value text, OnShowValue
    // included. The rest of the state waits for that paint.
    if (const TSurfaceOwner* surface = ParentSurface(); surface != nullptr && surface->SurfaceReleased()) {
        PaintState placed;
        placeOnAxis(placed);
        if (showsValueText()) {
            std::string text = formattedValueText();
            if (!settleValueText(text))
                return; // the handler freed the bar
        }
        Invalidate();
        return;
    }
    PaintState state = takePaintState();
    // Lives for this call only: with it go the font made for the text and,
    // whichever way the paint ends, the one report of the pixels it changed.
    TControlPaintCanvas canvas(this);
    if (state.showsText && !showValueText(&canvas, state))
        return; // the handler freed the bar
    // Where the bar stands now, within the size this paint was planned for,
    // as an off-screen bitmap of that size would be.
    canvas.Begin(state.bitmapArea);
    if (paintsStraight(canvas, state))
        paintRowsAndText(&canvas, state);
    else
        paintOffScreen(canvas, state);
    keepGradientLines(state);
}

// The gradient's lines go back to the bar for the next paint (the last
// paint's, when a nested one kept its own meanwhile).
void TProgBar::keepGradientLines(PaintState& S) const
{
    if (S.gradientLines)
        FGradientLines = std::const_pointer_cast<kvt::ProgBarGradient>(std::move(S.gradientLines));
}

// The bar's size checked, its inner rectangle, axis and the bar (or busy
// block) on it: all of the state that can fail, before any of the rest.
void TProgBar::placeOnAxis(PaintState& s) const
{
    if (!FitsPaintLimit(Width(), Height())) // the name is made only for the error
        CheckPaintSize(DisplayName(), Width(), Height());
    s.bitmapWidth = Width();
    s.bitmapHeight = Height();
    s.innerLeft = FMarginLeft;
    s.innerTop = FMarginTop;
    s.innerRight = s.bitmapWidth - FMarginRight;
    s.innerBottom = s.bitmapHeight - FMarginBottom;
    const DirectionAxis& axis = directionAxes[FDirection <= dirRightward ? FDirection : dirRightward];
    s.vertical = axis.vertical;
    s.stepSign = axis.stepSign;
    const long long innerLow = s.vertical ? s.innerTop : s.innerLeft;
    const long long innerHigh = s.vertical ? s.innerBottom : s.innerRight;
    s.innerLength = innerHigh - innerLow;
    s.gridStart = s.stepSign > 0 ? innerLow + axis.gridInset : innerHigh - axis.gridInset;
    s.paintBottom = s.bitmapHeight;
    s.bitmapArea = {0, 0, toCanvas(s.bitmapWidth), toCanvas(s.bitmapHeight)};
    s.innerArea = orderedWithin(s.bitmapArea, toCanvas(s.innerLeft), toCanvas(s.innerTop), toCanvas(s.innerRight),
                                toCanvas(s.innerBottom));
    // First, so that the fills can leave out what the bar covers. A busy bar
    // reads neither Min, Max nor Value, so an empty range is no error.
    if (FBusy)
        placeBusyBlock(s);
    else
        placeBar(s);
}

kvt::ProgBarPaintState TProgBar::takePaintState()
{
    PaintState s;
    placeOnAxis(s);
    // At the canvas's device scale, or the largest below it at which the bar
    // fits a bitmap (as a form's surface steps down); Draw enlarges the rest.
    // A fractional scale steps down to its whole part first.
    s.eighths = Canvas()->ScaleEighths();
    while (s.eighths > 8 &&
           !FitsPaintLimit(static_cast<int>(DeviceEdge(Width(), s.eighths)),
                           static_cast<int>(DeviceEdge(Height(), s.eighths))))
        s.eighths = s.eighths % 8 != 0 ? s.eighths / 8 * 8 : s.eighths - 8;
    s.scale = s.eighths / 8;
    const bool fractional = s.eighths % 8 != 0;
    int bandRows = forcedBandRows >= 0 ? forcedBandRows
                                       : kvt::ProgBarBandRows(Width(), Height(), fractional ? s.scale + 1 : s.scale);
    // At a fractional scale bands start on rows that lie on a device row
    // edge of the surface's as well as of their own (every eighth row).
    if (fractional && bandRows > 0)
        bandRows = std::max(bandRows / 8 * 8, 8);
    s.bandRows = bandRows >= Height() ? 0 : std::max(bandRows, 0);
    if (FShowColorGradient)
        placeGradient(s);

    s.margin = FColorMargin;
    s.background = FColorBackGnd;
    if (!FBackGroundImg.empty() && !FBackgroundBitmap->Empty())
        s.picture = FBackgroundBitmap;
    s.gradient = FShowColorGradient;
    s.solidBar = FColorMap[0];
    s.busy = FBusy;
    s.grid = FColorGrid;
    s.gridDist = FGridDist;
    s.frameInner = FFrameStyleInner;
    s.frameOuter = FFrameStyleOuter;
    s.frameDark = FFrameDarkColor;
    s.frameShadow = FFrameShadowColor;
    s.frameLight = FFrameLightColor;

    s.showsText = showsValueText();
    if (s.showsText) {
        s.text = formattedValueText();
        s.font = Font()->LogFont();
        s.fontColor = Font()->Color();
        s.textAngle = FTextAngle;
        s.textAlignment = FTextAlignment;
        s.textPosX = FTextPosX;
        s.textPosY = FTextPosY;
    }
    return s;
}

// Straight on the surface, which is itself off the screen: the screen shows
// it only once the paint is done. That takes the surface at the bar's scale
// and text that the clip cuts as a bitmap's own edges would: text clear of
// the clip, or text whose glyphs the clip cuts pixel by pixel, on the same
// device coordinates less a whole offset. Qt may fill a glyph cut by the
// clip a shade differently where the clip lies (see paintInBands), and
// places a glyph by truncating its coordinates towards zero, so that a
// negative one lands a shade apart from a positive one.
bool TProgBar::paintsStraight(TControlPaintCanvas& Canvas, const PaintState& S)
{
    if (forcedOffScreen || forcedBandRows > 0 || Canvas.ScaleEighths() != S.eighths)
        return false;
    if (!S.showsText)
        return true;
    const TRect bounds = Canvas.TextBounds(S.textX, S.textY, S.text);
    if (bounds.IsEmpty() || Canvas.Reaches(bounds))
        return true;
    return Canvas.ReachesFromTopLeft(bounds) && Canvas.TextCutByPixel(S.text);
}

// Through a bitmap of the bar's scale, whole or band by band, each copied
// to the surface in one operation.
void TProgBar::paintOffScreen(TControlPaintCanvas& Canvas, PaintState& S)
{
    ++offScreenPaints;
    // Live for this call only.
    TBitmap bitmap, textBand;
    bitmap.SetScaleEighths(S.eighths);
    textBand.SetScaleEighths(S.eighths);
    if (S.showsText) {
        bitmap.Canvas()->SetFont(Canvas.Font());
        textBand.Canvas()->SetFont(Canvas.Font());
    }
    if (S.bandRows > 0) {
        paintInBands(Canvas, bitmap, textBand, S);
        return;
    }
    bitmap.SetSizeUnfilled(static_cast<int>(S.bitmapWidth), static_cast<int>(S.bitmapHeight));
    paintRowsAndText(bitmap.Canvas(), S);
    Canvas.Draw(0, 0, &bitmap);
}

// Band by band, each painted through a canvas moved to its first row. The
// text is drawn in a band of its own: the rows it may change and as many
// again above and below, or up to the bitmap's edge. Qt fills a large glyph
// as a path, and where a surface's top edge cuts through the glyph's outline
// (which can pass the text's box by a few pixels, as a synthesised bold
// does) an edge pixel can come out a shade different. With that much room
// the text band's edges fall where the bitmap's would, or clear of the
// outline.
void TProgBar::paintInBands(TCanvas& Canvas, TBitmap& Bitmap, TBitmap& TextBand, PaintState& S)
{
    const int width = static_cast<int>(S.bitmapWidth);
    Bitmap.SetSizeUnfilled(width, S.bandRows);
    long long textTop = 0, textBottom = 0; // the rows of the text's band
    if (S.showsText) {
        const TRect bounds = TextBand.Canvas()->TextBounds(S.textX, S.textY, S.text);
        if (!bounds.IsEmpty()) {
            const long long margin = bounds.Height();
            textTop = std::max<long long>(bounds.Top - margin, 0);
            textBottom = std::min<long long>(bounds.Bottom + margin, S.bitmapHeight);
            if (S.eighths % 8 != 0) { // on rows where the grids agree, as the bands
                textTop = textTop / 8 * 8;
                textBottom = std::min<long long>((textBottom + 7) / 8 * 8, S.bitmapHeight);
            }
        }
    }
    const bool textShows = textTop < textBottom;
    if (textShows)
        TextBand.SetSizeUnfilled(width, static_cast<int>(textBottom - textTop));
    for (long long top = 0; top < S.bitmapHeight; top = S.paintBottom) {
        const bool inText = textShows && top == textTop;
        S.paintTop = top;
        S.paintBottom = inText ? textBottom : std::min(top + S.bandRows, S.bitmapHeight);
        if (textShows && top < textTop)
            S.paintBottom = std::min(S.paintBottom, textTop);
        TBitmap& band = inText ? TextBand : Bitmap;
        band.SetCanvasOrigin({0, static_cast<int>(-top)});
        paintRows(band.Canvas(), S);
        if (inText)
            drawValueText(band.Canvas(), S);
        Canvas.Draw(0, static_cast<int>(top), &band, {0, 0, width, static_cast<int>(S.paintBottom - top)});
    }
}

void TProgBar::placeBar(PaintState& S) const
{
    // The quotient offset / range first, then its product with the inner
    // length, then rounding.
    const long double range = static_cast<long double>(FMax) - FMin;
    const long double offset = static_cast<long double>(FValue) - FMin;
    if (range == 0 && offset != 0)
        throw EZeroDivide(std::string(msg::ZeroDivide));
    const long double exactLength = static_cast<long double>(S.innerLength) * (offset / range);
    if (std::isnan(exactLength))
        throw EInvalidOp(std::string(msg::InvalidOp));
    S.barLength = toInt32(rounded(exactLength));
    placeAlongAxis(S, 0, S.barLength);
}

int kvt::ProgBarBandRows(int Width, int Height, int Scale)
{
    // Both sides are within the paint limits: no product overflows.
    const long long rowPixels = static_cast<long long>(std::max(Width, 0)) * Scale * Scale;
    if (rowPixels * std::max(Height, 0) <= wholePaintPixels)
        return 0;
    return static_cast<int>(std::clamp(bandPixels / rowPixels, 1LL, static_cast<long long>(Height)));
}

kvt::ForcedBandRows::ForcedBandRows(int Rows) : FPrevious(forcedBandRows) { forcedBandRows = Rows; }
kvt::ForcedBandRows::~ForcedBandRows() { forcedBandRows = FPrevious; }

long long kvt::ProgBarOffScreenPaints() { return offScreenPaints; }

kvt::ForcedOffScreen::ForcedOffScreen() : FPrevious(forcedOffScreen) { forcedOffScreen = true; }
kvt::ForcedOffScreen::~ForcedOffScreen() { forcedOffScreen = FPrevious; }

void TProgBar::placeGradient(PaintState& S) const
{
    if (S.barLength <= 0)
        return;

    // Line i lies at base + stepSign * i, the base being the bar's first
    // line; only lines inside the bitmap can leave a mark, and each line's
    // colour depends on its own i alone.
    const long long stepSign = S.stepSign, extent = S.vertical ? S.bitmapHeight : S.bitmapWidth;
    const long long low = S.vertical ? S.barTop : S.barLeft, high = S.vertical ? S.barBottom : S.barRight;
    const long long base = stepSign > 0 ? low : high - 1;
    long long first = 0, last = S.barLength - 1; // visible range of i
    if (stepSign > 0) {
        first = std::max(first, -base);
        last = std::min(last, extent - 1 - base);
    } else {
        first = std::max(first, base - (extent - 1));
        last = std::min(last, base);
    }

    if (first > last)
        return;

    S.gradientLines = gradientLines(S, first, last);
    S.gradientLowest = toCanvas(stepSign > 0 ? base + first : base - last);
}

// The colours of lines First..Last (First <= Last, at most the bitmap's extent
// of them), lowest position first: those of the last paint when nothing they
// depend on changed since, else worked out again and kept for the next.
std::shared_ptr<const kvt::ProgBarGradient> TProgBar::gradientLines(const PaintState& S, long long First,
                                                                    long long Last) const
{
    flushColorMap();
    if (const kvt::ProgBarGradient* kept = FGradientLines.get(); kept != nullptr &&
        kept->mapVersion == FColorMapVersion && kept->mode == FColorMapMode && kept->innerLength == S.innerLength &&
        kept->barLength == S.barLength && kept->stepSign == S.stepSign && kept->first == First && kept->last == Last)
        return std::move(FGradientLines);

    const long double barLength = static_cast<long double>(S.barLength);
    const long double innerLength = static_cast<long double>(S.innerLength);
    const auto index = [&](long long i) -> long double {
        const long double step = 1023.0L * static_cast<long double>(i); // exact
        switch (FColorMapMode) {
        case cgmCover: return rounded(step / innerLength);
        case cgmStretch: return rounded(step / barLength);
        case cgmMove:
            return rounded(step / innerLength) + 1023 -
                rounded(1023.0L * static_cast<long double>(S.barLength - 1) / innerLength);
        }
        return 0;
    };
    // The paint takes the kept lines over and gives them back when it ends
    // (moved, not shared: no locked count on the way), so that lengths
    // changing from paint to paint allocate nothing. Only a paint nested in a
    // handler's call, while the outer one holds them, makes its own.
    if (!FGradientLines)
        FGradientLines = std::make_shared<kvt::ProgBarGradient>();
    kvt::ProgBarGradient* lines = FGradientLines.get();
    lines->mapVersion = FColorMapVersion;
    lines->mode = FColorMapMode;
    lines->innerLength = S.innerLength;
    lines->barLength = S.barLength;
    lines->stepSign = S.stepSign;
    lines->first = First;
    lines->last = Last;
    lines->colors.resize(static_cast<std::size_t>(Last - First + 1));
    const auto put = [&](long long i, int Entry) {
        lines->colors[static_cast<std::size_t>(S.stepSign > 0 ? i - First : Last - i)] = FColorMap[Entry];
    };
    // Over a positive length the rounded quotients are stepped in whole
    // numbers, a division a line being most of what this costs when the
    // bar's length changes at every paint; they come out the same.
    const long long denominator = FColorMapMode == cgmStretch ? S.barLength : S.innerLength;
    if (denominator > 0 && FColorMapMode >= cgmCover && FColorMapMode <= cgmMove) {
        const long long shift =
            FColorMapMode == cgmMove ? 1023 - kvt::RoundedQuotients(S.barLength - 1, 1023, denominator).Current() : 0;
        kvt::RoundedQuotients quotients(First, 1023, denominator);
        // Stored in either order by an index that steps, the way chosen once.
        TColor* const to = lines->colors.data();
        const TColor* const map = FColorMap.data();
        const long long step = S.stepSign > 0 ? 1 : -1;
        for (long long i = First, at = S.stepSign > 0 ? 0 : Last - First; i <= Last; ++i, quotients.Next(), at += step)
            to[at] = map[std::clamp(quotients.Current() + shift, 0LL, 1023LL)];
        return std::move(FGradientLines);
    }
    for (long long i = First; i <= Last; ++i)
        put(i, mapEntry(index(i)));
    return std::move(FGradientLines);
}

std::string TProgBar::formattedValueText() const
{
    // Codes -1 and -2 trade places between the property and the formatter.
    const int decimals = FTextDecPlaces == -1 ? -2 : FTextDecPlaces == -2 ? -1 : FTextDecPlaces;
    return FTextFormat.empty() ? FormatNumber(1, decimals, static_cast<long double>(FValue))
                               : FormatValueText(FTextFormat, decimals, FValue, FMin, FMax);
}

TAccessibleInfo TProgBar::AccessibleInfo() const
{
    TAccessibleInfo info;
    info.Role = arProgressBar;
    if (showsValueText()) // named by the text it shows: none while hidden or busy
        info.Name = FShownValueText;
    info.HasValue = true;
    info.Value = FValue;
    info.Min = FMin;
    info.Max = FMax;
    return info;
}

bool TProgBar::showsValueText() const { return FTextVisible && !FBusy; } // a busy bar shows no value

bool TProgBar::settleValueText(std::string& Text)
{
    if (FOnShowValue) {
        const TBeforeShowValueEvent handler = FOnShowValue; // the handler may replace itself
        const TComponentGuard alive(this);                  // or free the bar: the paint then ends
        handler(this, Text);
        if (!alive)
            return false;
    }
    FShownValueText = Text;
    return true;
}

// The value text's step: gives the canvas the text's font, lets OnShowValue
// change the text, and places it. The handler may change the bar (and paint
// it again, nested), never S; false when it freed the bar.
bool TProgBar::showValueText(TCanvas* Canvas, PaintState& S)
{
    // The control's font, turned by the text angle, in the default charset
    // and pitch: what its handle would say, without making one only to read
    // it. The handle describes all that is drawn but the colour.
    win32::LOGFONTA logFont = S.font;
    logFont.lfEscapement = S.textAngle * 10;
    logFont.lfOrientation = S.textAngle * 10;
    logFont.lfCharSet = win32::DEFAULT_CHARSET;
    logFont.lfOutPrecision = win32::OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = win32::CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = win32::DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = win32::DEFAULT_PITCH | win32::FF_DONTCARE;
    Canvas->Font()->SetHandle(win32::CreateFontIndirectA(&logFont));
    Canvas->Font()->SetColor(S.fontColor);

    if (!settleValueText(S.text))
        return false;

    // The anchor (TextPosX, TextPosY) lies half the text's height below its
    // top and, by the alignment, at its start, middle or end; the text's
    // top-left lies that offset, turned by the angle, back from the anchor.
    const TSize extent = Canvas->TextExtent(S.text); // measured once for both
    const long long halfWidth = extent.cx / 2;
    const long long halfHeight = extent.cy / 2;
    const long long along = S.textAlignment == taLeftJustify ? 0
        : S.textAlignment == taCenter                        ? halfWidth
                                                             : 2 * halfWidth;
    const TurnedAxes axes = turnedAxes(S.textAngle);
    const long double cosine = axes.cosine, sine = axes.sine;
    const long double alongText = static_cast<long double>(along), acrossText = static_cast<long double>(halfHeight);
    const long long x = S.textPosX + static_cast<long long>(rounded(-alongText * cosine - acrossText * sine));
    const long long y = S.textPosY + static_cast<long long>(rounded(alongText * sine - acrossText * cosine));
    S.textX = toCanvas(x);
    S.textY = toCanvas(y);
    return true;
}

// ---------------------------------------------------------------- busy mode

// The block is as long as a bar at a fifth of the range would be (to the
// nearest pixel, at least one) and spans the inner rectangle across the axis
// like the bar. Its near edge lies at step/50 of the travel (the inner
// length less the block's) from the base, to the nearest pixel with halves to
// even, so step 50 reaches the leading edge exactly and step 100 the base,
// whatever the inner length. With an inner length of 0 or less there is nothing to travel in and
// nothing is drawn.
void TProgBar::placeBusyBlock(PaintState& S) const
{
    long long blockLength = 0, offset = 0;
    if (S.innerLength > 0) {
        blockLength = std::max((S.innerLength + 2) / 5, 1LL);
        const long long outward = FBusyStep <= BusyStepsPerTravel ? FBusyStep : 2 * BusyStepsPerTravel - FBusyStep;
        offset = static_cast<long long>(
            rounded(static_cast<long double>((S.innerLength - blockLength) * outward) / BusyStepsPerTravel));
    }
    S.barLength = blockLength;
    placeAlongAxis(S, offset, blockLength);
}
