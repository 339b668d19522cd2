#include "QtHost.h"

#include <QEvent>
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

// Fractional ratios round down; Qt scales what is left over.
// FIXME: at 1.25 to 1.75 the text and stretched pictures come out softer than
// Qt's own: a surface of a fractional scale (edges rounded to device pixels)
// is missing.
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
