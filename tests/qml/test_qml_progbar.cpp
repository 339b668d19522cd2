// The bar as a Qt Quick item: the widget's pixels, properties, busy block and
// accessibility, through a QML engine on the offscreen platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <KvtProgBarWidget.h>

#include <utility>
#include <vector>

#include "QmlFixture.h"

namespace {

using Writes = std::vector<std::pair<const char*, QVariant>>;

// Writes go through the meta-object, by the names the two classes share.
void writeAll(QObject* Target, const Writes& Settings)
{
    for (const auto& [name, value] : Settings)
        ASSERT_TRUE(Target->setProperty(name, value)) << name;
}

QImage widgetPixels(const QSize& Size, const Writes& Settings)
{
    KvtProgBarWidget widget;
    widget.resize(Size);
    writeAll(&widget, Settings);
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two pictures differ, for the failure message.
QString firstDifference(const QImage& A, const QImage& B)
{
    if (A.size() != B.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(A.width()).arg(A.height()).arg(B.width()).arg(B.height());
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(A.pixel(x, y), 8, 16)
                    .arg(B.pixel(x, y), 8, 16);
    return {};
}

struct PixelCase {
    const char* name;
    QSize size;
    Writes settings;
};

class QmlProgBarPixels : public ::testing::TestWithParam<PixelCase> {};

} // namespace

// An item of the widget's size and settings shows the widget's pixels.
TEST_P(QmlProgBarPixels, SameAsTheWidget)
{
    const PixelCase& c = GetParam();
    QmlScene scene("bar.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* bar = scene.item("bar");
    bar->setSize(c.size);
    writeAll(bar, c.settings);
    const QImage item = scene.grab(bar);
    const QImage widget = widgetPixels(c.size, c.settings);
    EXPECT_EQ(firstDifference(item, widget), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Looks, QmlProgBarPixels,
    ::testing::Values(PixelCase{"Defaults", {200, 28}, {}},
                      PixelCase{"GradientPercentage",
                                {240, 30},
                                {{"value", 65},
                                 {"showGradient", true},
                                 {"colorMin", QColor(64, 160, 255)},
                                 {"colorMax", QColor(Qt::yellow)},
                                 {"textFormat", QStringLiteral("%p %")}}},
                      PixelCase{"UpwardWithFrames",
                                {32, 120},
                                {{"orientation", QVariant::fromValue(Qt::Vertical)},
                                 {"value", 60},
                                 {"frameStyleOuter", int(KvtProgBarWidget::Raised)},
                                 {"frameStyleInner", int(KvtProgBarWidget::Lowered)}}},
                      PixelCase{"LeftAlignedGridMargins",
                                {220, 34},
                                {{"alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft))},
                                 {"gridDistance", 7},
                                 {"gridColor", QColor(Qt::darkGreen)},
                                 {"marginLeft", 6},
                                 {"marginColor", QColor(Qt::cyan)},
                                 {"value", 33}}},
                      PixelCase{"InvertedAndReset", {150, 26}, {{"invertedAppearance", true}, {"value", 80}}},
                      PixelCase{"BusyAtItsStart", {200, 28}, {{"busy", true}}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// Each look writes, reads back and notifies once with what it reads; the
// same value again notifies nothing. Range writes follow QProgressBar's rules.
TEST(QmlProgBar, PropertiesWriteAndNotify)
{
    QmlScene scene("bar.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* bar = scene.item("bar");
    struct Row {
        const char* property;
        QVariant value;
        QVariant readBack;
    };
    const Row rows[] = {
        {"value", 42.0, 42.0},
        {"maximum", 30.0, 30.0}, // the value falls outside: the bar resets
        {"minimum", 50.0, 50.0}, // raises the maximum with it
        {"textFormat", QStringLiteral("%v of %m"), QStringLiteral("%v of %m")},
        {"colorMax", QColor(Qt::darkCyan), QColor(Qt::darkCyan)},
        {"frameStyleInner", int(KvtProgBarWidget::Embossed), int(KvtProgBarWidget::Embossed)},
        {"marginTop", 5, 5},
        {"textAngle", 90, 90},
        {"invertedAppearance", true, true},
        {"busy", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.property);
        const QMetaProperty p = bar->metaObject()->property(bar->metaObject()->indexOfProperty(r.property));
        ASSERT_TRUE(p.hasNotifySignal());
        QSignalSpy spy(bar, p.notifySignal());
        ASSERT_TRUE(bar->setProperty(r.property, r.value));
        const QVariant now = bar->property(r.property);
        // Enumerations read back as their own type.
        if (r.readBack.typeId() == QMetaType::Int)
            EXPECT_EQ(now.toInt(), r.readBack.toInt());
        else
            EXPECT_EQ(now, r.readBack);
        EXPECT_EQ(spy.count(), 1);
        bar->setProperty(r.property, r.value);
        EXPECT_EQ(spy.count(), 1);
    }
    EXPECT_EQ(bar->property("maximum").toDouble(), 50.0);
    // A value outside the range is ignored, without a signal.
    QSignalSpy values(bar, SIGNAL(valueChanged(double)));
    bar->setProperty("value", 70.0);
    EXPECT_EQ(values.count(), 0);
    EXPECT_EQ(bar->property("value").toDouble(), 49.0); // minimum - 1: reset
}

// busy shows the travelling block; so do ranges equal at 0, however they are
// written (setRange(0, 0), or the ends one after the other), and a range
// equal elsewhere draws an empty bar, never an error.
TEST(QmlProgBar, ZeroRangesDrawTheBusyBlock)
{
    QmlScene scene("bar.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* bar = scene.item("bar");
    bar->setSize({200, 28});
    QSignalSpy errors(bar, SIGNAL(paintError(QString)));
    const QImage plain = scene.grab(bar);
    const QImage block = widgetPixels({200, 28}, {{"busy", true}});
    ASSERT_NE(firstDifference(plain, block), QString());

    ASSERT_TRUE(QMetaObject::invokeMethod(bar, "setRange", Q_ARG(double, 0), Q_ARG(double, 0)));
    EXPECT_TRUE(bar->property("busy").toBool());
    EXPECT_EQ(firstDifference(scene.grab(bar), block), QString());

    ASSERT_TRUE(QMetaObject::invokeMethod(bar, "setRange", Q_ARG(double, 0), Q_ARG(double, 100)));
    EXPECT_FALSE(bar->property("busy").toBool());
    bar->setProperty("maximum", 0.0); // minimum stays 0: 0..0
    EXPECT_TRUE(bar->property("busy").toBool());
    EXPECT_EQ(firstDifference(scene.grab(bar), block), QString());

    bar->setProperty("maximum", 42.0);
    bar->setProperty("minimum", 42.0);
    EXPECT_FALSE(bar->property("busy").toBool());
    scene.grab(bar);
    EXPECT_EQ(errors.count(), 0);
}

// An error the bar raises (a paint larger than bitmaps may be) goes to
// paintError each time and to one warning per distinct message; the item
// keeps working.
TEST(QmlProgBar, ErrorsGoToASignalAndAWarning)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
            if (Type == QtWarningMsg && Text.startsWith(QLatin1String("KvtProgBarItem")))
                warnings.append(Text);
        });
    {
        QmlScene scene("bar.qml");
        ASSERT_TRUE(scene.show());
        QQuickItem* bar = scene.item("bar");
        QSignalSpy errors(bar, SIGNAL(paintError(QString)));
        bar->setSize({200000, 200000});
        scene.window->grabWindow();
        bar->setProperty("value", 50.0);
        scene.window->grabWindow();
        EXPECT_GT(errors.count(), warnings.size()); // the same errors again, without a warning
        bar->setSize({200, 28});
        bar->setProperty("value", 60.0);
        EXPECT_EQ(firstDifference(scene.grab(bar), widgetPixels({200, 28}, {{"value", 60}})), QString());
    }
    qInstallMessageHandler(previous);
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_EQ(warnings.removeDuplicates(), 0) << warnings.join('\n').toStdString();
}

// A screen reader finds a progress bar named by Accessible.name, with its
// value and range, and reads busy as minimum = maximum = 0.
TEST(QmlProgBar, AccessibleAsAProgressBar)
{
    QmlScene scene("bar.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* bar = scene.item("bar");
    bar->setProperty("value", 30.0);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Copying"));
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), 30.0);
    EXPECT_EQ(v->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(v->maximumValue().toDouble(), 100.0);
    bar->setProperty("busy", true);
    EXPECT_EQ(v->maximumValue().toDouble(), 0.0);
    EXPECT_EQ(v->currentValue().toDouble(), 0.0);
}

// In a mirrored layout the bar grows from the right and its direction reads
// back as set; the system colours are the window's palette's: the widget
// under the same layout direction and palette shows the same pixels.
TEST(QmlProgBar, FollowsTheWindowsPaletteAndMirroring)
{
    QmlScene scene("themed.qml");
    ASSERT_TRUE(scene.show());
    QQuickItem* bar = scene.item("bar");
    EXPECT_TRUE(bar->property("mirrored").toBool());
    EXPECT_EQ(bar->property("direction").toInt(), int(KvtProgBarWidget::Rightward));
    EXPECT_FALSE(bar->property("invertedAppearance").toBool());

    KvtProgBarWidget widget;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Highlight, QColor(0xc0, 0x30, 0x20));
    palette.setColor(QPalette::Window, QColor(0x20, 0x30, 0x40));
    palette.setColor(QPalette::Base, QColor(0xf0, 0xe0, 0xa0));
    widget.setPalette(palette);
    widget.setLayoutDirection(Qt::RightToLeft);
    widget.resize(200, 28);
    widget.setValue(30);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.activateWindow();
    const QImage expected = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = scene.grab(bar);
    EXPECT_EQ(firstDifference(drawn, expected), QString());
    // The fill is the palette's highlight, at the right end.
    EXPECT_EQ(QColor(drawn.pixel(190, 14)), QColor(0xc0, 0x30, 0x20));
    EXPECT_NE(QColor(drawn.pixel(10, 14)), QColor(0xc0, 0x30, 0x20));
}
