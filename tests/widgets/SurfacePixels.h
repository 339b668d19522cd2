// What a light host's surface holds, as a Qt image of its device pixels,
// where two such images differ, and the bar widget they look at: shared by
// the device-ratio suites.
#pragma once

#include <QImage>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <ComponentHost.h>
#include <Graphics.h>
#include <KVT_ProgBar.h>
#include <KvtProgBarWidget.h>

namespace kvt::test {

// The surface's device pixels, painted now.
inline QImage SurfacePixels(TSurfaceOwner* Owner)
{
    Owner->InvalidateRect({0, 0, Owner->Surface()->Width(), Owner->Surface()->Height()});
    Owner->Update();
    TBitmap* s = Owner->Surface();
    const int w = static_cast<int>(DeviceEdge(s->Width(), s->ScaleEighths()));
    const int h = static_cast<int>(DeviceEdge(s->Height(), s->ScaleEighths()));
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        std::copy_n(s->PixelData() + static_cast<std::size_t>(y) * w, w,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

// Where two images of one size differ, or an empty rectangle.
inline QRect Differing(const QImage& A, const QImage& B)
{
    QRect box;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Fills Window edge to edge with one bar widget, with a value, a grid and a
// text large enough to tell sharp from soft, and shows it (the caller waits
// for it to be exposed).
inline KvtProgBarWidget* ShowSampleBar(QWidget& Window)
{
    auto* layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new KvtProgBarWidget;
    layout->addWidget(widget);
    Window.show();
    TProgBar* bar = widget->bar();
    bar->SetValue(57);
    bar->SetGridDist(3);
    bar->Font()->SetHeight(-16);
    return widget;
}

} // namespace kvt::test
