#pragma once
// Controls: the common base with bounds, parent, font and mouse events; graphic
// controls that draw onto their form's surface; windowed controls that carry
// a native widget.

#include "KvtPlatformExport.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "KvtPlatformExport.h"

namespace kvt::backend {
class NativeControl;
}

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TAlign);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TAnchorKind);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TAlignment);

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

class TWinControl;
class TCustomForm;
class TSurfaceOwner;

// Size limits a definition may store; kept, not enforced.
class KVT_PLATFORM_EXPORT TSizeConstraints : public TPersistent {
    KVT_CLASS(TSizeConstraints, TPersistent)
public:
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value) { FMaxHeight = Value; }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { FMaxWidth = Value; }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value) { FMinHeight = Value; }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { FMinWidth = Value; }
    void Assign(TPersistent* Source) override;

private:
    int FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// What assistive technology is told about a control drawn on its form's
// surface. A control with the role arNone is left out.
enum TAccessibleRole : std::uint8_t { arNone, arStaticText, arProgressBar };
struct KVT_PLATFORM_EXPORT TAccessibleInfo {
    TAccessibleRole Role = arNone;
    std::string Name;
    bool HasValue = false;
    double Value = 0, Min = 0, Max = 0;
};

class KVT_PLATFORM_EXPORT TControl : public TComponent {
    KVT_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    // The form the control stands on, through its parents; null if none.
    TCustomForm* ParentForm() const;
    // What the control draws on, through its parents: its form's surface or
    // a light host's; null if none.
    TSurfaceOwner* ParentSurface() const;
    // The surface the control owns itself (a form's, a light host's); null for others.
    TSurfaceOwner* OwnSurface() const { return FOwnSurface; }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    const std::string& Caption() const { return FCaption; }
    virtual void SetCaption(const std::string& Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value) { FAlign = Value; }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    // The name of the popup menu component; menus themselves are not modelled.
    const std::string& PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(const std::string& Value) { FPopupMenu = Value; }

    void SetOnClick(TNotifyEvent Handler) { FOnClick = std::move(Handler); }
    void SetOnDblClick(TNotifyEvent Handler) { FOnDblClick = std::move(Handler); }
    void SetOnMouseDown(TMouseEvent Handler) { FOnMouseDown = std::move(Handler); }
    void SetOnMouseUp(TMouseEvent Handler) { FOnMouseUp = std::move(Handler); }
    void SetOnMouseMove(TMouseMoveEvent Handler) { FOnMouseMove = std::move(Handler); }
    const TNotifyEvent& OnClick() const { return FOnClick; }

    // Nothing by default; graphic controls that show something say what.
    virtual TAccessibleInfo AccessibleInfo() const { return {}; }
    // What assistive technology calls the control, in place of the label
    // beside it; empty (the default) leaves it to the label. Not published.
    const std::string& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const std::string& Value) { FAccessibleName = Value; }

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);

    // Has the control repainted at the next paint cycle.
    virtual void Invalidate();
    // Repaints the control at once.
    virtual void Repaint();
    void Refresh() { Repaint(); }

protected:
    // A change of the control's own font: it no longer follows its parent.
    virtual void FontChanged();
    // The parent's font changed (or a new parent came) while ParentFont holds.
    void ParentFontChanged();
    virtual void BoundsChanged() {}
    virtual void ColorChanged() {}
    virtual void CaptionChanged() {}
    // True while a stored definition is being read into the control.
    bool Loading() const { return ComponentState().Contains(csLoading); }
    // True while a form designer holds the control.
    bool Designing() const { return ComponentState().Contains(csDesigning); }

private:
    friend class TWinControl;
    friend class TSurfaceOwner;
    void followParentColor();

    // Set while the surface part of a form or light host lives: finding a
    // control's surface then takes no cast.
    TSurfaceOwner* FOwnSurface = nullptr;

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    std::string FAccessibleName;
    bool FFollowingParent = false; // a parent font is being copied in
    std::string FCaption;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    std::unique_ptr<TSizeConstraints> FConstraints;
    std::string FPopupMenu;
    TNotifyEvent FOnClick, FOnDblClick;
    TMouseEvent FOnMouseDown, FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
};

class TGraphicControl;

// The canvas of a graphic control: its form's surface, moved to the control's
// top-left corner and clipped to the control's bounds.
class KVT_PLATFORM_EXPORT TControlCanvas : public TCanvas {
    KVT_CLASS(TControlCanvas, TCanvas)
public:
    explicit TControlCanvas(TControl* Control) : FControl(Control) {}

protected:
    // Throws EInvalidOperation when the control has no parent window.
    TDrawTarget Target() const override;
    void Changed(const TRect& R) override;
    TControl* Control() const { return FControl; }

private:
    TControl* FControl;
};

// A canvas on a graphic control's part of its surface for one paint of many
// primitives, with a pen, brush and font of its own. Begin takes where it
// draws, once, after whatever may move the control or its surface has run;
// until then it measures text as any canvas does and draws as the control's
// canvas. What it changed after Begin is told to the surface once, as one
// rectangle, when it ends (whichever way it ends).
class KVT_PLATFORM_EXPORT TControlPaintCanvas final : public TControlCanvas {
    KVT_CLASS(TControlPaintCanvas, TControlCanvas)
public:
    explicit TControlPaintCanvas(TControl* Control) : TControlCanvas(Control) {}
    ~TControlPaintCanvas() override;
    TControlPaintCanvas(const TControlPaintCanvas&) = delete;
    TControlPaintCanvas& operator=(const TControlPaintCanvas&) = delete;

    // Takes the control's target, its clip narrowed to Area (control
    // coordinates): nothing outside Area is drawn. Throws as the control's
    // canvas does when the control has no parent window.
    void Begin(const TRect& Area);
    // Whether every pixel of R (control coordinates) lands within the clip:
    // on the surface and inside the area. False before Begin.
    bool Reaches(const TRect& R) const;
    // Whether R's left and top edges (control coordinates) land within the
    // clip, its right and bottom edges being free to pass it, and the
    // control's top-left lies on a device pixel's corner: what is drawn in R
    // then has the same device coordinates, less a whole offset, on the
    // surface as on a bitmap of the control's own, and no negative ones on
    // either. False before Begin.
    bool ReachesFromTopLeft(const TRect& R) const;

protected:
    TDrawTarget Target() const override;
    void Changed(const TRect& R) override;

private:
    bool FBegun = false;
    TDrawTarget FTarget;
    TRect FChanged; // control coordinates, within the area
    TRect FArea;
};

class KVT_PLATFORM_EXPORT TGraphicControl : public TControl {
    KVT_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return FCanvas.get(); }
    // Draws the control on its canvas; the form calls it when the area needs it.
    virtual void Paint() {}

    void Invalidate() override;
    void Repaint() override;

protected:
    void BoundsChanged() override { Invalidate(); }

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

class KVT_PLATFORM_EXPORT TWinControl : public TControl {
    KVT_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const;
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    void SetOnEnter(TNotifyEvent Handler) { FOnEnter = std::move(Handler); }
    void SetOnExit(TNotifyEvent Handler) { FOnExit = std::move(Handler); }

    void SetParent(TWinControl* AParent) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void Invalidate() override;
    void Repaint() override;

    // The backend's widget for this control; null for controls without one.
    kvt::backend::NativeControl* Native() const { return FNative.get(); }

    // Raised by the backend when the control gains or loses the focus.
    virtual void DoEnter();
    virtual void DoExit();

protected:
    void SetNative(std::unique_ptr<kvt::backend::NativeControl> Native);
    void BoundsChanged() override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    friend class TControl;
    void insertControl(TControl* Child);
    void removeControl(TControl* Child);
    void notifyChildrenFontChanged();

    std::vector<TControl*> FControls; // in z-order, bottom first
    int FTabOrder = -1;
    bool FTabStop = false;
    TNotifyEvent FOnEnter, FOnExit;
    std::unique_ptr<kvt::backend::NativeControl> FNative;
};

// The surface a windowed control keeps for the graphic controls on it: a
// form's client area, or a light host's item. What is marked is repainted by
// the paint cycle: filled with the control's colour, then each visible
// graphic control over it, bottom first. The surface follows the device
// scale of where it is shown, taken when it is sized and at each paint cycle
// when that scale changed; a surface too large for it takes the largest
// scale that fits the bitmap limits.
class KVT_PLATFORM_EXPORT TSurfaceOwner {
public:
    TSurfaceOwner(const TSurfaceOwner&) = delete;
    TSurfaceOwner& operator=(const TSurfaceOwner&) = delete;

    TBitmap* Surface() const { return FSurface.get(); }
    // Marks part of the surface (client coordinates) for the next paint cycle.
    void InvalidateRect(const TRect& R);
    // Runs the paint cycle now for whatever is marked.
    void Update();
    // Gives a released surface its pixels back, all of them marked for the
    // paint cycle (not shown again: what was shown is still right).
    void EnsureSurface();
    bool PaintPending() const { return !FDirty.IsEmpty(); }
    // True while the pixels are given back; a draw outside the paint cycle
    // then marks its area for that cycle instead of drawing.
    bool SurfaceReleased() const { return FReleased; }
    // Told by a control canvas that surface pixels changed: they are to be shown.
    virtual void SurfaceChanged(const TRect& R) = 0;

protected:
    explicit TSurfaceOwner(TWinControl* Control);
    virtual ~TSurfaceOwner();

    // Sizes the surface to the control's client area and marks all of it.
    void SizeSurface();
    // Frees the surface's pixels until they are next needed, for an owner
    // whose item keeps what it was last shown.
    void ReleaseSurface();
    // Marked part R waits for the paint cycle.
    virtual void SurfaceMarked(const TRect& R) = 0;
    // Device pixels a side of each surface pixel where it is shown, 1 to TBitmap::MaxScale.
    virtual int DeviceScale() const = 0;
    // The same in eighths, for an owner shown at a fractional scale (see
    // DeviceEdge); forms keep the whole one.
    virtual int DeviceEighths() const { return DeviceScale() * ScaleEighthsOne; }
    // Where system colours resolve during the paint cycle; null: as anywhere else.
    virtual const TSysColorSource* SysColors() const { return nullptr; }

private:
    void regainSurface(bool Fill);
    void followDeviceScale();
    TRect clientArea() const;

    TWinControl* FControl;
    std::unique_ptr<TBitmap> FSurface;
    int FDeviceScale = ScaleEighthsOne; // in eighths, where it is shown, when last looked at
    TRect FDirty;
    bool FReleased = false;
};
