// The bar's paint leaves out fills that later steps cover, draws the gradient
// row by row, stretches the picture through shuffled rows and paints a large
// bar in bands. Here it is held, pixel for pixel, against the plain way: every
// fill whole and in order, one MoveTo/LineTo per gradient line, the picture
// sampled pixel by pixel; and a bar painted in bands against the same bar
// painted whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <TimerService.h>

#include "BarFixture.h"
#include "BmpFile.h"
#include "ProgBarTesting.h"

using namespace kvt::test;

namespace {

struct Setting {
    int W, H, Left, Top, Right, Bottom; // size and margins
    TDirection Direction;
    TColorMapping Mode;
    bool Gradient;
    double Min, Max, Value;
    int GridDist;
    int PictureW, PictureH; // 0: no picture

    std::string Text() const
    {
        std::ostringstream s;
        s << W << "x" << H << " margins " << Left << "," << Top << "," << Right << "," << Bottom << " dir "
          << int(Direction) << " mode " << int(Mode) << (Gradient ? " gradient" : " solid") << " min " << Min << " max "
          << Max << " value " << Value << " grid " << GridDist << " picture " << PictureW << "x" << PictureH;
        return s.str();
    }
};

// The picture drawn by hand: nearest neighbour at each pixel's centre, over
// the inner rectangle with its corners put in order, mirrored where reversed.
void stretchByHand(TCanvas* Canvas, const TRect& R, TBitmap* Picture, int W, int H)
{
    const long long dw = R.Right - R.Left, dh = R.Bottom - R.Top;
    if (Picture->Empty() || dw == 0 || dh == 0)
        return;
    const long long w = std::llabs(dw), h = std::llabs(dh), sw = Picture->Width(), sh = Picture->Height();
    const int left = std::min(R.Left, R.Right), top = std::min(R.Top, R.Bottom);
    for (int y = std::max(top, 0); y < std::min<long long>(top + h, H); ++y)
        for (int x = std::max(left, 0); x < std::min<long long>(left + w, W); ++x) {
            const long long u = dw < 0 ? w - 1 - (x - left) : x - left;
            const long long v = dh < 0 ? h - 1 - (y - top) : y - top;
            const std::uint32_t p =
                Picture->PixelData()[((2 * v + 1) * sh / (2 * h)) * sw + (2 * u + 1) * sw / (2 * w)];
            Canvas->SetPixels(x, y, PixelToColor(p));
        }
}

// Margin, background, picture, bar and grid in the plain order, without frames or text.
std::vector<std::uint32_t> paintByHand(const TProgBar& Bar)
{
    const int W = Bar.Width(), H = Bar.Height();
    TBitmap bitmap;
    bitmap.SetSize(W, H);
    TCanvas* c = bitmap.Canvas();
    c->Pen()->SetColor(Bar.ColorMargin());
    c->Brush()->SetColor(Bar.ColorMargin());
    c->Rectangle(0, 0, W, H);

    const TRect inner{Bar.MarginLeft(), Bar.MarginTop(), W - Bar.MarginRight(), H - Bar.MarginBottom()};
    c->Pen()->SetColor(Bar.ColorBackGnd());
    c->Brush()->SetColor(Bar.ColorBackGnd());
    c->Rectangle(inner);
    if (!Bar.BackGroundImg().empty())
        stretchByHand(c, inner, Bar.BackgroundBitmap(), W, H);

    const bool vertical = Bar.Direction() == dirUpward || Bar.Direction() == dirDownward;
    const long long S = vertical ? inner.Bottom - inner.Top : inner.Right - inner.Left;
    const long double r =
        (static_cast<long double>(Bar.Value()) - Bar.Min()) / (static_cast<long double>(Bar.Max()) - Bar.Min());
    const long long E = static_cast<long long>(std::nearbyint(static_cast<long double>(S) * r));
    int X1 = inner.Left, Y1 = inner.Top, X2 = inner.Right, Y2 = inner.Bottom;
    switch (Bar.Direction()) {
    case dirUpward: Y1 = static_cast<int>(Y2 - E); break;
    case dirDownward: Y2 = static_cast<int>(Y1 + E); break;
    case dirLeftward: X1 = static_cast<int>(X2 - E); break;
    case dirRightward: X2 = static_cast<int>(X1 + E); break;
    }
    if (!Bar.ShowColorGradient()) {
        c->Pen()->SetColor(Bar.ColorMin());
        c->Brush()->SetColor(Bar.ColorMin());
        c->Rectangle(X1, Y1, X2, Y2);
    } else {
        for (long long i = 0; i < E; ++i) {
            const long double step = 1023.0L * i;
            long double index = 0;
            switch (Bar.ColorMapMode()) {
            case cgmCover: index = std::nearbyint(step / S); break;
            case cgmStretch: index = std::nearbyint(step / E); break;
            case cgmMove: index = std::nearbyint(step / S) + 1023 - std::nearbyint(1023.0L * (E - 1) / S); break;
            }
            c->Pen()->SetColor(
                Bar.ColorMapEntry(std::isnan(index) ? 0 : static_cast<int>(std::clamp(index, 0.0L, 1023.0L))));
            const int at = static_cast<int>(Bar.Direction() == dirUpward         ? Y2 - 1 - i
                                                : Bar.Direction() == dirDownward ? Y1 + i
                                                : Bar.Direction() == dirLeftward ? X2 - 1 - i
                                                                                 : X1 + i);
            if (vertical) {
                c->MoveTo(X1, at);
                c->LineTo(X2, at);
            } else {
                c->MoveTo(at, Y1);
                c->LineTo(at, Y2);
            }
        }
    }
    if (Bar.GridDist() > 1) {
        c->Pen()->SetColor(Bar.ColorGrid());
        const int d = Bar.GridDist();
        switch (Bar.Direction()) {
        case dirUpward:
            for (int p = H - Bar.MarginBottom() - 1; p >= Y1; p -= d)
                c->MoveTo(X1, p), c->LineTo(X2, p);
            break;
        case dirDownward:
            for (int p = Bar.MarginTop(); p <= Y2; p += d)
                c->MoveTo(X1, p), c->LineTo(X2, p);
            break;
        case dirLeftward:
            for (int p = W - Bar.MarginRight(); p >= X1; p -= d)
                c->MoveTo(p, Y1), c->LineTo(p, Y2);
            break;
        case dirRightward:
            for (int p = Bar.MarginLeft(); p <= X2; p += d)
                c->MoveTo(p, Y1), c->LineTo(p, Y2);
            break;
        }
    }
    return {bitmap.PixelData(), bitmap.PixelData() + static_cast<std::size_t>(W) * H};
}

// About the device pixels of each band a large bar is painted in (its own
// choice), for placing text across the edges of bands.
constexpr long long bandPixels = 1LL << 17;

std::vector<TColor> randomPicture(std::mt19937& Random, int W, int H)
{
    std::vector<TColor> colors(static_cast<std::size_t>(W) * H);
    for (TColor& c : colors)
        c = static_cast<TColor>(Random() & 0xFFFFFF);
    return colors;
}

class BarEquivalence : public BarOnForm {
protected:
    void SetUp() override
    {
        BarOnForm::SetUp();
        form->SetClientWidth(480);
        form->SetClientHeight(140);
        bar->SetTextVisible(false);
        bar->SetFrameStyleInner(fsNone);
        bar->SetFrameStyleOuter(fsNone);
        indexColorMap(bar);
    }

    // Applies S, with Picture as the background picture file when it has one.
    void apply(const Setting& S, const std::string& Picture)
    {
        bar->SetBounds(2, 3, S.W, S.H);
        bar->SetMarginLeft(S.Left);
        bar->SetMarginTop(S.Top);
        bar->SetMarginRight(S.Right);
        bar->SetMarginBottom(S.Bottom);
        bar->SetDirection(S.Direction);
        bar->SetColorMapMode(S.Mode);
        bar->SetShowColorGradient(S.Gradient);
        bar->SetMax(1e9); // on the way Min never meets Max
        bar->SetMin(S.Min);
        bar->SetMax(S.Max);
        bar->SetValue(S.Value);
        bar->SetGridDist(S.GridDist);
        bar->SetColorMargin(clSilver);
        bar->SetColorBackGnd(clMaroon);
        bar->SetColorGrid(clNavy);
        bar->SetBackGroundImg(Picture);
    }

    // The bar's pixels as its paint left them on the surface.
    std::vector<std::uint32_t> painted() const
    {
        std::vector<std::uint32_t> pixels;
        const TBitmap* surface = form->Surface();
        for (int y = 0; y < bar->Height(); ++y)
            for (int x = 0; x < bar->Width(); ++x)
                pixels.push_back(surface->PixelData()[(bar->Top() + y) * surface->Width() + bar->Left() + x]);
        return pixels;
    }

    // Text, when given, is what the bar shows (through OnShowValue), centred
    // on the bar's text position and drawn upright over the plain paint.
    void expectSame(const Setting& S, const std::string& Picture, const std::string* Text = nullptr)
    {
        apply(S, Picture);
        bar->SetTextVisible(Text != nullptr);
        if (Text != nullptr)
            bar->SetOnShowValue([Text](TObject*, std::string& T) { T = *Text; });
        bar->Paint();
        std::vector<std::uint32_t> expected = paintByHand(*bar);
        if (Text != nullptr) {
            TBitmap b;
            b.SetSize(S.W, S.H);
            std::copy(expected.begin(), expected.end(), b.PixelData());
            TCanvas* c = b.Canvas();
            c->Font()->Assign(bar->Font());
            c->Brush()->SetStyle(bsClear);
            c->TextOut(bar->TextPosX() - c->TextWidth(*Text) / 2, bar->TextPosY() - c->TextHeight(*Text) / 2, *Text);
            expected.assign(b.PixelData(), b.PixelData() + expected.size());
        }
        const std::vector<std::uint32_t> actual = painted();
        ASSERT_EQ(actual.size(), expected.size()) << S.Text();
        const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
        if (diff.first != actual.end()) {
            const auto at = diff.first - actual.begin();
            ADD_FAILURE() << S.Text() << (Text ? " text '" + *Text + "'" : std::string()) << ": first difference at ("
                          << at % S.W << ", " << at / S.W << ")";
        }
    }
};

TEST_F(BarEquivalence, NamedSettings)
{
    std::mt19937 random(7);
    const TempFile file("equivalence_picture.bmp", bmpBytes(256, 256, randomPicture(random, 256, 256)));
    const Setting settings[] = {
        // The demo's PBar1: the picture shows right of the bar only.
        {433, 120, 24, 38, 8, 14, dirRightward, cgmStretch, true, 0, 100, 70, 0, 256, 256},
        {433, 120, 24, 38, 8, 14, dirLeftward, cgmMove, true, 0, 100, 30, 7, 256, 256},
        {60, 130, 5, 20, 4, 4, dirUpward, cgmCover, false, 0, 500, 350, 10, 256, 256},
        {60, 130, 5, 20, 4, 4, dirDownward, cgmStretch, true, 0, 500, 350, 10, 256, 256},
        // Past the end: the bar covers the inner rectangle and runs into the margin.
        {200, 40, 10, 6, 10, 6, dirRightward, cgmCover, true, 0, 100, 150, 0, 256, 256},
        // Below the start: a reversed solid bar in the margin, the picture whole.
        {200, 40, 10, 6, 10, 6, dirLeftward, cgmStretch, false, 0, 100, -20, 0, 256, 256},
        // Margins wider than the bar: the inner rectangle (and the picture) reversed.
        {30, 20, 25, 15, 20, 12, dirRightward, cgmStretch, true, 0, 100, 40, 3, 256, 256},
        // An empty bar, a full bar, an inverted scale.
        {120, 30, 4, 4, 4, 4, dirRightward, cgmStretch, true, 0, 100, 0, 5, 256, 256},
        {120, 30, 4, 4, 4, 4, dirUpward, cgmMove, true, 0, 100, 100, 5, 256, 256},
        {120, 30, 4, 4, 4, 4, dirRightward, cgmCover, true, 100, 0, 25, 0, 256, 256},
    };
    for (const Setting& s : settings)
        expectSame(s, file.Path());
}

TEST_F(BarEquivalence, RandomSettings)
{
    std::mt19937 random(20240611);
    const auto between = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(random); };
    // Pictures that enlarge, shrink and keep the size, narrow ones included.
    struct Picture {
        int W, H;
        std::unique_ptr<TempFile> File;
    };
    std::vector<Picture> pictures;
    for (auto [w, h] : {std::pair{256, 256}, {3, 5}, {1, 1}, {17, 9}, {64, 200}, {90, 30}}) {
        pictures.push_back(
            {w, h,
             std::make_unique<TempFile>("equivalence_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp",
                                        bmpBytes(w, h, randomPicture(random, w, h)))});
    }
    for (int run = 0; run < 400; ++run) {
        Setting s{};
        s.W = between(1, 150);
        s.H = between(1, 100);
        s.Left = between(-6, s.W / 2 + 4);
        s.Right = between(-6, s.W / 2 + 4);
        s.Top = between(-6, s.H / 2 + 4);
        s.Bottom = between(-6, s.H / 2 + 4);
        s.Direction = static_cast<TDirection>(between(0, 3));
        s.Mode = static_cast<TColorMapping>(between(0, 2));
        s.Gradient = between(0, 3) != 0;
        s.Min = between(-50, 50);
        s.Max = s.Min + between(1, 200) * (between(0, 4) == 0 ? -1 : 1);
        s.Value = s.Min + (s.Max - s.Min) * between(-40, 160) / 100.0;
        s.GridDist = between(-1, 8);
        const int p = between(-1, static_cast<int>(pictures.size()) - 1);
        s.PictureW = p < 0 ? 0 : pictures[p].W;
        s.PictureH = p < 0 ? 0 : pictures[p].H;
        expectSame(s, p < 0 ? std::string() : pictures[p].File->Path());
        if (HasFailure())
            return; // the first difference says enough
    }
}

// A new value at every paint, as a scroll bar gives them: bitmaps come back
// from the pool holding the last paint, so a pixel that a step leaves out
// shows there. With the value text, in several lengths and faces, and at sizes
// whose bitmaps are kept outside the pool's budget.
TEST_F(BarEquivalence, SweptValuesTextsAndLargeSizes)
{
    std::mt19937 random(99);
    const TempFile file("equivalence_sweep.bmp", bmpBytes(256, 256, randomPicture(random, 256, 256)));
    Setting s{433, 120, 24, 38, 8, 14, dirRightward, cgmStretch, true, 0, 100, 0, 0, 256, 256};
    for (int v = 0; v <= 100; v += 7) {
        s.Value = v;
        s.Direction = v % 2 ? dirRightward : dirLeftward;
        expectSame(s, file.Path());
    }

    bar->SetTextPosX(200);
    bar->SetTextPosY(60);
    const std::string texts[] = {"7", "70 %", "-12,5 %", "1234567890123456", "a", "Hello, bar!", "100 %", "0"};
    int n = 0;
    for (const char* face : {"Times New Roman", "MS Sans Serif"})
        for (int height : {-30, -11}) {
            bar->Font()->SetName(face);
            bar->Font()->SetHeight(height);
            for (const std::string& text : texts) {
                s.Value = (++n * 13) % 101;
                expectSame(s, file.Path(), &text);
            }
        }

    // 2100 x 2000 pixels: more than the pool keeps among its small buffers,
    // painted in bands, with the text across a band's edge.
    form->SetClientWidth(2104);
    form->SetClientHeight(2004);
    Setting large{2100, 2000, 30, 20, 10, 40, dirUpward, cgmCover, true, 0, 100, 35, 0, 256, 256};
    expectSame(large, file.Path());
    large.Value = 80;
    large.Direction = dirRightward;
    large.GridDist = 9;
    expectSame(large, "");
    bar->SetTextPosY(static_cast<int>(2 * bandPixels / 2100)); // the start of the third band
    const std::string across = "Across";
    large.Direction = dirDownward;
    large.Mode = cgmMove;
    expectSame(large, file.Path(), &across);
}

// ---------------------------------------------------------------- bands

// A bar whose bands the test chooses: 0 paints it whole, -1 leaves the
// choice to the bar.
class BandedBar : public TProgBar {
public:
    using TProgBar::TProgBar;
    int OwnRows(int Scale) const { return kvt::ProgBarBandRows(Width(), Height(), Scale); }
    void Paint() override
    {
        const kvt::ForcedBandRows forced(Rows);
        TProgBar::Paint();
    }
    int Rows = -1;
};

class BandEquivalence : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::InstallTimerService(clock);
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(200);
        form->SetClientHeight(150);
        bar = new BandedBar(form.get());
        bar->SetName("PBar1");
        bar->SetParent(form.get());
        bar->SetParentFont(false);
        bar->SetOnShowValue([](TObject*, std::string& T) { T += " %"; });
    }

    // The device pixels of the bar's place on the surface (cut to the surface).
    std::vector<std::uint32_t> painted() const
    {
        const TBitmap* surface = form->Surface();
        const int s = surface->Scale(), w = surface->Width() * s;
        std::vector<std::uint32_t> pixels;
        for (int y = std::max(bar->Top(), 0) * s; y < std::min(bar->Top() + bar->Height(), surface->Height()) * s; ++y)
            for (int x = std::max(bar->Left(), 0) * s; x < std::min(bar->Left() + bar->Width(), surface->Width()) * s;
                 ++x)
                pixels.push_back(surface->PixelData()[static_cast<std::size_t>(y) * w + x]);
        return pixels;
    }

    // Paints the bar whole, then over a sentinel in bands of Rows (-1: the
    // bar's own), and expects the same pixels.
    void expectBandsPaintAsWhole(int Rows, const std::string& What)
    {
        bar->Rows = 0;
        bar->Paint();
        const std::vector<std::uint32_t> whole = painted();
        form->Surface()->Canvas()->Brush()->SetColor(clFuchsia);
        form->Surface()->Canvas()->FillRect({0, 0, form->Surface()->Width(), form->Surface()->Height()});
        bar->Rows = Rows;
        bar->Paint();
        const std::vector<std::uint32_t> banded = painted();
        ASSERT_EQ(banded.size(), whole.size()) << What;
        const auto diff = std::mismatch(banded.begin(), banded.end(), whole.begin());
        if (diff.first != banded.end())
            ADD_FAILURE() << What << ", bands of " << Rows << ": first difference at device pixel "
                          << diff.first - banded.begin() << " of " << banded.size();
    }

    win32::ManualClock clock;
    std::unique_ptr<TForm> form;
    BandedBar* bar = nullptr;
};

// Bands of one row up to all but one, over every step of the paint: frames
// of every style, turned text over band edges, busy blocks, bars partly off
// the form, at device scales 1 and 2.
TEST_F(BandEquivalence, SmallBarsInBandsOfAnyHeight)
{
    std::mt19937 random(4711);
    const auto between = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(random); };
    std::vector<std::unique_ptr<TempFile>> pictures;
    for (auto [w, h] : {std::pair{256, 256}, {3, 5}, {17, 9}})
        pictures.push_back(std::make_unique<TempFile>("bands_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp",
                                                      bmpBytes(w, h, randomPicture(random, w, h))));
    const TFrameStyle frames[] = {fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved};
    const int angles[] = {0, 30, 45, 90, 135, 180, 270, -20};
    const TAlignment alignments[] = {taLeftJustify, taCenter, taRightJustify};
    for (int run = 0; run < 300; ++run) {
        const int w = between(1, 160), h = between(2, 120), scale = between(1, 2);
        form->Surface()->SetScale(scale);
        bar->SetBounds(between(0, 3) == 0 ? between(-20, 0) : 2, between(0, 3) == 0 ? between(-20, 0) : 3, w, h);
        bar->SetMarginLeft(between(-4, w / 2 + 3));
        bar->SetMarginRight(between(-4, w / 2 + 3));
        bar->SetMarginTop(between(-4, h / 2 + 3));
        bar->SetMarginBottom(between(-4, h / 2 + 3));
        bar->SetDirection(static_cast<TDirection>(between(0, 3)));
        bar->SetColorMapMode(static_cast<TColorMapping>(between(0, 2)));
        bar->SetShowColorGradient(between(0, 3) != 0);
        bar->SetMin(0);
        bar->SetMax(100);
        bar->SetValue(between(-20, 130));
        bar->SetGridDist(between(-1, 6));
        bar->SetFrameStyleInner(frames[between(0, 5)]);
        bar->SetFrameStyleOuter(frames[between(0, 5)]);
        const int picture = between(-1, 2);
        bar->SetBackGroundImg(picture < 0 ? std::string() : pictures[static_cast<std::size_t>(picture)]->Path());
        bar->SetTextVisible(between(0, 2) != 0);
        bar->SetTextAngle(angles[between(0, 7)]);
        bar->SetTextAlignment(alignments[between(0, 2)]);
        bar->SetTextPosX(between(-10, w + 10));
        bar->SetTextPosY(between(-10, h + 10));
        // Now and then glyphs so large that Qt fills them as paths.
        bar->Font()->SetHeight(between(0, 5) == 0 ? between(60, 220) : between(-30, -9));
        bar->SetBusy(between(0, 4) == 0);
        if (bar->Busy())
            clock.Advance(static_cast<std::uint64_t>(between(0, 99)) * TProgBar::BusyInterval);
        const int rows = std::vector<int>{1, 2, 3, 5, 8, h / 2 + 1, h - 1}[static_cast<std::size_t>(between(0, 6))];
        expectBandsPaintAsWhole(rows,
                                "run " + std::to_string(run) + ": " + std::to_string(w) + "x" + std::to_string(h) +
                                    " at scale " + std::to_string(scale));
        if (HasFailure())
            return; // the first difference says enough
        bar->SetBusy(false);
    }
}

// Bars large enough to be painted in their own bands (none a whole number
// of bands high) against the same bars painted whole.
TEST_F(BandEquivalence, LargeBarsInTheirOwnBands)
{
    std::mt19937 random(12);
    const TempFile file("bands_large.bmp", bmpBytes(256, 256, randomPicture(random, 256, 256)));
    form->SetClientWidth(1520);
    form->SetClientHeight(1520);
    bar->SetColorMapMode(cgmStretch);
    bar->SetColorMin(clBlue);
    bar->SetColorMax(clYellow);
    bar->SetMarginLeft(24);
    bar->SetMarginTop(38);
    bar->SetMarginRight(8);
    bar->SetMarginBottom(14);
    bar->Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    bar->SetTextVisible(true);
    struct Case {
        int W, H, Scale;
        TDirection Direction;
        bool Gradient, Picture;
        int GridDist, TextAngle, FontHeight;
        bool Busy;
        const char* Face = "Times New Roman";
    } cases[] = {
        // clang-format off
        {1500, 700, 1, dirRightward, true, true, 0, 45, -40, false},
        {1500, 700, 1, dirLeftward, false, true, 7, 0, -40, false},
        {700, 1500, 1, dirUpward, true, false, 9, 90, -40, false},
        {700, 1500, 1, dirDownward, true, true, 0, 200, -40, false},
        {700, 1500, 1, dirUpward, true, true, 10, 0, -40, true},
        {1500, 700, 1, dirRightward, true, false, 4, 0, -40, true},
        {750, 700, 2, dirRightward, true, true, 6, 30, -40, false},
        {700, 750, 2, dirDownward, false, true, 5, 270, -40, true},
        // Glyphs so large that Qt fills them as paths: a band's edge through
        // them moved pixels at the cut by a shade.
        {1500, 700, 1, dirRightward, true, true, 0, 0, 210, false, "MS Sans Serif"},
        {750, 700, 2, dirLeftward, true, true, 0, 30, 120, false},
        // clang-format on
    };
    for (const Case& c : cases) {
        form->Surface()->SetScale(c.Scale);
        bar->Font()->SetHeight(c.FontHeight);
        bar->Font()->SetName(c.Face);
        bar->SetBounds(7, 5, c.W, c.H);
        bar->SetDirection(c.Direction);
        bar->SetShowColorGradient(c.Gradient);
        bar->SetBackGroundImg(c.Picture ? file.Path() : std::string());
        bar->SetGridDist(c.GridDist);
        bar->SetTextAngle(c.TextAngle);
        bar->SetValue(63);
        bar->SetBusy(c.Busy);
        if (c.Busy)
            clock.Advance(37 * TProgBar::BusyInterval);
        // The anchor on the edge between the first two bands.
        const int bandRows = static_cast<int>(bandPixels / (static_cast<long long>(c.W) * c.Scale * c.Scale));
        ASSERT_EQ(bar->OwnRows(c.Scale), bandRows);
        ASSERT_NE(c.H % bandRows, 0);
        bar->SetTextPosX(c.W / 3);
        bar->SetTextPosY(bandRows);
        expectBandsPaintAsWhole(-1,
                                std::to_string(c.W) + "x" + std::to_string(c.H) + " dir " +
                                    std::to_string(int(c.Direction)) + " at scale " + std::to_string(c.Scale));
        bar->SetBusy(false);
    }

    // Too wide for the surface's device scale 4: painted at scale 3 in bands
    // of one row, each enlarged as the whole bitmap would be.
    form->SetClientWidth(300);
    form->SetClientHeight(60);
    form->Surface()->SetScale(4);
    bar->SetBounds(-5, 3, 20000, 50);
    bar->SetDirection(dirRightward);
    bar->SetValue(1);
    bar->SetTextAngle(30);
    bar->SetTextPosX(100);
    bar->SetTextPosY(25);
    expectBandsPaintAsWhole(-1, "20000x50 at scale 4");
}

// A handler that changes the bar on its first call paints it again, nested;
// the outer paint, which drew what the bar was when it began, copies its
// picture last. So whole or in bands, at either scale, the surface shows the
// bar as it stood, with the handler's text, and the next paint shows the
// change.
TEST_F(BandEquivalence, HandlerThatChangesTheBarLeavesTheRunningPaintAlone)
{
    std::mt19937 random(99);
    const TempFile first("handler_first.bmp", bmpBytes(16, 16, randomPicture(random, 16, 16)));
    const TempFile second("handler_second.bmp", bmpBytes(9, 13, randomPicture(random, 9, 13)));
    form->SetClientWidth(1110);
    form->SetClientHeight(610);
    bar->SetColorMin(clBlue);
    bar->SetColorMax(clYellow);
    bar->SetGridDist(7);
    bar->Font()->SetHeight(-30);
    struct Change {
        const char* What;
        std::function<void(TProgBar*)> Apply;
        std::function<void(TProgBar*)> Undo;
        std::function<void(TProgBar*)> Setup = [](TProgBar*) {};
    };
    const Change changes[] = {
        {"ColorBackGnd", [](TProgBar* B) { B->SetColorBackGnd(clRed); },
         [](TProgBar* B) { B->SetColorBackGnd(clSilver); }},
        {"ColorMargin", [](TProgBar* B) { B->SetColorMargin(clLime); },
         [](TProgBar* B) { B->SetColorMargin(clSilver); }},
        {"FrameStyleOuter", [](TProgBar* B) { B->SetFrameStyleOuter(fsNone); },
         [](TProgBar* B) { B->SetFrameStyleOuter(fsRaised); }},
        {"FrameStyleInner", [](TProgBar* B) { B->SetFrameStyleInner(fsEngraved); },
         [](TProgBar* B) { B->SetFrameStyleInner(fsLowered); }},
        {"ColorScheme", [](TProgBar* B) { B->SetColorScheme(csSystem); },
         [](TProgBar* B) { B->SetColorScheme(csBWG); }},
        {"ColorGrid", [](TProgBar* B) { B->SetColorGrid(clAqua); }, [](TProgBar* B) { B->SetColorGrid(clBlack); }},
        {"GridDist", [](TProgBar* B) { B->SetGridDist(3); }, [](TProgBar* B) { B->SetGridDist(7); }},
        {"ColorMin", [](TProgBar* B) { B->SetColorMin(clFuchsia); }, [](TProgBar* B) { B->SetColorMin(clBlue); }},
        {"ShowColorGradient", [](TProgBar* B) { B->SetShowColorGradient(false); },
         [](TProgBar* B) { B->SetShowColorGradient(true); }},
        {"Value", [](TProgBar* B) { B->SetValue(90); }, [](TProgBar* B) { B->SetValue(40); }},
        {"Direction", [](TProgBar* B) { B->SetDirection(dirUpward); },
         [](TProgBar* B) { B->SetDirection(dirRightward); }},
        {"MarginLeft", [](TProgBar* B) { B->SetMarginLeft(60); }, [](TProgBar* B) { B->SetMarginLeft(4); }},
        {"BackGroundImg", [&](TProgBar* B) { B->SetBackGroundImg(first.Path()); },
         [](TProgBar* B) { B->SetBackGroundImg(""); }},
        {"BackGroundImg replaced", [&](TProgBar* B) { B->SetBackGroundImg(second.Path()); },
         [](TProgBar* B) { B->SetBackGroundImg(""); }, [&](TProgBar* B) { B->SetBackGroundImg(first.Path()); }},
        {"Busy", [](TProgBar* B) { B->SetBusy(true); }, [](TProgBar* B) { B->SetBusy(false); }},
    };
    struct Size {
        int W, H, Scale, Rows; // Rows -1: the bar's own bands, 0: whole
    } sizes[] = {{433, 289, 1, 0},  {433, 289, 1, 13},  {433, 289, 2, 0},
                 {433, 289, 2, 29}, {1100, 600, 1, -1}, {400, 350, 2, -1}};
    for (const Size& size : sizes) {
        form->Surface()->SetScale(size.Scale);
        bar->SetBounds(3, 2, size.W, size.H);
        bar->SetTextPosX(size.W / 2);
        bar->SetTextPosY(size.H / 2);
        bar->SetShowColorGradient(true);
        bar->SetValue(40);
        if (size.Rows < 0) {
            ASSERT_GT(bar->OwnRows(size.Scale), 0) << size.W << "x" << size.H << " is painted whole";
        }
        for (const Change& change : changes) {
            const std::string what = std::string(change.What) + " on " + std::to_string(size.W) + "x" +
                std::to_string(size.H) + " at scale " + std::to_string(size.Scale) + ", bands of " +
                std::to_string(size.Rows);
            change.Setup(bar);
            bar->Rows = 0;
            bar->Paint();
            const std::vector<std::uint32_t> before = painted();
            int calls = 0;
            bar->SetOnShowValue([&](TObject* Sender, std::string& T) {
                T += " %";
                if (++calls == 1)
                    change.Apply(static_cast<TProgBar*>(Sender));
            });
            form->Surface()->Canvas()->Brush()->SetColor(clFuchsia);
            form->Surface()->Canvas()->FillRect({0, 0, form->Surface()->Width(), form->Surface()->Height()});
            bar->Rows = size.Rows;
            bar->Paint();
            EXPECT_EQ(calls, bar->Busy() ? 1 : 2) << what << ": the handler of the nested paint runs too, unless busy";
            EXPECT_TRUE(painted() == before) << what << ": the surface differs from the bar as it stood";
            // The change itself shows at the next paint.
            bar->SetOnShowValue([](TObject*, std::string& T) { T += " %"; });
            bar->Paint();
            EXPECT_FALSE(painted() == before) << what << ": the change shows no pixel";
            change.Undo(bar);
            if (HasFailure())
                return;
        }
    }
}

} // namespace

// The gradient's line colours are kept from one paint to the next; each row
// changes one thing they come from and nothing that moves the bar's lines,
// and the next paint must show the change.
TEST_F(BarEquivalence, KeptGradientLinesFollowWhatTheyComeFrom)
{
    // Inner length 192, the bar 96 lines long.
    const Setting base{200, 30, 4, 4, 4, 4, dirRightward, cgmCover, true, 0, 100, 50, 0, 0, 0};
    struct Change {
        const char* Name;
        std::function<void(TProgBar*)> Apply;
    };
    TProgBar* other = new TProgBar(form.get()); // owned by the form, beside the bar
    other->SetParent(form.get());
    other->SetBounds(220, 60, 200, 30);
    other->SetTextVisible(false);
    other->SetFrameStyleInner(fsNone);
    other->SetFrameStyleOuter(fsNone);
    const Change changes[] = {
        {"ColorMin", [](TProgBar* b) { b->SetColorMin(0x00FF00); }},
        {"ColorMax", [](TProgBar* b) { b->SetColorMax(0x00FF00); }},
        // Line 1 takes entry 5 (1023 / 192, rounded); SetColorMap paints nothing.
        {"one map entry", [](TProgBar* b) { b->SetColorMap(5, 0xABCDEF), b->Paint(); }},
        {"mapping", [](TProgBar* b) { b->SetColorMapMode(cgmStretch); }},
        {"moving mapping", [](TProgBar* b) { b->SetColorMapMode(cgmMove); }},
        // Inner length 193: the bar rounds to 96 lines again (96.5, halves to even).
        {"inner length only", [](TProgBar* b) { b->SetMarginRight(3); }},
        {"direction", [](TProgBar* b) { b->SetDirection(dirLeftward); }},
        {"assigned map",
         [other](TProgBar* b) {
             other->SetColorMapMode(cgmCover);
             other->SetShowColorGradient(true);
             other->SetValue(50);
             other->SetColorMin(0x0000FF);
             other->SetColorMax(0x00FFFF);
             b->Assign(other);
         }},
    };
    for (const Change& c : changes) {
        indexColorMap(bar);
        apply(base, "");
        bar->Paint(); // the lines are kept
        c.Apply(bar);
        const std::vector<std::uint32_t> actual = painted(), expected = paintByHand(*bar);
        ASSERT_EQ(actual.size(), expected.size()) << c.Name;
        const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
        if (diff.first != actual.end()) {
            const auto at = diff.first - actual.begin();
            ADD_FAILURE() << c.Name << ": first difference at (" << at % base.W << ", " << at / base.W << ")";
        }
    }
}

// The gradient's indices are stepped in whole numbers; they must round as the
// long double quotient does, halves to even included, from any first line.
TEST(RoundedQuotients, AgreeWithTheRoundedLongDoubleQuotient)
{
    struct Run {
        long long First, Step, Denominator, Count;
    };
    const Run runs[] = {
        {0, 1023, 2, 50},                  // every other quotient ends in .5
        {0, 1023, 6, 50},                  // 170.5, 341.5, ...: ties both ways
        {0, 1023, 1, 20},                  // whole quotients
        {0, 1023, 1023, 3000},             // step equal to the denominator
        {0, 1023, 2046, 5000},             // halves only
        {7, 1023, 433, 433},               // PBar1's length, from a later line
        {0, 1023, 4096, 9000},             // step below the denominator
        {123456, 1023, 2147483647, 1000},  // the longest bar, far along
        {2147483646, 1023, 2147483647, 2}, // its last lines
        {0, 1, 3, 30},                     // thirds: no ties
    };
    for (const Run& r : runs) {
        kvt::RoundedQuotients q(r.First, r.Step, r.Denominator);
        for (long long i = r.First; i < r.First + r.Count; ++i, q.Next()) {
            const long double exact = std::rint(static_cast<long double>(r.Step) * i / r.Denominator);
            ASSERT_EQ(q.Current(), static_cast<long long>(exact)) << r.Step << " * " << i << " / " << r.Denominator;
        }
    }
}

// A gradient bar swept over its range, in each mapping and direction, against
// the plain way at every value: the kept lines are worked out again at each.
TEST_F(BarEquivalence, GradientSweptThroughEveryMapping)
{
    for (TColorMapping mode : {cgmCover, cgmStretch, cgmMove})
        for (TDirection dir : {dirRightward, dirLeftward, dirUpward, dirDownward}) {
            const bool vertical = dir == dirUpward || dir == dirDownward;
            Setting s{vertical ? 30 : 157, vertical ? 127 : 30, 3, 5, 4, 2, dir, mode, true, 0, 97, 0, 0, 0, 0};
            for (double value : {1.0, 2.0, 3.5, 48.5, 50.0, 96.0, 97.0, 120.0}) {
                s.Value = value;
                indexColorMap(bar);
                apply(s, "");
                const std::vector<std::uint32_t> actual = painted(), expected = paintByHand(*bar);
                ASSERT_EQ(actual, expected) << s.Text();
            }
        }
}
