// The progress bar's busy mode: a block travelling on timer 2, driven by a manual clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <FormReader.h>
#include <TimerService.h>

#include "BarFixture.h"
#include "PixelMap.h"

using namespace kvt::test;

namespace {

constexpr TColor sentinel = clFuchsia; // the form around the bar; must survive

class BarBusy : public BarOnForm {
protected:
    void SetUp() override
    {
        win32::InstallTimerService(clock);
        Application->SetOnException([this](TObject*, const Exception& E) { reported.push_back(E.Message()); });
        BarOnForm::SetUp();
        form->SetColor(sentinel);
        form->Update();
        bar->SetTextVisible(false);
        bar->SetFrameStyleInner(fsNone);
        bar->SetFrameStyleOuter(fsNone);
        bar->SetColorMargin(clSilver);
        bar->SetColorBackGnd(clMaroon);
        bar->SetColorMin(clLime);
        bar->SetColorGrid(clNavy);
    }
    void TearDown() override { Application->SetOnException({}); }
    // A bar of one inner row (or column) with margins of 1.
    void smallBar(int W, int H)
    {
        bar->SetBounds(3, 2, W, H);
        bar->SetMarginLeft(1);
        bar->SetMarginTop(1);
        bar->SetMarginRight(1);
        bar->SetMarginBottom(1);
    }
    // The bar's area and one pixel around it.
    std::vector<std::string> map() const
    {
        form->Update();
        return pixelMap(form->Surface()->Canvas(), bar->Left() - 1, bar->Top() - 1, bar->Width() + 2, bar->Height() + 2,
                        {{sentinel, '#'}, {clSilver, 'M'}, {clMaroon, 'B'}, {clLime, 'C'}, {clNavy, 'G'}});
    }
    // Every pixel of the bar, for comparing two paints.
    std::vector<TColor> pixels() const
    {
        std::vector<TColor> all;
        for (int y = 0; y < bar->Height(); ++y)
            for (int x = 0; x < bar->Width(); ++x)
                all.push_back(pixel(x, y));
        return all;
    }
    void steps(int Count) { clock.Advance(static_cast<std::uint64_t>(Count) * TProgBar::BusyInterval); }
    bool busyTimerRuns() const { return clock.Running(bar->TimerWindow(), TProgBar::BusyTimerId); }

    win32::ManualClock clock;
    std::vector<std::string> reported;
};

// Maps of one size, next to each other, a space between.
std::vector<std::string> sideBySide(const std::vector<std::vector<std::string>>& Maps)
{
    std::vector<std::string> rows(Maps.front().size());
    for (const auto& m : Maps)
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] += (rows[y].empty() ? "" : " ") + m[y];
    return rows;
}

// ---------------------------------------------------------------- the block

// 13 inner pixels: the block is 3 long (13 / 5 to the nearest pixel) and
// travels 10, one fifth of a pixel a step, halves going to even.
TEST_F(BarBusy, BlockTravelsRightwardAndBackOnTheClock)
{
    smallBar(15, 3);
    bar->SetBusy(true);
    EXPECT_TRUE(busyTimerRuns());
    EXPECT_EQ(clock.Period(bar->TimerWindow(), TProgBar::BusyTimerId), 40u);
    // clang-format off
    EXPECT_PIXELS(map(), // step 0: at the base
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MCCCBBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    steps(2);
    // clang-format off
    EXPECT_PIXELS(map(), // step 2: 0.4 of a pixel
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MCCCBBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    steps(1);
    // clang-format off
    EXPECT_PIXELS(map(), // step 3: 0.6
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MBCCCBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    steps(47);
    EXPECT_EQ(bar->BusyStep(), 50);
    // clang-format off
    EXPECT_PIXELS(map(), // step 50: at the leading edge
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MBBBBBBBBBBCCCM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    steps(3);
    // clang-format off
    EXPECT_PIXELS(map(), // step 53: 9.4 on the way back
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MBBBBBBBBBCCCBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    steps(47);
    EXPECT_EQ(bar->BusyStep(), 0);
    // clang-format off
    EXPECT_PIXELS(map(), // step 100 is step 0
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MCCCBBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    EXPECT_TRUE(reported.empty());
}

TEST_F(BarBusy, BlockTravelsUpwardFromTheBottom)
{
    smallBar(3, 15);
    bar->SetDirection(dirUpward);
    bar->SetBusy(true);
    const auto step0 = map();
    steps(3);
    const auto step3 = map();
    steps(47);
    const auto step50 = map();
    steps(3);
    const auto step53 = map();
    // clang-format off
    EXPECT_PIXELS(sideBySide({step0, step3, step50, step53}),
                  "##### ##### ##### #####",
                  "#MMM# #MMM# #MMM# #MMM#",
                  "#MBM# #MBM# #MCM# #MBM#",
                  "#MBM# #MBM# #MCM# #MCM#",
                  "#MBM# #MBM# #MCM# #MCM#",
                  "#MBM# #MBM# #MBM# #MCM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MCM# #MBM# #MBM#",
                  "#MCM# #MCM# #MBM# #MBM#",
                  "#MCM# #MCM# #MBM# #MBM#",
                  "#MCM# #MBM# #MBM# #MBM#",
                  "#MMM# #MMM# #MMM# #MMM#",
                  "##### ##### ##### #####");
    // clang-format on
}

TEST_F(BarBusy, BlockTravelsDownwardFromTheTop)
{
    smallBar(3, 15);
    bar->SetDirection(dirDownward);
    bar->SetBusy(true);
    const auto step0 = map();
    steps(3);
    const auto step3 = map();
    steps(47);
    const auto step50 = map();
    steps(3);
    const auto step53 = map();
    // clang-format off
    EXPECT_PIXELS(sideBySide({step0, step3, step50, step53}),
                  "##### ##### ##### #####",
                  "#MMM# #MMM# #MMM# #MMM#",
                  "#MCM# #MBM# #MBM# #MBM#",
                  "#MCM# #MCM# #MBM# #MBM#",
                  "#MCM# #MCM# #MBM# #MBM#",
                  "#MBM# #MCM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MBM#",
                  "#MBM# #MBM# #MBM# #MCM#",
                  "#MBM# #MBM# #MCM# #MCM#",
                  "#MBM# #MBM# #MCM# #MCM#",
                  "#MBM# #MBM# #MCM# #MBM#",
                  "#MMM# #MMM# #MMM# #MMM#",
                  "##### ##### ##### #####");
    // clang-format on
}

// The grid keeps the places a bar gives it; the block moves under it.
TEST_F(BarBusy, GridLinesCrossTheBlockWhereTheBarWouldHaveThem)
{
    smallBar(15, 3);
    bar->SetGridDist(3); // rightward lines at columns 1, 4, 7, 10, 13
    bar->SetBusy(true);
    const auto right0 = map();
    steps(3);
    const auto right3 = map();
    steps(5);
    const auto right8 = map();
    // clang-format off
    EXPECT_PIXELS(sideBySide({right0, right3, right8}),
                  "################# ################# #################",
                  "#MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM#",
                  "#MGCCBBBBBBBBBBM# #MBCCGBBBBBBBBBM# #MBBCGCBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM#",
                  "################# ################# #################");
    // clang-format on

    bar->SetBusy(false);
    bar->SetDirection(dirLeftward); // lines at columns 14 (in the margin), 11, 8, 5, 2
    bar->SetBusy(true);
    const auto left0 = map();
    steps(3);
    const auto left3 = map();
    steps(47);
    const auto left50 = map();
    // clang-format off
    EXPECT_PIXELS(sideBySide({left0, left3, left50}),
                  "################# ################# #################",
                  "#MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM#",
                  "#MBBBBBBBBBBGCCM# #MBBBBBBBBBCGCBM# #MCGCBBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM# #MMMMMMMMMMMMMMM#",
                  "################# ################# #################");
    // clang-format on
}

// The block's length is a fifth of the inner length to the nearest pixel,
// at least one; with no inner length nothing is drawn and nothing fails.
TEST_F(BarBusy, BlockLengthFollowsTheInnerLength)
{
    struct Case {
        int Width, MarginRight; // margin left 1; inner length Width - 1 - MarginRight
        int Length;             // block pixels
    };
    const std::vector<Case> cases = {
        {2, 1, 0},  // no inner length
        {2, 4, 0},  // a negative one
        {3, 1, 1},  // 1: the block stands still, it fills the bar
        {6, 1, 1},  // 4: 0.8 is less than one pixel
        {9, 1, 1},  // 7: 1.4
        {10, 1, 2}, // 8: 1.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width * 10 + c.MarginRight);
        bar->SetBusy(false);
        smallBar(c.Width, 3);
        bar->SetMarginRight(c.MarginRight);
        bar->SetBusy(true);
        for (int step : {0, 50}) {
            int lit = 0, first = -1;
            for (int x = 0; x < bar->Width(); ++x)
                if (pixel(x, 1) == clLime) {
                    ++lit;
                    first = first < 0 ? x : first;
                }
            EXPECT_EQ(lit, c.Length) << "step " << step;
            if (c.Length > 0) {
                const int inner = c.Width - 1 - c.MarginRight;
                EXPECT_EQ(first, step == 0 ? 1 : 1 + inner - c.Length) << "step " << step;
            }
            steps(50);
        }
    }
    EXPECT_TRUE(reported.empty());
}

// Margins at the ends of int: the block and its grid stay within the
// bitmap's bounds and the arithmetic within 64 bits (UBSan watches).
TEST_F(BarBusy, ExtremeMarginsPaintOnlyTheBar)
{
    bar->SetBounds(3, 2, 40, 12);
    bar->SetShowColorGradient(true);
    bar->SetGridDist(2);
    bar->SetBusy(true);
    for (TDirection direction : {dirUpward, dirDownward, dirLeftward, dirRightward}) {
        bar->SetDirection(direction);
        for (int margin : {INT_MIN, INT_MAX, -7, 0}) {
            SCOPED_TRACE(std::to_string(direction) + " " + std::to_string(margin));
            bar->SetMarginLeft(margin);
            bar->SetMarginBottom(margin);
            bar->SetMarginRight(-(margin / 2));
            steps(17);
            const auto rows = map();
            EXPECT_EQ(rows.front(), std::string(rows.front().size(), '#'));
            EXPECT_EQ(rows.back(), std::string(rows.back().size(), '#'));
            for (const std::string& row : rows) {
                EXPECT_EQ(row.front(), '#');
                EXPECT_EQ(row.back(), '#');
            }
        }
    }
    EXPECT_TRUE(reported.empty());
}

// The block's lines take the colours a bar of the block's length would have,
// in each mode, counted from the block's base side.
TEST_F(BarBusy, GradientBlockIsColouredAsABarOfItsLength)
{
    bar->SetBounds(3, 2, 300, 28); // inner 292: a block of 58, travelling 234
    indexColorMap(bar);
    bar->SetShowColorGradient(true);
    struct Stop {
        int Step, Offset; // 234 x step / 50, to the nearest pixel
    };
    const std::vector<Stop> stops = {{0, 0}, {10, 47}, {50, 234}};
    for (TDirection direction : {dirRightward, dirLeftward}) {
        for (TColorMapping mode : {cgmCover, cgmStretch, cgmMove}) {
            SCOPED_TRACE(std::to_string(direction) + " " + std::to_string(mode));
            bar->SetDirection(direction);
            bar->SetColorMapMode(mode);
            bar->SetValue(20); // a bar of 58
            const auto along = [&](int Offset, int I) {
                return entryOf(pixel(direction == dirRightward ? 4 + Offset + I : 295 - Offset - I, 10));
            };
            std::vector<int> barEntries;
            for (int i = 0; i < 58; ++i)
                barEntries.push_back(along(0, i));
            bar->SetBusy(true);
            int step = 0;
            for (const Stop& stop : stops) {
                steps(stop.Step - step);
                step = stop.Step;
                std::vector<int> blockEntries;
                for (int i = 0; i < 58; ++i)
                    blockEntries.push_back(along(stop.Offset, i));
                EXPECT_EQ(blockEntries, barEntries) << "step " << stop.Step;
                // Just outside the block: background, or the margin at either end.
                EXPECT_EQ(pixel(direction == dirRightward ? 4 + stop.Offset + 58 : 295 - stop.Offset - 58, 10),
                          stop.Offset == 234 ? clSilver : clMaroon);
                EXPECT_EQ(pixel(direction == dirRightward ? 3 + stop.Offset : 296 - stop.Offset, 10),
                          stop.Offset == 0 ? clSilver : clMaroon);
            }
            bar->SetBusy(false);
        }
    }
}

// ---------------------------------------------------------------- what busy leaves out

TEST_F(BarBusy, NoValueTextAndNoRangeWhileBusy)
{
    bar->SetBounds(3, 2, 300, 28);
    bar->SetBusy(true);
    const auto hidden = pixels();
    int shown = 0;
    bar->SetOnShowValue([&](TObject*, std::string&) { ++shown; });
    bar->Font()->SetColor(clWhite);
    bar->SetTextVisible(true);
    EXPECT_EQ(pixels(), hidden);
    EXPECT_EQ(shown, 0);

    // Min, Max and Value are not read: an empty range paints and ticks.
    EXPECT_NO_THROW(bar->SetMax(0));
    EXPECT_NO_THROW(bar->SetValue(0));
    steps(5);
    EXPECT_EQ(bar->BusyStep(), 5);
    EXPECT_TRUE(reported.empty());

    // Off, the bar is painted as ever, and so fails; timer 2 is stopped first.
    EXPECT_THROW(bar->SetBusy(false), EInvalidOp);
    EXPECT_FALSE(busyTimerRuns());
    EXPECT_EQ(shown, 0);
    bar->SetMax(100);
    EXPECT_EQ(shown, 1);
}

// What a screen reader learns of a bar is the text its last paint drew, and
// asking runs no handler; a hidden or busy bar shows no text and has no name.
TEST_F(BarBusy, AccessibleNameIsTheTextLastDrawn)
{
    int calls = 0;
    bar->SetOnShowValue([&](TObject*, std::string& Text) { Text += " (" + std::to_string(++calls) + ")"; });
    bar->SetTextVisible(true); // one paint
    ASSERT_EQ(calls, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->AccessibleInfo().Name, "10 (1)");
    EXPECT_EQ(bar->ValueText(), "10 (1)");
    bar->SetValue(25);
    EXPECT_EQ(bar->AccessibleInfo().Name, "25 (2)");
    bar->SetBusy(true);
    EXPECT_EQ(bar->AccessibleInfo().Name, "");
    bar->SetBusy(false);
    bar->SetTextVisible(false);
    EXPECT_EQ(bar->AccessibleInfo().Name, "");
    EXPECT_EQ(bar->AccessibleInfo().Value, 25.0);
    EXPECT_EQ(calls, 3); // the paint that switched Busy off
}

TEST_F(BarBusy, SwitchingOffPaintsTheBarAsBeforeAndLeavesTimerOneAlone)
{
    bar->SetBounds(3, 2, 300, 28);
    bar->SetTextVisible(true);
    bar->SetShowColorGradient(true);
    bar->SetGridDist(7);
    bar->SetAutoInc(true);
    clock.Advance(100);
    const auto before = pixels();
    const auto autoIncDue = clock.DueTime(bar->TimerWindow(), TProgBar::TimerId);

    bar->SetBusy(true);
    EXPECT_NE(pixels(), before);
    steps(7);
    EXPECT_EQ(clock.DueTime(bar->TimerWindow(), TProgBar::TimerId), autoIncDue);
    bar->Paints = 0;
    bar->SetBusy(true); // unchanged: nothing at all
    EXPECT_EQ(bar->Paints, 0);

    bar->SetBusy(false);
    EXPECT_EQ(bar->Paints, 1);
    EXPECT_FALSE(busyTimerRuns());
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(clock.DueTime(bar->TimerWindow(), TProgBar::TimerId), autoIncDue);
    EXPECT_EQ(bar->Value(), 10); // no timer-2 message stepped the value
    // While Busy is off, timer 2's id is like any other: a timer message steps the value.
    win32::SendMessageA(bar->TimerWindow(), win32::WM_TIMER, TProgBar::BusyTimerId, 0);
    EXPECT_EQ(bar->Value(), 11);
    bar->SetValue(10);
    steps(3);
    EXPECT_EQ(pixels(), before);

    // On again, the block starts from the base.
    bar->SetBusy(true);
    EXPECT_EQ(bar->BusyStep(), 0);
}

// The automatic increment goes on counting behind the block.
TEST_F(BarBusy, AutoIncKeepsCountingWhileBusy)
{
    int calls = 0;
    bar->SetOnAutoInc([&](TObject*) { ++calls; });
    bar->SetAutoInc(true);
    bar->SetBusy(true);
    clock.Advance(1500 + 700);
    EXPECT_EQ(bar->Value(), 12);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bar->BusyStep(), 2200 / 40);
    bar->SetAutoInc(false); // each switch keeps to its own timer
    EXPECT_TRUE(busyTimerRuns());
    bar->SetAutoInc(true);
    bar->SetBusy(false);
    EXPECT_TRUE(clock.Running(bar->TimerWindow(), TProgBar::TimerId));
}

// ---------------------------------------------------------------- failures and life

TEST_F(BarBusy, FailedTimerStartNamesTheBarAndLeavesTheBlockAtTheBase)
{
    smallBar(15, 3);
    bar->SetAutoInc(true);
    const auto autoIncDue = clock.DueTime(bar->TimerWindow(), TProgBar::TimerId);
    clock.FailNextSetTimer();
    try {
        bar->SetBusy(true);
        FAIL() << "no error";
    } catch (const EROZEruvIvi& e) {
        EXPECT_EQ(e.Message(), "Component \"PBar1\": no timer available for the busy block");
    }
    EXPECT_TRUE(bar->Busy());
    EXPECT_FALSE(busyTimerRuns());
    EXPECT_EQ(clock.DueTime(bar->TimerWindow(), TProgBar::TimerId), autoIncDue);
    steps(5);
    // clang-format off
    EXPECT_PIXELS(map(),
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MCCCBBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
    // Off and on again retries.
    bar->SetBusy(false);
    bar->SetBusy(true);
    steps(3);
    EXPECT_EQ(bar->BusyStep(), 3);
}

TEST_F(BarBusy, DesignedBarShowsTheBlockButRunsNoTimer)
{
    smallBar(15, 3);
    bar->SetDesigning(true);
    bar->SetBusy(true);
    EXPECT_EQ(clock.RunningCount(), 0);
    steps(10);
    // clang-format off
    EXPECT_PIXELS(map(),
                  "#################",
                  "#MMMMMMMMMMMMMMM#",
                  "#MCCCBBBBBBBBBBM#",
                  "#MMMMMMMMMMMMMMM#",
                  "#################");
    // clang-format on
}

TEST_F(BarBusy, AssignCopiesNeitherBusyNorItsTimer)
{
    auto* other = new CountingBar(form.get());
    other->SetParent(form.get());
    other->SetTop(40);
    bar->SetTextFormat("%p %");
    bar->SetBusy(true);
    steps(4);

    other->Assign(bar);
    EXPECT_FALSE(other->Busy());
    EXPECT_EQ(other->TextFormat(), "%p %");
    EXPECT_FALSE(clock.Running(other->TimerWindow(), TProgBar::BusyTimerId));
    EXPECT_TRUE(busyTimerRuns());

    bar->Assign(other); // the receiving busy bar stays busy, at its step
    EXPECT_TRUE(bar->Busy());
    EXPECT_EQ(bar->BusyStep(), 4);
    EXPECT_TRUE(busyTimerRuns());
}

TEST_F(BarBusy, StoredDefinitionStartsTheBlock)
{
    std::unique_ptr<TComponent> root(CreateComponentFromText(R"(object F: TForm
  ClientWidth = 200
  ClientHeight = 40
  object B: TProgBar
    Busy = True
    TextFormat = '%v of %m'
  end
end)",
                                                             nullptr));
    auto* stored = dynamic_cast<TProgBar*>(root->FindComponent("B"));
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->Busy());
    EXPECT_EQ(stored->TextFormat(), "%v of %m");
    EXPECT_TRUE(clock.Running(stored->TimerWindow(), TProgBar::BusyTimerId));
    steps(2);
    EXPECT_EQ(stored->BusyStep(), 2);
}

} // namespace
