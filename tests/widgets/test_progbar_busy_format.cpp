// KvtProgBarWidget's busy and textFormat properties: what they reach in the
// bar, the busy block on the Qt event loop, and a widget that never uses them.
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

#include "WidgetWindow.h"

namespace {

// The bar at a fixed size.
struct BarWindow : kvt::test::WidgetWindow<KvtProgBarWidget> {
    BarWindow() : WidgetWindow(QSize(300, 28)) {}
};

// First and last column of the bar's colour (the palette's highlight) on the
// middle row; {-1, -1} when the row shows none of it.
std::pair<int, int> blueSpan(const QImage& Image)
{
    std::pair<int, int> span{-1, -1};
    const int y = Image.height() / 2;
    const QColor bar = KvtProgBarWidget().colorMin();
    for (int x = 0; x < Image.width(); ++x)
        if (Image.pixelColor(x, y) == bar) {
            if (span.first < 0)
                span.first = x;
            span.second = x;
        }
    return span;
}

TEST(ProgBarWidgetExtensions, PropertiesReachTheBarAndReadBack)
{
    KvtProgBarWidget w;
    EXPECT_FALSE(w.property("busy").toBool());
    EXPECT_TRUE(w.property("textFormat").toString().isEmpty());

    ASSERT_TRUE(w.setProperty("busy", true));
    EXPECT_TRUE(w.bar()->Busy());
    EXPECT_TRUE(w.busy());
    w.bar()->SetBusy(false); // a write through the bar reads back too
    EXPECT_FALSE(w.property("busy").toBool());

    w.setValue(40);
    ASSERT_TRUE(w.setProperty("textFormat", QStringLiteral("%p %")));
    EXPECT_EQ(w.bar()->TextFormat(), "%p %");
    EXPECT_EQ(w.bar()->ValueText(), "40 %");
    // Text beyond ASCII crosses as UTF-8 both ways.
    w.setTextFormat(QStringLiteral("%v µs"));
    EXPECT_EQ(w.bar()->TextFormat(), "%v \xC2\xB5s");
    EXPECT_EQ(w.textFormat(), QStringLiteral("%v µs"));
    w.bar()->SetTextFormat("%n..%m");
    EXPECT_EQ(w.property("textFormat").toString(), QStringLiteral("%n..%m"));
    EXPECT_EQ(w.bar()->ValueText(), "0..100");

    // Designer lists both.
    const QMetaObject* meta = w.metaObject();
    for (const char* name : {"busy", "textFormat"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(meta->property(index).isDesignable()) << name;
        EXPECT_TRUE(meta->property(index).isWritable()) << name;
    }
}

TEST(ProgBarWidgetExtensions, BusyBlockTravelsOnTheEventLoop)
{
    BarWindow w;
    w.bar->setValue(60);
    w.bar->setBusy(true);
    // At first the block stands at the base: a fifth of the bar, no more.
    const QImage first = w.bar->grab().toImage();
    const auto [start, end] = blueSpan(first);
    ASSERT_GE(start, 0);
    EXPECT_LT(start, 8);
    EXPECT_LT(end - start + 1, w.bar->width() / 4);
    // Only the loop moves it: the block leaves the base, bounded in time.
    int moved = start;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            moved = blueSpan(w.bar->grab().toImage()).first;
            return moved > start;
        },
        5000));
    EXPECT_GT(w.bar->bar()->BusyStep(), 0);

    // Switched off, the bar is the one it was, pixel for pixel.
    w.bar->setBusy(false);
    QCoreApplication::processEvents();
    BarWindow plain;
    plain.bar->setValue(60);
    EXPECT_EQ(w.bar->grab().toImage(), plain.bar->grab().toImage());
}

TEST(ProgBarWidgetExtensions, UntouchedDefaultsPaintAsBefore)
{
    BarWindow untouched;
    untouched.bar->setValue(37);
    const QImage reference = untouched.bar->grab().toImage();
    ASSERT_GT(blueSpan(reference).second, reference.width() / 4); // the bar is drawn

    // Written to their defaults, or to a format that reads as the default
    // text, the bar paints the same pixels.
    BarWindow written;
    written.bar->setValue(37);
    written.bar->setBusy(true);
    written.bar->setBusy(false);
    written.bar->setTextFormat(QStringLiteral("%p %"));
    written.bar->setTextFormat(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(written.bar->grab().toImage(), reference);
    written.bar->setTextFormat(QStringLiteral("%v"));
    QCoreApplication::processEvents();
    EXPECT_EQ(written.bar->grab().toImage(), reference);
    // And a format that reads otherwise is seen: the guard is not blind.
    written.bar->setTextFormat(QStringLiteral("%v %%"));
    QCoreApplication::processEvents();
    EXPECT_NE(written.bar->grab().toImage(), reference);
}

} // namespace
