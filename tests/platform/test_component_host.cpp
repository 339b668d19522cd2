// The light host: one control drawn on a surface that another toolkit's item
// shows, with the item told what to show again and asked for its device scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <ComponentHost.h>
#include <Forms.h>

#include "PixelMap.h"

using namespace kvt::test;

namespace {

// Fills its bounds with Fill (red) and one Corner (blue) pixel at its top-left corner.
class Swatch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Fill);
        Canvas()->FillRect({0, 0, Width(), Height()});
        Canvas()->SetPixels(0, 0, Corner);
    }
    TColor Fill = clRed, Corner = clBlue;
};

struct RecordingSink : TSurfaceSink {
    void ShowSurfaceRect(const TRect& R) override { Shown.push_back(R); }
    int SurfaceDeviceScale() const override { return Scale; }
    std::vector<TRect> Shown;
    int Scale = 1;
};

const std::map<TColor, char> legend{{clLime, '.'}, {clRed, 'R'}, {clBlue, 'B'}};

struct HostedSwatch {
    HostedSwatch()
    {
        host.SetColor(clLime);
        host.SetBounds(0, 0, 6, 4);
        swatch = new Swatch(&host);
        swatch->SetParent(&host);
        swatch->SetBounds(1, 1, 3, 2);
        host.SetSink(&sink);
    }
    RecordingSink sink;
    TComponentHost host{nullptr};
    Swatch* swatch = nullptr;
};

} // namespace

TEST(ComponentHost, PaintsItsControlOnItsOwnSurfaceAndTellsTheItem)
{
    HostedSwatch h;
    EXPECT_EQ(h.swatch->ParentSurface(), &h.host);
    EXPECT_EQ(h.swatch->ParentForm(), nullptr);
    EXPECT_TRUE(h.host.PaintPending());
    EXPECT_TRUE(h.host.SurfaceReleased()); // no pixels before the first paint cycle
    ASSERT_FALSE(h.sink.Shown.empty());
    h.sink.Shown.clear();
    h.host.Update();
    EXPECT_FALSE(h.host.PaintPending());
    EXPECT_PIXELS(pixelMap(h.host.Surface()->Canvas(), 0, 0, 6, 4, legend), //
                  "......",                                                 //
                  ".BRR..",                                                 //
                  ".RRR..",                                                 //
                  "......");
    // The control's own draws, then the whole area the cycle painted.
    ASSERT_FALSE(h.sink.Shown.empty());
    EXPECT_EQ(h.sink.Shown.back(), (TRect{0, 0, 6, 4}));

    // A repaint of the control touches only its bounds, and is shown at once.
    h.sink.Shown.clear();
    h.swatch->Repaint();
    ASSERT_FALSE(h.sink.Shown.empty());
    for (const TRect& r : h.sink.Shown)
        EXPECT_TRUE(r.Left >= 1 && r.Top >= 1 && r.Right <= 4 && r.Bottom <= 3 && !r.IsEmpty());
    EXPECT_EQ(h.sink.Shown.back(), (TRect{1, 1, 4, 3}));
    EXPECT_FALSE(h.host.PaintPending());

    // A new size gives the pixels back until the next paint cycle makes them anew.
    h.host.SetBounds(0, 0, 8, 3);
    EXPECT_TRUE(h.host.SurfaceReleased());
    EXPECT_EQ(h.host.Surface()->Width(), 0);
    EXPECT_TRUE(h.host.PaintPending());
    h.host.Update();
    EXPECT_EQ(h.host.Surface()->Width(), 8);
    EXPECT_EQ(h.host.Surface()->Height(), 3);
}

// Between paints an item that keeps what it showed lets the pixels go; a draw
// meanwhile is marked for the next cycle and shown, not drawn into nothing.
TEST(ComponentHost, ReleasedSurfaceDefersDrawsToTheNextPaintCycle)
{
    HostedSwatch h;
    h.host.Update();
    const auto painted = pixelMap(h.host.Surface()->Canvas(), 0, 0, 6, 4, legend);
    h.host.ReleaseSurface();
    EXPECT_EQ(h.host.Surface()->Width(), 0);
    EXPECT_FALSE(h.host.PaintPending());
    h.sink.Shown.clear();
    h.swatch->Paint(); // as a property writer paints
    EXPECT_TRUE(h.host.PaintPending());
    EXPECT_NE(std::find(h.sink.Shown.begin(), h.sink.Shown.end(), TRect{1, 1, 4, 3}), h.sink.Shown.end());
    h.host.Update();
    EXPECT_FALSE(h.host.SurfaceReleased());
    EXPECT_EQ(pixelMap(h.host.Surface()->Canvas(), 0, 0, 6, 4, legend), painted);
}

TEST(ComponentHost, SurfaceFollowsTheItemsDeviceScale)
{
    HostedSwatch h;
    h.sink.Scale = 2;
    h.host.Update();
    ASSERT_EQ(h.host.Surface()->Scale(), 2);
    // Every device pixel of the first two rows: each host pixel a 2 x 2 block.
    const TBitmap* s = h.host.Surface();
    std::string rows;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            const auto it = legend.find(PixelToColor(s->PixelData()[y * 12 + x]));
            rows += it == legend.end() ? '?' : it->second;
        }
        rows += '\n';
    }
    EXPECT_EQ(rows,
              "............\n"
              "............\n"
              "..BBRRRR....\n"
              "..BBRRRR....\n");
    // A scale beyond the bitmaps' is held to theirs; back at 1 the surface follows.
    h.sink.Scale = 1000;
    h.host.Update();
    EXPECT_EQ(h.host.Surface()->Scale(), TBitmap::MaxScale);
    h.sink.Scale = 1;
    h.host.Update();
    EXPECT_EQ(h.host.Surface()->Scale(), 1);
}

TEST(ComponentHost, WithoutAnItemNothingIsToldAndPaintingStillWorks)
{
    HostedSwatch h;
    h.host.SetSink(nullptr);
    h.sink.Shown.clear();
    h.swatch->Repaint();
    EXPECT_TRUE(h.sink.Shown.empty());
    EXPECT_EQ(h.host.Surface()->Canvas()->Pixels(1, 1), clBlue);
    // The host goes with its control while an item still listens: the item hears nothing.
    auto host = std::make_unique<TComponentHost>(nullptr);
    RecordingSink sink;
    host->SetBounds(0, 0, 4, 4);
    auto* swatch = new Swatch(host.get());
    swatch->SetParent(host.get());
    host->SetSink(&sink);
    sink.Shown.clear();
    host.reset();
    EXPECT_TRUE(sink.Shown.empty());
}

namespace {

// An item with a palette of its own: window red, highlight blue, button face
// lime, the rest as anywhere.
struct PaletteSink : RecordingSink {
    bool SurfaceSysColor(int Index, TColor& Color) const override
    {
        const TColor system = SystemColor(Index);
        if (system != clWindow && system != clHighlight && system != clBtnFace)
            return false;
        Color = system == clWindow ? clRed : system == clHighlight ? clBlue : clLime;
        return true;
    }
};

} // namespace

TEST(ComponentHost, SystemColoursAreTheItemsWhereverTheControlPaints)
{
    PaletteSink sink;
    TComponentHost host(nullptr);
    host.SetBounds(0, 0, 6, 4);
    auto* swatch = new Swatch(&host);
    swatch->Fill = clWindow;
    swatch->Corner = clHighlight;
    swatch->SetParent(&host);
    swatch->SetBounds(1, 1, 3, 2);
    host.SetSink(&sink);
    host.Update();
    // The host's own clBtnFace too.
    EXPECT_PIXELS(pixelMap(host.Surface()->Canvas(), 0, 0, 6, 4, legend), //
                  "......",                                               //
                  ".BRR..",                                               //
                  ".RRR..",                                               //
                  "......");
    // A paint outside the cycle (a property write paints at once) resolves
    // as anywhere else: the host has it painted again in the cycle.
    swatch->Paint();
    EXPECT_TRUE(host.PaintPending());
    host.Update();
    EXPECT_PIXELS(pixelMap(host.Surface()->Canvas(), 0, 0, 6, 4, legend), //
                  "......",                                               //
                  ".BRR..",                                               //
                  ".RRR..",                                               //
                  "......");
    // Outside the host's paints the colours are everyone's again.
    TColor probe = 0;
    EXPECT_TRUE(sink.SurfaceSysColor(clWindow & 0xFF, probe));
    EXPECT_EQ(ColorToRGB(clWindow), GetSysColor(clWindow & 0xFF));
    EXPECT_NE(ColorToRGB(clWindow), clRed);
    host.SetSink(nullptr);
}

TEST(ComponentHost, SysColorScopesNestAndANullSourceKeepsTheOuter)
{
    struct Fixed : TSysColorSource {
        explicit Fixed(TColor C) : Value(C) {}
        bool SysColor(int Index, TColor& Color) const override
        {
            if (Index != (clWindow & 0xFF))
                return false;
            Color = Value;
            return true;
        }
        TColor Value;
    };
    const TColor everyone = ColorToRGB(clWindow);
    const Fixed outer(clRed), inner(clBlue);
    {
        const TSysColorScope a(&outer);
        EXPECT_EQ(ColorToRGB(clWindow), clRed);
        EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(clBtnFace & 0xFF)); // not the source's to answer
        {
            const TSysColorScope b(&inner);
            EXPECT_EQ(ColorToRGB(clWindow), clBlue);
            const TSysColorScope c(nullptr);
            EXPECT_EQ(ColorToRGB(clWindow), clBlue);
        }
        EXPECT_EQ(ColorToRGB(clWindow), clRed);
    }
    EXPECT_EQ(ColorToRGB(clWindow), everyone);
    EXPECT_EQ(TSysColorScope::Current(), nullptr);
}
