#include "QtHost.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

#include "GraphicsInternal.h"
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

void WidgetSurface::followPalette() const
{
    const qint64 key = FWidget->palette().cacheKey();
    const int group = ColorGroupOf(FWidget);
    // A changed palette has another key; either change starts the table afresh.
    if (key != FColors.PaletteKey || group != FColors.Group) {
        FColors.PaletteKey = key;
        FColors.Group = group;
        FColors.Known = 0;
        FColors.HasRole = 0;
    }
}

void WidgetSurface::BeginPaint()
{
    followPalette();
    FPainting = true;
}

bool WidgetSurface::SurfaceSysColor(int Index, TColor& Color) const
{
    const auto group = static_cast<QPalette::ColorGroup>(FColors.Group);
    if (Index < 0 || Index >= static_cast<int>(FColors.Colors.size())) {
        const auto c = PaletteSysColor(FWidget->palette(), FPainting ? group : ColorGroupOf(FWidget), Index);
        if (c)
            Color = *c;
        return c.has_value();
    }
    // A paint cycle asks for the same few colours again and again: the
    // palette and group are read once, as it begins.
    if (!FPainting)
        followPalette();
    const std::uint32_t bit = 1U << Index;
    if ((FColors.Known & bit) == 0) {
        const auto c = PaletteSysColor(FWidget->palette(), static_cast<QPalette::ColorGroup>(FColors.Group), Index);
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

// An update asked for inside a paint event is posted as an event of its own
// and paints the widget once more, and so on for as long as part of it is
// covered. None is needed: what the cycle paints is what this paint shows,
// or was marked (and so asked for) before, or repeats what the window
// shows already (a regained surface's pixels).
void WidgetSurface::SurfacePainted(const TRect& R)
{
    if (!FPainting)
        ShowSurfaceRect(R);
}

int WidgetSurface::SurfaceDeviceScale() const { return QtDeviceScale(FWidget->devicePixelRatioF()); }

// At 1.25 or 1.5 the surface is drawn at that scale, so that text and
// stretched pictures are as sharp as Qt's own and one-pixel rules stay whole
// device pixels, instead of being enlarged from the whole scale below.
int WidgetSurface::SurfaceDeviceEighths() const { return QtDeviceEighths(FWidget->devicePixelRatioF()); }

namespace {
constexpr long long streamingStorePixels = 1LL << 21; // 8 MB, a window larger than 1920 x 1080
} // namespace

void CopySurfaceInto(QImage& Target, long long Left, long long Top, const TBitmap* Surface, const QRect& Rect,
                     bool Stream)
{
    const int eighths = Surface->ScaleEighths();
    const long long width = DeviceEdge(Surface->Width(), eighths), height = DeviceEdge(Surface->Height(), eighths);
    const long long x0 = std::max({static_cast<long long>(Rect.left()), 0LL, Left});
    const long long x1 = std::min(
        {static_cast<long long>(Rect.left()) + Rect.width(), static_cast<long long>(Target.width()), Left + width});
    const long long y0 = std::max({static_cast<long long>(Rect.top()), 0LL, Top});
    const long long y1 = std::min(
        {static_cast<long long>(Rect.top()) + Rect.height(), static_cast<long long>(Target.height()), Top + height});
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t* pixels = Surface->PixelData();
    const qsizetype stride = Target.bytesPerLine();
    uchar* bits = Target.bits();
    for (long long y = y0; y < y1; ++y)
        kvt::graphics::copyPixels(pixels + (y - Top) * width + (x0 - Left),
                                  reinterpret_cast<std::uint32_t*>(bits + y * stride) + x0, x1 - x0, Stream);
}

bool WidgetSurface::Copy(QPaintDevice* Target, const QPoint& Offset) const
{
    if (Target == nullptr || Target->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(Target);
    const TBitmap* surface = FHost->Surface();
    const int eighths = surface->ScaleEighths();
    // Opaque pixels over these formats are Qt's plain copy of them, and a
    // whole scale that is the device's places them one for one.
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        eighths % ScaleEighthsOne != 0 || image->devicePixelRatio() != eighths / ScaleEighthsOne ||
        !image->isDetached())
        return false;
    // The clip Qt set for this paint, in device pixels; without one the
    // painter would decide.
    const QPaintEngine* engine = image->paintEngine();
    if (engine == nullptr || engine->systemClip().isEmpty())
        return false;
    const QRegion clip = engine->systemClip();
    const long long scale = eighths / ScaleEighthsOne;
    // The widget's corner on the device.
    const long long left = -static_cast<long long>(Offset.x()) * scale;
    const long long top = -static_cast<long long>(Offset.y()) * scale;
    // A store too large to stay in the caches between paints (the canvas's
    // own rule for its targets) takes the rows with streaming stores, which
    // do not read each of its lines in first.
    const bool stream = static_cast<long long>(image->width()) * image->height() > streamingStorePixels;
    for (const QRect& r : clip)
        CopySurfaceInto(*image, left, top, surface, r, stream);
    kvt::graphics::endStreaming(stream);
    return true;
}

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
