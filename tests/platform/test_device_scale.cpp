// Bitmaps at a device scale: each canvas pixel is a block of device pixels,
// text and stretched pictures are drawn at the device's resolution.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include <Graphics.h>
#include <SysUtils.h>

#include "PixelMap.h"

using namespace kvt::test;

namespace {

const std::map<TColor, char> legend{{clFuchsia, '.'}, {clBlack, 'K'}, {clLime, 'G'}, {clRed, 'R'}, {clBlue, 'B'}};

// Every device pixel of Bitmap, a legend character each.
std::vector<std::string> deviceMap(const TBitmap& Bitmap)
{
    const int w = Bitmap.Width() * Bitmap.Scale(), h = Bitmap.Height() * Bitmap.Scale();
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            auto it = legend.find(PixelToColor(Bitmap.PixelData()[y * w + x]));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// Each character Scale times across and each row Scale times down.
std::vector<std::string> doubled(const std::vector<std::string>& Rows, int Scale)
{
    std::vector<std::string> out;
    for (const std::string& r : Rows) {
        std::string wide;
        for (char c : r)
            wide.append(static_cast<std::size_t>(Scale), c);
        for (int i = 0; i < Scale; ++i)
            out.push_back(wide);
    }
    return out;
}

// A 6 x 5 bitmap at Scale, filled with the sentinel.
void prepare(TBitmap& Bitmap, int Scale)
{
    Bitmap.SetScale(Scale);
    Bitmap.SetSize(6, 5);
    TCanvas* c = Bitmap.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 6, 5});
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clLime);
}

} // namespace

TEST(DeviceScale, LinesBecomeBlocksOfDevicePixels)
{
    TBitmap b;
    prepare(b, 2);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Canvas()->Scale(), 2);
    b.Canvas()->Rectangle(0, 0, 3, 3);
    b.Canvas()->MoveTo(3, 4);
    b.Canvas()->LineTo(6, 1); // a diagonal, end excluded
    b.Canvas()->SetPixels(5, 4, clRed);
    EXPECT_EQ(b.Canvas()->Pixels(5, 4), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(6, 4), -1);
    // clang-format off
    EXPECT_PIXELS(deviceMap(b),
                  "KKKKKK......",
                  "KKKKKK......",
                  "KKGGKK......",
                  "KKGGKK......",
                  "KKKKKK....KK",
                  "KKKKKK....KK",
                  "........KK..",
                  "........KK..",
                  "......KK..RR",
                  "......KK..RR");
    // clang-format on
}

// Every primitive but text and stretching draws at scale 2 exactly what it
// draws at scale 1, each pixel doubled, clipping included.
TEST(DeviceScale, PixelRulesAreTheScaleOnePixelsDoubled)
{
    const TColor colors[] = {clRed, clBlue, clLime, clBlack};
    TBitmap picture;
    picture.SetSize(2, 2);
    picture.Canvas()->SetPixels(0, 0, clBlack);
    picture.Canvas()->SetPixels(1, 1, clRed);
    const std::pair<const char*, std::function<void(TCanvas*)>> cases[] = {
        {"rectangle clipped", [](TCanvas* c) { c->Rectangle(-2, 1, 4, 9); }},
        {"rectangle without pen",
         [](TCanvas* c) {
             c->Pen()->SetStyle(psClear);
             c->Rectangle(1, 1, 5, 4);
         }},
        {"fill",
         [](TCanvas* c) {
             c->FillRect({2, -1, 9, 2});
         }},
        {"lines both ways",
         [](TCanvas* c) {
             c->MoveTo(5, 0);
             c->LineTo(0, 0);
             c->LineTo(0, 5);
             c->LineTo(6, 2);
         }},
        {"steep diagonal",
         [](TCanvas* c) {
             c->MoveTo(1, 0);
             c->LineTo(3, 5);
         }},
        {"vertical lines", [&](TCanvas* c) { c->VerticalLines(3, 4, -1, colors, 4); }},
        {"horizontal lines", [&](TCanvas* c) { c->HorizontalLines(-1, 1, 5, colors, 4); }},
        {"spaced vertical lines", [](TCanvas* c) { c->SpacedVerticalLines(7, -3, 4, 1, 6); }},
        {"spaced horizontal lines", [](TCanvas* c) { c->SpacedHorizontalLines(5, -2, 3, 7, 1); }},
        {"draw clipped",
         [&](TCanvas* c) {
             c->Draw(5, 3, &picture);
             c->Draw(-1, -1, &picture);
         }},
        {"far outside",
         [](TCanvas* c) {
             c->MoveTo(std::numeric_limits<int>::min(), 3);
             c->LineTo(std::numeric_limits<int>::max(), 3);
             c->SetPixels(std::numeric_limits<int>::max(), 0, clRed);
         }},
    };
    for (const auto& [name, draw] : cases) {
        TBitmap one, two;
        prepare(one, 1);
        prepare(two, 2);
        draw(one.Canvas());
        draw(two.Canvas());
        EXPECT_EQ(joined(deviceMap(two)), joined(doubled(deviceMap(one), 2))) << name;
    }
}

TEST(DeviceScale, PicturesKeepTheirDeviceDetail)
{
    TBitmap picture; // four columns
    picture.SetSize(4, 1);
    picture.Canvas()->SetPixels(0, 0, clBlack);
    picture.Canvas()->SetPixels(1, 0, clLime);
    picture.Canvas()->SetPixels(2, 0, clRed);
    picture.Canvas()->SetPixels(3, 0, clBlue);

    // Stretched over two canvas pixels: four device pixels show all four columns.
    TBitmap b;
    prepare(b, 2);
    b.Canvas()->StretchDraw({0, 0, 2, 1}, &picture);
    b.Canvas()->StretchDraw({6, 2, 4, 3}, &picture, {5, 0, 6, 5}); // mirrored, only its right half
    EXPECT_EQ(deviceMap(b)[0].substr(0, 4), "KGRB");
    EXPECT_EQ(deviceMap(b)[1].substr(0, 4), "KGRB");
    EXPECT_EQ(deviceMap(b)[4], "..........GK");

    // Drawn: a picture at the canvas's scale goes one for one, a coarser one
    // as blocks, a finer one sampled.
    TBitmap fine;
    fine.SetScale(2);
    fine.SetSize(2, 1);
    fine.Canvas()->StretchDraw({0, 0, 2, 1}, &picture);
    TBitmap same, coarse, sampled;
    prepare(same, 2);
    prepare(coarse, 2);
    prepare(sampled, 1);
    same.Canvas()->Draw(1, 0, &fine);
    coarse.Canvas()->Draw(1, 0, &picture);
    sampled.Canvas()->Draw(1, 0, &fine);
    EXPECT_EQ(deviceMap(same)[1], "..KGRB......");
    EXPECT_EQ(deviceMap(coarse)[1], "..KKGGRRBB..");
    EXPECT_EQ(deviceMap(sampled)[0], ".KR...");
}

TEST(DeviceScale, TextIsDrawnAtDeviceResolution)
{
    TBitmap one, two;
    for (auto [b, scale] : {std::pair{&one, 1}, std::pair{&two, 2}}) {
        b->SetScale(scale);
        b->SetSize(40, 20);
        b->Canvas()->Font()->SetHeight(-14);
        b->Canvas()->Font()->SetColor(clBlack);
        b->Canvas()->Brush()->SetStyle(bsClear);
        b->Canvas()->TextOut(3, 2, "8g");
    }
    // The same ink box, in device pixels, give or take antialiasing...
    auto inkBox = [](const TBitmap& B) {
        const int w = B.Width() * B.Scale(), h = B.Height() * B.Scale();
        TRect box{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (B.PixelData()[y * w + x] != 0xFFFFFFFFu)
                    box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1)};
        return box;
    };
    const TRect a = inkBox(one), b = inkBox(two);
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_NEAR(b.Left, 2 * a.Left, 2);
    EXPECT_NEAR(b.Top, 2 * a.Top, 2);
    EXPECT_NEAR(b.Right, 2 * a.Right, 2);
    EXPECT_NEAR(b.Bottom, 2 * a.Bottom, 2);
    // ...but drawn finer than blocks: some 2 x 2 block is not one colour.
    int mixedBlocks = 0;
    const std::uint32_t* p = two.PixelData();
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < 80; x += 2)
            mixedBlocks += p[y * 80 + x] != p[y * 80 + x + 1] || p[y * 80 + x] != p[(y + 1) * 80 + x] ||
                p[y * 80 + x] != p[(y + 1) * 80 + x + 1];
    EXPECT_GT(mixedBlocks, 4);
}

TEST(DeviceScale, SizeLimitsCountDevicePixels)
{
    TBitmap b;
    b.SetScale(99);
    EXPECT_EQ(b.Scale(), TBitmap::MaxScale);
    b.SetScale(-5);
    EXPECT_EQ(b.Scale(), 1);

    // A picture is kept through a change of scale.
    b.SetSize(2, 1);
    b.Canvas()->SetPixels(1, 0, clRed);
    b.SetScale(2);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), clRed);
    EXPECT_EQ(b.PixelData()[3], ColorToPixel(clRed));
    EXPECT_EQ(b.PixelData()[7], ColorToPixel(clRed));

    try {
        b.SetSize(40000, 1);
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Bitmap width of 40000 pixels at device scale 2 is too large (at most 32767)");
    }
    // 4200 x 4200 fits at scale 1, but not four times over.
    EXPECT_THROW(b.SetSize(4200, 4200), EOutOfResources);
    EXPECT_EQ(b.Width(), 2);

    TBitmap wide;
    wide.SetSize(20000, 1);
    try {
        wide.SetScale(4);
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Bitmap width of 20000 pixels at device scale 4 is too large (at most 16383)");
    }
    EXPECT_EQ(wide.Scale(), 1);
    EXPECT_EQ(wide.Width(), 20000);
}
