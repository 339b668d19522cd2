// KvtColSelWidget: a filled list from the start, the colour property through
// SelColor, its signal, the keyboard and the hint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <KVT_Colsel.h>
#include <KvtColSelWidget.h>

namespace {

QComboBox* comboOf(KvtColSelWidget& W) { return W.findChild<QComboBox*>(); }

TEST(ColSelWidget, ListFilledFromTheStart)
{
    KvtColSelWidget w;
    QComboBox* combo = comboOf(w);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->parentWidget(), &w);
    EXPECT_EQ(w.selector()->Items()->Count(), 20);
    EXPECT_EQ(combo->count(), 20);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(w.color(), QColor(Qt::black));
    EXPECT_GE(w.sizeHint().width(), 145);

    // Disabling the widget disables the selector, which draws itself greyed.
    w.setEnabled(false);
    EXPECT_FALSE(w.selector()->Enabled());
    EXPECT_FALSE(combo->isEnabled());
    w.setEnabled(true);
    EXPECT_TRUE(w.selector()->Enabled());
    EXPECT_TRUE(combo->isEnabled());
}

TEST(ColSelWidget, ColorGoesThroughSelColor)
{
    KvtColSelWidget w;
    QSignalSpy spy(&w, &KvtColSelWidget::colorChanged);
    // An offered colour is selected ...
    w.setColor(QColor(255, 0, 0));
    EXPECT_EQ(w.selector()->SelColor(), clRed);
    EXPECT_EQ(comboOf(w)->currentIndex(), w.selector()->ItemIndex());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<QColor>(), QColor(Qt::red));
    // ... the same colour again changes nothing ...
    w.setProperty("color", QColor(Qt::red));
    EXPECT_EQ(spy.count(), 1);
    // ... and one not offered replaces the selected slot.
    const int slot = w.selector()->ItemIndex() + 1;
    w.setColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(w.selector()->SlotColor(slot), 0x563412);
    EXPECT_EQ(w.selector()->ItemIndex() + 1, slot);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(w.property("color").value<QColor>(), QColor(0x12, 0x34, 0x56));
}

TEST(ColSelWidget, KeyboardAndFocusAsACombo)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QWidget;
    first->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(first);
    auto* w = new KvtColSelWidget;
    layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(w->focusPolicy(), comboOf(*w)->focusPolicy());

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), comboOf(*w));
    EXPECT_TRUE(w->hasFocus());

    QSignalSpy spy(w, &KvtColSelWidget::colorChanged);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(w->selector()->ItemIndex(), 1);
    EXPECT_EQ(w->selector()->SelColor(), w->selector()->SlotColor(2));
    ASSERT_EQ(spy.count(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(w->selector()->ItemIndex(), 19);
    EXPECT_EQ(spy.count(), 2);
}

TEST(ColSelWidget, HintIsTheTooltip)
{
    KvtColSelWidget w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QComboBox* combo = comboOf(w);
    w.selector()->SetHint("Pick the bar's colour");
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), combo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(combo, &help);
    EXPECT_EQ(combo->toolTip(), QString("Pick the bar's colour"));
    EXPECT_EQ(QToolTip::text(), QString("Pick the bar's colour"));
    QToolTip::hideText();

    // No hint without ShowHint when hints do not come from the parent.
    // The widget's own tooltip then shows.
    w.selector()->SetParentShowHint(false);
    w.setToolTip("Colours");
    QApplication::sendEvent(combo, &help);
    EXPECT_TRUE(combo->toolTip().isEmpty());
    EXPECT_EQ(QToolTip::text(), QString("Colours"));
    w.selector()->SetShowHint(true);
    QApplication::sendEvent(combo, &help);
    EXPECT_EQ(combo->toolTip(), QString("Pick the bar's colour"));
    QToolTip::hideText();
}

} // namespace
