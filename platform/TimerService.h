#pragma once
// The seam behind SetTimer and KillTimer. The default service runs real
// timers on the application's event loop; tests install a ManualClock, whose
// time moves only when they say so.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "KvtPlatformExport.h"
#include "Win32.h"

namespace win32 {

// Runs the timers of hidden windows. A due timer arrives as WM_TIMER (WParam =
// timer id) through SendMessageA, on the GUI thread, never nested inside
// running code. The win32 functions have already checked the handle, the id
// and the period (10 ms at least) before they call a service.
class KVT_PLATFORM_EXPORT TimerService {
public:
    virtual ~TimerService() = default;
    // Starts timer Id of Wnd, or restarts it counting from now. False when
    // no timer can be had; a timer that ran before is then left as it was.
    virtual bool Start(HWND Wnd, UINT_PTR Id, UINT PeriodMs) = 0;
    // Stops timer Id of Wnd; false when it was not running.
    virtual bool Stop(HWND Wnd, UINT_PTR Id) = 0;
    // Stops every timer of Wnd (the window is going away).
    virtual void StopAll(HWND Wnd) = 0;
};

// The timers of the application's event loop. Starting one fails while no
// application object exists, and from any thread but the application's.
KVT_PLATFORM_EXPORT TimerService& DefaultTimerService();
// The service the win32 functions use now.
KVT_PLATFORM_EXPORT TimerService& CurrentTimerService();
// Makes Service the one in use; it is not owned and must stay alive while
// installed. Every timer of the service in use before is stopped.
KVT_PLATFORM_EXPORT void InstallTimerService(TimerService& Service);
KVT_PLATFORM_EXPORT void RestoreDefaultTimerService();

// A clock for tests: nothing is due until Advance or AdvanceTo moves time on.
// Due timers are delivered in order of due time, ties in the order their timers
// were started; a timer is re-armed one period after its due time before its
// message goes out, so a restart, a kill or a destroyed window from inside the
// handler wins. An exception from a handler leaves the clock at that
// message's time and propagates to the test.
class KVT_PLATFORM_EXPORT ManualClock final : public TimerService {
public:
    // Deliveries in one Advance are capped so that a short period over a long
    // advance stays cheap. The periods beyond the cap are dropped, as a busy
    // message loop drops timer messages: time still reaches the target and
    // each timer then keeps its schedule (due times stay on its grid).
    static constexpr int MaxDeliveriesPerAdvance = 10000;
    // The clock's last millisecond. Time and due times that would pass it
    // stay there, and nothing is delivered at it.
    static constexpr std::uint64_t End = UINT64_MAX;

    ManualClock() = default;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    // Restores the default service if this clock is still installed.
    ~ManualClock() override;

    bool Start(HWND Wnd, UINT_PTR Id, UINT PeriodMs) override;
    bool Stop(HWND Wnd, UINT_PTR Id) override;
    void StopAll(HWND Wnd) override;

    // Milliseconds since the clock was made.
    std::uint64_t Now() const { return FNow; }
    // Moves time forward by Ms and delivers what falls due on the way (due
    // times equal to the target included). Returns the messages delivered.
    int Advance(std::uint64_t Ms) { return AdvanceTo(Ms > End - FNow ? End : FNow + Ms); }
    // Like Advance, up to the absolute time Ms; a time in the past does nothing.
    int AdvanceTo(std::uint64_t Ms);

    // Makes the next start that reaches this clock fail (SetTimer returns 0).
    void FailNextSetTimer() { ++FFailuresPending; }

    bool Running(HWND Wnd, UINT_PTR Id) const { return FTimers.count(key(Wnd, Id)) != 0; }
    // Period of a running timer in milliseconds.
    std::optional<UINT> Period(HWND Wnd, UINT_PTR Id) const;
    // Time at which a running timer is due next.
    std::optional<std::uint64_t> DueTime(HWND Wnd, UINT_PTR Id) const;
    int RunningCount() const { return static_cast<int>(FTimers.size()); }

private:
    using Key = std::pair<std::uintptr_t, UINT_PTR>;
    struct Timer {
        UINT Period = 0;
        std::uint64_t Due = 0;
        std::uint64_t StartOrder = 0;
    };
    static Key key(HWND Wnd, UINT_PTR Id) { return {static_cast<std::uintptr_t>(Wnd), Id}; }

    std::map<Key, Timer> FTimers;
    std::uint64_t FNow = 0;
    std::uint64_t FNextStartOrder = 0;
    int FFailuresPending = 0;
};

} // namespace win32
