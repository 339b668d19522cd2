// What assistive technology reads from the widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>

#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

#include <functional>

namespace {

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
    KvtProgBarWidget w;
    w.setMaximum(250);
    w.setMinimum(-5);
    w.setValue(42);
    w.bar()->SetOnShowValue([](TObject*, std::string& Text) { Text += " %"; });
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(a->text(QAccessible::Name), QString("42 %"));
    QAccessibleValueInterface* value = a->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 42.0);
    EXPECT_EQ(value->minimumValue().toDouble(), -5.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 250.0);
    w.bar()->SetValue(43.5);
    EXPECT_EQ(value->currentValue().toDouble(), 43.5);
    EXPECT_EQ(a->text(QAccessible::Name), QString("44 %"));

    // A bar that hides its text shows none; its value still reads.
    w.setTextVisible(false);
    EXPECT_TRUE(a->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(a->text(QAccessible::Value), QString("44 %"));
}

// Busy, the bar reads as a busy QProgressBar does (minimum = maximum = 0)
// and shows no text; switched off it reads its own range again.
TEST(WidgetAccessibility, BusyBarReadsAsAnEmptyRange)
{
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
    EXPECT_TRUE(a->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(a->text(QAccessible::Value).isEmpty());

    w.setBusy(false);
    EXPECT_EQ(value->minimumValue().toDouble(), 10.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100.0);
    EXPECT_EQ(value->currentValue().toDouble(), 30.0);
    EXPECT_EQ(a->text(QAccessible::Name), QString("30"));
}

TEST(WidgetAccessibility, SelectorIsAComboWithItemsNamedAsShown)
{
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

} // namespace
