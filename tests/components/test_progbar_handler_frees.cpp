// A handler may free the bar that called it, or the form that owns the bar:
// the bar's code stops touching it at once, and the paint under way ends
// without a word. The sanitizer build is what sees a touch of freed memory.
#include <gtest/gtest.h>

#include <memory>

#include <Forms.h>
#include <KVT_ProgBar.h>
#include <TimerService.h>

namespace {

// Builds a form with one bar for each row of a table, installs a handler that deletes the bar or
// the form from inside its own call, and fires it by a value write, a timer step, Assign or a form
// paint. Guards taken beforehand tell afterwards what is still alive, since the raw pointers may
// dangle by then. A round passes when the handler ran once, the bar is gone and its timer is
// silent. A last test checks the guards themselves.
enum class Handler { ValueChangeFreesBar, ValueChangeFreesForm, ShowValueFreesBar, ShowValueFreesForm };
enum class Trigger { Write, TimerStep, Assign, FormPaint };

struct Case {
    const char* what;
    Handler handler;
    Trigger trigger;
};

TEST(ProgBarHandlerFrees, TheBarOrItsFormFromItsOwnHandlers)
{
    const Case cases[] = {
        {"OnValueChange frees the bar on a write", Handler::ValueChangeFreesBar, Trigger::Write},
        {"OnValueChange frees the bar on a step", Handler::ValueChangeFreesBar, Trigger::TimerStep},
        {"OnValueChange frees the bar on Assign", Handler::ValueChangeFreesBar, Trigger::Assign},
        {"OnValueChange frees the form on a write", Handler::ValueChangeFreesForm, Trigger::Write},
        {"OnValueChange frees the form on a step", Handler::ValueChangeFreesForm, Trigger::TimerStep},
        {"OnShowValue frees the bar on a write", Handler::ShowValueFreesBar, Trigger::Write},
        {"OnShowValue frees the bar on a step", Handler::ShowValueFreesBar, Trigger::TimerStep},
        {"OnShowValue frees the form on a write", Handler::ShowValueFreesForm, Trigger::Write},
        {"OnShowValue frees the form on a step", Handler::ShowValueFreesForm, Trigger::TimerStep},
        {"OnShowValue frees the bar in the form's paint", Handler::ShowValueFreesBar, Trigger::FormPaint},
        {"OnShowValue frees the form in its paint", Handler::ShowValueFreesForm, Trigger::FormPaint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win32::ManualClock clock;
        // The manual clock goes in before the bar exists and stays until the end of the round, so
        // timer steps come from Advance and not from real time.
        win32::InstallTimerService(clock);
        auto* form = new TForm(nullptr);
        form->SetClientWidth(200);
        form->SetClientHeight(40);
        auto* bar = new TProgBar(form);
        bar->SetParent(form);
        bar->SetTextVisible(true);
        const TComponentGuard barAlive(bar), formAlive(form);
        int calls = 0;
        // The handler given to the bar refers to this closure, which lives in the loop, so
        // deleting the bar in mid-call leaves the pointers held here intact.
        const auto freeIt = [&, form, bar, c] {
            ++calls;
            if (c.handler == Handler::ValueChangeFreesForm || c.handler == Handler::ShowValueFreesForm)
                delete form;
            else
                delete bar;
        };
        // OnAutoInc comes after the step's paint: never once the bar is gone.
        bar->SetOnAutoInc([&](TObject*) { ADD_FAILURE() << "OnAutoInc after the bar was freed"; });
        if (c.trigger == Trigger::TimerStep) {
            bar->SetStartInterval(10);
            bar->SetAutoInc(true);
        }
        if (c.handler == Handler::ValueChangeFreesBar || c.handler == Handler::ValueChangeFreesForm)
            bar->SetOnValueChange([&](TObject*) { freeIt(); });
        else
            bar->SetOnShowValue([&](TObject*, std::string&) { freeIt(); });

        // The source has a form of its own, so a handler that deletes the tested form leaves it
        // alone.
        TForm sourceForm(nullptr);
        auto* source = new TProgBar(&sourceForm);
        source->SetParent(&sourceForm);
        source->SetValue(75);
        switch (c.trigger) {
        case Trigger::Write: bar->SetValue(42); break;
        case Trigger::TimerStep: clock.Advance(10); break;
        case Trigger::Assign: bar->Assign(source); break;
        case Trigger::FormPaint:
            form->InvalidateRect({0, 0, 200, 40});
            form->Update();
            break;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(barAlive);
        // Rows that free just the bar leave the form to this delete; the guard keeps the others
        // from deleting it twice.
        if (formAlive)
            delete form;
        EXPECT_EQ(clock.Advance(1000), 0) << "the freed bar's timer still runs";
        win32::RestoreDefaultTimerService();
    }
}

TEST(ComponentGuard, FollowsTheComponentAndWhatOwnsIt)
{
    auto* owner = new TComponent(nullptr);
    auto* owned = new TComponent(owner);
    const TComponentGuard ownerAlive(owner), ownedAlive(owned), none(nullptr);
    EXPECT_TRUE(ownerAlive);
    EXPECT_TRUE(ownedAlive);
    EXPECT_FALSE(none);
    delete owned;
    EXPECT_FALSE(ownedAlive);
    EXPECT_TRUE(ownerAlive);
    // The owner has outlived its first child. This second one is left for the owner's destructor
    // to delete, and its guard must notice that too.
    auto* another = new TComponent(owner);
    const TComponentGuard anotherAlive(another);
    delete owner;
    EXPECT_FALSE(anotherAlive);
    EXPECT_FALSE(ownerAlive);
}

} // namespace
