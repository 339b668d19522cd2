// Hidden windows and their timers: the manual clock's delivery rules, handle
// checks, switching services, and a smoke test of the event loop's timers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <Forms.h>
#include <TimerService.h>
#include <Win32.h>

using namespace win32;

namespace {

// One delivered timer message: when it came and which timer it named.
struct Delivery {
    std::uint64_t Time;
    HWND Wnd;
    WPARAM Id;
    bool operator==(const Delivery&) const = default;
};

class ManualClockTimers : public ::testing::Test {
protected:
    void SetUp() override { InstallTimerService(clock); }
    void TearDown() override
    {
        for (HWND w : windows)
            DeallocateHWnd(w);
        RestoreDefaultTimerService();
    }

    // A window that logs its timer messages and then runs Also, if set.
    HWND window(std::function<void(TMessage&)> Also = {})
    {
        auto self = std::make_shared<HWND>();
        *self = AllocateHWnd([this, self, Also](TMessage& m) {
            if (m.Msg == WM_TIMER)
                log.push_back({clock.Now(), *self, m.WParam});
            if (Also)
                Also(m);
        });
        windows.push_back(*self);
        return *self;
    }

    ManualClock clock;
    std::vector<Delivery> log;
    std::vector<HWND> windows;
};

TEST_F(ManualClockTimers, DeliversDueTimersInDueOrderThenStartOrder)
{
    const HWND a = window(), b = window();
    ASSERT_EQ(SetTimer(a, 7, 30, nullptr), 7u);
    ASSERT_EQ(SetTimer(b, 1, 20, nullptr), 1u);
    ASSERT_EQ(SetTimer(b, 2, 60, nullptr), 2u);

    EXPECT_EQ(clock.Advance(19), 0);
    EXPECT_TRUE(log.empty());
    // Due times equal to the target are delivered; at 60 all three are due
    // and go in the order their timers were started.
    EXPECT_EQ(clock.Advance(41), 6);
    EXPECT_EQ(clock.Now(), 60u);
    const std::vector<Delivery> expected = {
        {20, b, 1}, {30, a, 7}, {40, b, 1}, {60, a, 7}, {60, b, 1}, {60, b, 2},
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(clock.DueTime(a, 7), 90u);
    EXPECT_EQ(clock.DueTime(b, 2), 120u);
}

TEST_F(ManualClockTimers, RestartCountsFromNowAndKeepsTheTimerId)
{
    const HWND w = window();
    SetTimer(w, 1, 100, nullptr);
    clock.Advance(70);
    // Restarting replaces the schedule; it does not add a second timer.
    EXPECT_EQ(SetTimer(w, 1, 50, nullptr), 1u);
    EXPECT_EQ(clock.RunningCount(), 1);
    clock.Advance(130);
    const std::vector<Delivery> expected = {{120, w, 1}, {170, w, 1}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(clock.Period(w, 1), 50u);
}

TEST_F(ManualClockTimers, HandlersThatRestartKillOrDestroyAreHonoured)
{
    HWND restarter = HWND::Null, killer = HWND::Null, victim = HWND::Null, suicidal = HWND::Null;
    int restarts = 0;
    restarter = window([&](TMessage&) {
        if (restarts++ == 0)
            SetTimer(restarter, 1, 25, nullptr); // from the message's time, 100
    });
    killer = window([&](TMessage&) { KillTimer(victim, 1); });
    victim = window();
    suicidal = window([&](TMessage&) { DeallocateHWnd(suicidal); });
    SetTimer(restarter, 1, 100, nullptr);
    SetTimer(killer, 1, 100, nullptr);
    SetTimer(victim, 1, 100, nullptr); // due with the killer, started after it
    SetTimer(suicidal, 1, 100, nullptr);
    SetTimer(suicidal, 2, 100, nullptr);
    const int windowsBefore = LiveWindowCount();

    clock.Advance(200);

    const std::vector<Delivery> expected = {
        {100, restarter, 1}, {100, killer, 1},    {100, suicidal, 1}, {125, restarter, 1},
        {150, restarter, 1}, {175, restarter, 1}, {200, killer, 1},   {200, restarter, 1},
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(clock.Running(victim, 1));
    EXPECT_FALSE(clock.Running(suicidal, 2));
    EXPECT_EQ(LiveWindowCount(), windowsBefore - 1);
}

TEST_F(ManualClockTimers, LongAdvanceIsCappedAndTimersStayOnTheirGrid)
{
    const HWND w = window();
    clock.Advance(3);
    SetTimer(w, 1, 10, nullptr); // due at 13, 23, 33, ...

    EXPECT_EQ(clock.Advance(1'000'000'000), ManualClock::MaxDeliveriesPerAdvance);
    EXPECT_EQ(clock.Now(), 1'000'000'003u);
    EXPECT_EQ(log.back().Time, 3u + 10u * ManualClock::MaxDeliveriesPerAdvance);
    EXPECT_EQ(clock.DueTime(w, 1), 1'000'000'013u);

    log.clear();
    EXPECT_EQ(clock.Advance(10), 1);
    EXPECT_EQ(log.front().Time, 1'000'000'013u);
}

TEST_F(ManualClockTimers, TimeAndDueTimesStopAtTheClocksEnd)
{
    constexpr std::uint64_t end = ManualClock::End;
    const HWND early = window(), late = window();
    clock.AdvanceTo(end - 25);
    SetTimer(early, 1, 10, nullptr); // due at end - 15 and end - 5, then never

    EXPECT_EQ(clock.Advance(end), 2); // held at the end, not wrapped into the past
    EXPECT_EQ(clock.Now(), end);
    EXPECT_EQ(log, (std::vector<Delivery>{{end - 15, early, 1}, {end - 5, early, 1}}));
    EXPECT_EQ(clock.DueTime(early, 1), end);
    SetTimer(late, 1, 10, nullptr); // would be due past the end
    EXPECT_EQ(clock.DueTime(late, 1), end);
    EXPECT_EQ(clock.Advance(10), 0);
    EXPECT_EQ(clock.Now(), end);

    // A capped advance that runs into the end leaves the timer there.
    const HWND busy = window();
    ManualClock other;
    InstallTimerService(other);
    other.AdvanceTo(end - 10 * ManualClock::MaxDeliveriesPerAdvance - 1000);
    SetTimer(busy, 1, 10, nullptr);
    EXPECT_EQ(other.AdvanceTo(end), ManualClock::MaxDeliveriesPerAdvance);
    EXPECT_EQ(other.DueTime(busy, 1), end);
    EXPECT_EQ(other.Advance(1), 0);
}

TEST_F(ManualClockTimers, FailedStartReturnsZeroAndLeavesTheRunningTimer)
{
    const HWND w = window();
    SetTimer(w, 1, 100, nullptr);
    clock.FailNextSetTimer();
    EXPECT_EQ(SetTimer(w, 1, 40, nullptr), 0u);
    EXPECT_EQ(clock.Period(w, 1), 100u);
    EXPECT_EQ(SetTimer(w, 2, 40, nullptr), 2u); // only one failure was asked for
    clock.Advance(100);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ManualClockTimers, RefusesStaleAndInvalidArguments)
{
    const HWND w = window([](TMessage& m) { m.Result = static_cast<LRESULT>(m.WParam) * 2; });
    const HWND gone = AllocateHWnd([](TMessage&) { FAIL() << "a destroyed window got a message"; });
    SetTimer(gone, 1, 10, nullptr);
    DeallocateHWnd(gone);
    DeallocateHWnd(gone); // a second time is ignored
    DeallocateHWnd(HWND::Null);

    EXPECT_EQ(SetTimer(gone, 1, 10, nullptr), 0u);
    EXPECT_EQ(KillTimer(gone, 1), FALSE);
    EXPECT_EQ(SendMessageA(gone, WM_TIMER, 1, 0), 0);
    EXPECT_EQ(SetTimer(HWND::Null, 1, 10, nullptr), 0u);
    EXPECT_EQ(SetTimer(w, 0, 10, nullptr), 0u);
    int callback = 0;
    EXPECT_EQ(SetTimer(w, 1, 10, &callback), 0u);
    EXPECT_EQ(clock.RunningCount(), 0);

    EXPECT_EQ(KillTimer(w, 1), FALSE); // not running
    EXPECT_EQ(SetTimer(w, 1, 0, nullptr), 1u);
    EXPECT_EQ(clock.Period(w, 1), 10u); // the shortest period there is
    EXPECT_EQ(KillTimer(w, 1), TRUE);
    EXPECT_EQ(SendMessageA(w, WM_NULL, 21, 0), 42);
    EXPECT_EQ(DefWindowProcA(w, WM_NULL, 1, 2), 0);
}

TEST_F(ManualClockTimers, SwitchingServicesStopsTheOldTimers)
{
    const HWND w = window();
    SetTimer(w, 1, 10, nullptr);
    {
        ManualClock other;
        InstallTimerService(other);
        EXPECT_EQ(clock.RunningCount(), 0);
        EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 1u);
        EXPECT_EQ(other.RunningCount(), 1);
    }
    // A clock that goes out of scope while installed hands back to the default.
    EXPECT_EQ(&CurrentTimerService(), &DefaultTimerService());
    DeallocateHWnd(w);
    windows.clear();
}

TEST_F(ManualClockTimers, HandlerExceptionStopsTheAdvanceAtThatMessage)
{
    const HWND w = window([](TMessage&) { throw Exception("boom"); });
    SetTimer(w, 1, 10, nullptr);
    EXPECT_THROW(clock.Advance(100), Exception);
    EXPECT_EQ(clock.Now(), 10u);
    EXPECT_EQ(clock.DueTime(w, 1), 20u);
}

// ---------------------------------------------------------------- event loop

// Timing is the event loop's: these tests only wait, generously, for things to happen.
constexpr int GenerousWaitMs = 20000;

TEST(EventLoopTimers, DeliverUntilKilledOrDestroyed)
{
    ASSERT_EQ(&CurrentTimerService(), &DefaultTimerService());
    int killedCount = 0, destroyedCount = 0, suicidalCount = 0, sentinelCount = 0;
    HWND suicidal = HWND::Null;
    const HWND killed = AllocateHWnd([&](TMessage& m) { killedCount += m.Msg == WM_TIMER && m.WParam == 3; });
    const HWND destroyed = AllocateHWnd([&](TMessage& m) { destroyedCount += m.Msg == WM_TIMER; });
    suicidal = AllocateHWnd([&](TMessage&) {
        ++suicidalCount;
        DeallocateHWnd(suicidal);
    });
    const HWND sentinel = AllocateHWnd([&](TMessage&) { ++sentinelCount; });
    const int windowsBefore = LiveWindowCount();

    ASSERT_EQ(SetTimer(killed, 3, 10, nullptr), 3u);
    ASSERT_EQ(SetTimer(destroyed, 1, 10, nullptr), 1u);
    ASSERT_EQ(SetTimer(suicidal, 1, 10, nullptr), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return killedCount >= 3 && destroyedCount >= 3; }, GenerousWaitMs));

    EXPECT_EQ(KillTimer(killed, 3), TRUE);
    DeallocateHWnd(destroyed);
    const int killedAt = killedCount, destroyedAt = destroyedCount;
    // A timer of the same period must keep coming while the others stay silent.
    ASSERT_EQ(SetTimer(sentinel, 1, 10, nullptr), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentinelCount >= 5; }, GenerousWaitMs));
    EXPECT_EQ(killedCount, killedAt);
    EXPECT_EQ(destroyedCount, destroyedAt);
    EXPECT_EQ(suicidalCount, 1);
    EXPECT_EQ(LiveWindowCount(), windowsBefore - 2);

    DeallocateHWnd(killed);
    DeallocateHWnd(sentinel);
}

TEST(EventLoopTimers, HandlerExceptionGoesToTheApplication)
{
    std::vector<std::string> messages;
    Application->SetOnException([&](TObject*, const Exception& e) { messages.push_back(e.Message()); });
    const HWND w = AllocateHWnd([](TMessage&) { throw Exception("tick failed"); });
    ASSERT_EQ(SetTimer(w, 1, 10, nullptr), 1u);
    const bool reported = QTest::qWaitFor([&] { return messages.size() >= 2; }, GenerousWaitMs);
    DeallocateHWnd(w);
    Application->SetOnException({});
    ASSERT_TRUE(reported);
    EXPECT_EQ(messages.front(), "tick failed");
}

TEST(EventLoopTimers, StartingFromAnotherThreadFails)
{
    const HWND w = AllocateHWnd([](TMessage&) {});
    UINT_PTR result = 1;
    std::thread([&] { result = SetTimer(w, 1, 10, nullptr); }).join();
    EXPECT_EQ(result, 0u);
    DeallocateHWnd(w);
}

} // namespace
