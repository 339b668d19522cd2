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

void TComponentHost::BoundsChanged()
{
    TWinControl::BoundsChanged();
    SizeSurface();
}

void TComponentHost::ColorChanged()
{
    TWinControl::ColorChanged();
    Invalidate();
}

void TComponentHost::Invalidate() { InvalidateRect({0, 0, Surface()->Width(), Surface()->Height()}); }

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
    if (FSink != nullptr)
        FSink->ShowSurfaceRect(R);
}

int TComponentHost::DeviceScale() const { return FSink != nullptr ? FSink->SurfaceDeviceScale() : 1; }
