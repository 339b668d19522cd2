// Painting of the progress bar: margin, background or picture, bar, grid,
// frames and value text, drawn off screen and copied in one operation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "KVT_ProgBar.h"

namespace {

// Coordinates handed to the canvas stay far outside any bitmap yet well
// inside int; clamping there changes no visible pixel.
constexpr long long drawLimit = 1LL << 30;

int toCanvas(long long v)
{
    return static_cast<int>(std::clamp(v, -drawLimit, drawLimit));
}

// Ties go to the even neighbour (the default rounding mode).
long double rounded(long double v)
{
    return std::nearbyint(v);
}

// A rounded length or position that does not fit 32 bits is held at the limit.
long long toInt32(long double v)
{
    if (v >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<long long>(v);
}

} // namespace

// Everything the steps share, in 64 bits so that no sum of margins and
// sizes overflows.
struct TProgBar::Geometry {
    long long W = 0, H = 0;
    long long innerLeft = 0, innerTop = 0, innerRight = 0, innerBottom = 0;
    long long X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // the bar rectangle
    long long L = 0;                          // gradient lines (the bar's length)
    long long S = 0;                          // inner size along the bar's axis
    bool vertical = false;
};

TProgBar::Geometry TProgBar::geometry() const
{
    Geometry g;
    g.W = Width();
    g.H = Height();
    g.innerLeft = FMarginLeft;
    g.innerTop = FMarginTop;
    g.innerRight = g.W - FMarginRight;
    g.innerBottom = g.H - FMarginBottom;
    g.vertical = FDirection == dirUpward || FDirection == dirDownward;
    g.S = g.vertical ? g.innerBottom - g.innerTop : g.innerRight - g.innerLeft;
    return g;
}

void TProgBar::placeBar(Geometry& G) const
{
    // r first, then the product with the inner size, then rounding.
    const long double range = static_cast<long double>(FMax) - FMin;
    const long double offset = static_cast<long double>(FValue) - FMin;
    if (range == 0 && offset != 0)
        throw EZeroDivide(std::string(msg::ZeroDivide));
    const long double length = static_cast<long double>(G.S) * (offset / range);
    if (std::isnan(length))
        throw EInvalidOp(std::string(msg::InvalidOp));
    const long long E = toInt32(rounded(length));
    G.L = E;
    G.X1 = G.innerLeft;
    G.Y1 = G.innerTop;
    G.X2 = G.innerRight;
    G.Y2 = G.innerBottom;
    switch (FDirection) {
    case dirUpward: G.Y1 = G.innerBottom - E; break;
    case dirDownward: G.Y2 = G.innerTop + E; break;
    case dirLeftward: G.X1 = G.innerRight - E; break;
    case dirRightward: G.X2 = G.innerLeft + E; break;
    }
}

void TProgBar::Paint()
{
    if (!Visible() && !ComponentState().Contains(csDesigning))
        return;
    // Lives for this call only; with it go the canvas and the font made for the text.
    TBitmap bitmap;
    bitmap.SetWidth(Width());
    bitmap.SetHeight(Height());
    TCanvas* canvas = bitmap.Canvas();

    Geometry g = geometry();
    fillMargin(canvas, g);
    drawBackground(canvas, g);
    placeBar(g);
    if (FShowColorGradient)
        drawGradientBar(canvas, g);
    else
        drawSolidBar(canvas, g);
    if (FGridDist > 1)
        drawGrid(canvas, g);
    drawFramesAndText(canvas, g);

    Canvas()->Draw(0, 0, &bitmap);
}

void TProgBar::fillMargin(TCanvas* Canvas, const Geometry& G)
{
    Canvas->Pen()->SetColor(FColorMargin);
    Canvas->Brush()->SetColor(FColorMargin);
    Canvas->Rectangle(0, 0, toCanvas(G.W), toCanvas(G.H));
}

void TProgBar::drawBackground(TCanvas* Canvas, const Geometry& G)
{
    const TRect innerRect{toCanvas(G.innerLeft), toCanvas(G.innerTop), toCanvas(G.innerRight),
                          toCanvas(G.innerBottom)};
    Canvas->Pen()->SetColor(FColorBackGnd);
    Canvas->Brush()->SetColor(FColorBackGnd);
    Canvas->Rectangle(innerRect);
    if (FBackGroundImg.empty())
        return;
    try {
        Canvas->StretchDraw(innerRect, FBackgroundBitmap.get());
    } catch (const std::exception&) {
        // A picture that cannot be drawn leaves the background colour.
        Canvas->Rectangle(innerRect);
    }
}

void TProgBar::drawSolidBar(TCanvas* Canvas, const Geometry& G)
{
    Canvas->Pen()->SetColor(FColorMap[0]);
    Canvas->Brush()->SetColor(FColorMap[0]);
    Canvas->Rectangle(toCanvas(G.X1), toCanvas(G.Y1), toCanvas(G.X2), toCanvas(G.Y2));
}

void TProgBar::drawGradientBar(TCanvas* Canvas, const Geometry& G)
{
    if (G.L <= 0)
        return;
    const long double L = static_cast<long double>(G.L), S = static_cast<long double>(G.S);
    const auto index = [&](long long i) -> long double {
        const long double step = 1023.0L * static_cast<long double>(i); // exact
        switch (FColorMapMode) {
        case cgmCover:
            return rounded(step / S);
        case cgmStretch:
            return rounded(step / L);
        case cgmMove:
            return rounded(step / S) + 1023 - rounded(1023.0L * static_cast<long double>(G.L - 1) / S);
        }
        return 0;
    };

    // Line i lies at base + direction * i; only lines inside the bitmap can
    // leave a mark, and each line's colour depends on its own i alone.
    long long base = 0, stepSign = 1, extent = 0;
    switch (FDirection) {
    case dirUpward: base = G.Y2 - 1, stepSign = -1, extent = G.H; break;
    case dirDownward: base = G.Y1, stepSign = 1, extent = G.H; break;
    case dirLeftward: base = G.X2 - 1, stepSign = -1, extent = G.W; break;
    case dirRightward: base = G.X1, stepSign = 1, extent = G.W; break;
    }
    long long first = 0, last = G.L - 1; // visible range of i
    if (stepSign > 0) {
        first = std::max(first, -base);
        last = std::min(last, extent - 1 - base);
    } else {
        first = std::max(first, base - (extent - 1));
        last = std::min(last, base);
    }

    for (long long i = first; i <= last; ++i) {
        const long double raw = index(i);
        const int entry = std::isnan(raw) ? 0 : static_cast<int>(std::clamp(raw, 0.0L, 1023.0L));
        Canvas->Pen()->SetColor(FColorMap[entry]);
        const int at = toCanvas(base + stepSign * i);
        if (G.vertical) {
            Canvas->MoveTo(toCanvas(G.X1), at);
            Canvas->LineTo(toCanvas(G.X2), at);
        } else {
            Canvas->MoveTo(at, toCanvas(G.Y1));
            Canvas->LineTo(at, toCanvas(G.Y2));
        }
    }
}

void TProgBar::drawGrid(TCanvas* Canvas, const Geometry& G)
{
    Canvas->Pen()->SetColor(FColorGrid);
    const long long dist = FGridDist;
    // Each direction has its own start and end; positions outside the
    // bitmap are skipped, not visited.
    long long p = 0, stop = 0, stepSign = 1, extent = 0;
    switch (FDirection) {
    case dirUpward: p = G.H - FMarginBottom - 1, stop = G.Y1, stepSign = -1, extent = G.H; break;
    case dirDownward: p = FMarginTop, stop = G.Y2, stepSign = 1, extent = G.H; break;
    case dirLeftward: p = G.W - FMarginRight, stop = G.X1, stepSign = -1, extent = G.W; break;
    case dirRightward: p = FMarginLeft, stop = G.X2, stepSign = 1, extent = G.W; break;
    }
    if (stepSign > 0) {
        if (p < 0)
            p += (-p + dist - 1) / dist * dist;
        stop = std::min(stop, extent - 1);
    } else {
        if (p > extent - 1)
            p -= (p - (extent - 1) + dist - 1) / dist * dist;
        stop = std::max(stop, 0LL);
    }
    for (; stepSign > 0 ? p <= stop : p >= stop; p += stepSign * dist) {
        const int at = toCanvas(p);
        if (G.vertical) {
            Canvas->MoveTo(toCanvas(G.X1), at);
            Canvas->LineTo(toCanvas(G.X2), at);
        } else {
            Canvas->MoveTo(at, toCanvas(G.Y1));
            Canvas->LineTo(at, toCanvas(G.Y2));
        }
    }
}

void TProgBar::drawFramesAndText(TCanvas* Canvas, const Geometry& G)
{
    DrawFrame(Canvas, FFrameStyleInner, toCanvas(G.innerLeft), toCanvas(G.innerRight), toCanvas(G.innerTop),
              toCanvas(G.innerBottom));
    DrawFrame(Canvas, FFrameStyleOuter, 0, toCanvas(G.W), 0, toCanvas(G.H));
    if (FTextVisible)
        drawValueText(Canvas);
}

void TProgBar::DrawFrame(TCanvas* Canvas, TFrameStyle Style, int Left, int Right, int Top, int Bottom)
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

void TProgBar::drawValueText(TCanvas* Canvas)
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
    Canvas->Brush()->SetStyle(bsClear);

    // Codes -1 and -2 trade places between the property and the formatter.
    const int decimals = FTextDecPlaces == -1 ? -2 : FTextDecPlaces == -2 ? -1 : FTextDecPlaces;
    std::string valueText = FormatNumber(1, decimals, static_cast<long double>(FValue));
    if (FOnShowValue)
        FOnShowValue(this, valueText);

    const long long hw = Canvas->TextWidth(valueText) / 2;
    const long long hh = Canvas->TextHeight(valueText) / 2;
    const long double angle = (static_cast<long double>(FTextAngle) / 180) * std::numbers::pi_v<long double>;
    const long long along = FTextAlignment == taLeftJustify ? 0 : FTextAlignment == taCenter ? hw : 2 * hw;
    const long double c = std::cos(angle), s = std::sin(angle);
    const long double w = static_cast<long double>(along), h = static_cast<long double>(hh);
    const long long x = FTextPosX + static_cast<long long>(rounded(-w * c - h * s));
    const long long y = FTextPosY + static_cast<long long>(rounded(w * s - h * c));
    Canvas->TextOut(toCanvas(x), toCanvas(y), valueText);
}
