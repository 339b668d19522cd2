#include "QtHost.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

#include "QtWidgets.h"

namespace kvt::backend {

QImage SurfaceImage(const TBitmap* Surface)
{
    const int eighths = Surface->ScaleEighths();
    const int width = static_cast<int>(DeviceEdge(Surface->Width(), eighths));
    const int height = static_cast<int>(DeviceEdge(Surface->Height(), eighths));
    QImage image(reinterpret_cast<const uchar*>(Surface->PixelData()), width, height, static_cast<qsizetype>(width) * 4,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(static_cast<qreal>(eighths) / ScaleEighthsOne);
    return image;
}

WidgetSurface::WidgetSurface(QWidget* Widget, TComponentHost* Host) : FWidget(Widget), FHost(Host)
{
    // The surface covers the widget: Qt need not clear behind it.
    FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    FHost->SetSink(this);
}

WidgetSurface::~WidgetSurface() { FHost->SetSink(nullptr); }

void WidgetSurface::WidgetChanged(const QEvent* Change)
{
    switch (Change->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange: FHost->Invalidate(); break;
    default: break;
    }
}

bool WidgetSurface::SurfaceSysColor(int Index, TColor& Color) const
{
    const QPalette& palette = FWidget->palette();
    const QPalette::ColorGroup group = ColorGroupOf(FWidget);
    if (Index < 0 || Index >= static_cast<int>(FColors.Colors.size())) {
        const auto c = PaletteSysColor(palette, group, Index);
        if (c)
            Color = *c;
        return c.has_value();
    }
    // A changed palette has another key; either change starts the table afresh.
    if (palette.cacheKey() != FColors.PaletteKey || group != FColors.Group) {
        FColors.PaletteKey = palette.cacheKey();
        FColors.Group = group;
        FColors.Known = 0;
        FColors.HasRole = 0;
    }
    const std::uint32_t bit = 1U << Index;
    if ((FColors.Known & bit) == 0) {
        const auto c = PaletteSysColor(palette, group, Index);
        FColors.Known |= bit;
        if (c) {
            FColors.HasRole |= bit;
            FColors.Colors[static_cast<std::size_t>(Index)] = *c;
        }
    }
    if ((FColors.HasRole & bit) == 0)
        return false;
    Color = FColors.Colors[static_cast<std::size_t>(Index)];
    return true;
}

void WidgetSurface::ShowSurfaceRect(const TRect& R)
{
    FWidget->update(QtGeometry(R.Left, R.Top, R.Width(), R.Height()));
}

int WidgetSurface::SurfaceDeviceScale() const { return QtDeviceScale(FWidget->devicePixelRatioF()); }

// At 1.25 or 1.5 the surface is drawn at that scale, so that text and
// stretched pictures are as sharp as Qt's own and one-pixel rules stay whole
// device pixels, instead of being enlarged from the whole scale below.
int WidgetSurface::SurfaceDeviceEighths() const { return QtDeviceEighths(FWidget->devicePixelRatioF()); }

void WidgetSurface::Draw(QPainter& Painter, const QRect& Area) const
{
    const TBitmap* surface = FHost->Surface();
    const int scale = surface->Scale();
    const QRect r = Area & QRect(0, 0, surface->Width(), surface->Height());
    if (r.isEmpty())
        return;
    if (const int eighths = surface->ScaleEighths(); eighths % ScaleEighthsOne != 0) {
        // The device pixels between the area's rounded edges, one for one:
        // the image carries the ratio, so Qt places them without scaling.
        const long long left = DeviceEdge(r.left(), eighths), top = DeviceEdge(r.top(), eighths);
        const long long right = DeviceEdge(static_cast<long long>(r.left()) + r.width(), eighths);
        const long long bottom = DeviceEdge(static_cast<long long>(r.top()) + r.height(), eighths);
        const qreal ratio = static_cast<qreal>(eighths) / ScaleEighthsOne;
        Painter.drawImage(QPointF(static_cast<qreal>(left) / ratio, static_cast<qreal>(top) / ratio),
                          SurfaceImage(surface),
                          QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                static_cast<int>(bottom - top)));
        return;
    }
    Painter.drawImage(r.topLeft(), SurfaceImage(surface),
                      QRect(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale));
}

} // namespace kvt::backend
