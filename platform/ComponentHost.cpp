#include "ComponentHost.h"

TComponentHost::TComponentHost(TComponent* AOwner) : TWinControl(AOwner), TSurfaceOwner(this) { SetColor(clBtnFace); }

TComponentHost::~TComponentHost()
{
    // Controls go first, while the surface is still whole; the item hears no more.
    FSink = nullptr;
    Destroying();
    DestroyComponents();
}

void TComponentHost::SetSink(TSurfaceSink* Sink)
{
    FSink = Sink;
    Invalidate();
}

// The surface is made when the first paint cycle needs it, not before: a
// host that is never shown never holds pixels.
void TComponentHost::BoundsChanged()
{
    TWinControl::BoundsChanged();
    ReleaseSurface();
    Invalidate();
}

void TComponentHost::ColorChanged()
{
    TWinControl::ColorChanged();
    Invalidate();
}

void TComponentHost::Invalidate() { InvalidateRect({0, 0, ClientWidth(), ClientHeight()}); }

void TComponentHost::Repaint()
{
    Invalidate();
    Update();
}

void TComponentHost::SurfaceMarked(const TRect& R)
{
    if (FSink != nullptr)
        FSink->ShowSurfaceRect(R);
}

void TComponentHost::SurfaceChanged(const TRect& R)
{
    if (FSink == nullptr)
        return;
    TColor probe = 0;
    if (TSysColorScope::Current() != this && FSink->SurfaceSysColor(clBtnFace & 0xFF, probe))
        InvalidateRect(R); // shown by the paint cycle, in the item's colours
    else
        FSink->SurfacePainted(R);
}

bool TComponentHost::SysColor(int Index, TColor& Color) const
{
    return FSink != nullptr && FSink->SurfaceSysColor(Index, Color);
}

int TComponentHost::DeviceScale() const { return FSink != nullptr ? FSink->SurfaceDeviceScale() : 1; }

int TComponentHost::DeviceEighths() const { return FSink != nullptr ? FSink->SurfaceDeviceEighths() : ScaleEighthsOne; }
