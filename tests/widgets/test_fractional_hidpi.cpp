// The widgets on a screen of a fractional device pixel ratio (1.25, 1.5,
// 1.75): the surface is drawn at that ratio and shown one for one, the value
// text and the selector's item names are the glyphs Qt itself draws at it,
// rules stay whole device pixels. CTest runs these under each such factor;
// elsewhere they are skipped.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include <ComponentHost.h>
#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

#include "SurfacePixels.h"

#include "qt/QtText.h"

namespace {

qreal screenRatio()
{
    return QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
}

bool fractionalRatio() { return screenRatio() != std::floor(screenRatio()); }

using kvt::test::Differing;
using kvt::test::ShowSampleBar;
using kvt::test::SurfacePixels;

// Text drawn by Qt on a copy of Under (device pixels, shown at Ratio) in
// Font and Color, its cell's top-left at logical (X, Y): what a QLabel's
// painter does on a window of that ratio.
QImage qtText(const QImage& Under, qreal Ratio, const win32::LOGFONTA& Font, QRgb Color, const QString& Text, int X,
              int Y)
{
    QImage image = Under.copy();
    image.setDevicePixelRatio(Ratio);
    QPainter painter(&image);
    const kvt::backend::ResolvedFont font = kvt::backend::ResolveFont(Font);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font.Font);
    painter.setPen(QColor::fromRgb(Color));
    painter.drawText(QPointF(X, Y + font.Ascent), Text);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

// The logical place (near Ink, device pixels) at which Qt's own text over
// Under gives Drawn exactly, if there is one.
std::optional<QPoint> placeOfQtText(const QImage& Drawn, const QImage& Under, qreal Ratio, const win32::LOGFONTA& Font,
                                    QRgb Color, const QString& Text, const QRect& Ink)
{
    const int x0 = static_cast<int>(Ink.left() / Ratio), y0 = static_cast<int>(Ink.top() / Ratio);
    for (int y = y0 - 12; y <= y0 + 2; ++y)
        for (int x = x0 - 4; x <= x0 + 2; ++x)
            if (qtText(Under, Ratio, Font, Color, Text, x, y) == Drawn)
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace

TEST(FractionalHiDpi, BarIsDrawnAtTheRatioAndShownOneForOne)
{
    if (!fractionalRatio())
        GTEST_SKIP() << "needs a fractional device pixel ratio (QT_SCALE_FACTOR=1.5)";
    const qreal ratio = screenRatio();
    const int eighths = static_cast<int>(std::lround(ratio * 8));
    QWidget window;
    KvtProgBarWidget* widget = ShowSampleBar(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TProgBar* bar = widget->bar();
    bar->Font()->SetColor(clBlack);
    TSurfaceOwner* host = bar->ParentSurface();

    const QImage drawn = SurfacePixels(host);
    EXPECT_EQ(host->Surface()->ScaleEighths(), eighths);
    EXPECT_EQ(drawn.width(), std::lround(widget->width() * ratio));

    // What the window shows is the surface's device pixels, one for one.
    widget->update();
    QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_EQ(Differing(shown, drawn), QRect()) << "the window scales the surface";

    // The value text is Qt's own text at the ratio, glyph for glyph, on the
    // bar as it is without it.
    bar->SetTextVisible(false);
    const QImage bare = SurfacePixels(host);
    bar->SetTextVisible(true);
    const QRect ink = Differing(drawn, bare);
    ASSERT_FALSE(ink.isEmpty());
    const std::optional<QPoint> at =
        placeOfQtText(drawn, bare, ratio, bar->Font()->LogFont(), qRgb(0, 0, 0), widget->text(), ink);
    EXPECT_TRUE(at.has_value()) << "the value text is not Qt's own at " << ratio;

    // Not the text of the whole scale below enlarged, which is what the
    // window showed before: some device pixels differ from that.
    host->Surface()->SetScale(1);
    const QImage one = SurfacePixels(host);
    EXPECT_NE(one.scaled(drawn.size()), drawn);
}

TEST(FractionalHiDpi, SelectorItemNamesAreQtsOwnTextAtTheRatio)
{
    if (!fractionalRatio())
        GTEST_SKIP() << "needs a fractional device pixel ratio (QT_SCALE_FACTOR=1.5)";
    const qreal ratio = screenRatio();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new KvtColSelWidget;
    widget->setFocusPolicy(Qt::NoFocus); // the name in the font's colour, not highlighted
    layout->addWidget(widget);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TColSel* selector = widget->selector();
    selector->Font()->SetColor(clBlack);
    selector->SetColorBarWidth(0); // the name alone (the swatch's outline takes the font's colour)
    widget->setCurrentIndex(2);
    QCoreApplication::processEvents();

    // The face as the window shows it, at the device's resolution.
    QImage face = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(face.width(), std::lround(widget->width() * ratio));
    face.setDevicePixelRatio(1);
    // The name: what differs from the same face with the name in the
    // colour it is drawn on (so not seen).
    const QString name = widget->currentText();
    ASSERT_FALSE(name.isEmpty());
    selector->Font()->SetColor(selector->Color());
    widget->update();
    QImage blank = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    blank.setDevicePixelRatio(1);
    selector->Font()->SetColor(clBlack);
    const QRect ink = Differing(face, blank);
    ASSERT_FALSE(ink.isEmpty()) << "no name drawn";
    const std::optional<QPoint> at =
        placeOfQtText(face, blank, ratio, selector->Font()->LogFont(), qRgb(0, 0, 0), name, ink);
    EXPECT_TRUE(at.has_value()) << "the item name is not Qt's own text at " << ratio;
}
