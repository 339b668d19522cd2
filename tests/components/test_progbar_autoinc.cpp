// The progress bar's automatic increment, driven by a manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <Forms.h>
#include <TimerService.h>
#include <Win32.h>

#include "KVT_ProgBar.h"

namespace {

using win32::UINT;

// Gives each test a form with one bar on a clock that moves when the test advances it, so
// intervals are checked to the millisecond without waiting. Exceptions that reach the application
// are collected in reported.
class ProgBarAutoInc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock goes in before the bar is created, so the bar's timers run on it from the
        // start.
        win32::InstallTimerService(clock);
        Application->SetOnException([this](TObject* Sender, const Exception& E) {
            reported.push_back({Sender, E.ClassName(), E.Message()});
        });
        form = new TForm(nullptr);
        form->SetClientWidth(400);
        form->SetClientHeight(100);
        bar = newBar();
    }

    void TearDown() override
    {
        // The form takes its bars with it while the manual clock is still installed. The handler,
        // which captures this fixture, and the clock, which is a member of it, are then detached
        // before the fixture itself goes away.
        delete form;
        Application->SetOnException({});
        win32::RestoreDefaultTimerService();
    }

    // The form owns the new bar, which is already in the component count when the name is built:
    // the first bar on an empty form is PBar1, a second one beside it PBar2.
    TProgBar* newBar()
    {
        auto* b = new TProgBar(form);
        b->SetParent(form);
        b->SetName("PBar" + std::to_string(form->ComponentCount()));
        return b;
    }

    // Empty when the timer is not running.
    std::optional<UINT> timerPeriod() const { return clock.Period(bar->TimerWindow(), TProgBar::TimerId); }
    std::optional<std::uint64_t> dueIn() const
    {
        // The clock gives an absolute due time; subtracting the present time leaves the
        // milliseconds still to wait, whatever earlier steps have used up.
        const auto due = clock.DueTime(bar->TimerWindow(), TProgBar::TimerId);
        return due ? std::optional<std::uint64_t>(*due - clock.Now()) : std::nullopt;
    }

    // Holds copies of the exception's texts, because the exception object does not outlive its
    // handling.
    struct Report {
        TObject* Sender;
        std::string ClassName;
        std::string Message;
    };

    win32::ManualClock clock;
    std::vector<Report> reported;
    TForm* form = nullptr;
    TProgBar* bar = nullptr;
};

// ---------------------------------------------------------------- transitions

enum class Act { AutoIncOn, AutoIncOff, StartInterval, RepeatInterval, WriteOnAutoInc, Advance, FailNextStart };

// One action and the state expected right after it. Arg is the interval to write or the
// milliseconds to advance; the other actions ignore it and the rows give 0.
struct Step {
    Act Action;
    int Arg;
    // State after the step. Period 0: no timer runs (DueIn is then not checked).
    UINT Period;
    int DueIn;
    bool StartPhase;
    double Value;
    bool Throws = false; // the write itself raises the timer failure
    int Reported = 0;    // exceptions that have reached the application so far
};

// The steps run in order on a new bar, which starts with value 10, a start interval of 1500, a
// repeat interval of 700 and a step of 1.
struct Scenario {
    const char* Name;
    std::vector<Step> Steps;
};

// In the rows, a start interval write enters the start phase, a repeat interval or OnAutoInc write
// leaves it, and switching on enters it again. Advancing 1900 from switching on passes the delay
// and 400 of the first 700, so 300 remain. A start that fails inside a write throws to the caller;
// one that fails at the end of the delay is reported to the application instead. A scenario must
// use up each failure it arms, because the clock is shared with the scenarios after it.
const std::vector<Scenario> transitionScenarios = {
    {"OffThenStartDelayThenRepeating",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 1499, 1500, 1, true, 10},
         {Act::Advance, 1, 700, 700, false, 11},
         {Act::Advance, 700, 700, 700, false, 12},
         {Act::AutoIncOff, 0, 0, 0, false, 12},
         {Act::Advance, 5000, 0, 0, false, 12},
     }},
    {"IntervalsWrittenWhileOffOnlySetThePhase",
     {
         {Act::RepeatInterval, 300, 0, 0, false, 10},
         {Act::StartInterval, 400, 0, 0, true, 10},
         {Act::WriteOnAutoInc, 0, 0, 0, false, 10},
         {Act::AutoIncOn, 0, 400, 400, true, 10},
     }},
    {"IntervalsWrittenDuringTheStartDelay",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 1000, 1500, 500, true, 10},
         {Act::StartInterval, 800, 800, 800, true, 10}, // counts from now
         {Act::Advance, 100, 800, 700, true, 10},
         {Act::RepeatInterval, 300, 300, 300, false, 10}, // the delay is cut short
         {Act::Advance, 300, 300, 300, false, 11},
     }},
    {"OnAutoIncWrittenDuringTheStartDelayEndsIt",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 200, 1500, 1300, true, 10},
         {Act::WriteOnAutoInc, 0, 700, 700, false, 10},
         {Act::Advance, 699, 700, 1, false, 10},
         {Act::Advance, 1, 700, 700, false, 11},
     }},
    {"IntervalsWrittenWhileRepeating",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 1500, 700, 700, false, 11},
         {Act::Advance, 300, 700, 400, false, 11},
         {Act::RepeatInterval, 500, 500, 500, false, 11},
         {Act::WriteOnAutoInc, 0, 500, 500, false, 11},    // even the same handler restarts
         {Act::StartInterval, 1000, 1000, 1000, true, 11}, // the next step waits the delay again
         {Act::Advance, 1000, 500, 500, false, 12},
         {Act::Advance, 500, 500, 500, false, 13},
     }},
    {"OffDuringTheStartDelayKeepsThePhase",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 100, 1500, 1400, true, 10},
         {Act::AutoIncOff, 0, 0, 0, true, 10},
         {Act::Advance, 5000, 0, 0, true, 10},
     }},
    {"TicksWhileRepeatingStartNoTimer",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 1500, 700, 700, false, 11},
         {Act::FailNextStart, 0, 700, 700, false, 11},
         {Act::Advance, 1400, 700, 700, false, 13}, // the pending failure is left for a start
         {Act::RepeatInterval, 300, 0, 0, false, 13, true},
     }},
    {"OffAndOnAgainWaitsTheFullDelay",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::Advance, 1900, 700, 300, false, 11},
         {Act::AutoIncOff, 0, 0, 0, false, 11},
         {Act::AutoIncOn, 0, 1500, 1500, true, 11},
         {Act::Advance, 1500, 700, 700, false, 12},
     }},
    {"StalledByAFailedStartAndRecovered",
     {
         {Act::FailNextStart, 0, 0, 0, true, 10},
         {Act::AutoIncOn, 0, 0, 0, true, 10, true},
         {Act::Advance, 5000, 0, 0, true, 10},
         {Act::AutoIncOn, 0, 0, 0, true, 10}, // already on: no retry, no error
         {Act::RepeatInterval, 300, 300, 300, false, 10},
         {Act::Advance, 300, 300, 300, false, 11},
     }},
    {"StalledAtTheEndOfTheDelayAndRetriedByOffAndOn",
     {
         {Act::AutoIncOn, 0, 1500, 1500, true, 10},
         {Act::FailNextStart, 0, 1500, 1500, true, 10},
         {Act::Advance, 1500, 0, 0, false, 10, false, 1}, // no step is taken
         {Act::Advance, 5000, 0, 0, false, 10, false, 1},
         {Act::AutoIncOff, 0, 0, 0, false, 10, false, 1},
         {Act::AutoIncOn, 0, 1500, 1500, true, 10, false, 1},
         {Act::Advance, 1500, 700, 700, false, 11, false, 1},
     }},
    {"StalledAndRecoveredByAStartIntervalWrite",
     {
         {Act::FailNextStart, 0, 0, 0, true, 10},
         {Act::AutoIncOn, 0, 0, 0, true, 10, true},
         {Act::FailNextStart, 0, 0, 0, true, 10},
         {Act::StartInterval, 200, 0, 0, true, 10, true}, // a write retries, and can fail again
         {Act::StartInterval, 250, 250, 250, true, 10},
         {Act::Advance, 250, 700, 700, false, 11},
     }},
};

TEST_F(ProgBarAutoInc, FollowsTheTransitionTable)
{
    const std::string failure = "Component \"PBar1\": no timer available";
    for (const Scenario& scenario : transitionScenarios) {
        SCOPED_TRACE(scenario.Name);
        // The old bar has to go first: with both on the form the new one would be PBar2 and the
        // expected failure text would not match. The clock is not reset, which is harmless because
        // the rows give times relative to now.
        delete bar;
        reported.clear();
        bar = newBar();
        // Stops here if the name is off, since the failure texts compared below depend on it.
        ASSERT_EQ(bar->Name(), "PBar1");
        for (std::size_t i = 0; i < scenario.Steps.size(); ++i) {
            const Step& s = scenario.Steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            bool threw = false;
            try {
                switch (s.Action) {
                case Act::AutoIncOn: bar->SetAutoInc(true); break;
                case Act::AutoIncOff: bar->SetAutoInc(false); break;
                case Act::StartInterval: bar->SetStartInterval(s.Arg); break;
                case Act::RepeatInterval: bar->SetRepeatInterval(s.Arg); break;
                case Act::WriteOnAutoInc: bar->SetOnAutoInc([](TObject*) {}); break;
                // One advance can run several ticks: 1400 at a period of 700 takes two steps. An
                // error raised in a tick ends up in reported, not in the catch below.
                case Act::Advance: clock.Advance(static_cast<std::uint64_t>(s.Arg)); break;
                case Act::FailNextStart: clock.FailNextSetTimer(); break;
                }
            } catch (const EROZEruvIvi& e) {
                threw = true;
                EXPECT_EQ(e.Message(), failure);
            }
            EXPECT_EQ(threw, s.Throws);
            // No timer becomes 0, the mark the rows use for a stopped or stalled bar.
            EXPECT_EQ(timerPeriod().value_or(0), s.Period);
            if (s.Period != 0) {
                EXPECT_EQ(dueIn(), static_cast<std::uint64_t>(s.DueIn));
            }
            EXPECT_EQ(bar->StartPhase(), s.StartPhase);
            EXPECT_EQ(bar->Value(), s.Value);
            // The list is cleared once per scenario, so the expected number is a running total,
            // not the count for this step.
            ASSERT_EQ(static_cast<int>(reported.size()), s.Reported);
            for (const Report& r : reported) {
                EXPECT_EQ(r.Sender, bar);
                EXPECT_EQ(r.ClassName, "EROZEruvIvi");
                EXPECT_EQ(r.Message, failure);
            }
        }
    }
}

// ---------------------------------------------------------------- stepping

TEST_F(ProgBarAutoInc, NewBarStepsAfterTheDelayThenEveryRepeatInterval)
{
    int paints = 0;
    std::vector<std::pair<double, int>> calls; // value and paints seen by OnAutoInc
    // Painting the shown text calls this handler, which makes it a paint counter.
    bar->SetOnShowValue([&](TObject*, std::string&) { ++paints; });
    // Set before switching on, because writing OnAutoInc during the start delay would end the
    // delay.
    bar->SetOnAutoInc([&](TObject* Sender) {
        EXPECT_EQ(Sender, bar);
        calls.push_back({bar->Value(), paints});
    });
    bar->SetAutoInc(true);

    clock.Advance(1499);
    EXPECT_EQ(bar->Value(), 10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(paints, 0);
    for (int k = 0; k < 3; ++k) {
        // The target is absolute: ticks fall at 1500, 2200 and 2900. The 699 that follow end one
        // millisecond short of the next tick and must change nothing.
        clock.AdvanceTo(1500 + static_cast<std::uint64_t>(k) * 700);
        EXPECT_EQ(bar->Value(), 11 + k);
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(k + 1));
        // Each step painted once before its handler ran.
        EXPECT_EQ(calls.back(), std::make_pair(11.0 + k, k + 1));
        clock.Advance(699);
        EXPECT_EQ(bar->Value(), 11 + k);
    }
}

TEST_F(ProgBarAutoInc, StepsAreAddedInExtendedPrecisionWithoutClamping)
{
    // 1 + 2^-53 + 2^-80 lies just above the midpoint between two doubles; in
    // extended precision it first rounds onto the midpoint, then to even.
    const double tinyStep = std::ldexp(1.0 + std::ldexp(1.0, -27), -53);
    // The first of StepWrites is a valid step; any later ones must leave it in force.
    struct Case {
        const char* Name;
        double Start;
        std::vector<double> StepWrites; // in order; 0 and NaN must be ignored
        std::vector<double> Expected;   // after each of the following steps
    };
    // In the last case a plain double addition would round up to 1 + 2^-52. Staying at 1.0 shows
    // that the sum is rounded to extended precision first and to double afterwards.
    const std::vector<Case> cases = {
        {"CountsDown", 10, {-0.5}, {9.5, 9.0, 8.5}},
        {"ZeroStepIgnored", 10, {-0.5, 0.0, -0.0}, {9.5, 9.0}},
        {"NaNStepIgnored", 10, {-0.5, std::nan(""), -std::nan("")}, {9.5, 9.0}},
        {"PastMaxWithoutClamping", 99.5, {1}, {100.5, 101.5, 102.5}},
        {"BelowMinWithoutClamping", 0.25, {-0.5}, {-0.25, -0.75}},
        {"RoundedOnceFromExtended", 1.0, {tinyStep}, {1.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        delete bar;
        bar = newBar();
        bar->SetValue(c.Start);
        for (double step : c.StepWrites)
            bar->SetAutoIncStep(step);
        // Written before switching on, since during the start delay this write would cut the delay
        // short.
        bar->SetRepeatInterval(100);
        bar->SetAutoInc(true);
        // Leaves 100 ms of the delay, so each advance in the loop below brings exactly one step,
        // at 1500, 1600 and so on.
        clock.Advance(1500 - 100); // the start delay is still 1500 ms
        EXPECT_EQ(bar->AutoIncStep(), c.StepWrites.front());
        for (double expected : c.Expected) {
            clock.Advance(100);
            // Exact comparison is intended: the halves and quarters are exact in binary, and the
            // rounding case differs by a single last bit.
            EXPECT_EQ(bar->Value(), expected);
        }
    }
}

TEST_F(ProgBarAutoInc, IntervalsAreClampedAndAnUnchangedValueDoesNotRestart)
{
    bar->SetAutoInc(true);
    // -100 is raised to the minimum of 10, which differs from 1500, so the timer restarts with the
    // new period.
    bar->SetStartInterval(-100);
    EXPECT_EQ(bar->StartInterval(), 10);
    EXPECT_EQ(timerPeriod(), 10u);
    // Half of the period is used up, so a restart would show as 10 ms left instead of 5. The
    // values 3 and -100 are also raised to 10 and therefore count as unchanged.
    clock.Advance(5);
    for (int same : {10, 3, -100}) {
        bar->SetStartInterval(same);
        EXPECT_EQ(dueIn(), 5u) << same;
    }

    // This write ends the start phase and begins a new period of 10, of which the next advance
    // again uses half.
    bar->SetRepeatInterval(5);
    EXPECT_EQ(bar->RepeatInterval(), 10);
    EXPECT_EQ(timerPeriod(), 10u);
    EXPECT_FALSE(bar->StartPhase());
    clock.Advance(5);
    for (int same : {10, 9, 0}) {
        bar->SetRepeatInterval(same);
        EXPECT_EQ(dueIn(), 5u) << same;
    }
    // Neither period was allowed to run out, so no step was taken.
    EXPECT_EQ(bar->Value(), 10);
}

// ---------------------------------------------------------------- failures

TEST_F(ProgBarAutoInc, HandlerAndPaintErrorsReachTheApplicationAndTheTimerKeepsRunning)
{
    int calls = 0;
    bar->SetAutoInc(true);
    // Writing the handler after switching on ends the start delay, which is why the first step
    // comes after 700 ms and not 1500.
    bar->SetOnAutoInc([&](TObject*) {
        if (++calls == 1)
            throw EConvertError("handler failed");
    });
    // The value is raised before the handler runs, so the step counts although the handler throws.
    clock.Advance(700);
    EXPECT_EQ(bar->Value(), 11);
    clock.Advance(700);
    EXPECT_EQ(bar->Value(), 12);
    EXPECT_EQ(calls, 2);

    // An empty range makes every paint divide by zero; the value is stored first.
    EXPECT_THROW(bar->SetMax(0), EZeroDivide);
    // Two ticks, each of which stores its value and then fails in the paint: 12 becomes 14 and two
    // more errors are reported.
    clock.Advance(1400);
    EXPECT_EQ(bar->Value(), 14);
    EXPECT_EQ(calls, 2); // a failed paint ends the step before the handler
    EXPECT_EQ(timerPeriod(), 700u);

    // One error from the handler and two from the ticks. The one thrown by SetMax went straight to
    // its caller and is not among them.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0].ClassName, "EConvertError");
    EXPECT_EQ(reported[0].Message, "handler failed");
    EXPECT_EQ(reported[1].ClassName, "EZeroDivide");
    EXPECT_EQ(reported[2].ClassName, "EZeroDivide");
    for (const Report& r : reported)
        EXPECT_EQ(r.Sender, bar);
}

TEST_F(ProgBarAutoInc, OtherMessagesGoToTheDefaultProcedure)
{
    // A message that is not a timer message returns 0 and takes no step.
    EXPECT_EQ(win32::SendMessageA(bar->TimerWindow(), win32::WM_NULL, 1, 2), 0);
    EXPECT_EQ(bar->Value(), 10);
    // Any timer message steps the bar; its id is not looked at.
    win32::SendMessageA(bar->TimerWindow(), win32::WM_TIMER, 99, 0);
    EXPECT_EQ(bar->Value(), 11);
}

// ---------------------------------------------------------------- lifecycle

TEST_F(ProgBarAutoInc, DesignedBarNeverTicks)
{
    // Design mode is set before the other writes, each of which would otherwise start or restart
    // the timer. The properties still take their values, with 5 raised to 10.
    bar->SetDesigning(true);
    bar->SetAutoInc(true);
    bar->SetStartInterval(5);
    bar->SetRepeatInterval(20);
    bar->SetOnAutoInc([](TObject*) { FAIL() << "a designed bar stepped"; });
    EXPECT_TRUE(bar->AutoInc());
    EXPECT_EQ(bar->StartInterval(), 10);
    EXPECT_EQ(bar->RepeatInterval(), 20);
    // Long enough for many steps at a repeat interval of 20, had a timer been started.
    clock.Advance(60000);
    EXPECT_EQ(clock.RunningCount(), 0);
    EXPECT_EQ(bar->Value(), 10);
}

TEST_F(ProgBarAutoInc, DestructionEndsTheTimerWithTheWindow)
{
    // Windows are counted relative to this point, since the fixture's own bar already exists. A
    // new bar adds one.
    const int windowsBefore = win32::LiveWindowCount();
    TProgBar* other = newBar();
    EXPECT_EQ(win32::LiveWindowCount(), windowsBefore + 1);
    other->SetAutoInc(true);
    bar->SetAutoInc(true);
    // The handle is kept because the bar cannot be asked for it once deleted.
    const win32::HWND window = other->TimerWindow();
    delete other;
    EXPECT_EQ(win32::LiveWindowCount(), windowsBefore);
    // Both bars use the same timer id and differ by window alone, so ending this timer must leave
    // the other bar's running.
    EXPECT_FALSE(clock.Running(window, TProgBar::TimerId));
    clock.Advance(1500);
    EXPECT_EQ(bar->Value(), 11); // the survivor keeps counting
}

} // namespace
