// Canvas primitives on a bitmap: every pixel of a small picture is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <Graphics.h>
#include <GraphicsInternal.h>
#include <SysUtils.h>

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

// A routine that changes pen, brush and font colour inside a saver leaves
// the canvas drawing as before, also when it ends with an error.
TEST(Canvas, StateSaverPutsPenBrushAndFontBack)
{
    SmallBitmap b;
    b.c->Font()->SetColor(clNavy);
    const auto change = [&](bool Fail) {
        const TCanvasStateSaver saved(b.c);
        b.c->Pen()->SetColor(clRed);
        b.c->Pen()->SetWidth(3);
        b.c->Pen()->SetStyle(psClear);
        b.c->Brush()->SetColor(clBlue);
        b.c->Brush()->SetStyle(bsClear);
        b.c->Font()->SetColor(clYellow);
        if (Fail)
            throw EInvalidOperation("failed");
    };
    change(false);
    EXPECT_THROW(change(true), EInvalidOperation);
    EXPECT_EQ(b.c->Pen()->Width(), 1);
    EXPECT_EQ(b.c->Pen()->Style(), psSolid);
    EXPECT_EQ(b.c->Font()->Color(), clNavy);
    b.c->Rectangle(1, 0, 4, 4);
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

// A picture of scale 2 holds two device pixels a side for each of its
// pixels; stretched, it is sampled across all of them.
TEST(Canvas, StretchDrawOfAScaleTwoPictureSamplesItsDevicePixels)
{
    TBitmap picture;
    picture.SetScale(2);
    picture.SetSize(3, 1);
    picture.Canvas()->SetPixels(0, 0, clBlack);
    picture.Canvas()->SetPixels(1, 0, clLime);
    picture.Canvas()->SetPixels(2, 0, clBlack);

    SmallBitmap b;
    b.c->StretchDraw({0, 1, 6, 3}, &picture);
    EXPECT_PIXELS(b.map(), "......", "KKGGKK", "KKGGKK", "......", "......");
}

// A part of a graphic lands where Draw of the whole would put it, and
// nothing of the rest does; the part is cut to the graphic.
TEST(Canvas, DrawOfASourceRectPlacesWhatTheWholeWould)
{
    TBitmap picture; // K G R B
    picture.SetSize(4, 1);
    picture.Canvas()->SetPixels(0, 0, clBlack);
    picture.Canvas()->SetPixels(1, 0, clLime);
    picture.Canvas()->SetPixels(2, 0, clLime);
    picture.Canvas()->SetPixels(3, 0, clBlack);
    struct Case {
        const char* name;
        int X, Y;
        TRect Source;
        std::vector<std::string> rows;
    } cases[] = {
        {"middle two", 1, 1, {1, 0, 3, 1}, {"......", ".GG...", "......", "......", "......"}},
        {"cut to the graphic", 0, 2, {-2, -1, 2, 5}, {"......", "......", "......", "..KG..", "......"}},
        {"clipped by the canvas", 4, 4, {1, 0, 4, 1}, {"......", "......", "......", "......", "....GG"}},
        {"empty", 0, 0, {2, 0, 2, 1}, {"......", "......", "......", "......", "......"}},
        {"outside the graphic", 0, 0, {4, 0, 9, 1}, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SmallBitmap b;
        b.c->Draw(c.X, c.Y, &picture, c.Source);
        EXPECT_EQ(joined(b.map()), joined(c.rows)) << c.name;
    }

    // At every pair of scales, device pixel for device pixel: the whole
    // drawn, limited to the part's place.
    TBitmap graphic;
    for (int gs : {1, 2, 3}) {
        graphic.SetScale(gs);
        graphic.SetSize(5, 4);
        for (int i = 0; i < 5 * 4 * gs * gs; ++i)
            graphic.PixelData()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        for (int ts : {1, 2, 3}) {
            const TRect source{1, 1, 4, 3};
            TBitmap part, whole;
            for (TBitmap* b : {&part, &whole}) {
                b->SetScale(ts);
                b->SetSize(7, 6);
                b->Canvas()->Brush()->SetColor(clFuchsia);
                b->Canvas()->FillRect({0, 0, 7, 6});
            }
            part.Canvas()->Draw(3, 2, &graphic, source);
            whole.Canvas()->Draw(3 - source.Left, 2 - source.Top, &graphic);
            const int w = 7 * ts;
            for (int y = 0; y < 6 * ts; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool inSource = x / ts >= 3 && x / ts < 6 && y / ts >= 2 && y / ts < 4;
                    const std::uint32_t expected = inSource ? whole.PixelData()[y * w + x] : ColorToPixel(clFuchsia);
                    ASSERT_EQ(part.PixelData()[y * w + x], expected)
                        << "graphic scale " << gs << ", target scale " << ts << ", at " << x << ", " << y;
                }
        }
    }
}

// A target larger than the caches takes its copies through other stores;
// the pixels are the same, at any alignment and in whole rows.
TEST(Canvas, DrawOnATargetLargerThanTheCachesCopiesTheSamePixels)
{
    constexpr int side = 1450; // a little over 2 M pixels
    TBitmap target;
    target.SetSize(side, side);
    target.Canvas()->Brush()->SetColor(clFuchsia);
    target.Canvas()->FillRect({0, 0, side, side});
    TBitmap row, block;
    row.SetSize(side, 2);
    block.SetSize(40, 3);
    for (TBitmap* b : {&row, &block})
        for (int i = 0; i < b->Width() * b->Height(); ++i)
            b->PixelData()[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 40503u);
    target.Canvas()->Draw(0, 7, &row);                          // whole rows, end to end
    target.Canvas()->Draw(3, 20, &block, {1, 0, 38, 3});        // 37 pixels from an odd column
    target.Canvas()->Draw(side - 5, 30, &block, {0, 1, 40, 2}); // clipped at the right edge
    const auto expected = [&](int X, int Y) -> std::uint32_t {
        if (Y >= 7 && Y < 9)
            return row.PixelData()[(Y - 7) * side + X];
        if (Y >= 20 && Y < 23 && X >= 3 && X < 40)
            return block.PixelData()[(Y - 20) * 40 + X - 3 + 1];
        if (Y == 30 && X >= side - 5)
            return block.PixelData()[40 + X - (side - 5)];
        return ColorToPixel(clFuchsia);
    };
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(target.PixelData()[y * side + x], expected(x, y)) << "at " << x << ", " << y;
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
// have, and the wide ones just past them, at both ends of a row: each pixel
// lands in its place and none beside.
TEST(Canvas, NarrowFillsAndCopiesStayWithinTheirRows)
{
    constexpr int W = 80;
    for (const int x : {0, 1, 5}) {
        for (int width = 1; width <= 72; ++width) {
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

// Large runs go out a whole cache line at a time, the partial lines at either
// end through the caches: each store width the processor has writes every
// pixel of the run and none beside it, at every alignment of either end.
TEST(Canvas, StreamedRunsWriteTheirPixelsAndNoOthers)
{
    using namespace kvt::graphics;
    const int widest = StreamingStoreBytes();
    if (widest == 0)
        GTEST_SKIP() << "no streaming stores here";
    constexpr std::uint32_t sentinel = 0xFFFF00FFu, pixel = 0xFF123456u;
    std::vector<std::uint32_t> from(200);
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = 0xFF000000u + static_cast<std::uint32_t>(i) * 0x010203u;
    alignas(64) std::uint32_t to[224];
    for (const int bytes : {16, 32}) {
        SetStreamingStoreBytes(bytes);
        for (int at = 0; at < 16; ++at)
            for (const long long count : {0, 1, 3, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 127, 190}) {
                SCOPED_TRACE(std::to_string(StreamingStoreBytes()) + "-byte stores, at " + std::to_string(at) + ", " +
                             std::to_string(count) + " pixels");
                const std::uint32_t* source = from.data() + at % 5; // loads at any alignment too
                std::vector<std::uint32_t> copied(std::size(to), sentinel), filled(copied);
                for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
                    copied[at + i] = source[i], filled[at + i] = pixel;
                std::fill(std::begin(to), std::end(to), sentinel);
                copyPixels(source, to + at, count, true);
                endStreaming(true);
                EXPECT_EQ(std::vector<std::uint32_t>(std::begin(to), std::end(to)), copied);
                std::fill(std::begin(to), std::end(to), sentinel);
                streamPixel(to + at, count, pixel);
                endStreaming(true);
                EXPECT_EQ(std::vector<std::uint32_t>(std::begin(to), std::end(to)), filled);
            }
    }
    SetStreamingStoreBytes(widest);
}

// Each pixel of a stretch takes the picture's pixel at its centre, mirrored
// where the rectangle is reversed, whichever way the processor offers samples
// them: eight at a time, four, or one.
TEST(Canvas, StretchDrawSamplesTheSameEightFourOrOnePixelsAtATime)
{
    using namespace kvt::graphics;
    const int widest = StretchSamplingPixels();
    for (const int sampling : {8, 4, 1}) {
        SetStretchSamplingPixels(sampling);
        for (const int pw : {1, 3, 4, 8, 9, 37})
            for (const int dw : {pw, pw + 1, 2 * pw + 3, 10 * pw + 1, std::max(pw - 1, 1), 3 * pw / 4 + 1, 1})
                for (const bool mirrored : {false, true}) {
                    SCOPED_TRACE(std::to_string(StretchSamplingPixels()) + " at a time, " + std::to_string(pw) +
                                 " pixels over " + std::to_string(dw) + (mirrored ? ", mirrored" : ""));
                    TBitmap picture, target; // a new picture each time: no stretch is kept from another
                    picture.SetSize(pw, 1);
                    for (int x = 0; x < pw; ++x)
                        picture.Canvas()->SetPixels(x, 0, static_cast<TColor>(0x030201 * (x + 1)));
                    target.SetSize(dw + 2, 2);
                    target.Canvas()->StretchDraw(mirrored ? TRect{dw + 1, 0, 1, 2} : TRect{1, 0, dw + 1, 2}, &picture);
                    for (int x = 0; x < dw; ++x) {
                        const int u = mirrored ? dw - 1 - x : x;
                        ASSERT_EQ(target.Canvas()->Pixels(x + 1, 1),
                                  static_cast<TColor>(0x030201 * ((2 * u + 1) * pw / (2 * dw) + 1)))
                            << "column " << x;
                    }
                    EXPECT_EQ(target.Canvas()->Pixels(0, 1), clWhite);
                    EXPECT_EQ(target.Canvas()->Pixels(dw + 1, 1), clWhite);
                }
    }
    SetStretchSamplingPixels(widest);
}

// Outlined rectangles and rows of lines of every narrow size, also cut by
// the bitmap's left or right edge: each side, each row, each inside pixel in
// its colour and nothing beside (sides are drawn down the rows together,
// rows take a fixed set of stores by width).
TEST(Canvas, NarrowRectanglesAndLineRowsKeepEveryPixel)
{
    constexpr int W = 44, H = 12;
    const TColor rowColors[] = {clRed, clBlue, clYellow, clAqua, clMaroon, clNavy, clOlive, clTeal, clPurple};
    for (const int x : {-2, 0, 3, 40}) {
        for (int width = 1; width <= 34; ++width) {
            for (int height = 1; height <= 9; ++height) {
                SCOPED_TRACE("x " + std::to_string(x) + " width " + std::to_string(width) + " height " +
                             std::to_string(height));
                TBitmap outlined, lines;
                for (TBitmap* b : {&outlined, &lines}) {
                    b->SetSize(W, H);
                    b->Canvas()->Brush()->SetColor(clFuchsia);
                    b->Canvas()->FillRect({0, 0, W, H});
                }
                outlined.Canvas()->Pen()->SetColor(clBlack);
                outlined.Canvas()->Brush()->SetColor(clLime);
                outlined.Canvas()->Rectangle(x, 1, x + width, 1 + height);
                lines.Canvas()->HorizontalLines(1, x, x + width, rowColors, height);
                for (int py = 0; py < H; ++py)
                    for (int px = 0; px < W; ++px) {
                        const bool inside = px >= x && px < x + width && py >= 1 && py < 1 + height;
                        const bool side = px == x || px == x + width - 1 || py == 1 || py == height;
                        ASSERT_EQ(outlined.Canvas()->Pixels(px, py),
                                  !inside    ? clFuchsia
                                      : side ? clBlack
                                             : clLime)
                            << px << "," << py;
                        ASSERT_EQ(lines.Canvas()->Pixels(px, py), inside ? rowColors[py - 1] : clFuchsia)
                            << px << "," << py;
                    }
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

// A bitmap's canvas may be moved over it: every primitive, text included,
// and Pixels go through the move; the pixels and Draw of the bitmap do not.
TEST(Bitmap, CanvasOriginMovesTheCanvasNotThePixels)
{
    SmallBitmap b;
    b.bitmap.SetCanvasOrigin({1, -2}); // canvas (x, y) is pixel (x + 1, y - 2)
    b.c->Rectangle(0, 2, 3, 5);
    b.c->MoveTo(-1, 6);
    b.c->LineTo(5, 6);
    b.c->SetPixels(4, 2, clBlack);
    EXPECT_EQ(b.c->Pixels(1, 3), clLime);
    EXPECT_EQ(b.c->Pixels(5, 2), -1); // pixel 6: outside the bitmap
    SmallBitmap copy;
    copy.c->Draw(0, 0, &b.bitmap);
    b.bitmap.SetCanvasOrigin({0, 0});
    EXPECT_PIXELS(b.map(), ".KKK.K", ".KGK..", ".KKK..", "......", "KKKKKK");
    EXPECT_EQ(copy.map(), b.map());

    // Text: the same pixels, moved.
    TBitmap plain, moved;
    for (TBitmap* t : {&plain, &moved}) {
        t->SetSize(40, 20);
        t->Canvas()->Brush()->SetColor(clWhite);
        t->Canvas()->FillRect({0, 0, 40, 20});
        t->Canvas()->Font()->SetHeight(-14);
        t->Canvas()->Brush()->SetStyle(bsClear);
    }
    plain.Canvas()->TextOut(3, 2, "Ab");
    moved.SetCanvasOrigin({-5, -7});
    moved.Canvas()->TextOut(8, 9, "Ab");
    EXPECT_TRUE(std::equal(plain.PixelData(), plain.PixelData() + 40 * 20, moved.PixelData()));
    EXPECT_FALSE(std::all_of(plain.PixelData(), plain.PixelData() + 40 * 20,
                             [](std::uint32_t p) { return p == ColorToPixel(clWhite); }));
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
