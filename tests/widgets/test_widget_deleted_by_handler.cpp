// A bar widget deleted by its own signal's slot or by its bar's OnShowValue,
// on a write or an automatic step: the code under way ends without touching
// it (the sanitizer build sees any use of freed memory). A widget deleted in its own
// paint event is beyond Qt itself, which goes on drawing it.
#include <gtest/gtest.h>

#include <QPointer>

#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>
#include <TimerService.h>

namespace {

enum class Deleter { ValueChangedSlot, OnShowValue };
enum class Trigger { Write, AutomaticStep };

TEST(WidgetDeletedByHandler, EndsWhatWasUnderWay)
{
    const struct {
        const char* what;
        Deleter deleter;
        Trigger trigger;
    } cases[] = {
        {"valueChanged slot, setValue", Deleter::ValueChangedSlot, Trigger::Write},
        {"valueChanged slot, automatic step", Deleter::ValueChangedSlot, Trigger::AutomaticStep},
        {"OnShowValue, setValue", Deleter::OnShowValue, Trigger::Write},
        {"OnShowValue, automatic step", Deleter::OnShowValue, Trigger::AutomaticStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        win32::ManualClock clock;
        win32::InstallTimerService(clock);
        QPointer<KvtProgBarWidget> widget = new KvtProgBarWidget;
        widget->resize(200, 24);
        widget->setTextVisible(true);
        TProgBar* bar = widget->bar();
        if (c.trigger == Trigger::AutomaticStep) {
            bar->SetStartInterval(10);
            bar->SetAutoInc(true);
        }
        int calls = 0;
        if (c.deleter == Deleter::ValueChangedSlot)
            QObject::connect(widget, &KvtProgBarWidget::valueChanged, [&] {
                ++calls;
                delete widget;
            });
        else
            bar->SetOnShowValue([&](TObject*, std::string&) {
                ++calls;
                delete widget;
            });
        switch (c.trigger) {
        case Trigger::Write: widget->setValue(42); break;
        case Trigger::AutomaticStep: clock.Advance(10); break;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(widget.isNull());
        delete widget;
        EXPECT_EQ(clock.Advance(1000), 0) << "the deleted bar's timer still runs";
        win32::RestoreDefaultTimerService();
    }
}

} // namespace
