// Hidden message windows, their timers and the manual clock for tests.
#include <algorithm>
#include <limits>
#include <memory>

#include "TimerService.h"
#include "Win32.h"

namespace win32 {
namespace {

// Periods outside this range are brought into it, as the OS does.
constexpr UINT minimumPeriod = 10;
constexpr UINT maximumPeriod = 0x7fffffff;

struct WindowTable {
    // Shared so that a method can destroy its own window while it runs.
    std::map<std::uintptr_t, std::shared_ptr<const TWndMethod>> windows;
    std::uintptr_t next = 1; // handles are never reused
};

WindowTable& table()
{
    static WindowTable t;
    return t;
}

bool exists(HWND Wnd) { return table().windows.count(static_cast<std::uintptr_t>(Wnd)) != 0; }

TimerService*& installedService()
{
    static TimerService* service = nullptr; // null: the default
    return service;
}

} // namespace

// ---------------------------------------------------------------- service in use

TimerService& CurrentTimerService()
{
    TimerService* service = installedService();
    return service != nullptr ? *service : DefaultTimerService();
}

void InstallTimerService(TimerService& Service)
{
    TimerService& previous = CurrentTimerService();
    if (&previous == &Service)
        return;
    // Nobody could stop the old timers once KillTimer goes elsewhere.
    for (const auto& [id, method] : table().windows)
        previous.StopAll(static_cast<HWND>(id));
    installedService() = &Service;
}

void RestoreDefaultTimerService()
{
    InstallTimerService(DefaultTimerService());
    installedService() = nullptr;
}

// ---------------------------------------------------------------- windows

HWND AllocateHWnd(TWndMethod Method)
{
    auto& t = table();
    const std::uintptr_t id = t.next++;
    t.windows[id] = std::make_shared<const TWndMethod>(std::move(Method));
    return static_cast<HWND>(id);
}

void DeallocateHWnd(HWND Wnd)
{
    if (table().windows.erase(static_cast<std::uintptr_t>(Wnd)) != 0)
        CurrentTimerService().StopAll(Wnd);
}

UINT_PTR SetTimer(HWND Wnd, UINT_PTR IDEvent, UINT Elapse, void* TimerFunc)
{
    // Id 0 could not be told from the failure result.
    if (TimerFunc != nullptr || IDEvent == 0 || !exists(Wnd))
        return 0;
    const UINT period = std::clamp(Elapse, minimumPeriod, maximumPeriod);
    return CurrentTimerService().Start(Wnd, IDEvent, period) ? IDEvent : 0;
}

BOOL KillTimer(HWND Wnd, UINT_PTR IDEvent)
{
    if (!exists(Wnd))
        return FALSE;
    return CurrentTimerService().Stop(Wnd, IDEvent) ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT SendMessageA(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto& t = table();
    auto it = t.windows.find(static_cast<std::uintptr_t>(Wnd));
    if (it == t.windows.end())
        return 0;
    TMessage m{Msg, WParam, LParam, 0};
    const std::shared_ptr<const TWndMethod> method = it->second;
    (*method)(m);
    return m.Result;
}

int LiveWindowCount() { return static_cast<int>(table().windows.size()); }

// ---------------------------------------------------------------- manual clock

namespace {

// Time plus Ms, held at the clock's end rather than wrapping.
std::uint64_t later(std::uint64_t Time, std::uint64_t Ms)
{
    return Ms > ManualClock::End - Time ? ManualClock::End : Time + Ms;
}

} // namespace

ManualClock::~ManualClock()
{
    if (&CurrentTimerService() == this)
        RestoreDefaultTimerService();
}

bool ManualClock::Start(HWND Wnd, UINT_PTR Id, UINT PeriodMs)
{
    if (FFailuresPending > 0) {
        --FFailuresPending;
        return false;
    }
    const UINT period = std::max<UINT>(PeriodMs, 1); // a zero period would never let time move on
    FTimers[key(Wnd, Id)] = Timer{period, later(FNow, period), FNextStartOrder++};
    return true;
}

bool ManualClock::Stop(HWND Wnd, UINT_PTR Id) { return FTimers.erase(key(Wnd, Id)) != 0; }

void ManualClock::StopAll(HWND Wnd)
{
    const auto wnd = static_cast<std::uintptr_t>(Wnd);
    std::erase_if(FTimers, [wnd](const auto& entry) { return entry.first.first == wnd; });
}

std::optional<UINT> ManualClock::Period(HWND Wnd, UINT_PTR Id) const
{
    auto it = FTimers.find(key(Wnd, Id));
    return it != FTimers.end() ? std::optional<UINT>(it->second.Period) : std::nullopt;
}

std::optional<std::uint64_t> ManualClock::DueTime(HWND Wnd, UINT_PTR Id) const
{
    auto it = FTimers.find(key(Wnd, Id));
    return it != FTimers.end() ? std::optional<std::uint64_t>(it->second.Due) : std::nullopt;
}

int ManualClock::AdvanceTo(std::uint64_t Ms)
{
    const std::uint64_t target = std::max(Ms, FNow);
    int delivered = 0;
    while (delivered < MaxDeliveriesPerAdvance) {
        // Timers are few; a scan is cheaper than keeping a queue in step with
        // restarts and kills made by the handlers.
        auto next = FTimers.end();
        for (auto it = FTimers.begin(); it != FTimers.end(); ++it) {
            const Timer& t = it->second;
            if (t.Due <= target && t.Due != End &&
                (next == FTimers.end() || t.Due < next->second.Due ||
                 (t.Due == next->second.Due && t.StartOrder < next->second.StartOrder)))
                next = it;
        }
        if (next == FTimers.end())
            break;
        const auto [wnd, id] = next->first;
        FNow = next->second.Due;
        next->second.Due = later(next->second.Due, next->second.Period);
        ++delivered;
        SendMessageA(static_cast<HWND>(wnd), WM_TIMER, id, 0);
    }
    FNow = std::max(FNow, target);
    if (delivered == MaxDeliveriesPerAdvance) {
        // Drop the periods beyond the cap; the next due time stays on the grid
        // (or at the end).
        for (auto& [k, t] : FTimers) {
            if (t.Due > FNow || t.Due == End)
                continue;
            const std::uint64_t periods = (FNow - t.Due) / t.Period + 1;
            t.Due = periods > (End - t.Due) / t.Period ? End : t.Due + periods * t.Period;
        }
    }
    return delivered;
}

} // namespace win32
