// What a paint of the progress bar leaves on its form's surface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BarFixture.h"
#include "BmpFile.h"
#include "PixelMap.h"

using namespace kvt::test;

namespace {

// Sets up a bar on a form filled with one sentinel colour, changes its properties, and reads the
// form's surface back as a map of letters, as single pixels or as colour-map indices. The
// fixture's form and bar are shared by the helpers, and setting a property is mostly enough to get
// a new picture. The pixel helper counts from the bar's own corner, while pixelMap and direct
// surface reads count from the form's. Expected values are worked out by hand, except for the
// bevelled frames, which are compared with a second drawing made line by line.
constexpr TColor sentinel = clFuchsia; // the form around the bar; must survive

class BarPaint : public BarOnForm {
protected:
    void SetUp() override
    {
        BarOnForm::SetUp();
        form->SetColor(sentinel);
        // The whole form takes the sentinel colour before the bar gets its place, so a later pixel
        // of another colour around the bar was put there by a paint.
        form->Update();
        // The bar covers form columns 3 to 302 and rows 2 to 29. The last test checks the ring
        // just outside these by fixed numbers, so it must change along with them.
        bar->SetBounds(3, 2, 300, 28);
        bar->SetTextVisible(false);
        bar->SetFrameStyleInner(fsNone);
        bar->SetFrameStyleOuter(fsNone);
    }
    void setMargins(int Margin)
    {
        bar->SetMarginLeft(Margin);
        bar->SetMarginTop(Margin);
        bar->SetMarginRight(Margin);
        bar->SetMarginBottom(Margin);
    }
    // The bar's area and one pixel around it.
    std::vector<std::string> map(const std::map<TColor, char>& Legend) const
    {
        form->Update(); // what moving the bar left behind is repainted first
        auto legend = Legend;
        // The ring around the bar shows as '#', so paint spilling over an edge turns up as another
        // letter in the map.
        legend[sentinel] = '#';
        return pixelMap(form->Surface()->Canvas(), bar->Left() - 1, bar->Top() - 1, bar->Width() + 2, bar->Height() + 2,
                        legend);
    }
    // Colour-map entries of one row (for horizontal bars) or column.
    std::vector<int> entriesAlongRow(int Y, int FromX, int ToX) const
    {
        // Both ends are included. Callers run indexColorMap first, so that a pixel's colour can be
        // traced back to one entry.
        std::vector<int> entries;
        for (int x = FromX; x <= ToX; ++x)
            entries.push_back(entryOf(pixel(x, Y)));
        return entries;
    }
};

TEST_F(BarPaint, SolidBarOnSmallBar)
{
    bar->SetBounds(3, 2, 8, 5);
    bar->SetColorMargin(clSilver);
    bar->SetColorBackGnd(clMaroon);
    bar->SetColorMin(clLime);
    bar->SetMarginLeft(1);
    bar->SetMarginTop(1);
    bar->SetMarginRight(2);
    bar->SetMarginBottom(1);
    bar->SetValue(40); // innerWidth = 5: barLength = rounded(2.0) = 2
    // clang-format off
    EXPECT_PIXELS(map({{clSilver, 'M'}, {clMaroon, 'B'}, {clLime, 'C'}}),
                  "##########",
                  "#MMMMMMMM#",
                  "#MCCBBBMM#",
                  "#MCCBBBMM#",
                  "#MCCBBBMM#",
                  "#MMMMMMMM#",
                  "##########");
    // clang-format on
    bar->SetValue(50); // innerWidth × 0.5 = 2.5 goes to the even 2
    // The bar fills columns 1 and 2. Rounding halves up would make it 3 long and turn column 3
    // lime.
    EXPECT_EQ(pixel(3, 1), clMaroon);
    bar->SetValue(70); // 3.5 goes to 4
    // Four columns from the left margin of 1 end at column 4, so column 5 is the first of the
    // background.
    EXPECT_EQ(pixel(4, 1), clLime);
    EXPECT_EQ(pixel(5, 1), clMaroon);
}

TEST_F(BarPaint, ValueBelowMinFillsTheMarginBehindTheBase)
{
    bar->SetBounds(3, 2, 8, 4);
    bar->SetColorMargin(clSilver);
    bar->SetColorBackGnd(clMaroon);
    bar->SetColorMin(clLime);
    // The wide left margin gives the reversed bar room. The inner columns are 3 to 6, and a length
    // of -2 fills columns 1 and 2, leaving column 0 in the margin's colour.
    bar->SetMarginLeft(3);
    bar->SetMarginTop(1);
    bar->SetMarginRight(1);
    bar->SetMarginBottom(1);
    bar->SetValue(-50); // barLength = -2: the rectangle's corners come reversed
    // clang-format off
    EXPECT_PIXELS(map({{clSilver, 'M'}, {clMaroon, 'B'}, {clLime, 'C'}}),
                  "##########",
                  "#MMMMMMMM#",
                  "#MCCBBBBM#",
                  "#MCCBBBBM#",
                  "#MMMMMMMM#",
                  "##########");
    // clang-format on
}

TEST_F(BarPaint, GradientIndicesFollowTheMappingMode)
{
    // 300 × 28 with margins 4: innerWidth = 292, barLength = rounded(29.2) = 29, columns 4 to 32.
    indexColorMap(bar);
    bar->SetShowColorGradient(true);
    // For bar pixel i counted from the base, with 1023 as the highest entry, stretch takes i ×
    // 1023 / barLength and cover i × 1023 / innerWidth, while move counts back from 1023 at the
    // leading end in cover's steps. The last column has i = 28: stretch gives 28 × 1023 / 29 =
    // 987.7, so 988, and cover gives 28 × 1023 / 292 = 98.1, so 98. Move begins at 1023 - 98.1 =
    // 924.9, so 925.
    struct Case {
        TColorMapping mode;
        int base, leading;
    } cases[] = {{cgmStretch, 0, 988}, {cgmCover, 0, 98}, {cgmMove, 925, 1023}};
    for (const Case& c : cases) {
        bar->SetColorMapMode(c.mode);
        EXPECT_EQ(entryOf(pixel(4, 10)), c.base) << c.mode;
        EXPECT_EQ(entryOf(pixel(32, 10)), c.leading) << c.mode;
        // Rows 4 and 23 are the first and last between the margins, so the gradient column must
        // keep one colour over the bar's full thickness.
        EXPECT_EQ(entryOf(pixel(32, 4)), c.leading) << c.mode;
        EXPECT_EQ(entryOf(pixel(32, 23)), c.leading) << c.mode;
        EXPECT_EQ(pixel(33, 10), clSilver) << c.mode;
    }
}

TEST_F(BarPaint, GradientIndicesRoundHalvesToEven)
{
    indexColorMap(bar);
    bar->SetShowColorGradient(true);
    // Height 3 less two margins of 1 leaves a single inner row, row 1, and width 18 less two
    // margins of 4 leaves columns 4 to 13.
    bar->SetBounds(3, 2, 18, 3);
    bar->SetMarginTop(1);
    bar->SetMarginBottom(1);
    bar->SetMarginLeft(4);
    bar->SetMarginRight(4); // S = 10
    bar->SetValue(60);      // L = 6 in stretch
    // The step is 1023 / 6 = 170.5. The halves 170.5, 511.5 and 852.5 go to the even 170, 512 and
    // 852; rounding up would give 171 and 853.
    EXPECT_EQ(entriesAlongRow(1, 4, 9), (std::vector<int>{0, 170, 341, 512, 682, 852}));

    bar->SetValue(40); // L = 4
    // Move and cover step by 1023 / 10 = 102.3, stretch by 1023 / 4 = 255.75. Move's first entry
    // is 1023 - 3 × 102.3 = 716.1, so 716; stretch's third is 511.5, which goes to the even 512.
    struct Case {
        TColorMapping mode;
        std::vector<int> entries;
    } cases[] = {{cgmMove, {716, 818, 921, 1023}}, {cgmCover, {0, 102, 205, 307}}, {cgmStretch, {0, 256, 512, 767}}};
    for (const Case& c : cases) {
        bar->SetColorMapMode(c.mode);
        EXPECT_EQ(entriesAlongRow(1, 4, 7), c.entries) << c.mode;
    }
}

TEST_F(BarPaint, GradientRunsFromTheBaseInEachDirection)
{
    indexColorMap(bar);
    bar->SetShowColorGradient(true);
    bar->SetBounds(3, 2, 12, 12);
    bar->SetMarginLeft(1);
    bar->SetMarginTop(1);
    bar->SetMarginRight(1);
    bar->SetMarginBottom(1);
    bar->SetValue(40); // S = 10, L = 4: stretch entries 0, 256, 512, 767 from the base
    const std::vector<int> expected{0, 256, 512, 767};
    bar->SetDirection(dirRightward);
    EXPECT_EQ(entriesAlongRow(5, 1, 4), expected);
    bar->SetDirection(dirLeftward);
    // Leftward the base is the last inner column, 10, so reading from left to right meets the
    // entries in falling order.
    EXPECT_EQ(entriesAlongRow(5, 7, 10), (std::vector<int>{767, 512, 256, 0}));
    // Does for vertical bars what entriesAlongRow does for horizontal ones, again with both ends
    // included.
    auto column = [&](int x, int fromY, int toY) {
        std::vector<int> entries;
        for (int y = fromY; y <= toY; ++y)
            entries.push_back(entryOf(pixel(x, y)));
        return entries;
    };
    bar->SetDirection(dirDownward);
    EXPECT_EQ(column(5, 1, 4), expected);
    bar->SetDirection(dirUpward);
    // Upward the base is the last inner row, 10, so the list runs backwards just as it does
    // leftward.
    EXPECT_EQ(column(5, 7, 10), (std::vector<int>{767, 512, 256, 0}));
}

TEST_F(BarPaint, GridLinesStandWhereEachDirectionPutsThem)
{
    bar->SetColorGrid(clNavy);
    bar->SetGridDist(10);
    // The scan takes in the margins as well, because a leftward bar puts its first line there.
    auto gridColumns = [&] {
        std::vector<int> xs;
        for (int x = 0; x < bar->Width(); ++x)
            if (pixel(x, 10) == clNavy)
                xs.push_back(x);
        return xs;
    };
    auto gridRows = [&] {
        std::vector<int> ys;
        for (int y = 0; y < bar->Height(); ++y)
            if (pixel(150, y) == clNavy)
                ys.push_back(y);
        return ys;
    };
    // The bar covers columns 4 to 32. Lines start on its first column and go on every 10, and the
    // next one, 34, would lie past its end.
    EXPECT_EQ(gridColumns(), (std::vector<int>{4, 14, 24}));
    bar->SetDirection(dirLeftward); // bar on columns 267 to 295; the first line is in the margin
    // Lines are counted back from 296, one column past the last inner one. The next would be 266,
    // just beyond the bar's end at 267, and the check below finds plain background there.
    EXPECT_EQ(gridColumns(), (std::vector<int>{276, 286, 296}));
    EXPECT_EQ(pixel(266, 10), clSilver);
    EXPECT_EQ(pixel(267, 10), clBlue);
    bar->SetDirection(dirUpward); // barLength = 2: rows 22 and 23, one line on row 23
    // Upward the count starts on the last inner row itself, not one past it as leftward does, so
    // this line stays out of the margin. Treating the two directions alike would move it to row
    // 24.
    EXPECT_EQ(gridRows(), (std::vector<int>{23}));
    EXPECT_EQ(pixel(150, 22), clBlue);

    bar->SetValue(0); // an empty bar still gets the line at the start, but not upward
    EXPECT_EQ(gridRows(), (std::vector<int>{}));
    bar->SetDirection(dirDownward);
    EXPECT_EQ(gridRows(), (std::vector<int>{4}));
    bar->SetDirection(dirRightward);
    EXPECT_EQ(gridColumns(), (std::vector<int>{4}));
    bar->SetDirection(dirLeftward);
    EXPECT_EQ(gridColumns(), (std::vector<int>{296}));

    // Half the range is filled, which leaves plenty of bar to carry lines, so an empty list comes
    // from the distance alone.
    for (int dist : {1, 0, -5}) {
        bar->SetValue(50);
        bar->SetGridDist(dist);
        EXPECT_EQ(gridColumns(), (std::vector<int>{})) << dist;
    }
}

TEST_F(BarPaint, ValueBeyondMaxRunsIntoTheMarginAndClampsEntries)
{
    indexColorMap(bar);
    bar->SetShowColorGradient(true);
    bar->SetValue(101.5); // barLength = rounded(296.38) = 296: columns 4 to 299
    bar->SetColorMapMode(cgmCover);
    // Column 295 is bar pixel 291, and 291 × 1023 / 292 = 1019.5 falls just short of the half,
    // giving 1019. Column 297 would reach 1026.5 and is held at the last entry, 1023.
    EXPECT_EQ(entryOf(pixel(295, 10)), 1019);
    EXPECT_EQ(entryOf(pixel(297, 10)), 1023);
    EXPECT_EQ(entryOf(pixel(299, 10)), 1023);
    bar->SetColorMapMode(cgmMove);
    // Counting back 295 steps of 1023 / 292 from 1023 ends near -10.5, which is held at entry 0.
    EXPECT_EQ(entryOf(pixel(4, 10)), 0);
    EXPECT_EQ(entryOf(pixel(299, 10)), 1023);
}

TEST_F(BarPaint, PictureIsStretchedOverTheInnerRectangle)
{
    TempFile picture("stretch.bmp", bmpBytes(2, 2, {clRed, clLime, clBlue, clWhite}));
    bar->SetBounds(3, 2, 6, 6);
    setMargins(1);
    // At value 0 the bar has no length, so it hides nothing of the picture. The 2 × 2 file then
    // fills the 4 × 4 inner area with two by two pixels for each of its own.
    bar->SetValue(0);
    bar->SetBackGroundImg(picture.Path());
    // clang-format off
    EXPECT_PIXELS(map({{clSilver, 'M'}, {clRed, 'R'}, {clLime, 'G'}, {clBlue, 'B'}, {clWhite, 'W'}}),
                  "########",
                  "#MMMMMM#",
                  "#MRRGGM#",
                  "#MRRGGM#",
                  "#MBBWWM#",
                  "#MBBWWM#",
                  "#MMMMMM#",
                  "########");
    // clang-format on
}

// Stretched pictures are kept between paints: a new file of the same size, or
// the same file written anew, must still show its own pixels.
TEST_F(BarPaint, ANewPictureOfTheSameSizeShowsItsOwnPixels)
{
    TempFile first("first.bmp", bmpBytes(2, 2, {clRed, clLime, clBlue, clWhite}));
    TempFile second("second.bmp", bmpBytes(2, 2, {clYellow, clYellow, clYellow, clYellow}));
    bar->SetBounds(3, 2, 6, 6);
    setMargins(1);
    bar->SetValue(0);
    bar->SetBackGroundImg(first.Path());
    EXPECT_EQ(pixel(2, 2), clRed);
    bar->SetBackGroundImg(second.Path());
    EXPECT_EQ(pixel(2, 2), clYellow);
    // Going back to the first file catches a kept picture that is matched by size alone, this time
    // with the second file's yellow as the stale one.
    bar->SetBackGroundImg(first.Path());
    EXPECT_EQ(pixel(2, 2), clRed);
}

// A bar beyond what a bitmap may hold fails its paint with EOutOfResources
// naming the bar and its own size.
TEST_F(BarPaint, BarTooLargeToPaintNamesItselfAndItsSize)
{
    bar->SetName("Bar7");
    // The last row's longer side is shorter than the 70000 of the others, but it has far more
    // pixels: 65535 × 2000 = 131070000 against 21000000 for 300 × 70000.
    struct Case {
        int width, height;
    } cases[] = {{70000, 28}, {300, 70000}, {65535, 2000}};
    for (const Case& c : cases) {
        // Resizing stands outside the try, so it must get through without an error of its own; the
        // refusal has to come from Paint.
        bar->SetBounds(0, 0, c.width, c.height);
        try {
            bar->Paint();
            ADD_FAILURE() << c.width << " x " << c.height << " painted";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message(),
                      "Bar7 of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                          " pixels is too large to paint");
        }
    }
}

// On a surface at device scale 4 a bar that fits a bitmap at scale 1 but not
// at 4 still paints, at the largest scale that fits, each of its pixels the
// colour it has at scale 1.
TEST_F(BarPaint, BarTooLargeForTheDeviceScalePaintsAtALowerOne)
{
    bar->SetBounds(0, 0, 20000, 28);
    bar->SetValue(0);
    // This is read while the surface is still at scale 1, as the reference for the reading after
    // the change. At scale 4 the bar would need 80000 device columns, more than the 70000 refused
    // in the test before.
    const TColor atOne = pixel(1, 1);
    form->Surface()->SetScale(4);
    EXPECT_NO_THROW(bar->Paint());
    EXPECT_EQ(pixel(1, 1), atOne);
    EXPECT_EQ(pixel(150, 14), clSilver);
}

TEST_F(BarPaint, InvisibleBarLeavesTheSurfaceAloneUnlessDesigned)
{
    bar->SetVisible(false);
    form->Update();
    // The counter is cleared after the update, so the 1 expected below belongs to SetValue alone:
    // Paint is still entered for a hidden bar, but must leave the sentinel in place.
    bar->Paints = 0;
    bar->SetValue(55);
    EXPECT_EQ(bar->Paints, 1);
    EXPECT_EQ(pixel(0, 0), sentinel);
    bar->SetDesigning(true);
    // In design mode the same hidden bar does draw, and its corner takes the margin's silver.
    bar->SetValue(56);
    EXPECT_EQ(pixel(0, 0), clSilver);
}

// Each frame style on an 8 × 7 bar with no margins: D dark, S shadow, L light,
// M margin colour, '.' the background beneath.
TEST_F(BarPaint, FrameStylesOnAnEightBySevenBar)
{
    struct Case {
        TFrameStyle style;
        std::vector<std::string> rows;
    } cases[] = {
        {fsNone, {"........", "........", "........", "........", "........", "........", "........"}},
        {fsSimple, {"SSSSSSSS", "S......S", "S......S", "S......S", "S......S", "S......S", "SSSSSSSS"}},
        {fsLowered, {"SSSSSSSM", "SDDDDDSL", "SD....SL", "SD....SL", "SD....SL", "SSSSSSSL", "MLLLLLLL"}},
        {fsRaised, {"SSSSSSSM", "SLLLLLSD", "SL....SD", "SL....SD", "SL....SD", "SSSSSSSD", "MDDDDDDD"}},
        {fsEmbossed, {"LLLLLLLM", "LSSSSSLS", "LS....LS", "LS....LS", "LS....LS", "LLLLLLLS", "MSSSSSSS"}},
        {fsEngraved, {"SSSSSSSM", "SLLLLLSL", "SL....SL", "SL....SL", "SL....SL", "SSSSSSSL", "MLLLLLLL"}},
    };
    bar->SetBounds(3, 2, 8, 7);
    // Without margins the inner area is the whole bar, so the teal background reaches right up to
    // the frame and shows which pixels the frame left alone.
    setMargins(0);
    bar->SetColorMargin(clSilver);
    bar->SetColorBackGnd(clTeal);
    bar->SetValue(0);
    const std::map<TColor, char> legend{{clBlack, 'D'}, {clGray, 'S'}, {clWhite, 'L'}, {clSilver, 'M'}, {clTeal, '.'}};
    // One bar goes through the styles in turn, so each frame must also cover what the style before
    // it drew.
    for (const Case& c : cases) {
        bar->SetFrameStyleOuter(c.style);
        EXPECT_EQ(joined(pixelMap(form->Surface()->Canvas(), 3, 2, 8, 7, legend)), joined(c.rows)) << c.style;
    }
}

// A raised or lowered frame as whole lines draw it, one after the other:
// the light and dark sides, the shadow's rectangle over them, the corners.
void bevelAsWholeLines(TCanvas* C, TColor TopLeft, TColor BottomRight, int Left, int Right, int Top, int Bottom)
{
    // Right and Bottom are exclusive. The clear brush keeps the Rectangle call further down from
    // filling over the background inside the frame.
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(TopLeft);
    C->MoveTo(Left + 1, Bottom - 3);
    C->LineTo(Left + 1, Top + 1);
    C->LineTo(Right - 1, Top + 1);
    C->Pen()->SetColor(BottomRight);
    // LineTo leaves out its end point, so this side goes on from the bottom right corner and stops
    // one pixel below Top. On an 8 × 7 bar it covers columns 1 to 7 of row 6 and rows 1 to 6 of
    // column 7.
    C->MoveTo(Left + 1, Bottom - 1);
    C->LineTo(Right - 1, Bottom - 1);
    C->LineTo(Right - 1, Top);
    // The grey rectangle must follow the two sides, because it cuts them where they overlap: on an
    // 8 × 7 bar the upper line runs to column 6 and the rectangle takes that last pixel back. On
    // tiny bars the overlap is larger and the order decides much of the picture.
    C->Pen()->SetColor(clGray);
    C->Rectangle(Left, Top, Right - 1, Bottom - 1);
    C->SetPixels(Left, Bottom - 1, clSilver);
    C->SetPixels(Right - 1, Top, clSilver);
}

// Raised and lowered frames, inner and outer, on bars of every small size
// and margin, whole or cut by the form's edge, at scales 1 and 2: every
// device pixel as a bitmap shows the bar drawn line by line.
TEST_F(BarPaint, BevelledFramesOfEverySmallSizeMatchWholeLines)
{
    bar->SetColorMargin(clSilver);
    bar->SetColorBackGnd(clTeal);
    bar->SetValue(0);
    // The pair holds the top left colour first and the bottom right one second. A style of fsNone
    // would get the lowered pair, so the caller checks for it before drawing.
    const auto colorsOf = [](TFrameStyle Style) {
        return Style == fsRaised ? std::pair{clWhite, clBlack} : std::pair{clBlack, clWhite};
    };
    for (const int scale : {1, 2}) {
        form->Surface()->SetScale(scale);
        // The second place puts three columns and two rows of the bar beyond the form's left and
        // top edges, so its frames are cut.
        for (const TPoint at : {TPoint{3, 2}, TPoint{-3, -2}}) {
            for (const int margin : {0, 1, 3}) {
                setMargins(margin);
                // Sizes start at twice the margin, so the inner area can shrink to nothing but
                // never turns negative. With no margin they start at 1.
                for (int w = std::max(1, 2 * margin); w <= 11; ++w) {
                    for (int h = std::max(1, 2 * margin); h <= 11; ++h) {
                        for (const auto& [inner, outer] :
                             {std::pair{fsRaised, fsLowered}, std::pair{fsLowered, fsRaised},
                              std::pair{fsNone, fsRaised}}) {
                            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " margin " +
                                         std::to_string(margin) + " at " + std::to_string(at.X) + " scale " +
                                         std::to_string(scale) + " inner " + std::to_string(inner));
                            bar->SetFrameStyleInner(inner);
                            bar->SetFrameStyleOuter(outer);
                            bar->SetBounds(at.X, at.Y, w, h);
                            bar->Paint();
                            TBitmap expected;
                            expected.SetScale(scale);
                            expected.SetSize(w, h);
                            TCanvas* c = expected.Canvas();
                            // The reference is built in layers: margin colour over everything,
                            // background inside the margins, the inner frame, then the outer one.
                            // Small bars make the frames overlap, so swapping the last two would
                            // change the expected pixels.
                            c->Brush()->SetColor(clSilver);
                            c->FillRect({0, 0, w, h});
                            c->Brush()->SetColor(clTeal);
                            c->FillRect({margin, margin, w - margin, h - margin});
                            if (inner != fsNone)
                                bevelAsWholeLines(c, colorsOf(inner).first, colorsOf(inner).second, margin, w - margin,
                                                  margin, h - margin);
                            bevelAsWholeLines(c, colorsOf(outer).first, colorsOf(outer).second, 0, w, 0, h);
                            const TBitmap* surface = form->Surface();
                            // Pixel data is indexed in device pixels, so a row of the surface is
                            // its logical width times the scale.
                            const int sw = surface->Width() * scale;
                            // Starting at 0 or later skips what lies off the form. At X = -3 and
                            // scale 2 the loop begins at surface column 0, which is column 6 of
                            // the expected picture.
                            for (int y = std::max(0, at.Y * scale); y < (at.Y + h) * scale; ++y)
                                for (int x = std::max(0, at.X * scale); x < (at.X + w) * scale; ++x)
                                    ASSERT_EQ(surface->PixelData()[y * sw + x],
                                              expected.PixelData()[(y - at.Y * scale) * w * scale + x - at.X * scale])
                                        << "device pixel " << x - at.X * scale << "," << y - at.Y * scale;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(BarPaint, WithoutMarginsTheOuterFrameIsDrawnLast)
{
    bar->SetBounds(3, 2, 8, 7);
    setMargins(0);
    bar->SetColorMargin(clSilver);
    bar->SetColorBackGnd(clTeal);
    bar->SetValue(0);
    // Both frames share one rectangle here. The outer grey covers the raised frame's black sides
    // and silver corners, so no D or M is left, while its white lines, one pixel further in,
    // survive.
    bar->SetFrameStyleInner(fsRaised);
    bar->SetFrameStyleOuter(fsSimple);
    // clang-format off
    EXPECT_PIXELS(pixelMap(form->Surface()->Canvas(), 3, 2, 8, 7,
                           {{clBlack, 'D'}, {clGray, 'S'}, {clWhite, 'L'}, {clSilver, 'M'}, {clTeal, '.'}}),
                  "SSSSSSSS",
                  "SLLLLLSS",
                  "SL....SS",
                  "SL....SS",
                  "SL....SS",
                  "SSSSSSSS",
                  "SSSSSSSS");
    // clang-format on
}

// Extreme settings paint (or fail with a framework error where the row says
// so) without touching the form around the bar, on every path through the
// bar and grid.
TEST_F(BarPaint, ExtremeSettingsPaintWithinTheBarOrFailWithAMathError)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Setting {
        const char* name;
        std::function<void(TProgBar&)> apply;
        bool mathError; // an infinite range is not a number of pixels
    } settings[] = {
        {"huge value", [](TProgBar& b) { b.SetValue(1e308); }, false},
        {"huge negative value", [](TProgBar& b) { b.SetValue(-1e308); }, false},
        {"infinite value", [inf](TProgBar& b) { b.SetValue(inf); }, false},
        {"infinite range", [inf](TProgBar& b) { b.SetMin(-inf); }, true},
        {"value a billion ranges", [](TProgBar& b) { b.SetValue(1e11); }, false},
        {"wide range", [](TProgBar& b) { b.SetMin(-1e308), b.SetMax(1e308); }, false},
        {"margins +1e9", [](TProgBar& b) { b.SetMarginLeft(1000000000), b.SetMarginRight(1000000000); }, false},
        {"margins -1e9",
         [](TProgBar& b) {
             // The inner area grows to 300 + 2 × 1000000000 = 2000000300 columns, which still just
             // fits an int; the next setting goes past that.
             b.SetMarginLeft(-1000000000), b.SetMarginRight(-1000000000);
             b.SetMarginTop(-1000000000), b.SetMarginBottom(-1000000000);
         },
         false},
        {"margins at the int limits",
         [](TProgBar& b) {
             // Taking away the lowest int from a width of 300 gives 2147483948, more than an int
             // can hold, so this row shows up margin arithmetic done in plain int.
             b.SetMarginLeft(std::numeric_limits<int>::max()), b.SetMarginRight(std::numeric_limits<int>::min());
             b.SetMarginTop(std::numeric_limits<int>::min()), b.SetMarginBottom(std::numeric_limits<int>::max());
         },
         false},
        {"zero size", [](TProgBar& b) { b.SetBounds(0, 0, 0, 0); }, false},
        {"negative size", [](TProgBar& b) { b.SetBounds(5, 5, -40, -9); }, false},
        {"far off the form", [](TProgBar& b) { b.SetBounds(-2000000000, 2000000000, 300, 28); }, false},
    };
    const TDirection directions[] = {dirUpward, dirDownward, dirLeftward, dirRightward};
    const TColorMapping modes[] = {cgmCover, cgmStretch, cgmMove};
    for (const Setting& s : settings) {
        for (TDirection d : directions) {
            for (TColorMapping m : modes) {
                for (bool gradient : {false, true}) {
                    SCOPED_TRACE(std::string(s.name) + ", direction " + std::to_string(d) + ", mode " +
                                 std::to_string(m) + (gradient ? ", gradient" : ""));
                    // The setup is run again by hand for each of the 12 × 4 × 3 × 2 = 288
                    // combinations, so that an extreme value does not carry over into the next
                    // one.
                    SetUp();
                    bar->SetGridDist(2);
                    bar->SetDirection(d);
                    bar->SetColorMapMode(m);
                    bar->SetShowColorGradient(gradient);
                    bar->SetFrameStyleOuter(fsRaised);
                    bar->SetFrameStyleInner(fsEngraved);
                    bool failed = false;
                    // The setter stands inside the try along with Paint, because setting a
                    // property can itself start a paint and so raise the error.
                    try {
                        s.apply(*bar);
                        bar->Paint();
                    } catch (const EMathError&) {
                        failed = true;
                    }
                    // This works both ways: the infinite range has to fail, and the other settings
                    // must not.
                    EXPECT_EQ(failed, s.mathError);
                    try {
                        // The form's own update can paint the bar once more, so the infinite range
                        // may raise its error here again, though it need not.
                        form->Update(); // what moving the bar left behind
                    } catch (const EMathError&) {
                        EXPECT_TRUE(s.mathError);
                    }
                    // The ring of form pixels around where the bar stood at first, and
                    // the bar's own corner when it lies on the form, keep their colours.
                    TCanvas* surface = form->Surface()->Canvas();
                    // Wrong pixels are counted and checked once per combination, which keeps a
                    // spill from flooding the log with a failure for each pixel.
                    int touched = 0;
                    for (int x = 2; x <= 303; ++x)
                        touched += (surface->Pixels(x, 1) != sentinel) + (surface->Pixels(x, 30) != sentinel);
                    for (int y = 1; y <= 30; ++y)
                        touched += (surface->Pixels(2, y) != sentinel) + (surface->Pixels(303, y) != sentinel);
                    // To the right of the ring every seventh row is sampled, enough to catch a
                    // long horizontal run without reading the whole form each time.
                    for (int x = 304; x < form->ClientWidth(); ++x)
                        for (int y = 0; y < form->ClientHeight(); y += 7)
                            touched += surface->Pixels(x, y) != sentinel;
                    EXPECT_EQ(touched, 0);
                }
            }
        }
    }
}

} // namespace
