// Canvas primitives on a bitmap: every pixel of a small picture is checked.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <Graphics.h>

#include "PixelMap.h"

using namespace kvt::test;

namespace {

// A 6 × 5 bitmap filled with the sentinel, which must survive outside each shape.
struct SmallBitmap {
    SmallBitmap()
    {
        bitmap.SetSize(6, 5);
        c = bitmap.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->Pen()->SetColor(clFuchsia);
        c->Rectangle(0, 0, 6, 5);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clLime);
    }
    std::vector<std::string> map() const
    {
        return pixelMap(c, 0, 0, 6, 5, {{clFuchsia, '.'}, {clBlack, 'K'}, {clLime, 'G'}});
    }
    TBitmap bitmap;
    TCanvas* c;
};

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    SmallBitmap b;
    b.c->Rectangle(4, 4, 1, 0); // corners reversed are put in order
    EXPECT_PIXELS(b.map(), ".KKK..", ".KGK..", ".KGK..", ".KKK..", "......");
}

TEST(Canvas, RectangleEdgeCases)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        TBrushStyle brush;
        std::vector<std::string> rows;
    } cases[] = {
        {"empty width", 2, 0, 2, 5, bsSolid, {"......", "......", "......", "......", "......"}},
        {"empty height", 0, 3, 6, 3, bsSolid, {"......", "......", "......", "......", "......"}},
        {"clear brush", 0, 0, 4, 3, bsClear, {"KKKK..", "K..K..", "KKKK..", "......", "......"}},
        {"one column", 5, 1, 6, 4, bsSolid, {"......", ".....K", ".....K", ".....K", "......"}},
        {"clipped at the edges", -3, -2, 3, 2, bsSolid, {"GGK...", "KKK...", "......", "......", "......"}},
        {"far outside",
         std::numeric_limits<int>::min(),
         0,
         -1,
         5,
         bsSolid,
         {"......", "......", "......", "......", "......"}},
        {"covering everything",
         std::numeric_limits<int>::min(),
         std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(),
         std::numeric_limits<int>::max(),
         bsSolid,
         {"GGGGGG", "GGGGGG", "GGGGGG", "GGGGGG", "GGGGGG"}},
    };
    for (const Case& c : cases) {
        SmallBitmap b;
        b.c->Brush()->SetStyle(c.brush);
        b.c->Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(joined(b.map()), joined(c.rows)) << c.name;
    }
}

TEST(Canvas, LineToIncludesTheStartAndExcludesTheEnd)
{
    SmallBitmap b;
    b.c->MoveTo(1, 1);
    b.c->LineTo(5, 1);
    b.c->LineTo(5, 4);
    b.c->LineTo(0, 4);
    EXPECT_EQ(b.c->PenPos(), (TPoint{0, 4}));
    EXPECT_PIXELS(b.map(), "......", ".KKKKK", ".....K", ".....K", ".KKKKK");

    SmallBitmap d;
    d.c->MoveTo(0, 0);
    d.c->LineTo(4, 4); // a diagonal, end excluded
    d.c->MoveTo(3, 3);
    d.c->LineTo(3, 3); // no length: nothing
    EXPECT_PIXELS(d.map(), "K.....", ".K....", "..K...", "...K..", "......");

    SmallBitmap far;
    far.c->MoveTo(std::numeric_limits<int>::min(), 2);
    far.c->LineTo(std::numeric_limits<int>::max(), 2);
    far.c->MoveTo(-2000000000, -2000000000);
    far.c->LineTo(2000000000, 2000000001); // a long diagonal visits only what it can hit
    EXPECT_EQ(joined(far.map()).substr(15, 7), "KKKKKK\n");
}

TEST(Canvas, PixelsReadAndWriteInsideTheBitmapOnly)
{
    SmallBitmap b;
    b.c->SetPixels(2, 3, clBlack);
    b.c->SetPixels(-1, 0, clBlack);
    b.c->SetPixels(6, 0, clBlack);
    EXPECT_EQ(b.c->Pixels(2, 3), clBlack);
    EXPECT_EQ(b.c->Pixels(6, 0), -1);
    EXPECT_PIXELS(b.map(), "......", "......", "......", "..K...", "......");
}

TEST(Canvas, DrawCopiesAndStretchDrawScales)
{
    TBitmap picture;
    picture.SetSize(2, 1);
    picture.Canvas()->SetPixels(0, 0, clBlack);
    picture.Canvas()->SetPixels(1, 0, clLime);

    SmallBitmap b;
    b.c->Draw(5, 2, &picture); // clipped at the right edge
    b.c->StretchDraw({0, 0, 4, 2}, &picture);
    EXPECT_PIXELS(b.map(), "KKGG..", "KKGG..", ".....K", "......", "......");

    SmallBitmap m;
    m.c->StretchDraw({4, 5, 0, 3}, &picture); // reversed corners mirror the picture
    EXPECT_PIXELS(m.map(), "......", "......", "......", "GGKK..", "GGKK..");
}

// Spaced vertical lines cover the pixels the same MoveTo/LineTo pairs would,
// in either direction of step and of rows, clipped at the edges.
TEST(Canvas, SpacedVerticalLinesMatchOneLineToEach)
{
    struct Case {
        int X, Step, Count, Y1, Y2;
    } cases[] = {{0, 2, 3, 0, 5}, {5, -2, 3, 4, 1},  {-3, 3, 4, 1, 3},
                 {4, 0, 2, 0, 9}, {7, -3, 3, -2, 2}, {1, 1, 9, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.X) + " step " + std::to_string(k.Step));
        SmallBitmap lines, plain;
        lines.c->SpacedVerticalLines(k.X, k.Step, k.Count, k.Y1, k.Y2);
        for (int i = 0; i < k.Count; ++i) {
            plain.c->MoveTo(k.X + i * k.Step, k.Y1);
            plain.c->LineTo(k.X + i * k.Step, k.Y2);
        }
        EXPECT_EQ(lines.map(), plain.map());
    }
    SmallBitmap b;
    b.c->SpacedVerticalLines(5, -2, 3, 4, 1);
    EXPECT_PIXELS(b.map(), "......", "......", ".K.K.K", ".K.K.K", ".K.K.K");
}

// The same across: rows instead of columns, the same table turned.
TEST(Canvas, SpacedHorizontalLinesMatchOneLineToEach)
{
    struct Case {
        int Y, Step, Count, X1, X2;
    } cases[] = {{0, 2, 3, 0, 6}, {4, -2, 3, 5, 1},  {-3, 3, 4, 1, 3},
                 {3, 0, 2, 0, 9}, {6, -3, 3, -2, 2}, {1, 1, 9, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.Y) + " step " + std::to_string(k.Step));
        SmallBitmap lines, plain;
        lines.c->SpacedHorizontalLines(k.Y, k.Step, k.Count, k.X1, k.X2);
        for (int i = 0; i < k.Count; ++i) {
            plain.c->MoveTo(k.X1, k.Y + i * k.Step);
            plain.c->LineTo(k.X2, k.Y + i * k.Step);
        }
        EXPECT_EQ(lines.map(), plain.map());
    }
    SmallBitmap b;
    b.c->SpacedHorizontalLines(4, -2, 3, 5, 1);
    EXPECT_PIXELS(b.map(), "..KKKK", "......", "..KKKK", "......", "..KKKK");
}

// Fills and copies of every width a bar's side or a narrow bar's row can
// have, at both ends of a row: each pixel lands in its place and none beside.
TEST(Canvas, NarrowFillsAndCopiesStayWithinTheirRows)
{
    constexpr int W = 44;
    for (const int x : {0, 1, 5}) {
        for (int width = 1; width <= 38; ++width) {
            SCOPED_TRACE("x " + std::to_string(x) + " width " + std::to_string(width));
            TBitmap picture;
            picture.SetSize(width, 1);
            for (int i = 0; i < width; ++i)
                picture.Canvas()->SetPixels(i, 0, static_cast<TColor>(0x010000 * (i + 1) + 0x40));

            TBitmap filled, drawn;
            for (TBitmap* b : {&filled, &drawn}) {
                b->SetSize(W, 3);
                b->Canvas()->Brush()->SetColor(clFuchsia);
                b->Canvas()->FillRect({0, 0, W, 3});
            }
            filled.Canvas()->Brush()->SetColor(clLime);
            filled.Canvas()->FillRect({x, 1, x + width, 2});
            drawn.Canvas()->Draw(x, 1, &picture);
            for (int py = 0; py < 3; ++py)
                for (int px = 0; px < W; ++px) {
                    const bool inside = py == 1 && px >= x && px < x + width;
                    ASSERT_EQ(filled.Canvas()->Pixels(px, py), inside ? clLime : clFuchsia) << px << "," << py;
                    ASSERT_EQ(drawn.Canvas()->Pixels(px, py),
                              inside ? static_cast<TColor>(0x010000 * (px - x + 1) + 0x40) : clFuchsia)
                        << px << "," << py;
                }
        }
    }
}

// A stretched picture is kept for the next StretchDraw of the same size; a
// change of the picture, through its canvas, a new size or Assign, must show.
TEST(Canvas, StretchDrawShowsEveryChangeOfThePicture)
{
    TBitmap picture;
    picture.SetSize(2, 1);
    picture.Canvas()->SetPixels(0, 0, clBlack);
    picture.Canvas()->SetPixels(1, 0, clLime);
    const auto stretched = [&picture] {
        SmallBitmap b;
        b.c->StretchDraw({0, 0, 4, 2}, &picture);
        b.c->StretchDraw({4, 5, 0, 3}, &picture, {0, 3, 3, 5}); // mirrored, a part only
        return b.map();
    };
    EXPECT_PIXELS(stretched(), "KKGG..", "KKGG..", "......", "GGK...", "GGK...");
    EXPECT_PIXELS(stretched(), "KKGG..", "KKGG..", "......", "GGK...", "GGK...");

    picture.Canvas()->SetPixels(0, 0, clLime);
    picture.Canvas()->SetPixels(1, 0, clBlack);
    EXPECT_PIXELS(stretched(), "GGKK..", "GGKK..", "......", "KKG...", "KKG...");

    picture.SetSize(1, 1); // the lime pixel stays
    EXPECT_PIXELS(stretched(), "GGGG..", "GGGG..", "......", "GGG...", "GGG...");

    TBitmap other;
    other.SetSize(1, 1);
    other.Canvas()->SetPixels(0, 0, clBlack);
    picture.Assign(&other);
    EXPECT_PIXELS(stretched(), "KKKK..", "KKKK..", "......", "KKK...", "KKK...");
}

// SetSizeUnfilled sizes an empty bitmap without painting it; a bitmap that
// has pixels keeps them and grows white, as with SetSize.
TEST(Bitmap, SetSizeUnfilledKeepsAnExistingPictureLikeSetSize)
{
    TBitmap b;
    b.SetSizeUnfilled(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    b.Canvas()->SetPixels(0, 0, clLime);
    b.SetSizeUnfilled(4, 2);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(b.Canvas()->Pixels(3, 1), clWhite);
    b.SetSizeUnfilled(-1, 5);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_TRUE(b.Empty());
}

TEST(Colors, SystemColoursResolveThroughTheProvider)
{
    SetSysColorProvider([](int Index) { return Index == 15 ? 0x123456 : 0; });
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x123456);
    EXPECT_EQ(ColorToRGB(clLime), clLime);
    EXPECT_EQ(ColorToRGB(clNone), clNone); // not a system colour: unchanged
    SetSysColorProvider(nullptr);
    EXPECT_EQ(ClassicSysColor(15), 0xC0C0C0);

    struct Case {
        TColor color;
        const char* name;
    } cases[] = {{clBlack, "clBlack"},      {clSkyBlue, "clSkyBlue"},      {clBtnFace, "clBtnFace"},
                 {clNone, "clNone"},        {clDefault, "clDefault"},      {0x008F3E00, "$008F3E00"},
                 {0x0000FF80, "$0000FF80"}, {SystemColor(25), "$80000019"}};
    for (const Case& c : cases)
        EXPECT_EQ(ColorToString(c.color), c.name);
}

} // namespace
