// KvtProgBarWidget in real Qt layouts: geometry, properties, signals, repaints
// and the automatic increment on the Qt event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include <Forms.h>
#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

#include "WidgetWindow.h"

namespace {

using BarWindow = kvt::test::WidgetWindow<KvtProgBarWidget>;

// Counts paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* W) { W->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
    int Paints = 0;
};

TEST(ProgBarWidget, SizesFollowTheLayout)
{
    KvtProgBarWidget lone;
    const QSize hint = lone.sizeHint();
    EXPECT_GT(hint.width(), 3 * hint.height());
    const QSize minimum = lone.minimumSizeHint();
    EXPECT_GT(minimum.width(), 8);
    EXPECT_GT(minimum.height(), 8);
    EXPECT_LT(minimum.width(), hint.width());
    EXPECT_LE(minimum.height(), hint.height());
    // The hints come from the font: a larger one asks for more room.
    QFont large = lone.font();
    large.setPixelSize(40);
    lone.setFont(large);
    EXPECT_GT(lone.sizeHint().height(), 40);
    EXPECT_GT(lone.sizeHint().width(), hint.width());
    EXPECT_GT(lone.minimumSizeHint().height(), minimum.height());

    BarWindow w;
    // One widget per bar: no window of its own, no child inside.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_TRUE(top == &w.window || !top->isVisible()) << top->metaObject()->className();
    EXPECT_TRUE(w.bar->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(w.bar->bar()->ParentForm(), nullptr);
    for (const QSize size : {QSize(500, 120), QSize(180, 60)}) {
        w.window.resize(size);
        QCoreApplication::processEvents();
        const QSize shown = w.bar->size();
        EXPECT_EQ(shown.width(), size.width());
        EXPECT_EQ(w.bar->bar()->Width(), shown.width());
        EXPECT_EQ(w.bar->bar()->Height(), shown.height());
        // The widget shows the bar's whole surface, corners included.
        const QImage image = w.bar->grab().toImage();
        // The surface waits in the pool between paints: a paint cycle brings it back.
        TSurfaceOwner* owner = w.bar->bar()->ParentSurface();
        owner->Update();
        TCanvas* canvas = owner->Surface()->Canvas();
        for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)}) {
            const TColor pixel = canvas->Pixels(corner.x(), corner.y());
            EXPECT_EQ(image.pixelColor(corner), QColor(pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF));
        }
        // Up to the right margin the bar's own background, not the window's.
        EXPECT_EQ(image.pixelColor(shown.width() - 8, shown.height() / 2), w.bar->backgroundColor());
    }
}

TEST(ProgBarWidget, PropertiesReachTheBar)
{
    KvtProgBarWidget w;
    TProgBar* bar = w.bar();
    ASSERT_TRUE(w.setProperty("maximum", 200.0));
    ASSERT_TRUE(w.setProperty("minimum", -50.0));
    ASSERT_TRUE(w.setProperty("value", 75.5));
    EXPECT_EQ(bar->Max(), 200.0);
    EXPECT_EQ(bar->Min(), -50.0);
    EXPECT_EQ(bar->Value(), 75.5);

    ASSERT_TRUE(w.setProperty("textVisible", false));
    EXPECT_FALSE(bar->TextVisible());
    ASSERT_TRUE(w.setProperty("showGradient", true));
    EXPECT_TRUE(bar->ShowColorGradient());
    ASSERT_TRUE(w.setProperty("direction", "Upward"));
    EXPECT_EQ(bar->Direction(), dirUpward);
    EXPECT_EQ(w.property("direction").value<KvtProgBarWidget::Direction>(), KvtProgBarWidget::Upward);
    ASSERT_TRUE(w.setProperty("frameStyleOuter", "Engraved"));
    ASSERT_TRUE(w.setProperty("frameStyleInner", "NoFrame"));
    EXPECT_EQ(bar->FrameStyleOuter(), fsEngraved);
    EXPECT_EQ(bar->FrameStyleInner(), fsNone);

    // Colours cross as $00BBGGRR; a system colour reads back resolved.
    ASSERT_TRUE(w.setProperty("colorMin", QColor(0x12, 0x34, 0x56)));
    ASSERT_TRUE(w.setProperty("colorMax", QColor(Qt::red)));
    ASSERT_TRUE(w.setProperty("backgroundColor", QColor(0, 255, 0)));
    EXPECT_EQ(bar->ColorMin(), 0x563412);
    EXPECT_EQ(bar->ColorMax(), clRed);
    EXPECT_EQ(bar->ColorBackGnd(), clLime);
    EXPECT_EQ(w.colorMax(), QColor(Qt::red));
    bar->SetColorBackGnd(clBtnFace);
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(w.backgroundColor(), QColor(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF));

    // An enumerator outside the bar's values changes nothing.
    w.setDirection(static_cast<KvtProgBarWidget::Direction>(9));
    EXPECT_EQ(bar->Direction(), dirUpward);
}

// Every direction reaches the bar and shows: at half the range the first
// quarter along the direction is filled, the last quarter is not. Each
// direction is set after another one, the bar's first included.
TEST(ProgBarWidget, EveryDirectionGrowsTheBarThatWay)
{
    KvtProgBarWidget w;
    w.resize(200, 40);
    w.setTextVisible(false);
    w.setShowGradient(false);
    w.setColorMin(Qt::red);
    w.setBackgroundColor(Qt::green);
    w.setValue(50);
    TProgBar* bar = w.bar();
    const int width = bar->Width(), height = bar->Height();
    const struct {
        KvtProgBarWidget::Direction Direction;
        TDirection Bar;
        QPoint Filled, Empty;
    } cases[] = {
        {KvtProgBarWidget::Upward, dirUpward, {width / 2, height * 3 / 4}, {width / 2, height / 4}},
        {KvtProgBarWidget::Rightward, dirRightward, {width / 4, height / 2}, {width * 3 / 4, height / 2}},
        {KvtProgBarWidget::Downward, dirDownward, {width / 2, height / 4}, {width / 2, height * 3 / 4}},
        {KvtProgBarWidget::Leftward, dirLeftward, {width * 3 / 4, height / 2}, {width / 4, height / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Direction));
        w.setDirection(c.Direction);
        EXPECT_EQ(w.direction(), c.Direction);
        EXPECT_EQ(bar->Direction(), c.Bar);
        // The host makes its surface at a paint cycle (a widget gives it back after each paint).
        bar->ParentSurface()->Update();
        TCanvas* surface = bar->ParentSurface()->Surface()->Canvas();
        EXPECT_EQ(surface->Pixels(c.Filled.x(), c.Filled.y()), clRed);
        EXPECT_EQ(surface->Pixels(c.Empty.x(), c.Empty.y()), clLime);
    }
}

TEST(ProgBarWidget, ValueChangedOncePerRealChange)
{
    KvtProgBarWidget w;
    QSignalSpy spy(&w, &KvtProgBarWidget::valueChanged);
    w.setValue(50);
    w.setValue(50);                                       // no change
    w.setValue(std::numeric_limits<double>::quiet_NaN()); // never stored
    w.bar()->SetValue(70);                                // through the bar
    w.bar()->SetValue(70);
    w.setProperty("value", 20.0);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toDouble(), 50.0);
    EXPECT_EQ(spy[1][0].toDouble(), 70.0);
    EXPECT_EQ(spy[2][0].toDouble(), 20.0);
    EXPECT_EQ(w.value(), 20.0);

    // Assign copies the value: one signal when it differs.
    KvtProgBarWidget source;
    TProgBar& other = *source.bar();
    other.SetValue(33);
    spy.clear();
    w.bar()->Assign(&other);
    w.bar()->Assign(&other);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toDouble(), 33.0);
}

TEST(ProgBarWidget, WriteThroughTheBarRepaints)
{
    BarWindow w;
    w.window.repaint(); // nothing left pending from showing
    PaintCounter counter(w.bar);
    w.bar->bar()->SetValue(90);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }, 5000));
    // Where the bar grew, the widget's image shows the bar's colour.
    const QImage image = w.bar->grab().toImage();
    EXPECT_EQ(image.pixelColor(w.bar->width() * 85 / 100, w.bar->height() / 2), w.bar->colorMin());
}

TEST(ProgBarWidget, AutoIncrementRunsOnTheEventLoop)
{
    KvtProgBarWidget w;
    QSignalSpy spy(&w, &KvtProgBarWidget::valueChanged);
    TProgBar* bar = w.bar();
    bar->SetAutoIncStep(5);
    bar->SetStartInterval(20);
    bar->SetRepeatInterval(20);
    bar->SetAutoInc(true);
    // Nothing happens until the loop runs.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(spy.wait(10000));
    while (spy.count() < 3)
        ASSERT_TRUE(spy.wait(10000));
    bar->SetAutoInc(false);
    EXPECT_EQ(spy[0][0].toDouble(), 15.0);
    EXPECT_EQ(spy[1][0].toDouble(), 20.0);
    EXPECT_EQ(spy[2][0].toDouble(), 25.0);
}

} // namespace
