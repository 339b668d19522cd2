// The widget's gradient between its palette's colours: the default end is a
// system colour, which the bar cannot blend as a value, so the widget gives
// the bar the colour the palette shows; a colour a program sets is drawn as
// set.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include <cstdlib>

#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

namespace {

// The bar's pixels along its middle row, from the inner left edge.
QImage shown(KvtProgBarWidget& Widget)
{
    Widget.resize(200, 24);
    return Widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Within a step of the gradient (a few levels a channel).
::testing::AssertionResult near(const QColor& Got, const QColor& Want)
{
    if (std::abs(Got.red() - Want.red()) <= 6 && std::abs(Got.green() - Want.green()) <= 6 &&
        std::abs(Got.blue() - Want.blue()) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Got.name().toStdString() << " is not " << Want.name().toStdString();
}

bool between(int Value, int A, int B) { return Value >= std::min(A, B) && Value <= std::max(A, B); }

::testing::AssertionResult blendsBetween(const QColor& Mid, const QColor& A, const QColor& B)
{
    if (between(Mid.red(), A.red(), B.red()) && between(Mid.green(), A.green(), B.green()) &&
        between(Mid.blue(), A.blue(), B.blue()) && Mid != A && Mid != B)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Mid.name().toStdString() << " is no blend of " << A.name().toStdString()
                                         << " and " << B.name().toStdString();
}

} // namespace

TEST(WidgetGradient, DefaultEndBlendsThePalettesColour)
{
    KvtProgBarWidget widget;
    QPalette palette = widget.palette();
    const QColor highlight(0x20, 0x90, 0x40);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, highlight);
    widget.setPalette(palette);
    widget.setValue(100);
    widget.setShowGradient(true);
    widget.bar()->SetGridDist(0);
    const QImage image = shown(widget);
    const int y = image.height() / 2;
    const QColor max = widget.colorMax(); // the bar's own red: an explicit colour
    ASSERT_EQ(widget.colorMin(), highlight);
    // From the highlight at the minimum to red at the maximum, and between them in the middle.
    const int left = widget.bar()->MarginLeft() + 2, right = image.width() - widget.bar()->MarginRight() - 3;
    EXPECT_TRUE(near(QColor(image.pixel(left, y)), highlight));
    EXPECT_TRUE(near(QColor(image.pixel(right, y)), max));
    EXPECT_TRUE(blendsBetween(QColor(image.pixel(image.width() / 2, y)), highlight, max));

    // The palette changes: so does the blend.
    const QColor other(0xE0, 0xE0, 0x10);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, other);
    widget.setPalette(palette);
    const QImage again = shown(widget);
    EXPECT_TRUE(near(QColor(again.pixel(left, y)), other));
    EXPECT_TRUE(blendsBetween(QColor(again.pixel(again.width() / 2, y)), other, max));

    // Without the gradient the end is the system colour again, and a solid
    // bar follows the palette by itself.
    widget.setShowGradient(false);
    const QImage solid = shown(widget);
    EXPECT_EQ(widget.bar()->ColorMin(), clHighlight);
    EXPECT_EQ(QColor(solid.pixel(image.width() / 2, y)), other);

    // A program's own end is drawn as set, whatever the palette.
    widget.setShowGradient(true);
    widget.setColorMin(QColor(0, 0, 0xFF));
    widget.setPalette(QPalette(Qt::darkCyan));
    const QImage set = shown(widget);
    EXPECT_TRUE(near(QColor(set.pixel(left, y)), QColor(0, 0, 0xFF)));
    EXPECT_EQ(widget.bar()->ColorMin(), static_cast<TColor>(0xFF0000));
}
