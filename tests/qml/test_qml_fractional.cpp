// The Qt Quick bar on a window of a fractional device pixel ratio: drawn at
// that ratio, as the widget is, and shown one device pixel for one even where
// the item's place falls between device pixels. CTest runs it at 1.5;
// elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>

#include <KvtProgBarWidget.h>

#include "QmlFixture.h"

TEST(QmlFractional, BarShowsTheWidgetsDevicePixelsBetweenDevicePixels)
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    if (ratio == std::floor(ratio))
        GTEST_SKIP() << "needs a fractional device pixel ratio (QT_SCALE_FACTOR=1.5)";
    KvtProgBarWidget widget;
    widget.resize(150, 24);
    widget.setValue(40);
    widget.setShowGradient(true);
    const QImage expected = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.width(), std::lround(150 * ratio));

    QmlScene scene("bar.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* bar = scene.item("bar");
    bar->setSize({150, 24});
    // A third of a pixel in: half a device pixel at 1.5.
    bar->setPosition({13.0 / 3, 5.0 / 3});
    ASSERT_TRUE(bar->setProperty("value", 40));
    ASSERT_TRUE(bar->setProperty("showGradient", true));
    const QPoint device(static_cast<int>(std::lround(bar->x() * ratio)),
                        static_cast<int>(std::lround(bar->y() * ratio)));
    QImage shown;
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(10);
        shown = scene.window->grabWindow().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        shown = shown.copy(QRect(device, expected.size()));
        if (shown == expected)
            break;
    }
    EXPECT_TRUE(shown == expected) << "the item's device pixels are not the widget's";
}
