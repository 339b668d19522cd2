#pragma once
// A light host's surface shown in a QWidget that the widgets layer supplies:
// the widget is the host's item. Included by the backend and the widgets only.

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

#include "ComponentHost.h"
#include "KvtPlatformExport.h"

class QEvent;
class QPainter;

namespace kvt::backend {

// A view on a surface's device pixels, no copy, with Qt told their ratio so
// that it draws them one for one instead of scaling them again. Valid while
// the surface keeps its size.
KVT_PLATFORM_INTERNAL QImage SurfaceImage(const TBitmap* Surface);

// Copies the surface's device pixels that fall within Rect (device pixels of
// Target) into Target, the surface's first device pixel at (Left, Top). The
// surface is opaque, so its pixels go as they stand: what a painter's Source
// copy puts there. Stream sends the rows past the caches; the caller then
// orders the stores with endStreaming.
void CopySurfaceInto(QImage& Target, long long Left, long long Top, const TBitmap* Surface, const QRect& Rect,
                     bool Stream);

// The sink of Host for Widget: what the host marks or paints becomes an
// update of Widget, the surface takes Widget's device scale (fractional
// ones too, to the nearest eighth), and system
// colours resolve through Widget's palette in the group it draws in (all of
// the surface is painted again when the palette, the style, the enabled
// state or the window's activation changes, as the widget's changeEvent
// tells WidgetChanged). The widget's paintEvent runs the host's Update
// between BeginPaint and EndPaint, then Copy or else Draw. Host and widget
// outlive it.
class KVT_PLATFORM_INTERNAL WidgetSurface final : public TSurfaceSink {
public:
    WidgetSurface(QWidget* Widget, TComponentHost* Host);
    ~WidgetSurface();
    WidgetSurface(const WidgetSurface&) = delete;
    WidgetSurface& operator=(const WidgetSurface&) = delete;

    void ShowSurfaceRect(const TRect& R) override;
    void SurfacePainted(const TRect& R) override;
    int SurfaceDeviceScale() const override;
    int SurfaceDeviceEighths() const override;
    bool SurfaceSysColor(int Index, TColor& Color) const override;

    // Around the host's paint cycle in the widget's paint event: what the
    // cycle paints asks for no update, and the palette and colour group
    // stay as BeginPaint read them.
    void BeginPaint();
    void EndPaint() { FPainting = false; }

    // Copies the surface as it stands to Target, the device the widget's
    // paint event is redirected to at Offset (QWidget::redirected), within
    // the device's clip: when Target is an image that takes the surface's
    // device pixels one for one (a backing store of the surface's whole
    // scale, in a 32-bit opaque format). False, with nothing done, when not:
    // then Draw.
    bool Copy(QPaintDevice* Target, const QPoint& Offset) const;
    // Draws the part Area (widget coordinates) of the surface as it stands.
    void Draw(QPainter& Painter, const QRect& Area) const;
    // Every change event of the widget: those that change its colours paint
    // all of the surface again.
    void WidgetChanged(const QEvent* Change);

private:
    // The palette's key and the widget's colour group read again; a change
    // of either forgets the colours read so far.
    void followPalette() const;

    QWidget* FWidget;
    TComponentHost* FHost;
    bool FPainting = false; // in the widget's paint event
    // The system colours read so far from the palette and group of the
    // last look-up: a paint asks for the same few again and again.
    struct ResolvedColors {
        qint64 PaletteKey = 0;
        int Group = -1;
        std::uint32_t Known = 0; // bit i: Colors[i] is read (or has no role)
        std::uint32_t HasRole = 0;
        std::array<TColor, 32> Colors{};
    };
    mutable ResolvedColors FColors;
};

} // namespace kvt::backend
