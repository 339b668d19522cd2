#include "QtHost.h"

#include <QPainter>

#include <algorithm>

#include "QtWidgets.h"

namespace kvt::backend {

QImage SurfaceImage(const TBitmap* Surface)
{
    const int scale = Surface->Scale();
    QImage image(reinterpret_cast<const uchar*>(Surface->PixelData()), Surface->Width() * scale,
                 Surface->Height() * scale, static_cast<qsizetype>(Surface->Width()) * scale * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return image;
}

WidgetSurface::WidgetSurface(QWidget* Widget, TComponentHost* Host) : FWidget(Widget), FHost(Host)
{
    // The surface covers the widget: Qt need not clear behind it.
    FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    FHost->SetSink(this);
}

WidgetSurface::~WidgetSurface() { FHost->SetSink(nullptr); }

void WidgetSurface::ShowSurfaceRect(const TRect& R)
{
    FWidget->update(QtGeometry(R.Left, R.Top, R.Width(), R.Height()));
}

int WidgetSurface::SurfaceDeviceScale() const { return QtDeviceScale(FWidget->devicePixelRatioF()); }

void WidgetSurface::Draw(QPainter& Painter, const QRect& Area) const
{
    const TBitmap* surface = FHost->Surface();
    const int scale = surface->Scale();
    const QRect r = Area & QRect(0, 0, surface->Width(), surface->Height());
    if (r.isEmpty())
        return;
    Painter.drawImage(r.topLeft(), SurfaceImage(surface),
                      QRect(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale));
}

} // namespace kvt::backend
