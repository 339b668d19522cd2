// TProgBar's automatic increment: timer 1 of the bar's hidden window runs the
// start delay, then one step every RepeatInterval.
#include <algorithm>
#include <cmath>
#include <utility>

#include <Forms.h>

#include "KVT_ProgBar.h"

namespace {

// Shorter intervals are taken as this many milliseconds.
constexpr int minimumInterval = 10;

} // namespace

// ---------------------------------------------------------------- writers

// In a designer the writers only store: a designed bar never runs its timer.
void TProgBar::SetAutoInc(bool Value)
{
    if (FAutoInc == Value)
        return;
    FAutoInc = Value;
    if (Designing())
        return;
    if (FAutoInc)
        beginStartDelay();
    else
        win32::KillTimer(FTimerWindow, TimerId); // StartPhase stays as it is
}

void TProgBar::SetAutoIncStep(double Value)
{
    // A zero step would stall the bar with its timer running; one that is not
    // a number would make every later Value one, as the Value writer refuses.
    if (Value != 0 && !std::isnan(Value) && Value != FAutoIncStep)
        FAutoIncStep = Value;
}

void TProgBar::SetRepeatInterval(int Value)
{
    Value = std::max(Value, minimumInterval);
    if (Value == FRepeatInterval)
        return;
    FRepeatInterval = Value;
    if (!Designing())
        beginRepeating();
}

void TProgBar::SetStartInterval(int Value)
{
    Value = std::max(Value, minimumInterval);
    if (Value == FStartInterval)
        return;
    FStartInterval = Value;
    if (!Designing())
        beginStartDelay();
}

// Stored even when unchanged; the restart ends a start delay under way.
void TProgBar::SetOnAutoInc(TNotifyEvent Handler)
{
    FOnAutoInc = std::move(Handler);
    if (!Designing())
        beginRepeating();
}

// ---------------------------------------------------------------- timer

void TProgBar::beginStartDelay() { rearmIncrementTimer(true, FStartInterval); }
void TProgBar::beginRepeating() { rearmIncrementTimer(false, FRepeatInterval); }

// Timer 1 is stopped before the new start, so a failed start leaves no timer: the bar is stalled.
void TProgBar::rearmIncrementTimer(bool StartPhase, int Interval)
{
    FStartPhase = StartPhase;
    win32::KillTimer(FTimerWindow, TimerId);
    if (Interval <= 0 || !FAutoInc)
        return;
    if (win32::SetTimer(FTimerWindow, TimerId, static_cast<win32::UINT>(Interval), nullptr) == 0)
        throw EROZEruvIvi("Component \"" + Name() + "\": no timer available");
}

// Straight into the field: no equality test and no clamping to Min and Max.
void TProgBar::stepValue()
{
    const long double next = static_cast<long double>(FValue) + static_cast<long double>(FAutoIncStep);
    const double old = FValue;
    FValue = static_cast<double>(next);
    const TComponentGuard alive(this);
    valueChanged(old);
    if (alive)
        Paint();
}

void TProgBar::TimerTick()
{
    if (FStartPhase)
        beginRepeating();              // the start delay is over
    const TComponentGuard alive(this); // a handler of the step may free the bar
    stepValue();
    if (alive && FOnAutoInc)
        FOnAutoInc(this);
}

void TProgBar::handleTimerMessage(win32::TMessage& Message)
{
    if (Message.Msg != win32::WM_TIMER) {
        Message.Result = win32::DefWindowProcA(FTimerWindow, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // A failed step must not stop the timer, nor reach the message loop.
    // Timer 2 moves the busy block; any other id steps the value.
    try {
        if (Message.WParam == BusyTimerId && FBusy)
            busyTick();
        else
            TimerTick();
    } catch (...) {
        Application->HandleException(this);
    }
}
