// A bar paints straight on its form's surface where that gives the pixels an
// off-screen bitmap copied in one operation would, and through the bitmap
// elsewhere. Each case is run twice on forms set up alike, once with the
// bitmap forced, over a sentinel: the whole surfaces, what the forms were
// told to show and what the handler saw must agree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <ComponentHost.h>
#include <Forms.h>
#include <KVT_ProgBar.h>
#include <SysUtils.h>

#include "BmpFile.h"
#include "ProgBarTesting.h"
#include "qt/GlyphStamps.h"

using namespace kvt::test;

namespace {

// Remembers what the surface was told to show.
class RecordingForm : public TForm {
public:
    using TForm::TForm;
    void SurfaceChanged(const TRect& R) override
    {
        if (!R.IsEmpty())
            Shown = Shown.IsEmpty() ? R
                                    : TRect{std::min(Shown.Left, R.Left), std::min(Shown.Top, R.Top),
                                            std::max(Shown.Right, R.Right), std::max(Shown.Bottom, R.Bottom)};
        TForm::SurfaceChanged(R);
    }
    TRect Shown; // all of it, as one rectangle
};

struct Scene {
    std::unique_ptr<RecordingForm> Form;
    TProgBar* Bar = nullptr;
    TBitmap* Surface() const { return Form->Surface(); }
};

// The demo's first bar: a picture, a gradient, two frames and a turned,
// bold, italic value text at its centre.
Scene demoScene(const std::string& Picture)
{
    Scene s;
    s.Form = std::make_unique<RecordingForm>(nullptr);
    s.Form->SetClientWidth(532);
    s.Form->SetClientHeight(651);
    s.Bar = new TProgBar(s.Form.get());
    s.Bar->SetName("PBar1");
    s.Bar->SetParent(s.Form.get());
    s.Bar->SetBounds(56, 64, 433, 289);
    s.Bar->SetBackGroundImg(Picture);
    s.Bar->SetColorMapMode(cgmStretch);
    s.Bar->SetColorMin(clLime);
    s.Bar->SetColorMax(clYellow);
    s.Bar->SetMarginLeft(24);
    s.Bar->SetMarginTop(38);
    s.Bar->SetMarginRight(8);
    s.Bar->SetMarginBottom(14);
    s.Bar->SetFrameStyleOuter(fsRaised);
    s.Bar->SetFrameStyleInner(fsLowered);
    s.Bar->SetParentFont(false);
    s.Bar->Font()->SetName("Times New Roman");
    s.Bar->Font()->SetHeight(-30);
    s.Bar->Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    s.Bar->Font()->SetColor(clNavy);
    s.Bar->SetTextAngle(45);
    s.Bar->SetTextPosX(216);
    s.Bar->SetTextPosY(160);
    s.Bar->SetTextVisible(true);
    s.Bar->SetOnShowValue([](TObject*, std::string& T) { T += " %"; });
    s.Bar->SetValue(70);
    return s;
}

struct Case {
    const char* What;
    std::function<void(Scene&)> Setup;                 // before the sentinel
    std::function<void(Scene&)> Paint = [](Scene& S) { // after it
        S.Bar->SetValue(71);
    };
};

struct Outcome {
    std::vector<std::uint32_t> Pixels; // the whole surface, device pixels
    int Scale = 0;
    TRect Shown;
    TRect Bar; // the bar's place on the surface, cut to it, when no paint is pending
    std::string Error;
};

Outcome run(const Case& C, const std::string& Picture, bool OffScreen)
{
    std::unique_ptr<kvt::ForcedOffScreen> forced;
    if (OffScreen)
        forced = std::make_unique<kvt::ForcedOffScreen>();
    Scene s = demoScene(Picture);
    C.Setup(s);
    s.Form->Update(); // nothing pending
    TBitmap* surface = s.Surface();
    surface->Canvas()->Brush()->SetColor(clFuchsia);
    surface->Canvas()->FillRect({0, 0, surface->Width(), surface->Height()});
    s.Form->Shown = {};
    Outcome out;
    try {
        C.Paint(s);
    } catch (const Exception& e) {
        out.Error = e.Message();
    }
    const std::size_t count =
        static_cast<std::size_t>(surface->Width()) * surface->Scale() * surface->Height() * surface->Scale();
    out.Pixels.assign(surface->PixelData(), surface->PixelData() + count);
    out.Scale = surface->Scale();
    out.Shown = s.Form->Shown;
    if (s.Bar->Parent() != nullptr && !s.Form->PaintPending()) // else the paint cycle shows the rest
        out.Bar = s.Bar->BoundsRect().Intersected({0, 0, surface->Width(), surface->Height()});
    return out;
}

std::string text(const TRect& R)
{
    std::ostringstream s;
    s << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
    return s.str();
}

// More device pixels than the caches hold, the bar and the surface alike.
void onLargeSurface(Scene& S)
{
    S.Form->SetClientWidth(2100);
    S.Form->SetClientHeight(1300);
    S.Bar->SetBounds(3, 2, 2090, 1290);
    S.Bar->SetTextPosX(900);
    S.Bar->SetTextPosY(600);
}

// A second bar over part of the first, above it in z-order.
void withBarOver(Scene& S)
{
    auto* over = new TProgBar(S.Form.get());
    over->SetParent(S.Form.get());
    over->SetBounds(200, 100, 150, 120);
    over->SetValue(30);
}

TEST(StraightPaint, GivesTheSurfaceWhatTheOffScreenBitmapGives)
{
    std::mt19937 random(2412);
    std::vector<TColor> colors(256 * 256);
    for (TColor& c : colors)
        c = static_cast<TColor>(random() & 0xFFFFFF);
    const TempFile picture("straight.bmp", bmpBytes(256, 256, colors));

    const Case cases[] = {
        {"the demo's bar", [](Scene&) {}},
        {"partly off the form at its top left, the text on it", [](Scene& S) { S.Bar->SetBounds(-30, -20, 433, 289); }},
        {"partly off the form at its bottom right, the text across the form's edge",
         [](Scene& S) {
             S.Form->SetClientWidth(300);
             S.Form->SetClientHeight(200);
             S.Bar->SetBounds(40, 30, 433, 289);
         }},
        {"the text across the bar's own edge", [](Scene& S) { S.Bar->SetTextPosX(4); }},
        {"under a bar over it", withBarOver},
        {"under a bar over it, in the paint cycle", withBarOver,
         [](Scene& S) {
             S.Form->Invalidate();
             S.Form->Update();
         }},
        {"on a surface of scale 2", [](Scene& S) { S.Surface()->SetScale(2); }},
        {"too wide for the surface's scale 4",
         [](Scene& S) {
             S.Form->SetClientWidth(300);
             S.Form->SetClientHeight(60);
             S.Surface()->SetScale(4);
             S.Bar->SetBounds(-5, 3, 20000, 50);
             S.Bar->SetTextPosX(100);
             S.Bar->SetTextPosY(25);
             S.Bar->SetTextAngle(0); // on the bar
             S.Bar->Font()->SetHeight(-14);
         }},
        {"a large bar",
         [](Scene& S) {
             S.Form->SetClientWidth(1520);
             S.Form->SetClientHeight(760);
             S.Bar->SetBounds(7, 5, 1500, 700);
             S.Bar->SetTextPosX(500);
             S.Bar->SetTextPosY(300);
         }},
        // Fills, gradient rows and picture rows too large for the caches go
        // round them on a surface as large.
        {"a bar filling a large surface, mostly picture", onLargeSurface, [](Scene& S) { S.Bar->SetValue(9); }},
        {"a bar filling a large surface, mostly gradient, downward",
         [](Scene& S) {
             onLargeSurface(S);
             S.Bar->SetDirection(dirDownward);
         },
         [](Scene& S) { S.Bar->SetValue(93); }},
        {"a solid bar filling a large surface, no picture",
         [](Scene& S) {
             onLargeSurface(S);
             S.Bar->SetBackGroundImg("");
             S.Bar->SetShowColorGradient(false);
         },
         [](Scene& S) { S.Bar->SetValue(3); }},
        // The paint draws the bar as it was planned: within its old bounds, at
        // its new place.
        {"a handler that moves and widens a solid bar longer than its inner rectangle",
         [](Scene& S) {
             S.Bar->SetShowColorGradient(false);
             S.Bar->SetMax(50);
         },
         [](Scene& S) {
             int calls = 0;
             S.Bar->SetOnShowValue([&calls](TObject* Sender, std::string& T) {
                 T += " %";
                 auto* bar = static_cast<TProgBar*>(Sender);
                 if (++calls == 1)
                     bar->SetBounds(bar->Left() + 7, bar->Top() + 3, bar->Width() + 40, bar->Height() - 10);
             });
             S.Bar->SetValue(71);
             S.Bar->SetOnShowValue({});
         }},
        {"without a parent", [](Scene& S) { S.Bar->SetParent(nullptr); }, [](Scene& S) { S.Bar->Paint(); }},
    };
    for (const Case& c : cases) {
        const Outcome offScreen = run(c, picture.Path(), true);
        const Outcome straight = run(c, picture.Path(), false);
        EXPECT_EQ(straight.Error, offScreen.Error) << c.What;
        EXPECT_EQ(straight.Scale, offScreen.Scale) << c.What;
        EXPECT_EQ(text(straight.Shown), text(offScreen.Shown)) << c.What << ": what the form is told to show";
        EXPECT_EQ(text(straight.Shown.Intersected(straight.Bar)), text(straight.Bar))
            << c.What << ": the form is told to show all of the bar";
        ASSERT_EQ(straight.Pixels.size(), offScreen.Pixels.size()) << c.What;
        const auto diff = std::mismatch(straight.Pixels.begin(), straight.Pixels.end(), offScreen.Pixels.begin());
        if (diff.first != straight.Pixels.end())
            ADD_FAILURE() << c.What << ": first difference at device pixel " << diff.first - straight.Pixels.begin()
                          << " of " << straight.Pixels.size();
    }
}

// Small bars whose value text an edge cuts, the bar's own or the form's: a
// paint straight on the surface where the clip cuts the glyphs pixel by
// pixel below or to the right of the text, through the bitmap elsewhere,
// the same pixels either way, with the glyphs blended from kept coverage or
// drawn by Qt, at scales 1, 2 and 1.5.
struct CutCase {
    const char* What;
    std::function<void(TForm&, TProgBar&)> Setup;
    bool Straight; // at scales 1 and 2, and at 1.5 where the bar lies on a device pixel's corner
    bool StraightAtOneAndAHalf = true;
};

struct CutOutcome {
    std::vector<std::uint32_t> Pixels;
    TRect Shown;
    long long OffScreenPaints = 0;
};

CutOutcome paintCut(const CutCase& C, int Eighths, bool OffScreen)
{
    std::unique_ptr<kvt::ForcedOffScreen> forced;
    if (OffScreen)
        forced = std::make_unique<kvt::ForcedOffScreen>();
    RecordingForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(90);
    auto* bar = new TProgBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(40, 30, 200, 20); // the text at its default place: cut below
    C.Setup(form, *bar);
    TBitmap* surface = form.Surface();
    surface->SetScaleEighths(Eighths);
    form.Update();
    const long long deviceWidth = DeviceEdge(surface->Width(), Eighths);
    const long long deviceHeight = DeviceEdge(surface->Height(), Eighths);
    std::fill(surface->PixelData(), surface->PixelData() + deviceWidth * deviceHeight, 0xFFFF00FFu); // a sentinel
    form.Shown = {};
    const long long before = kvt::ProgBarOffScreenPaints();
    bar->SetValue(bar->Value() + 37);
    CutOutcome out;
    out.OffScreenPaints = kvt::ProgBarOffScreenPaints() - before;
    out.Pixels.assign(surface->PixelData(), surface->PixelData() + deviceWidth * deviceHeight);
    out.Shown = form.Shown;
    return out;
}

TEST(StraightPaint, TextCutByAnEdgeGivesTheBitmapsPixels)
{
    const CutCase cases[] = {
        {"the default text, cut below", [](TForm&, TProgBar&) {}, true},
        {"cut on the right",
         [](TForm&, TProgBar& B) {
             B.SetTextAlignment(taLeftJustify);
             B.SetTextPosX(190);
             B.SetTextPosY(10);
         },
         true},
        {"cut on the left", [](TForm&, TProgBar& B) { B.SetTextPosX(0); }, false},
        {"cut above", [](TForm&, TProgBar& B) { B.SetTextPosY(0); }, false},
        {"turned a quarter, cut below",
         [](TForm&, TProgBar& B) {
             B.SetTextAngle(270);
             B.SetTextPosX(100);
             B.SetTextPosY(10);
         },
         true},
        {"turned by 30 degrees, bold and italic, cut on the right and below",
         [](TForm&, TProgBar& B) {
             B.SetTextAngle(30);
             B.SetTextAlignment(taLeftJustify);
             B.SetTextPosX(188);
             B.SetTextPosY(19);
             B.SetParentFont(false);
             B.Font()->SetStyle(TFontStyles{fsBold, fsItalic});
         },
         true},
        {"turned by 30 degrees, cut on the left",
         [](TForm&, TProgBar& B) {
             B.SetTextAngle(30);
             B.SetTextPosX(3);
             B.SetTextPosY(17);
         },
         false},
        {"turned by 60 degrees, cut above",
         [](TForm&, TProgBar& B) {
             B.SetTextAngle(60);
             B.SetTextPosX(100);
             B.SetTextPosY(3);
         },
         false},
        {"the bar across the form's right edge, the text across it too",
         [](TForm& F, TProgBar& B) {
             F.SetClientWidth(150);
             B.SetTextPosX(111);
             B.SetTextPosY(8);
         },
         true},
        {"the bar across the form's bottom edge",
         [](TForm& F, TProgBar& B) {
             F.SetClientHeight(44);
             B.SetTextPosY(8);
         },
         true},
        {"the bar across the form's left edge, the text across it too",
         [](TForm&, TProgBar& B) { B.SetBounds(-12, 30, 200, 20); }, false},
        {"the bar on an odd column", [](TForm&, TProgBar& B) { B.SetBounds(41, 30, 200, 20); }, true, false},
        {"underlined", [](TForm&, TProgBar& B) { B.Font()->SetStyle(TFontStyles{fsUnderline}); }, false},
        {"glyphs too large to be kept, filled as outlines",
         [](TForm&, TProgBar& B) {
             B.SetBounds(10, 5, 250, 80);
             B.SetParentFont(false);
             B.Font()->SetHeight(-72);
             B.SetTextPosX(120);
             B.SetTextPosY(80);
         },
         false},
    };
    for (const auto use : {kvt::backend::GlyphStampUse::Never, kvt::backend::GlyphStampUse::Always,
                           kvt::backend::GlyphStampUse::Repeated}) {
        const kvt::backend::GlyphStampUse before = kvt::backend::GlyphStamps();
        kvt::backend::SetGlyphStamps(use);
        for (const CutCase& c : cases)
            for (const int eighths : {8, 16, 12}) {
                const std::string what =
                    std::string(c.What) + " at " + std::to_string(eighths) + "/8, stamps " + std::to_string(int(use));
                const CutOutcome offScreen = paintCut(c, eighths, true);
                const CutOutcome straight = paintCut(c, eighths, false);
                const bool expected = c.Straight && (eighths % 8 == 0 || c.StraightAtOneAndAHalf);
                EXPECT_EQ(straight.OffScreenPaints, expected ? 0 : 1) << what;
                EXPECT_EQ(offScreen.OffScreenPaints, 1) << what;
                EXPECT_EQ(text(straight.Shown), text(offScreen.Shown)) << what;
                ASSERT_EQ(straight.Pixels.size(), offScreen.Pixels.size()) << what;
                const auto diff =
                    std::mismatch(straight.Pixels.begin(), straight.Pixels.end(), offScreen.Pixels.begin());
                if (diff.first != straight.Pixels.end())
                    ADD_FAILURE() << what << ": first difference at device pixel "
                                  << diff.first - straight.Pixels.begin();
            }
        kvt::backend::SetGlyphStamps(before);
    }
}

// A 120 x 40 light host filled by one bar that shows its value text.
TProgBar* textBarFilling(TComponentHost& Host)
{
    Host.SetBounds(0, 0, 120, 40);
    auto* bar = new TProgBar(&Host);
    bar->SetParent(&Host);
    bar->SetBounds(0, 0, 120, 40);
    bar->SetTextVisible(true);
    return bar;
}

// On a light host whose item keeps what it was shown, a write to the bar
// while the surface is given back only marks the bar; the paint cycle then
// paints it straight, as the bitmap would.
TEST(StraightPaint, OnAReleasedHostSurface)
{
    const auto paint = [](bool OffScreen) {
        std::unique_ptr<kvt::ForcedOffScreen> forced;
        if (OffScreen)
            forced = std::make_unique<kvt::ForcedOffScreen>();
        TComponentHost host(nullptr);
        TProgBar* bar = textBarFilling(host);
        bar->SetFrameStyleOuter(fsRaised);
        host.Update();
        host.ReleaseSurface();
        bar->SetValue(42);
        EXPECT_TRUE(host.PaintPending());
        host.Update();
        const TBitmap* s = host.Surface();
        return std::vector<std::uint32_t>(s->PixelData(), s->PixelData() + s->Width() * s->Height());
    };
    const std::vector<std::uint32_t> offScreen = paint(true);
    EXPECT_EQ(offScreen.size(), 120u * 40u);
    EXPECT_TRUE(paint(false) == offScreen);
}

// A write while the surface is given back draws nothing, yet settles what a
// paint would: OnShowValue once with the new text, the text a screen reader
// reads, and the errors of an empty range. A busy bar reads no range.
TEST(StraightPaint, AWriteOnAReleasedSurfaceSettlesTheTextAndErrors)
{
    TComponentHost host(nullptr);
    TProgBar* bar = textBarFilling(host);
    std::vector<std::string> shown;
    bar->SetOnShowValue([&](TObject*, std::string& Text) {
        shown.push_back(Text);
        Text += "!";
    });
    host.Update();
    host.ReleaseSurface();
    shown.clear();
    bar->SetValue(42);
    EXPECT_EQ(shown, std::vector<std::string>{"42"});
    EXPECT_EQ(bar->AccessibleInfo().Name, "42!");
    EXPECT_TRUE(host.PaintPending());

    EXPECT_THROW(bar->SetMax(0), EZeroDivide);
    bar->SetBusy(true);
    host.Update();
    host.ReleaseSurface();
    shown.clear();
    EXPECT_NO_THROW(bar->SetMin(-5));
    EXPECT_TRUE(shown.empty()); // a busy bar shows no value
}

} // namespace
