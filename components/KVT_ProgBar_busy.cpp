// TProgBar's busy mode: in place of the bar a block a fifth of the inner
// length travels from the base to the leading edge and back, moved by timer 2
// of the bar's hidden window. Timer 1, the automatic increment, is left alone:
// with both on, the value keeps counting unseen and shows once Busy is off.
#include "KVT_ProgBar.h"

// Each switch starts the block again at the base. A designed bar shows the
// block standing there and runs no timer. A failed start leaves Busy on with
// the block at the base, painted, before the error goes to the caller;
// switching off and on again retries.
void TProgBar::SetBusy(bool Value)
{
    if (FBusy == Value)
        return;
    FBusy = Value;
    FBusyStep = 0;
    bool timerStarted = true;
    if (!Designing()) {
        if (FBusy)
            timerStarted = startBusyTimer();
        else
            win32::KillTimer(FTimerWindow, BusyTimerId);
    }
    paintUnlessLoading();
    if (!timerStarted)
        throw EROZEruvIvi("Component \"" + Name() + "\": no timer available for the busy block");
}

bool TProgBar::startBusyTimer() { return win32::SetTimer(FTimerWindow, BusyTimerId, BusyInterval, nullptr) != 0; }

// Steps 0 to 50 lead out to the leading edge, 51 to 99 back towards the base,
// and step 100 is step 0 again.
void TProgBar::busyTick()
{
    FBusyStep = (FBusyStep + 1) % (2 * BusyStepsPerTravel);
    Paint();
}
