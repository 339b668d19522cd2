// The progress bar's state: defaults, colour map, writers, pictures, copying.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <FormReader.h>
#include <Forms.h>

#include "BarFixture.h"
#include "BmpFile.h"

using namespace kvt::test;

namespace {

// Each expected value pins truncation towards zero, so rounding to nearest would fail: halfway
// between 0 and 255 is 127.5, and both directions must give 0x7F, not 0x80.
TEST(InterpolateColor, MixesChannelsAndTruncates)
{
    // Fraction 0 does not hand back c1 itself. The mix is built from the three low bytes, so the
    // high byte that marks a system colour is lost and clBtnFace comes out as 0x00000F.
    struct Case {
        TColor c1, c2;
        double fraction;
        TColor expected;
    } cases[] = {
        {0x0000FD, 0x000000, 93.0 / 1023, 0x0000E5}, // 229, one below the exact 230
        {clBlack, clWhite, 0.5, 0x7F7F7F},
        {clWhite, clBlack, 0.5, 0x7F7F7F},
        {clRed, clBlue, 1.5, clBlue}, // fraction above 1 counts as 1
        {clRed, clBlue, -1, clRed},   // below 0 counts as 0
        {clRed, clBlue, std::nan(""), clRed},
        {clBtnFace, clWhite, 0, 0x00000F}, // system colours are not resolved
        {clBtnFace, clBtnFace, 1, 0x00000F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateColor(c.c1, c.c2, c.fraction), c.expected) << std::hex << c.c1 << " " << c.c2;
}

TEST(ProgBarState, NewBarHasItsDefaults)
{
    // A bar with neither owner nor parent can be built and read. It is a write that repaints which
    // needs a parent.
    TProgBar bar(nullptr);
    EXPECT_EQ(bar.Width(), 300);
    EXPECT_EQ(bar.Height(), 28);
    EXPECT_EQ(bar.Value(), 10);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    // TColor keeps blue in the high byte and red in the low one, so the default gradient runs from
    // blue to red.
    EXPECT_EQ(bar.ColorMin(), 0xFF0000);
    EXPECT_EQ(bar.ColorMax(), 0x0000FF);
    EXPECT_EQ(bar.FrameStyleOuter(), fsRaised);
    EXPECT_EQ(bar.FrameStyleInner(), fsLowered);
    EXPECT_EQ(bar.Direction(), dirRightward);
    EXPECT_EQ(bar.ColorMapMode(), cgmStretch);
    EXPECT_EQ(bar.TextAlignment(), taCenter);
    EXPECT_EQ(bar.TextPosX(), 14);
    EXPECT_EQ(bar.RepeatInterval(), 700);
    EXPECT_EQ(bar.StartInterval(), 1500);
    EXPECT_TRUE(bar.StartPhase());
    EXPECT_TRUE(bar.TextVisible());
    // The timer's window exists as soon as the bar is built, before anything switches the
    // automatic increment on.
    EXPECT_NE(bar.TimerWindow(), win32::HWND::Null);
    EXPECT_EQ(bar.BackgroundBitmap()->Width(), 10);
    EXPECT_EQ(bar.BackgroundBitmap()->Height(), 10);
    EXPECT_EQ(bar.FrameShadowColor(), clGray);
}

struct MapEntry {
    int index;
    TColor expected;
};

// Uses EXPECT, so one wrong entry does not hide the others, and each failure names its index.
void expectMap(const TProgBar& bar, std::initializer_list<MapEntry> entries)
{
    for (const MapEntry& e : entries)
        EXPECT_EQ(bar.ColorMapEntry(e.index), e.expected) << "entry " << e.index;
}

// Entry i is the mix at i / 1023. Entry 4 has red 255 * 4 / 1023 = 0.997, cut to 0, while entry 5
// has 1.246, cut to 1. Entry 341 is exactly a third, yet its red is 0x54 and not 85 (0x55),
// because the double lands just below 85 before the cut. A change to the order of the arithmetic
// can therefore break this test.
TEST(ProgBarState, ColorMapIsTheGradientBetweenItsEnds)
{
    TProgBar bar(nullptr);
    expectMap(bar,
              {{1, 0xFE0000},
               {4, 0xFE0000},
               {5, 0xFD0001},
               {341, 0xAA0054},
               {511, 0x7F007F},
               {512, 0x7F007F},
               {682, 0x5500A9},
               {1022, 0x0000FE}});
}

struct BarOnFormState : BarOnForm {};

TEST_F(BarOnFormState, EndColoursRebuildTheMapEvenWhenUnchanged)
{
    bar->SetColorMax(clWhite);
    bar->SetColorMin(clBtnFace);
    // The two ends are kept as given, system colour included, while the entries between use only
    // the low bytes. For entry 512 red goes from 15 to 255: 15 + 240 * 512 / 1023 = 135.1, which
    // is 0x87, and the other channels give 127.6, which is 0x7F.
    expectMap(*bar, {{0, clBtnFace}, {1, 0x00000F}, {512, 0x7F7F87}, {1022, 0xFEFEFE}, {1023, clWhite}});

    bar->SetColorMin(clLime);
    bar->SetColorMax(clYellow);
    expectMap(*bar, {{341, 0x00FF54}, {682, 0x00FFA9}, {1022, 0x00FFFE}});

    // A single entry can be overridden, but the override lasts only until an end colour is next
    // written.
    bar->SetColorMap(5, clRed);
    EXPECT_EQ(bar->ColorMapEntry(5), clRed);
    // The writes above have painted already, so the count restarts here to isolate the next one.
    bar->Paints = 0;
    bar->SetColorMin(clLime); // the same colour: still rebuilt and repainted
    EXPECT_NE(bar->ColorMapEntry(5), clRed);
    EXPECT_EQ(bar->Paints, 1);
}

// The entries between the ends are worked out when next read; an entry set,
// or a map copied, in between must come out as if they had been at once.
TEST_F(BarOnFormState, EntriesSetOrCopiedRightAfterAnEndChangeStay)
{
    auto* limeToBlue = new TProgBar(form.get());
    // The parent comes before the colour writes, because they repaint and a paint without a parent
    // throws.
    limeToBlue->SetParent(form.get());
    limeToBlue->SetColorMin(clLime);
    // ColorMax keeps its default 0x0000FF, so this is the untouched lime to red gradient that bar
    // must also show at entry 682.
    const TColor expected682 = limeToBlue->ColorMapEntry(682);

    bar->SetColorMin(clLime);
    // Written while the gradient is still due. If the later working-out filled every entry it
    // would wipe this one, and if the write cancelled it, entry 682 would be stale.
    bar->SetColorMap(5, clRed);
    expectMap(*bar, {{5, clRed}, {682, expected682}});

    auto* source = new TProgBar(form.get());
    source->SetParent(form.get());
    source->SetColorMin(clLime);
    source->SetColorMax(clYellow);
    bar->SetColorMin(clNavy); // left to be worked out, then overwritten by the copy
    bar->Assign(source);
    for (int i : {0, 5, 341, 682, 1022, 1023})
        EXPECT_EQ(bar->ColorMapEntry(i), source->ColorMapEntry(i)) << "entry " << i;
    // A fixed value as well, since the comparison above would also pass if both maps were wrong in
    // the same way.
    EXPECT_EQ(bar->ColorMapEntry(682), 0x00FFA9);
}

TEST_F(BarOnFormState, ColorMapIgnoresIndicesOutsideTheMap)
{
    const TColor first = bar->ColorMapEntry(0), last = bar->ColorMapEntry(1023);
    // Takes the nearest index on each side and the two extremes of int, so a check that does
    // arithmetic on the index before comparing it could overflow here.
    for (int index : {-1, 1024, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        bar->SetColorMap(index, clLime);
    EXPECT_EQ(bar->ColorMapEntry(0), first);
    EXPECT_EQ(bar->ColorMapEntry(1023), last);
    // A valid entry write does not repaint either, so this does not tell an ignored index from an
    // accepted one. The two ends above do that.
    EXPECT_EQ(bar->Paints, 0);
}

// Each writer: what a write stores and whether it repaints.
struct WriterCase {
    const char* name;
    std::function<void(TProgBar&)> write;
    // Judges the bar after the write. For a clamped or refused write it looks for the value that
    // must result, not the one passed in.
    std::function<bool(const TProgBar&)> stored;
    // The exact number of paints the write causes, counted from zero on a new bar.
    int paints;
};

TEST_F(BarOnFormState, WritersStoreClampAndRepaintByTheirRules)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The "same" cases write a default, such as Value 10 or left margin 4. Most of these skip the
    // repaint, but TextAngle and TextVisible repaint regardless. NaN needs a check of its own,
    // since it compares unequal to everything and would pass a plain "has it changed" test.
    const WriterCase cases[] = {
        {"Value new", [](TProgBar& b) { b.SetValue(150); }, [](const TProgBar& b) { return b.Value() == 150; }, 1},
        {"Value same", [](TProgBar& b) { b.SetValue(10); }, [](const TProgBar& b) { return b.Value() == 10; }, 0},
        {"Value NaN never stored", [nan](TProgBar& b) { b.SetValue(nan); },
         [](const TProgBar& b) { return b.Value() == 10; }, 0},
        {"Max NaN never stored", [nan](TProgBar& b) { b.SetMax(nan); },
         [](const TProgBar& b) { return b.Max() == 100; }, 0},
        {"Min below Max allowed over", [](TProgBar& b) { b.SetMin(200); },
         [](const TProgBar& b) { return b.Min() == 200; }, 1},
        {"Margin same", [](TProgBar& b) { b.SetMarginLeft(4); }, [](const TProgBar& b) { return b.MarginLeft() == 4; },
         0},
        {"Margin negative kept", [](TProgBar& b) { b.SetMarginTop(-7); },
         [](const TProgBar& b) { return b.MarginTop() == -7; }, 1},
        {"GridDist negative kept", [](TProgBar& b) { b.SetGridDist(-3); },
         [](const TProgBar& b) { return b.GridDist() == -3; }, 1},
        {"Direction same", [](TProgBar& b) { b.SetDirection(dirRightward); },
         [](const TProgBar& b) { return b.Direction() == dirRightward; }, 0},
        {"TextAngle above 360", [](TProgBar& b) { b.SetTextAngle(400); },
         [](const TProgBar& b) { return b.TextAngle() == 360; }, 1},
        {"TextAngle below 0", [](TProgBar& b) { b.SetTextAngle(-5); },
         [](const TProgBar& b) { return b.TextAngle() == 0; }, 1},
        {"TextAngle same still repaints", [](TProgBar& b) { b.SetTextAngle(0); },
         [](const TProgBar& b) { return b.TextAngle() == 0; }, 1},
        {"TextDecPlaces above 10", [](TProgBar& b) { b.SetTextDecPlaces(11); },
         [](const TProgBar& b) { return b.TextDecPlaces() == 10; }, 1},
        {"TextDecPlaces below -2", [](TProgBar& b) { b.SetTextDecPlaces(-3); },
         [](const TProgBar& b) { return b.TextDecPlaces() == -2; }, 1},
        {"TextPosX beyond width", [](TProgBar& b) { b.SetTextPosX(500); },
         [](const TProgBar& b) { return b.TextPosX() == 300; }, 1},
        {"TextPosX negative", [](TProgBar& b) { b.SetTextPosX(-1); },
         [](const TProgBar& b) { return b.TextPosX() == 0; }, 1},
        {"TextPosY beyond height", [](TProgBar& b) { b.SetTextPosY(29); },
         [](const TProgBar& b) { return b.TextPosY() == 28; }, 1},
        {"TextVisible same still repaints", [](TProgBar& b) { b.SetTextVisible(true); },
         [](const TProgBar& b) { return b.TextVisible(); }, 1},
        {"ColorScheme system", [](TProgBar& b) { b.SetColorScheme(csSystem); },
         [](const TProgBar& b) {
             // The system scheme takes shadow and highlight from system colours, but its dark
             // frame colour is plain black.
             return b.FrameShadowColor() == clBtnShadow && b.FrameLightColor() == clBtnHighlight &&
                 b.FrameDarkColor() == clBlack;
         },
         1},
        {"ColorScheme same", [](TProgBar& b) { b.SetColorScheme(csBWG); },
         [](const TProgBar& b) { return b.FrameShadowColor() == clGray; }, 0},
        {"OnShowValue stores only", [](TProgBar& b) { b.SetOnShowValue([](TObject*, std::string&) {}); },
         [](const TProgBar& b) { return static_cast<bool>(b.OnShowValue()); }, 0},
        {"ColorMap entry stores only", [](TProgBar& b) { b.SetColorMap(7, clLime); },
         [](const TProgBar& b) { return b.ColorMapEntry(7) == clLime; }, 0},
    };
    for (const WriterCase& c : cases) {
        // Called by hand to get a new bar with a zero paint count for each case. Without it the
        // 150 from the first case would still be there when "Value same" expects 10.
        SetUp();
        c.write(*bar);
        EXPECT_TRUE(c.stored(*bar)) << c.name;
        EXPECT_EQ(bar->Paints, c.paints) << c.name;
    }
}

// 250 fits the width of 300 when written, and narrowing the bar to 100 afterwards does not clamp
// it again. Code that reads the position must accept one beyond the width.
TEST_F(BarOnFormState, TextPositionBoundsAreTakenAtTheWrite)
{
    bar->SetTextPosX(250);
    bar->SetWidth(100);
    EXPECT_EQ(bar->TextPosX(), 250);
}

TEST_F(BarOnFormState, ColorSchemeBackToBlackWhiteGrey)
{
    // Black, white and grey is the default scheme and writing the current scheme does nothing, so
    // the test has to leave it first for the way back to be exercised.
    bar->SetColorScheme(csSystem);
    bar->SetColorScheme(csBWG);
    EXPECT_EQ(bar->FrameShadowColor(), 0x808080);
    EXPECT_EQ(bar->FrameLightColor(), 0xFFFFFF);
}

// ---------------------------------------------------------------- pictures

TEST_F(BarOnFormState, PictureLoadsAndFailedLoadsChangeNothing)
{
    TempFile good("good.bmp", bmpBytes(2, 2, {clRed, clLime, clBlue, clWhite}));
    TempFile other("other.bmp", bmpBytes(1, 1, {clYellow}));
    // A PNG under a bitmap's name is not a bitmap.
    TempFile png("fake.bmp", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'});

    bar->SetBackGroundImg("/nonexistent/missing.bmp");
    EXPECT_EQ(bar->BackGroundImg(), "");
    // A failed load still repaints once, although neither the name nor the picture has changed.
    EXPECT_EQ(bar->Paints, 1);

    bar->SetBackGroundImg(good.Path());
    EXPECT_EQ(bar->BackGroundImg(), good.Path());
    EXPECT_EQ(bar->BackgroundBitmap()->Width(), 2);

    // Two kinds of failure, a file that is absent and one whose content is wrong. In both, name
    // and picture must stay together as the last good pair.
    for (const std::string& bad : {std::string("/nonexistent/missing.bmp"), png.Path()}) {
        bar->SetBackGroundImg(bad);
        EXPECT_EQ(bar->BackGroundImg(), good.Path()) << bad;
        EXPECT_EQ(bar->BackgroundBitmap()->Width(), 2) << bad;
    }

    bar->SetBackGroundImg(""); // stops drawing but keeps the picture
    EXPECT_EQ(bar->BackGroundImg(), "");
    EXPECT_EQ(bar->BackgroundBitmap()->Width(), 2);

    bar->SetBackGroundImg(other.Path());
    EXPECT_EQ(bar->BackgroundBitmap()->Width(), 1);
    // Earlier writes in this test have painted as well, so the reload is measured against the
    // count so far.
    const int paints = bar->Paints;
    bar->SetBackGroundImg(other.Path()); // the same name reloads and repaints
    EXPECT_EQ(bar->Paints, paints + 1);
}

TEST(Bitmap, HugeClaimedSizeIsRefusedWithoutAllocating)
{
    std::vector<std::uint8_t> bytes = bmpBytes(1, 1, {clRed});
    // Bytes 18 to 21 of a BMP file hold the width, lowest byte first. Multiplying this one by the
    // bytes per pixel would overflow a 32-bit int, so the size has to be checked before any row
    // length is worked out from it.
    bytes[18] = 0xFF, bytes[19] = 0xFF, bytes[20] = 0xFF, bytes[21] = 0x7F; // width 2^31 - 1
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromMemory(bytes.data(), bytes.size()), EInvalidGraphic);
    EXPECT_EQ(bitmap.Width(), 0);
    // Asks for 10^10 pixels, more than 32 bits can count. A size requested by code gives a
    // different exception from a bad file.
    EXPECT_THROW(bitmap.SetSize(100000, 100000), EOutOfResources);
}

TEST(Bitmap, FileWhosePixelRowsEndEarlyIsRefused)
{
    std::vector<std::uint8_t> bytes = bmpBytes(4, 4, std::vector<TColor>(16, clRed));
    bytes.resize(bytes.size() - 5); // the last row is cut short
    TBitmap bitmap;
    // Gives the bitmap a size of its own, so that a failed load can be seen to leave it at 2 wide.
    bitmap.SetSize(2, 1);
    EXPECT_THROW(bitmap.LoadFromMemory(bytes.data(), bytes.size()), EInvalidGraphic);
    EXPECT_EQ(bitmap.Width(), 2);
    // The five bytes return as zeros. That is enough for the load to succeed, because the length
    // is checked here and not the last pixels.
    bytes.resize(bytes.size() + 5);
    bitmap.LoadFromMemory(bytes.data(), bytes.size());
    EXPECT_EQ(bitmap.Width(), 4);
}

// ---------------------------------------------------------------- copying

TEST_F(BarOnFormState, AssignCopiesTheLookButNotTheTimerOrPlatformState)
{
    TempFile picture("assign.bmp", bmpBytes(3, 1, {clRed, clLime, clBlue}));
    TempFile other("assign2.bmp", bmpBytes(1, 1, {clYellow}));
    auto* source = new TProgBar(form.get());
    source->SetParent(form.get());
    // A size unlike bar's 300 by 28, so a copied width would show.
    source->SetBounds(0, 40, 50, 20);
    source->SetColorScheme(csSystem);
    source->SetColorMin(clLime);
    // Must follow SetColorMin, which rebuilds the map and would discard this entry.
    source->SetColorMap(9, clAqua);
    source->SetMarginLeft(7);
    source->SetMax(500);
    source->SetValue(350);
    source->SetTextAngle(90);
    source->SetTextAlignment(taRightJustify);
    source->SetBackGroundImg(picture.Path());
    source->SetAutoIncStep(5);
    // Both intervals differ from the defaults of 1500 and 700, so copying them would be noticed
    // below.
    source->SetStartInterval(900);
    source->SetRepeatInterval(70);
    source->SetOnAutoInc([](TObject*) {});
    source->SetAutoInc(true);
    source->SetOnShowValue([](TObject*, std::string& text) { text += "!"; });

    bar->SetAutoIncStep(2);
    bar->Paints = 0;
    bar->Assign(source);
    // The whole copy costs one repaint, not one for each property.
    EXPECT_EQ(bar->Paints, 1);
    EXPECT_EQ(bar->FrameShadowColor(), clBtnShadow);
    EXPECT_EQ(bar->ColorScheme(), csSystem);
    EXPECT_EQ(bar->ColorMin(), clLime);
    EXPECT_EQ(bar->ColorMapEntry(9), clAqua);
    EXPECT_EQ(bar->MarginLeft(), 7);
    EXPECT_EQ(bar->Value(), 350);
    EXPECT_EQ(bar->Max(), 500);
    EXPECT_EQ(bar->TextAngle(), 90);
    EXPECT_EQ(bar->TextAlignment(), taRightJustify);
    EXPECT_EQ(bar->BackGroundImg(), picture.Path());
    EXPECT_TRUE(static_cast<bool>(bar->OnShowValue()));
    // The automatic increment is not copied.
    EXPECT_EQ(bar->AutoIncStep(), 2);
    EXPECT_FALSE(bar->AutoInc());
    EXPECT_EQ(bar->StartInterval(), TProgBar(nullptr).StartInterval());
    EXPECT_EQ(bar->RepeatInterval(), TProgBar(nullptr).RepeatInterval());
    EXPECT_FALSE(static_cast<bool>(bar->OnAutoInc()));
    // Stops the timer that the test started on source, now that the checks on the increment are
    // done.
    source->SetAutoInc(false);
    EXPECT_EQ(bar->Width(), 300); // platform state stays
    EXPECT_EQ(bar->BackgroundBitmap()->Width(), 3);

    // Loading a 1 pixel wide picture into source would change bar's width of 3 too if Assign had
    // shared the bitmap instead of copying its content.
    source->SetBackGroundImg(other.Path()); // each bar keeps its own picture
    EXPECT_EQ(bar->BackgroundBitmap()->Width(), 3);
}

TEST_F(BarOnFormState, AssignFromOrToOtherClassesIsAConversionError)
{
    TFont font;
    bar->SetValue(42);
    bar->Paints = 0;
    // Written as try and catch because the message matters too. It names the source's class first
    // and the target's second, so the two directions below must give mirrored texts.
    try {
        bar->Assign(&font);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TProgBar");
    }
    EXPECT_EQ(bar->Value(), 42);
    EXPECT_EQ(bar->Paints, 0);
    try {
        font.Assign(bar);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TProgBar to a TFont");
    }
}

// Bars of a class with class information of its own, and a plain bar whose
// AssignTo a test may call.
class TDerivedBar : public TProgBar {
    KVT_CLASS(TDerivedBar, TProgBar)
public:
    using TProgBar::AssignTo;
    using TProgBar::TProgBar;
};
// Has no class information of its own, so at run time it counts as a TProgBar, and that is the
// name the error message shows for it. The using line makes AssignTo callable from a test.
class TPlainBar : public TProgBar {
public:
    using TProgBar::AssignTo;
    using TProgBar::TProgBar;
};

// The target's class must be the source's class or one of its ancestors. TDerivedBar into TProgBar
// meets this, while TProgBar into TDerivedBar does not and raises the conversion error.
TEST_F(BarOnFormState, AssignToCopiesOnlyIntoTheSourcesOwnClassOrAnAncestor)
{
    // A descendant copies into a plain bar through AssignTo.
    TDerivedBar derived(nullptr);
    derived.SetParent(form.get());
    derived.SetMarginTop(11);
    derived.AssignTo(bar);
    EXPECT_EQ(bar->MarginTop(), 11);

    // A plain bar does not copy into a descendant: the platform refuses.
    TPlainBar plain(nullptr);
    plain.SetParent(form.get());
    plain.SetMarginTop(5);
    try {
        plain.AssignTo(&derived);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TProgBar to a TDerivedBar");
    }
    // Still the 11 set earlier and not plain's 5, so the refusal comes before anything is copied.
    EXPECT_EQ(derived.MarginTop(), 11);
}

// ---------------------------------------------------------------- paint errors

TEST_F(BarOnFormState, EqualRangeFailsThePaintAfterTheValueIsStored)
{
    bar->SetValue(50);
    try {
        // With Min at 0 the range is empty, and the paint divides 50 - 0 by 0. The write stores
        // first and paints second, so the exception reaches the caller with Max already changed.
        bar->SetMax(0);
        FAIL() << "no error";
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(e.Message(), "Floating point division by zero");
    }
    EXPECT_EQ(bar->Max(), 0);
    try {
        // Now the division is 0 by 0, which is an invalid operation and not a division by zero,
        // hence the other exception class. The value must differ from 50, or the write would skip
        // the paint.
        bar->SetValue(0);
        FAIL() << "no error";
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
    EXPECT_EQ(bar->Value(), 0);
}

// ---------------------------------------------------------------- loading

// A form holding one bar, in the stored order: Max before Min.
std::string storedBar(const std::string& Range)
{
    return "object LoadForm: TForm\n  ClientWidth = 320\n  ClientHeight = 40\n"
           "  object Bar1: TProgBar\n    Left = 10\n    Top = 6\n    Width = 300\n    Height = 28\n"
           "    ColorMargin = clLime\n" +
        Range + "  end\nend\n";
}

struct LoadedForm {
    explicit LoadedForm(const std::string& Text)
        : form(dynamic_cast<TForm*>(CreateComponentFromText(Text, nullptr))),
          bar(dynamic_cast<TProgBar*>(form->FindComponent("Bar1")))
    {
    }
    // Declared before bar because members are initialised in declaration order and bar is looked
    // up through form. The form owns the bar, so bar is a plain pointer that must not be deleted.
    std::unique_ptr<TForm> form;
    TProgBar* bar;
};

TEST(ProgBarLoading, StoredRangeThroughAnUnpaintableStateLoadsAndPaintsOnce)
{
    // Max 0 is applied while Min is still 0: no paint could take that.
    LoadedForm loaded(storedBar("    Max = 0\n    Min = -10\n    Value = -5\n"));
    ASSERT_NE(loaded.bar, nullptr);
    EXPECT_EQ(loaded.bar->Max(), 0);
    EXPECT_EQ(loaded.bar->Min(), -10);
    EXPECT_EQ(loaded.bar->Value(), -5);
    EXPECT_FALSE(loaded.bar->ComponentState().Contains(csLoading));

    // Loaded painted it: the same pixels as a bar given the range by code.
    TForm form(nullptr);
    form.SetClientWidth(320);
    form.SetClientHeight(40);
    auto* bar = new TProgBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(10, 6, 300, 28);
    bar->SetColorMargin(clLime);
    // Outside loading each write paints at once, so Min has to move before Max. Setting Max to 0
    // first would meet Min at 0 and throw.
    bar->SetMin(-10);
    bar->SetMax(0);
    bar->SetValue(-5);
    TCanvas* got = loaded.form->Surface()->Canvas();
    TCanvas* want = form.Surface()->Canvas();
    int differing = 0;
    // Covers exactly the bar's rectangle, 300 by 28 pixels from (10, 6). Differences are counted
    // so that a mismatch gives one failure and not thousands.
    for (int y = 6; y < 34; ++y)
        for (int x = 10; x < 310; ++x)
            differing += got->Pixels(x, y) != want->Pixels(x, y);
    EXPECT_EQ(differing, 0);
    // Equal pixels alone would also result if neither bar had been drawn, so one pixel is checked
    // against a known colour.
    EXPECT_EQ(got->Pixels(12, 20), clLime); // the margin: the loaded bar was painted
}

TEST(ProgBarLoading, RangeStillEmptyAfterLoadingIsReportedAndTheFormLoads)
{
    struct Report {
        TObject* Sender;
        // Copied out as text because the exception is only borrowed for the duration of the
        // handler.
        std::string ClassName;
    };
    std::vector<Report> reports;
    Application->SetOnException([&](TObject* Sender, const Exception& E) {
        reports.push_back({Sender, E.ClassName()});
    });
    // Value keeps its default 10, so the paint after loading divides 10 - 5 by 0. The error goes
    // to the application's handler with the bar as sender and does not stop the form from being
    // created.
    LoadedForm loaded(storedBar("    Max = 5\n    Min = 5\n"));
    // The handler refers to the local reports, so it is removed before the ASSERT lines, which may
    // leave the function early.
    Application->SetOnException({});
    ASSERT_NE(loaded.bar, nullptr);
    EXPECT_EQ(loaded.bar->Max(), 5);
    EXPECT_EQ(loaded.bar->Min(), 5);
    // An ASSERT, since the next lines index the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Sender, loaded.bar);
    EXPECT_EQ(reports[0].ClassName, "EZeroDivide");
}

// Here the bar is the root of the text and has no parent. Loading must skip the paint altogether:
// an attempt would fail for want of a parent and be counted in reports.
TEST(ProgBarLoading, BarReadWithoutParentLoadsUnpainted)
{
    int reports = 0;
    Application->SetOnException([&](TObject*, const Exception&) { ++reports; });
    std::unique_ptr<TComponent> root(CreateComponentFromText("object Bar1: TProgBar\n  Value = 5\nend\n", nullptr));
    Application->SetOnException({});
    auto* bar = dynamic_cast<TProgBar*>(root.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Value(), 5);
    EXPECT_EQ(reports, 0);
}

TEST_F(BarOnFormState, WritersWhileLoadingStoreAndClampButLeaveThePaintToLoaded)
{
    bar->BeginLoading();
    // Outside loading this would throw, as 10 - 0 would be divided by 0. The next write makes the
    // range -10 to 0, which can be painted.
    bar->SetMax(0); // Min 0, Value 10: unpaintable
    bar->SetMin(-10);
    bar->SetColorMin(clBlack);
    bar->SetColorMax(clWhite);
    bar->SetTextPosX(500); // against the width at the write
    // Comes after the position on purpose: 500 was clamped to the old width of 300 and stays
    // there, although it would fit in 600.
    bar->SetWidth(600);
    bar->SetTextAngle(400);
    bar->SetColorScheme(csSystem);
    bar->SetBackGroundImg("");
    bar->SetTextVisible(false);
    EXPECT_EQ(bar->Paints, 0);
    EXPECT_EQ(bar->Max(), 0);
    EXPECT_EQ(bar->Min(), -10);
    // Reading an entry during loading already gives the new gradient, so the map does not wait for
    // the paint that is held back.
    EXPECT_EQ(bar->ColorMapEntry(512), InterpolateColor(clBlack, clWhite, 512.0 / 1023));
    EXPECT_EQ(bar->TextPosX(), 300);
    EXPECT_EQ(bar->TextAngle(), 360);
    EXPECT_EQ(bar->FrameShadowColor(), clBtnShadow);

    // One paint stands for all the writes above, and from here on each change paints at once
    // again, as the next write shows.
    bar->Loaded();
    EXPECT_EQ(bar->Paints, 1);
    bar->SetValue(-5);
    EXPECT_EQ(bar->Paints, 2);
}

TEST(ProgBarPaint, BarWithoutParentFailsAtTheCopy)
{
    TProgBar bar(nullptr);
    // The error text quotes the control's name, so the bar needs one.
    bar.SetName("PBar1");
    try {
        bar.SetValue(20);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Control 'PBar1' has no parent window");
    }
    // The value is stored before the paint is tried, so the failed write still leaves 20 and not
    // the default 10.
    EXPECT_EQ(bar.Value(), 20);
}

} // namespace
