// The bar's value text: its text, its placement and the font made for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "BarFixture.h"
#include "PixelMap.h"

using namespace kvt::test;

namespace {

// The edges are the outermost marked pixels themselves, so right and bottom are inclusive. They
// start inside out, left and top at 1 << 30 and right and bottom at its negative, so the first
// pixel merged by min and max sets all four. A box that met no pixel keeps right < left, which is
// what empty() tests.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    bool empty() const { return right < left; }
};

// The bar is set up as one flat silver area with red value text, so a test finds the text by
// looking for pixels that are not silver. It lies at (0, 0) on the form, so bar and surface
// coordinates agree.
class BarText : public BarOnForm {
protected:
    void SetUp() override
    {
        BarOnForm::SetUp();
        bar->SetBounds(0, 0, 200, 80);
        // Frame pixels of another colour than silver would be counted as text by ink().
        bar->SetFrameStyleInner(fsNone);
        bar->SetFrameStyleOuter(fsNone);
        bar->SetColorMargin(clSilver);
        bar->SetColorBackGnd(clSilver);
        bar->SetColorMin(clSilver); // only the text shows
        bar->SetColorMax(clSilver);
        bar->Font()->SetName("Arial");
        bar->Font()->SetHeight(-16);
        bar->Font()->SetColor(clRed);
    }
    // Where the text left any mark on the silver bar (glyph edges are blended).
    Box ink() const
    {
        Box b;
        for (int y = 0; y < bar->Height(); ++y)
            for (int x = 0; x < bar->Width(); ++x)
                if (pixel(x, y) != clSilver) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    // The text's extent in the bar's font, as the bar measures it.
    TSize extent(const std::string& Text) const
    {
        // Measuring needs a canvas with the font selected but no room to draw, so one pixel is
        // enough.
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas()->SetFont(bar->Font());
        return b.Canvas()->TextExtent(Text);
    }
    // The text the bar drew last, as its handler saw it.
    std::string shownText()
    {
        std::string seen;
        // The handler holds a reference to a local, so it must be taken off again before the
        // return. Writing TextVisible makes the bar paint, even when it is already true; setting
        // the handler alone does not.
        bar->SetOnShowValue([&seen](TObject*, std::string& Text) { seen = Text; });
        bar->SetTextVisible(true);
        bar->SetOnShowValue(nullptr);
        return seen;
    }
};

TEST_F(BarText, AnchorMarksTheLeftEndCentreOrRightEnd)
{
    bar->SetValue(42);
    const TSize size = extent("42");
    // Whole halves: a cell 17 wide gives hw = 8, so right-justified text starts at 100 - 16 = 84
    // and not at 100 - 17 = 83.
    const int hw = size.cx / 2, hh = size.cy / 2;
    bar->SetTextPosX(100);
    bar->SetTextPosY(40);
    struct Case {
        TAlignment alignment;
        int cornerX;
    } cases[] = {{taLeftJustify, 100}, {taCenter, 100 - hw}, {taRightJustify, 100 - 2 * hw}};
    for (const Case& c : cases) {
        bar->SetTextAlignment(c.alignment);
        const Box b = ink();
        ASSERT_FALSE(b.empty()) << c.alignment;
        // All ink inside the cell whose top-left corner the anchor gives.
        EXPECT_GE(b.left, c.cornerX) << c.alignment;
        // The cell's right edge is exclusive while b.right is the last marked column, hence the
        // strict comparison; the same goes for the bottom.
        EXPECT_LT(b.right, c.cornerX + size.cx) << c.alignment;
        EXPECT_GE(b.top, 40 - hh) << c.alignment;
        EXPECT_LT(b.bottom, 40 - hh + size.cy) << c.alignment;
        EXPECT_LE(b.left - c.cornerX, 3) << c.alignment; // and starting near it
    }
}

// The text drawn by the canvas alone, in the bar's font turned by Angle,
// with its first cell's top-left corner at (X, Y) on silver.
std::unique_ptr<TBitmap> referenceText(TProgBar* Bar, const std::string& Text, int Angle, int X, int Y)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(Bar->Width(), Bar->Height());
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clSilver);
    // The fill has to come before the brush is made clear below, since a clear brush paints no
    // background.
    c->FillRect(Rect(0, 0, Bar->Width(), Bar->Height()));
    c->SetFont(Bar->Font());
    win32::LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    // Starting from the font's own description and changing just the angles keeps height, weight
    // and face the same as the bar's.
    win32::GetObjectA(c->Font()->Handle(), sizeof logFont, &logFont);
    // The angles are in tenths of a degree: 45 becomes 450.
    logFont.lfEscapement = logFont.lfOrientation = Angle * 10;
    c->Font()->SetHandle(win32::CreateFontIndirectA(&logFont));
    c->Brush()->SetStyle(bsClear);
    c->TextOut(X, Y, Text);
    return b;
}

// The whole bar against the text drawn at the corner its anchor gives: the
// corner lies the offset along the text back from it and halfHeight back
// across it, the offset being 0, halfWidth or 2 × halfWidth (halves dropping
// the remainder), so odd widths and heights matter.
TEST_F(BarText, TextCornerIsExactForEachAlignmentAndAngle)
{
    bar->SetTextPosX(100);
    bar->SetTextPosY(40);
    bool oddWidth = false, oddHeight = false, evenWidth = false;
    for (const char* text : {"7", "42", "350", "1.25"}) {
        // The handler replaces the whole text, so the bar's value and decimals play no part here.
        bar->SetOnShowValue([text](TObject*, std::string& Text) { Text = text; });
        for (int angle : {0, 90, 180, 270, 45}) {
            bar->SetTextAngle(angle);
            TSize size;
            {
                // The empty text draws nothing; the bitmap is made for its canvas, so that the
                // extent is taken in the turned font and not in the upright one.
                const std::unique_ptr<TBitmap> m = referenceText(bar, "", angle, 0, 0);
                size = m->Canvas()->TextExtent(text);
            }
            const long long hw = size.cx / 2, hh = size.cy / 2;
            (size.cx % 2 ? oddWidth : evenWidth) = true;
            oddHeight = oddHeight || size.cy % 2 != 0;
            for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
                SCOPED_TRACE(std::string(text) + " at " + std::to_string(angle) + ", alignment " +
                             std::to_string(alignment));
                const long long w = alignment == taLeftJustify ? 0 : alignment == taCenter ? hw : 2 * hw;
                int x = 0, y = 0;
                // Each case turns the upright offset (-w, -hh) counter-clockwise with y pointing
                // down: x' = x cos + y sin, y' = y cos - x sin. At 90 degrees this gives (-hh, w),
                // so the corner moves down as w grows.
                switch (angle) {
                case 0: x = 100 - w, y = 40 - hh; break;
                case 90: x = 100 - hh, y = 40 + w; break;
                case 180: x = 100 + w, y = 40 + hh; break;
                case 270: x = 100 + hh, y = 40 - w; break;
                default: { // cos = sin = 0.7071...
                    const double k = std::sqrt(0.5);
                    // The sum is rounded once, not term by term. With w = 16 and hh = 9 it is
                    // -17.68, so x = 82; rounding 11.31 and 6.36 apart would give 83.
                    x = 100 + static_cast<int>(std::rint(-(w * k) - hh * k));
                    y = 40 + static_cast<int>(std::rint(w * k - hh * k));
                }
                }
                bar->SetTextAlignment(alignment); // paints
                const std::unique_ptr<TBitmap> expected = referenceText(bar, text, angle, x, y);
                const std::map<TColor, char> legend{{clSilver, '.'}, {clRed, '#'}};
                const auto drawn = pixelMap(form->Surface()->Canvas(), 0, 0, bar->Width(), bar->Height(), legend);
                EXPECT_EQ(joined(drawn),
                          joined(pixelMap(expected->Canvas(), 0, 0, bar->Width(), bar->Height(), legend)));
                // The legend names just the two pure colours; this count compares exact colours,
                // so blended glyph edges must match too.
                int differing = 0;
                for (int py = 0; py < bar->Height(); ++py)
                    for (int px = 0; px < bar->Width(); ++px)
                        differing += pixel(px, py) != expected->Canvas()->Pixels(px, py);
                EXPECT_EQ(differing, 0);
            }
        }
    }
    // If the font gave even sizes throughout, dropped remainders would go untested, so the test
    // insists on having met both kinds of width and an odd height.
    EXPECT_TRUE(oddWidth && evenWidth && oddHeight);
}

TEST_F(BarText, RightJustifiedAtNinetyDegreesReadsUpwardFromTheTurnedCorner)
{
    bar->SetValue(350);
    bar->SetTextAlignment(taRightJustify);
    bar->SetTextAngle(90);
    bar->SetTextPosX(12);
    bar->SetTextPosY(60);
    const TSize size = extent("350");
    const int hw = size.cx / 2, hh = size.cy / 2;
    // At 90 degrees the text runs upward, so going back along it means going down: the corner lies
    // 2 * hw below the anchor. The cell is then size.cy wide and size.cx tall, reaching up from
    // the corner.
    const int cornerX = 12 - hh, cornerY = 60 + 2 * hw;
    const Box b = ink();
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.left, cornerX);
    EXPECT_LT(b.right, cornerX + size.cy);
    EXPECT_LE(b.bottom, cornerY);
    EXPECT_GT(b.top, cornerY - size.cx);
}

TEST_F(BarText, HandlerReplacesTheTextBeforeItIsMeasured)
{
    bar->SetValue(7);
    bar->SetTextPosX(20);
    bar->SetTextPosY(40);
    bar->SetTextAlignment(taLeftJustify);
    // With the left end fixed by the alignment, a longer text can show only as ink further to the
    // right.
    const int plain = ink().right;
    bar->SetOnShowValue([](TObject*, std::string& Text) { Text += " %"; });
    bar->SetTextVisible(true);
    EXPECT_GT(ink().right, plain + 5);
    bar->SetOnShowValue([](TObject*, std::string& Text) { Text.clear(); });
    bar->SetTextVisible(true);
    EXPECT_TRUE(ink().empty());
}

TEST_F(BarText, DecimalsCodesTradePlacesForTheFormatter)
{
    bar->SetValue(10);
    struct Case {
        // Code -1 gives the exponent two digits and -2 gives it four; the leading blank belongs to
        // the text.
        int decPlaces;
        const char* text;
    } cases[] = {{0, "10"}, {3, "10.000"}, {-1, " 1.0E+01"}, {-2, " 1.0E+0001"}};
    for (const Case& c : cases) {
        bar->SetTextDecPlaces(c.decPlaces);
        EXPECT_EQ(shownText(), c.text) << c.decPlaces;
    }
}

TEST_F(BarText, EveryPaintReleasesItsFontAndAThrowingHandlerCopiesNothing)
{
    // Taken before the first paint of the test, so a handle left over by any later paint shows as
    // a higher count.
    const int live = win32::LiveFontHandleCount();
    bar->SetValue(33);
    EXPECT_EQ(win32::LiveFontHandleCount(), live);

    const TColor before = pixel(1, 1);
    bar->SetOnShowValue([](TObject*, std::string&) { throw EConvertError("no text today"); });
    EXPECT_THROW(bar->SetColorMargin(clLime), EConvertError);
    EXPECT_EQ(pixel(1, 1), before); // the paint left early: nothing was copied
    EXPECT_EQ(win32::LiveFontHandleCount(), live);

    int calls = 0;
    bar->SetOnShowValue([&calls](TObject*, std::string&) { ++calls; });
    bar->SetTextVisible(false); // no text: no handler, no font

    EXPECT_EQ(calls, 0);
    // The setter that threw had already stored lime; this paint, which runs no handler, is the
    // first to show it.
    EXPECT_EQ(pixel(1, 1), clLime);
    EXPECT_EQ(win32::LiveFontHandleCount(), live);
}

TEST_F(BarText, HandlerWritingTheBarPaintsItAgainInside)
{
    int depth = 0, calls = 0;
    bar->SetOnShowValue([&](TObject*, std::string&) {
        ++calls;
        // Only the outermost call writes the colour. The nested paint calls the handler with depth
        // at 1, which skips the write; without this guard each paint would start another without
        // end. That makes two calls in all.
        if (depth++ == 0)
            bar->SetColorMargin(clYellow); // a nested complete paint
        --depth;
    });
    bar->SetTextVisible(true);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bar->ColorMargin(), clYellow);
}

} // namespace
