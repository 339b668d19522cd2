// The default timer service: one Qt timer per (window, id) on the event loop.
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>

#include <map>
#include <unordered_map>
#include <utility>

#include "Forms.h"
#include "TimerService.h"

namespace kvt::backend {
namespace {

using win32::HWND;
using win32::UINT;
using win32::UINT_PTR;
using TimerKey = std::pair<std::uintptr_t, UINT_PTR>;

// Receives the Qt timers. Its timerEvent runs from the event loop between
// other events, which is where a timer message belongs.
class TimerHost final : public QObject {
public:
    explicit TimerHost(QObject* Parent) : QObject(Parent) {}

    bool start(const TimerKey& Key, UINT PeriodMs)
    {
        const int qtId = startTimer(static_cast<int>(PeriodMs));
        if (qtId == 0)
            return false;
        stop(Key);
        FQtIds[Key] = qtId;
        FKeys[qtId] = Key;
        return true;
    }

    bool stop(const TimerKey& Key)
    {
        auto it = FQtIds.find(Key);
        if (it == FQtIds.end())
            return false;
        killTimer(it->second);
        FKeys.erase(it->second);
        FQtIds.erase(it);
        return true;
    }

    void stopAll(std::uintptr_t Wnd)
    {
        for (auto it = FQtIds.lower_bound({Wnd, 0}); it != FQtIds.end() && it->first.first == Wnd;) {
            killTimer(it->second);
            FKeys.erase(it->second);
            it = FQtIds.erase(it);
        }
    }

protected:
    void timerEvent(QTimerEvent* Event) override
    {
        auto it = FKeys.find(Event->timerId());
        if (it == FKeys.end())
            return;
        const auto [wnd, id] = it->second; // the handler may change the tables
        try {
            win32::SendMessageA(static_cast<HWND>(wnd), win32::WM_TIMER, id, 0);
        } catch (...) {
            // Nothing may unwind through Qt's event loop.
            Application->HandleException(nullptr);
        }
    }

private:
    std::map<TimerKey, int> FQtIds; // ordered, so a window's timers sit together
    std::unordered_map<int, TimerKey> FKeys;
};

class EventLoopTimers final : public win32::TimerService {
public:
    bool Start(HWND Wnd, UINT_PTR Id, UINT PeriodMs) override
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() != app->thread())
            return false;
        // Owned by the application object, so it goes when the application goes.
        if (FHost.isNull())
            FHost = new TimerHost(app);
        return FHost->start(key(Wnd, Id), PeriodMs);
    }

    bool Stop(HWND Wnd, UINT_PTR Id) override { return !FHost.isNull() && FHost->stop(key(Wnd, Id)); }

    void StopAll(HWND Wnd) override
    {
        if (!FHost.isNull())
            FHost->stopAll(static_cast<std::uintptr_t>(Wnd));
    }

private:
    static TimerKey key(HWND Wnd, UINT_PTR Id) { return {static_cast<std::uintptr_t>(Wnd), Id}; }

    QPointer<TimerHost> FHost;
};

} // namespace
} // namespace kvt::backend

namespace win32 {

TimerService& DefaultTimerService()
{
    static kvt::backend::EventLoopTimers service;
    return service;
}

} // namespace win32
