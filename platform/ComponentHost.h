#pragma once
// A light host: the parent of one component shown inside another toolkit's
// item (a Qt widget, a Qt Quick item), in place of a form. Its surface is the
// item's own: the component draws on it as on a form's, the host tells the
// item through a sink what to show again, and the item draws the surface in
// its own paint, running the host's paint cycle first.

#include "Controls.h"
#include "KvtPlatformExport.h"

// What a host asks of the item that shows it. Rectangles are in host pixels.
class KVT_PLATFORM_EXPORT TSurfaceSink {
public:
    // Surface pixels in R need showing: at the item's next paint, which runs
    // the host's Update first (it paints what is marked) and then draws R.
    virtual void ShowSurfaceRect(const TRect& R) = 0;
    // Device pixels a side of each host pixel where the item is shown, 1 to
    // TBitmap::MaxScale; the host follows a change at its next paint cycle.
    virtual int SurfaceDeviceScale() const = 0;

protected:
    ~TSurfaceSink() = default;
};

class KVT_PLATFORM_EXPORT TComponentHost : public TWinControl, public TSurfaceOwner {
    KVT_CLASS(TComponentHost, TWinControl)
public:
    // Filled with clBtnFace where no control paints, as a form is.
    explicit TComponentHost(TComponent* AOwner);
    ~TComponentHost() override;

    // The item that shows the surface; null while none does. The sink must
    // outlive the host or be taken back with SetSink(nullptr).
    TSurfaceSink* Sink() const { return FSink; }
    void SetSink(TSurfaceSink* Sink);

    // For an item that keeps what it was shown (a widget's backing store):
    // frees the surface's pixels until the next paint needs them again.
    using TSurfaceOwner::ReleaseSurface;

    void SurfaceChanged(const TRect& R) override;
    void Invalidate() override;
    void Repaint() override;

protected:
    void BoundsChanged() override;
    void ColorChanged() override;
    void SurfaceMarked(const TRect& R) override;
    int DeviceScale() const override;

private:
    TSurfaceSink* FSink = nullptr;
};
