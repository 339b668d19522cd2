// The bar on a light host whose item shows it at a fractional device scale
// (1.25, 1.5, 1.75): without text or picture every device pixel is the
// scale-1 pixel of its place, each logical pixel spread over the device
// pixels between its rounded edges, so frames and grid lines stay whole
// device pixels and nothing is left unpainted, in every direction, busy or
// not, straight on the surface, whole off it or in bands.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <ComponentHost.h>
#include <KVT_ProgBar.h>

#include "ProgBarTesting.h"

namespace {

struct ScaleSink : TSurfaceSink {
    void ShowSurfaceRect(const TRect&) override {}
    int SurfaceDeviceScale() const override { return Eighths / 8; }
    int SurfaceDeviceEighths() const override { return Eighths; }
    int Eighths = 8;
};

struct HostedBar {
    explicit HostedBar(int W, int H)
    {
        host.SetBounds(0, 0, W, H);
        bar = new TProgBar(&host);
        bar->SetParent(&host);
        bar->SetBounds(0, 0, W, H);
        host.SetSink(&sink);
    }
    // The surface's device pixels after a paint at Eighths.
    std::vector<std::uint32_t> Paint(int Eighths)
    {
        sink.Eighths = Eighths;
        host.Invalidate();
        host.Update();
        const TBitmap* s = host.Surface();
        EXPECT_EQ(s->ScaleEighths(), Eighths);
        const long long n = DeviceEdge(s->Width(), Eighths) * DeviceEdge(s->Height(), Eighths);
        return {s->PixelData(), s->PixelData() + n};
    }
    ScaleSink sink;
    TComponentHost host{nullptr};
    TProgBar* bar = nullptr;
};

// Scale-1 pixels (Width x Height) spread out to Eighths.
std::vector<std::uint32_t> spread(const std::vector<std::uint32_t>& One, int Width, int Height, int Eighths)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < Height; ++y)
        for (long long dy = DeviceEdge(y, Eighths); dy < DeviceEdge(y + 1, Eighths); ++dy)
            for (int x = 0; x < Width; ++x)
                for (long long dx = DeviceEdge(x, Eighths); dx < DeviceEdge(x + 1, Eighths); ++dx)
                    out.push_back(One[static_cast<std::size_t>(y) * Width + x]);
    return out;
}

// Where two device pictures first differ, for the failure message.
std::string firstDifference(const std::vector<std::uint32_t>& A, const std::vector<std::uint32_t>& B, long long W)
{
    if (A.size() != B.size())
        return "sizes " + std::to_string(A.size()) + " and " + std::to_string(B.size());
    for (std::size_t i = 0; i < A.size(); ++i)
        if (A[i] != B[i])
            return "device pixel " + std::to_string(static_cast<long long>(i) % W) + "," +
                std::to_string(static_cast<long long>(i) / W);
    return "none";
}

const std::map<TColor, char> legend{{clBlack, 'K'}, {clWhite, 'W'}, {clGray, 'g'}, {clSilver, 's'},
                                    {clBlue, 'B'},  {clRed, 'R'},   {clLime, 'G'}, {clYellow, 'Y'}};

std::string asciiMap(const std::vector<std::uint32_t>& Pixels, long long W)
{
    std::string out = "\n";
    for (std::size_t i = 0; i < Pixels.size(); ++i) {
        auto it = legend.find(PixelToColor(Pixels[i]));
        out += it == legend.end() ? '?' : it->second;
        if (static_cast<long long>(i + 1) % W == 0)
            out += '\n';
    }
    return out;
}

} // namespace

TEST(ProgBarFractionalScale, SmallBarAtOneAndAHalfKeepsWholeDevicePixelRules)
{
    // Logical columns 0..5 take 2, 1, 2, 1, 2, 1 device columns at 1.5, rows
    // 0..3 take 2, 1, 2, 1 device rows: every rule is one or two whole device
    // pixels, never a blend of two colours.
    HostedBar h(6, 4);
    h.bar->SetFrameStyleOuter(fsSimple); // one rectangle in gray
    h.bar->SetFrameStyleInner(fsNone);
    h.bar->SetColorBackGnd(clYellow);
    h.bar->SetColorMap(0, clBlue);
    h.bar->SetColorMin(clBlue);
    h.bar->SetShowColorGradient(false);
    h.bar->SetColorGrid(clRed);
    h.bar->SetGridDist(2);
    h.bar->SetMarginLeft(0);
    h.bar->SetMarginRight(0);
    h.bar->SetMarginTop(0);
    h.bar->SetMarginBottom(0);
    h.bar->SetValue(50);
    h.bar->SetTextVisible(false);
    // The gray frame, the blue bar, a red grid line, the yellow background.
    EXPECT_EQ(asciiMap(h.Paint(8), 6),
              "\n"
              "gggggg\n"
              "gBRYYg\n"
              "gBRYYg\n"
              "gggggg\n");
    EXPECT_EQ(asciiMap(h.Paint(12), 9),
              "\n"
              "ggggggggg\n"
              "ggggggggg\n"
              "ggBRRYYYg\n"
              "ggBRRYYYg\n"
              "ggBRRYYYg\n"
              "ggggggggg\n");
}

TEST(ProgBarFractionalScale, EveryDirectionBusyOrNotIsTheScaleOnePictureSpread)
{
    const TDirection directions[] = {dirUpward, dirDownward, dirLeftward, dirRightward};
    for (int eighths : {10, 12, 14})
        for (TDirection direction : directions)
            for (bool busy : {false, true})
                for (bool gradient : {false, true}) {
                    HostedBar h(37, 13);
                    h.bar->SetDirection(direction);
                    h.bar->SetShowColorGradient(gradient);
                    h.bar->SetGridDist(3);
                    h.bar->SetValue(41);
                    h.bar->SetBusy(busy);
                    h.bar->SetTextVisible(false);
                    h.bar->SetMarginLeft(3);
                    h.bar->SetMarginTop(1);
                    const std::vector<std::uint32_t> one = h.Paint(8);
                    const std::vector<std::uint32_t> device = h.Paint(eighths);
                    const std::vector<std::uint32_t> expected = spread(one, 37, 13, eighths);
                    {
                        // Off the screen first, as a bar that cannot paint straight does.
                        const kvt::ForcedOffScreen offScreen;
                        EXPECT_TRUE(h.Paint(eighths) == device) << "at " << eighths << " off the screen";
                    }
                    EXPECT_TRUE(device == expected)
                        << "at " << eighths << " direction " << int(direction) << (busy ? " busy" : "")
                        << (gradient ? " gradient" : "") << ": first differs at "
                        << firstDifference(device, expected, DeviceEdge(37, eighths));
                }
}

TEST(ProgBarFractionalScale, BandsMeetWhereTheWholePictureHasItsRows)
{
    // Bands of any asked height start on rows where both grids agree, so the
    // banded picture is the whole one, text included.
    for (int eighths : {10, 12, 14})
        for (int rows : {1, 5, 8, 13}) {
            HostedBar h(40, 80);
            h.bar->SetTextVisible(true);
            h.bar->SetGridDist(4);
            h.bar->SetValue(63);
            h.bar->SetDirection(dirUpward);
            h.bar->SetShowColorGradient(true); // every row its own colour, so no row may slip
            h.bar->Font()->SetHeight(-13);
            const std::vector<std::uint32_t> whole = h.Paint(eighths);
            const kvt::ForcedBandRows banded(rows);
            const std::vector<std::uint32_t> inBands = h.Paint(eighths);
            EXPECT_TRUE(inBands == whole) << "at " << eighths << " in bands of " << rows << ": first differs at "
                                          << firstDifference(inBands, whole, DeviceEdge(40, eighths));
        }
}
