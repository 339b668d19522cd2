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
    // Surface pixels in R were painted (by the paint cycle, or by a write
    // that paints at once) and need showing; as ShowSurfaceRect unless the
    // item is drawing them in the paint it runs now.
    virtual void SurfacePainted(const TRect& R) { ShowSurfaceRect(R); }
    // Device pixels a side of each host pixel where the item is shown, 1 to
    // TBitmap::MaxScale; the host follows a change at its next paint cycle.
    virtual int SurfaceDeviceScale() const = 0;
    // The same in eighths (12 is 1.5), 8 to TBitmap::MaxScale * 8, for an
    // item whose device ratio is fractional: the surface is then drawn at it,
    // each edge rounded to a device pixel (see DeviceEdge). By default the
    // whole scale.
    virtual int SurfaceDeviceEighths() const { return SurfaceDeviceScale() * ScaleEighthsOne; }
    // System colour Index as the item shows it (its own palette); false, the
    // default, resolves it as anywhere else. Asked while the host paints.
    virtual bool SurfaceSysColor(int Index, TColor& Color) const
    {
        (void)Index;
        (void)Color;
        return false;
    }

protected:
    ~TSurfaceSink() = default;
};

class KVT_PLATFORM_EXPORT TComponentHost : public TWinControl, public TSurfaceOwner, public TSysColorSource {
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

    // The sink's colours. A paint that runs outside a scope holding them (a
    // program's write to the component paints at once) is marked to be
    // painted again in the paint cycle, where they hold.
    bool SysColor(int Index, TColor& Color) const override;

protected:
    void BoundsChanged() override;
    void ColorChanged() override;
    void SurfaceMarked(const TRect& R) override;
    int DeviceScale() const override;
    int DeviceEighths() const override;
    const TSysColorSource* SysColors() const override { return this; }

private:
    TSurfaceSink* FSink = nullptr;
};
