// The selector as a Qt Quick control: keyboard, signals, the list's rows as
// the widget draws them, and what assistive technology finds.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <KvtColSelWidget.h>

#include "QmlFixture.h"

namespace {

QColor colorOf(const QSignalSpy& Spy, int At) { return Spy.at(At).at(0).value<QColor>(); }

// The row item showing Row, among the items drawn under Item.
QQuickItem* findRow(QQuickItem* Item, int Row)
{
    if (Item->inherits("KvtColSelRow") && Item->property("row").toInt() == Row)
        return Item;
    for (QQuickItem* child : Item->childItems())
        if (QQuickItem* found = findRow(child, Row))
            return found;
    return nullptr;
}

} // namespace

// Down and Up choose the next and the previous colour while the list is
// closed; Alt+Down opens it, the arrows move its highlight, Return chooses.
TEST(QmlColSel, KeyboardChoosesColours)
{
    QmlScene scene("colsel.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* colors = scene.item("colors");
    ASSERT_TRUE(colors->hasActiveFocus());
    QSignalSpy changed(colors, SIGNAL(colorChanged(QColor)));
    QSignalSpy activated(colors, SIGNAL(activated(QColor)));
    QSignalSpy highlighted(colors, SIGNAL(highlighted(QColor)));

    QTest::keyClick(scene.window, Qt::Key_Down);
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(0x80, 0, 0)); // clMaroon
    EXPECT_EQ(colors->property("currentText").toString(), QStringLiteral("clMaroon"));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(colorOf(activated, 0), QColor(0x80, 0, 0));
    QTest::keyClick(scene.window, Qt::Key_Up);
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(Qt::black));
    QTest::keyClick(scene.window, Qt::Key_Up); // nothing above the first
    EXPECT_EQ(activated.count(), 2);
    EXPECT_EQ(changed.count(), 2);

    QTest::keyClick(scene.window, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(colors->property("popupVisible").toBool());
    QTest::keyClick(scene.window, Qt::Key_Down);
    QTest::keyClick(scene.window, Qt::Key_Down);
    EXPECT_EQ(colors->property("highlightedIndex").toInt(), 2);
    ASSERT_GE(highlighted.count(), 2);
    EXPECT_EQ(colorOf(highlighted, highlighted.count() - 1), QColor(0, 0x80, 0)); // clGreen
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(Qt::black));      // highlight is no choice
    QTest::keyClick(scene.window, Qt::Key_Return);
    EXPECT_FALSE(colors->property("popupVisible").toBool());
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(0, 0x80, 0));
    EXPECT_EQ(colorOf(activated, activated.count() - 1), QColor(0, 0x80, 0));

    // Escape closes the list and keeps the colour.
    QTest::keyClick(scene.window, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(scene.window, Qt::Key_Down);
    QTest::keyClick(scene.window, Qt::Key_Escape);
    EXPECT_FALSE(colors->property("popupVisible").toBool());
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(0, 0x80, 0));
}

// The selected colour as the widget's: a program's write selects the offered
// item, or puts a colour of its own into the selected one; colors writes the offer.
TEST(QmlColSel, ColorAndColorsWriteAndNotify)
{
    QmlScene scene("colsel.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* colors = scene.item("colors");
    QSignalSpy changed(colors, SIGNAL(colorChanged(QColor)));
    QSignalSpy offer(colors, SIGNAL(colorsChanged()));
    QSignalSpy activated(colors, SIGNAL(activated(QColor)));
    KvtColSelWidget widget;

    for (const QColor& c : {QColor(Qt::yellow), QColor(0x12, 0x34, 0x56)}) {
        colors->setProperty("color", c);
        widget.setColor(c);
        EXPECT_EQ(colors->property("color").value<QColor>(), c);
        EXPECT_EQ(colors->property("currentText").toString(), widget.currentText());
        EXPECT_EQ(colors->property("colors").value<QList<QColor>>(), widget.colors());
    }
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(offer.count(), 1);     // the colour of its own changed the offer
    EXPECT_EQ(activated.count(), 0); // a program's write is no user's choice

    const QList<QColor> three{Qt::red, Qt::green, Qt::blue};
    colors->setProperty("colors", QVariant::fromValue(three));
    EXPECT_EQ(colors->property("colors").value<QList<QColor>>(), three);
    EXPECT_EQ(colors->property("colorCount").toInt(), 3);
    EXPECT_EQ(colors->property("names").toStringList(), QStringList({"clRed", "clLime", "clBlue"}));
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(Qt::red));
}

// Each row of the open list is the widget's item, left to right and mirrored:
// the selector draws both.
class QmlColSelRows : public ::testing::TestWithParam<Qt::LayoutDirection> {};

TEST_P(QmlColSelRows, AreTheWidgetsItems)
{
    const bool mirrored = GetParam() == Qt::RightToLeft;
    QmlScene scene(mirrored ? "mirrored.qml" : "colsel.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* colors = scene.item("colors");
    EXPECT_EQ(colors->property("mirrored").toBool(), mirrored);
    colors->setProperty("popupVisible", true);
    scene.window->grabWindow(); // lays the list out
    QQuickItem* row = findRow(scene.window->contentItem(), 4);
    ASSERT_NE(row, nullptr);
    const QImage drawn = scene.grab(row);

    // The widget's list draws row 4 of the same width and height.
    KvtColSelWidget widget;
    widget.setLayoutDirection(GetParam());
    widget.resize(int(colors->width()), widget.height());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.showPopup();
    QAbstractItemView* list = widget.view();
    const QRect rect = list->visualRect(widget.model()->index(4, 0));
    ASSERT_EQ(rect.height(), drawn.height());
    ASSERT_GE(rect.width(), drawn.width());
    // The row's drawing is anchored at its leading edge.
    const QPoint at = mirrored ? QPoint(rect.right() + 1 - drawn.width(), rect.top()) : rect.topLeft();
    const QImage expected =
        list->viewport()->grab(QRect(at, drawn.size())).toImage().convertToFormat(QImage::Format_RGB32);
    widget.hidePopup();
    EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(Directions, QmlColSelRows, ::testing::Values(Qt::LeftToRight, Qt::RightToLeft),
                         [](const auto& Info) {
                             return std::string(Info.param == Qt::RightToLeft ? "RightToLeft" : "LeftToRight");
                         });

// A combo box named by Accessible.name, its value the chosen name, holding
// the list of every offered name.
TEST(QmlColSel, AccessibleAsAComboBoxWithItsNames)
{
    QmlScene scene("colsel.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* colors = scene.item("colors");
    colors->setProperty("color", QColor(Qt::yellow));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(colors);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Top colour"));
    QAccessibleInterface* list = nullptr;
    for (int i = 0; i < a->childCount(); ++i)
        if (a->child(i)->role() == QAccessible::List)
            list = a->child(i);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 20);
    EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("clBlack"));
    EXPECT_EQ(list->child(19)->text(QAccessible::Name), QStringLiteral("clMedGray"));
    EXPECT_TRUE(list->child(11)->state().selected); // clYellow
}
