// What assistive technology reads from the widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QTest>

#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>
#include <TimerService.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The events the widgets send, recorded instead of passed on. Qt sends
// them only while accessibility is active, which takes a screen reader's
// bus: CTest runs these tests once more on one (accessibility_session.sh,
// which turns accessibility on for good), and there it waits for Qt to
// reach the bus.
class AccessibilityEvents {
public:
    AccessibilityEvents()
    {
        FPrevious = QAccessible::installUpdateHandler(&AccessibilityEvents::record);
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
            EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
        }
        recorded().clear();
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(FPrevious);
        recorded().clear();
    }
    // The values announced for Object, in order.
    static std::vector<double> ValuesOf(const QObject* Object)
    {
        std::vector<double> values;
        for (const auto& [object, value] : recorded())
            if (object == Object)
                values.push_back(value);
        return values;
    }

private:
    static std::vector<std::pair<const QObject*, double>>& recorded()
    {
        static std::vector<std::pair<const QObject*, double>> events;
        return events;
    }
    static void record(QAccessibleEvent* Event)
    {
        if (Event->type() == QAccessible::ValueChanged)
            recorded().emplace_back(Event->object(),
                                    static_cast<QAccessibleValueChangeEvent*>(Event)->value().toDouble());
    }
    QAccessible::UpdateHandler FPrevious = nullptr;
};

// The first interface below Root (itself included) with Role, depth first.
QAccessibleInterface* findRole(QAccessibleInterface* Root, QAccessible::Role Role, int Depth = 0)
{
    if (Root == nullptr || Depth > 8)
        return nullptr;
    if (Root->role() == Role)
        return Root;
    for (int i = 0; i < Root->childCount(); ++i)
        if (QAccessibleInterface* found = findRole(Root->child(i), Role, Depth + 1))
            return found;
    return nullptr;
}

TEST(WidgetAccessibility, BarIsAProgressBarWithAValue)
{
    const AccessibilityEvents active;
    KvtProgBarWidget w;
    w.bar()->SetOnShowValue([](TObject*, std::string& Text) { Text += " %"; });
    w.setMaximum(250);
    w.setMinimum(-5);
    w.setValue(42);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(a->childCount(), 0);
    // No label, no name: the changing text is the description.
    EXPECT_TRUE(a->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(a->text(QAccessible::Description), QString("42 %"));
    QAccessibleValueInterface* value = a->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 42.0);
    EXPECT_EQ(value->minimumValue().toDouble(), -5.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 250.0);
    w.bar()->SetValue(43.5);
    EXPECT_EQ(value->currentValue().toDouble(), 43.5);
    EXPECT_EQ(a->text(QAccessible::Description), QString("44 %"));

    // A bar that hides its text shows none; its value still reads.
    w.setTextVisible(false);
    EXPECT_TRUE(a->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(a->text(QAccessible::Value), QString("44 %"));
}

// Busy, the bar reads as a busy QProgressBar does (minimum = maximum = 0)
// and shows no text; switched off it reads its own range again.
TEST(WidgetAccessibility, BusyBarReadsAsAnEmptyRange)
{
    const AccessibilityEvents active;
    KvtProgBarWidget w;
    w.setMinimum(10);
    w.setValue(30);
    w.setBusy(true);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    QAccessibleValueInterface* value = a->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(value->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 0.0);
    EXPECT_EQ(value->currentValue().toDouble(), 0.0);
    EXPECT_TRUE(a->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(a->text(QAccessible::Value).isEmpty());

    w.setBusy(false);
    EXPECT_EQ(value->minimumValue().toDouble(), 10.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100.0);
    EXPECT_EQ(value->currentValue().toDouble(), 30.0);
    EXPECT_EQ(a->text(QAccessible::Description), QString("30"));
}

// Everything a screen reader asks of the tree below Root, as often as it
// likes: roles, children, names, values and ranges.
void readTree(QAccessibleInterface* Root, int Depth = 0)
{
    if (Root == nullptr || Depth > 8)
        return;
    (void)Root->role();
    (void)Root->rect();
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        (void)Root->text(t);
    if (QAccessibleValueInterface* value = Root->valueInterface()) {
        (void)value->currentValue();
        (void)value->minimumValue();
        (void)value->maximumValue();
    }
    for (int i = 0; i < Root->childCount(); ++i)
        readTree(Root->child(i), Depth + 1);
}

// OnShowValue runs when the bar draws its text, once a paint, and never for
// a reader: the description is the text the last paint drew.
TEST(WidgetAccessibility, ReadingTheBarRunsNoHandler)
{
    KvtProgBarWidget w;
    int calls = 0;
    w.bar()->SetOnShowValue([&](TObject*, std::string& Text) {
        ++calls;
        Text = "shown " + std::to_string(calls);
    });
    w.setValue(42);
    const int painted = calls;
    ASSERT_GT(painted, 0);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    for (int round = 0; round < 5; ++round)
        readTree(a);
    EXPECT_EQ(calls, painted);
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "shown " + std::to_string(calls));

    w.bar()->SetValue(43); // one paint, one call
    EXPECT_EQ(calls, painted + 1);
    readTree(a);
    EXPECT_EQ(calls, painted + 1);
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "shown " + std::to_string(calls));

    // Busy hides the text: neither the paints nor the reader run the handler.
    w.setBusy(true);
    w.bar()->SetValue(44);
    readTree(a);
    EXPECT_EQ(calls, painted + 1);
}

TEST(WidgetAccessibility, SelectorIsAComboWithItemsNamedAsShown)
{
    const AccessibilityEvents active;
    KvtColSelWidget w;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&w);
    QAccessibleInterface* combo = findRole(root, QAccessible::ComboBox);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->object(), &w);
    QAccessibleInterface* list = findRole(combo, QAccessible::List);
    ASSERT_NE(list, nullptr);

    const auto names = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < list->childCount(); ++i)
            if (QAccessibleInterface* item = list->child(i); item->role() == QAccessible::ListItem)
                out.push_back(item->text(QAccessible::Name).toStdString());
        return out;
    };
    std::vector<std::string> shown;
    for (int slot = 1; slot <= w.selector()->NumColors(); ++slot)
        shown.push_back(w.selector()->SlotName(slot));
    EXPECT_EQ(names(), shown);
    EXPECT_EQ(shown[0], "clBlack");

    // A colour put into the selected slot renames the item as drawn.
    w.setColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(names()[0], w.selector()->SlotName(1));
    EXPECT_EQ(names()[0], "$00563412");
    EXPECT_EQ(combo->text(QAccessible::Value), QString("$00563412"));
}

// Each change of the value is announced with the new value, whether a
// program wrote it or an automatic step made it; a write that stores
// nothing is not.
TEST(WidgetAccessibility, ValueChangesAreAnnounced)
{
    const AccessibilityEvents active;
    if (!QAccessible::isActive())
        GTEST_SKIP() << "needs accessibility active (a screen reader's bus)";
    win32::ManualClock clock;
    win32::InstallTimerService(clock);
    KvtProgBarWidget w;
    w.setValue(42);
    w.setValue(42);
    w.setValue(7.5);
    w.bar()->SetAutoIncStep(2);
    w.bar()->SetStartInterval(10);
    w.bar()->SetAutoInc(true);
    clock.Advance(10);
    w.bar()->SetAutoInc(false);
    EXPECT_EQ(AccessibilityEvents::ValuesOf(&w), (std::vector<double>{42, 7.5, 9.5}));
    win32::RestoreDefaultTimerService();
}

} // namespace
