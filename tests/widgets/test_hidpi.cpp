// The widgets on a screen of device pixel ratio 2: the value text is drawn at
// the device's resolution, every other pixel rule as 2 x 2 blocks. Runs where
// the ratio is 2 (QT_SCALE_FACTOR=2); elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <ComponentHost.h>
#include <Forms.h>
#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

#include "SurfacePixels.h"

namespace {

bool ratioTwo()
{
    return QGuiApplication::primaryScreen() != nullptr && QGuiApplication::primaryScreen()->devicePixelRatio() == 2;
}

using kvt::test::Differing;
using kvt::test::ShowSampleBar;
using kvt::test::SurfacePixels;

} // namespace

TEST(HiDpi, TextIsSharperAndEverythingElseIsPixelDoubled)
{
    if (!ratioTwo())
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    QWidget window;
    KvtProgBarWidget* widget = ShowSampleBar(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TProgBar* bar = widget->bar();
    TSurfaceOwner* form = bar->ParentSurface();

    // On screen: the surface at the window's scale, drawn one for one.
    EXPECT_EQ(form->Surface()->Scale(), 2);
    QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    const QImage two = SurfacePixels(form);
    ASSERT_EQ(shown.size(), widget->size() * 2);
    EXPECT_TRUE(shown == two) << "the window does not show the surface's device pixels one for one";

    // The same bar at scale 1, with and without its text.
    form->Surface()->SetScale(1);
    const QImage one = SurfacePixels(form);
    bar->SetTextVisible(false);
    const QImage oneBare = SurfacePixels(form);
    form->Surface()->SetScale(2);
    const QImage twoBare = SurfacePixels(form);
    bar->SetTextVisible(true);

    // Without text, every pixel is the scale-1 pixel doubled.
    const QImage oneDoubled = one.scaled(one.size() * 2);
    EXPECT_TRUE(twoBare == oneBare.scaled(oneBare.size() * 2)) << "not pixel-doubled without text";
    // With it, only around the text (antialiasing may reach a pixel further) does it differ.
    const QRect text = Differing(one, oneBare);
    ASSERT_FALSE(text.isEmpty());
    const QRect textArea(text.left() * 2 - 2, text.top() * 2 - 2, text.width() * 2 + 4, text.height() * 2 + 4);
    const QRect changed = Differing(two, oneDoubled);
    ASSERT_FALSE(changed.isEmpty()) << "the text is the scale-1 text pixel-doubled";
    EXPECT_TRUE(textArea.contains(changed))
        << "changed at " << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
    // Sharper: the glyphs' edges fall inside 2 x 2 blocks.
    int mixed = 0;
    for (int y = textArea.top() & ~1; y + 1 <= textArea.bottom(); y += 2)
        for (int x = textArea.left() & ~1; x + 1 <= textArea.right(); x += 2) {
            const QRgb p = two.pixel(x, y);
            mixed += p != two.pixel(x + 1, y) || p != two.pixel(x, y + 1) || p != two.pixel(x + 1, y + 1);
        }
    EXPECT_GT(mixed, 10);
}

// The surface takes the window's scale where its device pixels fit the
// bitmap limits, and the largest scale that fits where they do not.
TEST(HiDpi, FormSurfaceTakesTheLargestScaleThatFits)
{
    if (!ratioTwo())
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    TForm form(nullptr);
    const struct {
        int Width, Height, Scale;
    } cases[] = {{300, 200, 2}, {32767, 10, 2}, {32768, 10, 1}, {10, 40000, 1}, {20, 30, 2}};
    for (const auto& c : cases) {
        form.SetClientWidth(c.Width);
        form.SetClientHeight(c.Height);
        EXPECT_EQ(form.Surface()->Scale(), c.Scale) << c.Width << " x " << c.Height;
        EXPECT_EQ(form.Surface()->Width(), c.Width);
    }
}
