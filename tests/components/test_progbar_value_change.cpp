// OnValueChange: raised once for each change of Value, whatever made it, and
// before the repaint; never for a write that stores nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <Forms.h>
#include <TimerService.h>

#include "BarFixture.h"

namespace {

using kvt::test::BarOnForm;

class ProgBarValueChange : public BarOnForm {
protected:
    void SetUp() override
    {
        win32::InstallTimerService(clock);
        BarOnForm::SetUp();
        bar->SetOnValueChange([this](TObject* Sender) {
            EXPECT_EQ(Sender, bar);
            seen.push_back({bar->Value(), bar->Paints});
        });
    }
    void TearDown() override { win32::RestoreDefaultTimerService(); }

    struct Seen {
        double Value;
        int PaintsBefore;
    };
    win32::ManualClock clock;
    std::vector<Seen> seen;
};

TEST_F(ProgBarValueChange, WritesThatStoreAValue)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double Write;
        bool Raised;
    };
    const Case cases[] = {{10, false},  {20, true},   {20, false},  {nan, false},
                          {-0.0, true}, {0.0, false}, {1e300, true}};
    for (const Case& c : cases) {
        const std::size_t before = seen.size();
        const int paints = bar->Paints;
        bar->SetValue(c.Write);
        EXPECT_EQ(seen.size(), before + (c.Raised ? 1 : 0)) << c.Write;
        if (c.Raised) {
            EXPECT_EQ(seen.back().Value, c.Write);
            EXPECT_EQ(seen.back().PaintsBefore, paints); // raised before the repaint
        }
    }
}

TEST_F(ProgBarValueChange, AutomaticStepsAndAssign)
{
    bar->SetStartInterval(100);
    bar->SetRepeatInterval(50);
    bar->SetAutoIncStep(2.5);
    bar->SetAutoInc(true);
    clock.Advance(200);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Value, 12.5);
    EXPECT_EQ(seen[2].Value, 17.5);

    // A step too small to move the value is no change.
    bar->SetValue(1e20);
    ASSERT_EQ(seen.size(), 4u);
    clock.Advance(200);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(bar->Value(), 1e20);
    bar->SetAutoInc(false);

    TProgBar other(form.get());
    other.SetParent(form.get());
    other.SetValue(bar->Value());
    bar->Assign(&other);
    EXPECT_EQ(seen.size(), 4u);
    other.SetValue(64);
    bar->Assign(&other);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back().Value, 64.0);
}

} // namespace

namespace {

// A step that is not a number is never stored, so every step still moves the
// value and is reported once; no paint fails.
TEST_F(ProgBarValueChange, ANotANumberStepIsIgnoredAndEachStepReportedOnce)
{
    bar->SetStartInterval(100);
    bar->SetRepeatInterval(50);
    int failures = 0;
    Application->SetOnException([&](TObject*, const Exception&) { ++failures; });
    const double step = bar->AutoIncStep();
    bar->SetAutoIncStep(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar->AutoIncStep(), step);
    const double start = bar->Value();
    bar->SetAutoInc(true);
    clock.Advance(250); // steps at 100, 150, 200 and 250
    bar->SetAutoInc(false);
    Application->SetOnException(nullptr);
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(bar->Value(), start + 4 * step);
}

} // namespace
