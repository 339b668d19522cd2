// What a shown form's window holds after its paint event: every changed
// rectangle of the surface, copied as it stands, however far apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <memory>
#include <string>

#include "Forms.h"
#include "qt/QtWidgets.h"

namespace {

// The window's pixels as Qt holds them for the screen (its backing store).
QImage windowPixels(QWidget* Widget)
{
    QApplication::processEvents();
    return Widget->windowHandle()
        ->screen()
        ->grabWindow(Widget->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage surfacePixels(const TBitmap* Surface)
{
    QImage image(Surface->Width(), Surface->Height(), QImage::Format_RGB32);
    for (int y = 0; y < Surface->Height(); ++y)
        std::memcpy(image.scanLine(y), Surface->PixelData() + static_cast<std::size_t>(y) * Surface->Width(),
                    static_cast<std::size_t>(Surface->Width()) * 4);
    return image;
}

std::string firstDifference(const QImage& A, const QImage& B)
{
    if (A.size() != B.size())
        return "sizes differ";
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if ((A.pixel(x, y) & 0xFFFFFFu) != (B.pixel(x, y) & 0xFFFFFFu))
                return "at " + std::to_string(x) + "," + std::to_string(y);
    return "none";
}

TEST(FormPaintEvent, CopiesEveryChangedRectangle)
{
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    form.SetColor(clWhite);
    form.Show();
    QWidget* widget = kvt::backend::WidgetOf(form.Native());
    ASSERT_NE(widget, nullptr);
    const QImage before = windowPixels(widget);
    ASSERT_EQ(before.pixel(150, 100), 0xFFFFFFFFu) << "the window shows the form's colour";

    // Three rectangles in opposite corners and the middle, each told apart.
    TCanvas* canvas = form.Surface()->Canvas();
    const TRect changed[] = {{2, 3, 30, 20}, {260, 170, 298, 199}, {140, 90, 160, 110}};
    const TColor colors[] = {clRed, clLime, clBlue};
    for (int i = 0; i < 3; ++i) {
        canvas->Brush()->SetColor(colors[i]);
        canvas->FillRect(changed[i]);
        form.SurfaceChanged(changed[i]);
    }
    const QImage after = windowPixels(widget);
    ASSERT_FALSE(after.isNull());
    for (int i = 0; i < 3; ++i) {
        const TRect& r = changed[i];
        for (const auto& [x, y] : {std::pair{r.Left, r.Top}, {r.Right - 1, r.Bottom - 1}})
            EXPECT_EQ(after.pixel(x, y) & 0xFFFFFFu, static_cast<QRgb>(ColorToPixel(colors[i])) & 0xFFFFFFu)
                << "rectangle " << i << " at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(after.pixel(100, 60), 0xFFFFFFFFu) << "between them the form's colour stays";
    // All of the window is the surface, row for row, in the window's own
    // image and in a grab, which paints the form elsewhere.
    const QImage surface = surfacePixels(form.Surface());
    EXPECT_EQ(firstDifference(after, surface), "none");
    EXPECT_EQ(firstDifference(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), surface), "none");
    form.Hide();
}

} // namespace
