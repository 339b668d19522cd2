// What a bar widget leaves in its window's backing store: the pixels its own
// painter draws (QWidget::grab), inside what Qt asked to be painted and
// nowhere else, after one paint per change. The suite runs at every scale
// (widgets.cmake runs it at 2 and 1.5 as well).
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <cstdint>

#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

namespace {

constexpr QRgb sibling = 0xFFFF00FF, sentinel = 0xFF00FF00;

// A window with a bar two levels down, so that its corner on the device is
// the sum of two offsets, and an opaque sibling over part of it. Positions
// and sizes are even: whole device pixels at 1.5 too.
struct CoveredBar {
    explicit CoveredBar(QSize Window = {240, 60})
    {
        window.resize(Window);
        auto* box = new QWidget(&window);
        box->setGeometry(10, 6, 200, 40);
        bar = new KvtProgBarWidget(box);
        bar->setGeometry(4, 8, 150, 22);
        bar->bar()->SetGridDist(3);
        cover = new QWidget(box);
        cover->setGeometry(60, 0, 30, 40);
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(sibling));
        cover->setPalette(palette);
        cover->setAutoFillBackground(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.repaint(); // nothing left pending from showing
        QCoreApplication::processEvents();
    }

    // The backing store's pixels, written in place, or null where the
    // platform keeps none as an image (at a scale Qt may wrap them anew at
    // every paint: read again after each).
    QImage* store() const
    {
        QPaintDevice* device = window.backingStore()->paintDevice();
        return device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    }
    qreal ratio() const { return window.devicePixelRatio(); }
    // A rectangle of the bar's own coordinates on the device.
    QRect onDevice(const QRect& R) const
    {
        const QPoint corner = bar->mapTo(&window, R.topLeft());
        return {qRound(corner.x() * ratio()), qRound(corner.y() * ratio()), qRound(R.width() * ratio()),
                qRound(R.height() * ratio())};
    }

    // Where the store differs from the bar's own painting within Area (the
    // bar's coordinates), the sibling's part held to the sibling's colour.
    int differing(const QRect& Area) const
    {
        QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        drawn.setDevicePixelRatio(1);
        const QRect origin = onDevice(bar->rect()), area = onDevice(Area);
        const QRect covered = onDevice(QRect(cover->geometry().topLeft() - bar->pos(), cover->size()));
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb shown = store()->pixel(x, y) | 0xFF000000;
                const QRgb wanted = covered.contains(x, y) ? sibling : drawn.pixel(x - origin.x(), y - origin.y());
                count += shown != wanted;
            }
        return count;
    }

    QWidget window;
    KvtProgBarWidget* bar;
    QWidget* cover;
};

} // namespace

TEST(WidgetBackingStore, HoldsWhatTheBarsPainterDraws)
{
    // In a small window, and in one too large for the caches (its rows are
    // written round them).
    for (const QSize size : {QSize(240, 60), QSize(1500, 1450)}) {
        CoveredBar w(size);
        ASSERT_NE(w.store(), nullptr);
        // Each new value is shown by the event loop alone, around the sibling.
        for (const double value : {0.0, 37.0, 64.5, 100.0}) {
            w.bar->setValue(value);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.differing(w.bar->rect()), 0) << "at " << value << " in " << size.width();
        }
    }
    CoveredBar w;
    // Another palette paints all of it again.
    QPalette palette = w.bar->palette();
    palette.setColor(QPalette::Highlight, QColor(0x20, 0x80, 0x40));
    w.bar->setPalette(palette);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.differing(w.bar->rect()), 0);
}

TEST(WidgetBackingStore, WritesOnlyWhatQtAskedFor)
{
    CoveredBar w;
    ASSERT_NE(w.store(), nullptr);
    // A pixel inside the bar that no paint is asked for keeps what it holds.
    const QRect left(0, 0, 40, w.bar->height());
    const QPoint kept = w.onDevice(QRect(120, 10, 1, 1)).topLeft();
    w.store()->setPixel(kept, sentinel);
    w.bar->repaint(left);
    EXPECT_EQ(w.differing(left), 0);
    EXPECT_EQ(w.store()->pixel(kept) | 0xFF000000, sentinel);
}

TEST(WidgetBackingStore, OnePaintPerChange)
{
    CoveredBar w;
    int paints = 0;
    struct Counter : QObject {
        int* Paints;
        explicit Counter(int* P) : Paints(P) {}
        bool eventFilter(QObject*, QEvent* E) override
        {
            *Paints += E->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    w.bar->installEventFilter(&counter);
    w.bar->setValue(55);
    // The loop runs until nothing is left: what the paint itself changed
    // asks for no second one.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_EQ(paints, 1);
}
