/*
 * Keeps a tree of controls and paints the graphic ones onto a bitmap owned by one of their
 * ancestors. Setters store the new state, call a virtual hook and invalidate. A graphic control
 * turns that into a marked rectangle on the nearest surface up its parent chain, while a windowed
 * control passes it to its native widget. The marks gather in one dirty rectangle, which the
 * surface owner's Update fills and paints over, bottom control first. Control canvases look up the
 * surface and offset at each use, except for a paint canvas, which fixes them in Begin. Fonts and
 * colours run down the tree to children that follow their parent.
 */
#include "Controls.h"

#include <algorithm>

#include "Forms.h"
#include "Registration.h"
#include "backend/Backend.h"

namespace {

// Where a control's (0, 0) lies on the surface it draws on; false when it
// stands on none.
bool offsetOnSurface(const TControl* Control, TSurfaceOwner*& Owner, long long& X, long long& Y)
{
    // The walk starts at the control itself, so one that owns a surface gets (0, 0). A label at
    // (5, 7) in a panel at (10, 20) on a form gets (15, 27): the form's own position is not added.
    // Owner is written only on success.
    X = 0;
    Y = 0;
    for (const TControl* c = Control; c != nullptr; c = c->Parent()) {
        if (TSurfaceOwner* owner = c->OwnSurface()) {
            Owner = owner;
            return true;
        }
        X += c->Left();
        Y += c->Top();
    }
    return false;
}

// Brings 64-bit sums of nested offsets back into int. A coordinate past 2^30 either way stops at
// that limit instead of wrapping round.
TRect clampedRect(long long Left, long long Top, long long Right, long long Bottom)
{
    auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
    return {clamp(Left), clamp(Top), clamp(Right), clamp(Bottom)};
}

// The smallest rectangle that covers both.
TRect unite(const TRect& A, const TRect& B)
{
    // An empty rectangle must not take part in the minimum and maximum: a cleared {0, 0, 0, 0}
    // would stretch each union to the top-left corner.
    if (A.IsEmpty())
        return B;
    if (B.IsEmpty())
        return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

} // namespace

void TSizeConstraints::Assign(TPersistent* Source)
{
    // The cast gives null for a null Source as well as for another type; both go on to the base
    // class.
    if (auto* other = dynamic_cast<TSizeConstraints*>(Source)) {
        FMaxHeight = other->FMaxHeight;
        FMaxWidth = other->FMaxWidth;
        FMinHeight = other->FMinHeight;
        FMinWidth = other->FMinWidth;
        return;
    }
    TPersistent::Assign(Source);
}

const TEnumInfo& EnumInfo(TAlign)
{
    // The names stand in the order of the enumerators in Controls.h; a new enumerator needs its
    // name at the same place.
    static const TEnumInfo info{
        "TAlign", "Controls", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
    return info;
}

const TEnumInfo& EnumInfo(TAnchorKind)
{
    static const TEnumInfo info{"TAnchorKind", "Controls", {"akLeft", "akTop", "akRight", "akBottom"}};
    return info;
}

const TEnumInfo& EnumInfo(TAlignment)
{
    static const TEnumInfo info{"TAlignment", "Classes", {"taLeftJustify", "taRightJustify", "taCenter"}};
    return info;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>())
{
    // Every change reported by the font lands in FontChanged, also one made directly through
    // Font(). Capturing this is sound because the control owns the font and never hands over
    // ownership.
    FFont->SetOnChange([this](TGraphicsObject*) { FontChanged(); });
}

TControl::~TControl()
{
    // The parent holds a plain pointer to this control, so it has to be taken off the list before
    // the memory goes.
    if (FParent != nullptr)
        FParent->removeControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // Must come before the fields change, since it marks the area from the current bounds. The new
    // area is left to BoundsChanged, which in a graphic control invalidates again.
    Invalidate(); // the area it leaves
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged();
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (FParent != nullptr) {
        // Marked while the parent is still known; after removeControl there is no way up to the
        // surface.
        Invalidate();
        FParent->removeControl(this);
    }
    // The control is inserted first because following the font and colour reads FParent. A null
    // parent just leaves the control detached, with its last font and colour.
    if (AParent != nullptr) {
        AParent->insertControl(this);
        if (FParentFont)
            ParentFontChanged();
        if (FParentColor)
            followParentColor();
        Invalidate();
    }
}

TCustomForm* TControl::ParentForm() const
{
    TSurfaceOwner* owner = nullptr;
    long long x = 0, y = 0;
    // The walk ends at the nearest surface. If that belongs to a light host the cast fails and the
    // result is null, even if a form stands further up.
    return offsetOnSurface(this, owner, x, y) ? dynamic_cast<TCustomForm*>(owner) : nullptr;
}

TSurfaceOwner* TControl::ParentSurface() const
{
    TSurfaceOwner* owner = nullptr;
    long long x = 0, y = 0;
    return offsetOnSurface(this, owner, x, y) ? owner : nullptr;
}

void TControl::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    // Hiding marks the area before the flag changes and showing marks it after, because a graphic
    // control ignores Invalidate while it is hidden (unless it is being designed).
    if (!Value)
        Invalidate();
    FVisible = Value;
    if (Value)
        Invalidate();
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Invalidate();
}

void TControl::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    // Stored before ColorChanged runs, since a windowed control's children read the new value from
    // there. Setting the colour it already has returns above and leaves ParentColor as it was.
    FColor = Value;
    FParentColor = false;
    ColorChanged();
    Invalidate();
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value)
        followParentColor();
}

void TControl::followParentColor()
{
    // Without a parent the flag set by SetParentColor simply waits; SetParent picks the colour up
    // later.
    if (FParent == nullptr)
        return;
    SetColor(FParent->Color()); // an own colour would end the following
    FParentColor = true;
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    if (Value)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || FParent == nullptr)
        return;
    // Tells FontChanged that the change comes from the parent, so that copying the font does not
    // end the following. It is reset on an exception too, or later changes of the control's own
    // font would pass for the parent's.
    FFollowingParent = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FFollowingParent = false;
        throw;
    }
    FFollowingParent = false;
}

void TControl::FontChanged()
{
    // Any change outside ParentFontChanged counts as the control's own and ends the following.
    if (!FFollowingParent)
        FParentFont = false;
    Invalidate();
}

void TControl::SetCaption(const std::string& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    CaptionChanged();
    Invalidate();
}

void TControl::Click()
{
    // Calling an empty std::function throws, so an unset handler is skipped; the other event
    // methods test in the same way.
    if (FOnClick)
        FOnClick(this);
}

void TControl::DblClick()
{
    if (FOnDblClick)
        FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FOnMouseDown)
        FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FOnMouseUp)
        FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FOnMouseMove)
        FOnMouseMove(this, Shift, X, Y);
}

// The base has neither a surface nor a widget to repaint; graphic and windowed controls override
// both methods.
void TControl::Invalidate() {}

void TControl::Repaint() {}

// ---------------------------------------------------------------- TControlCanvas

TDrawTarget TControlCanvas::Target() const
{
    TSurfaceOwner* owner = nullptr;
    long long x = 0, y = 0;
    // The parent is tested separately because the walk also succeeds for a parentless control that
    // owns a surface itself.
    if (FControl->Parent() == nullptr || !offsetOnSurface(FControl, owner, x, y))
        throw EInvalidOperation(Format(msg::ParentRequired, {FControl->Name()}));
    TBitmap* surface = owner->Surface();
    TDrawTarget t;
    t.Bits = surface->PixelData();
    t.Width = surface->Width();
    t.Height = surface->Height();
    t.Scale = surface->Scale();
    t.Eighths = surface->ScaleEighths();
    // Still in surface pixels, before the device scale; the scale travels separately in the
    // target.
    const TRect area = clampedRect(x, y, x + FControl->Width(), y + FControl->Height());
    if (owner->SurfaceReleased()) {
        // Nothing to draw on: the paint cycle draws it when the item asks.
        owner->InvalidateRect(area);
        t.Origin = {area.Left, area.Top};
        // An empty clip lets the caller's drawing code run as usual without touching a pixel.
        t.Clip = {};
        return t;
    }
    // The origin may lie off the surface, while the clip never does. A 20 by 20 control at (-5,
    // 10) on a 100 by 100 surface gets origin (-5, 10) and clip {0, 10, 15, 30}.
    t.Origin = {area.Left, area.Top};
    t.Clip = area.Intersected({0, 0, t.Width, t.Height});
    return t;
}

void TControlCanvas::Changed(const TRect& R)
{
    TSurfaceOwner* owner = nullptr;
    long long x = 0, y = 0;
    // R comes in control coordinates and leaves in surface ones. With no surface the notice is
    // dropped, where Target would throw.
    if (offsetOnSurface(FControl, owner, x, y))
        owner->SurfaceChanged(clampedRect(R.Left + x, R.Top + y, R.Right + x, R.Bottom + y));
}

// ---------------------------------------------------------------- TControlPaintCanvas

TControlPaintCanvas::~TControlPaintCanvas()
{
    // Nothing changed, nothing to tell: a paint that ends before Begin may
    // have seen its control freed.
    if (!FChanged.IsEmpty())
        TControlCanvas::Changed(FChanged);
}

void TControlPaintCanvas::Begin(const TRect& Area)
{
    // Throws before any field is set, so after a failed Begin the canvas still acts as the
    // control's ordinary one.
    FTarget = TControlCanvas::Target();
    FArea = Area;
    // Area moves to surface coordinates to match the clip: with origin (10, 20), {0, 0, 50, 30}
    // becomes {10, 20, 60, 50}.
    const TRect area = Area.Offset(FTarget.Origin.X, FTarget.Origin.Y);
    FTarget.Clip = FTarget.Clip.Intersected(area);
    FBegun = true;
}

bool TControlPaintCanvas::Reaches(const TRect& R) const
{
    if (!FBegun || R.IsEmpty())
        return false;
    // The sums are made in 64 bits, so that a rectangle far out cannot wrap round and seem to fit.
    const long long x = FTarget.Origin.X, y = FTarget.Origin.Y;
    return R.Left + x >= FTarget.Clip.Left && R.Top + y >= FTarget.Clip.Top && R.Right + x <= FTarget.Clip.Right &&
        R.Bottom + y <= FTarget.Clip.Bottom;
}

bool TControlPaintCanvas::ReachesFromTopLeft(const TRect& R) const
{
    if (!FBegun || R.IsEmpty())
        return false;
    const long long x = FTarget.Origin.X, y = FTarget.Origin.Y;
    const long long eighths = TargetEighths(FTarget);
    // The remainder tests that the origin falls on a whole device pixel. At 12 eighths (1.5), x =
    // 2 gives 24, which is device pixel 3 exactly; x = 3 gives 36, or 4.5, and fails.
    return R.Left + x >= FTarget.Clip.Left && R.Top + y >= FTarget.Clip.Top && x * eighths % ScaleEighthsOne == 0 &&
        y * eighths % ScaleEighthsOne == 0;
}

// After Begin the stored target is reused without another walk, so the surface must not be resized
// or released, nor the control moved, until the paint ends.
TDrawTarget TControlPaintCanvas::Target() const { return FBegun ? FTarget : TControlCanvas::Target(); }

void TControlPaintCanvas::Changed(const TRect& R)
{
    if (!FBegun) {
        TControlCanvas::Changed(R);
        return;
    }
    // Most primitives of a paint land within what its first ones changed.
    if (FChanged == FArea)
        return;
    // FArea and FChanged are in control coordinates; the destructor's call adds the offset once.
    // Adding it here as well would shift the notice.
    const TRect r = R.Normalized().Intersected(FArea);
    if (r.IsEmpty())
        return;
    // One rectangle covers all changes, gaps included: {0, 0, 10, 10} and {20, 0, 30, 10} become
    // {0, 0, 30, 10}.
    FChanged = unite(FChanged, r);
}

// ---------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this))
{
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Invalidate()
{
    // The same condition as in the paint cycle: a hidden control is painted only while a designer
    // holds it.
    if (!Visible() && !Designing())
        return;
    TSurfaceOwner* owner = nullptr;
    long long x = 0, y = 0;
    if (offsetOnSurface(this, owner, x, y) && Parent() != nullptr)
        owner->InvalidateRect(clampedRect(x, y, x + Width(), y + Height()));
}

void TGraphicControl::Repaint()
{
    Invalidate();
    // Update paints everything marked on the surface, not just this control. A handler run by it
    // may free the control, so nothing here touches a member afterwards.
    if (TSurfaceOwner* owner = ParentSurface())
        owner->Update();
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Owned components are destroyed here rather than left to the base class: an owned child calls
    // removeControl on its way out, which needs FControls still alive.
    Destroying();
    DestroyComponents();
    // Children owned elsewhere outlive us: they lose their parent, and their
    // widgets must not go down with ours.
    for (TControl* child : FControls) {
        child->FParent = nullptr;
        if (auto* win = dynamic_cast<TWinControl*>(child); win && win->FNative)
            win->FNative->SetParent(nullptr);
    }
    FControls.clear();
}

TControl* TWinControl::Controls(int Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EListError(Format(msg::ListIndexError, {std::to_string(Index)}));
    return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::insertControl(TControl* Child)
{
    // Added at the end, so the child is on top and painted last. Duplicates are not checked for;
    // SetParent avoids them by returning early for the same parent and removing the child from the
    // old one.
    FControls.push_back(Child);
    Child->FParent = this;
    if (auto* win = dynamic_cast<TWinControl*>(Child); win && win->FNative)
        win->FNative->SetParent(FNative.get());
}

void TWinControl::removeControl(TControl* Child)
{
    auto it = std::find(FControls.begin(), FControls.end(), Child);
    if (it != FControls.end())
        FControls.erase(it);
    Child->FParent = nullptr;
    // Called from ~TControl, the child is no longer a TWinControl and the cast gives null, so its
    // already destroyed widget is not touched.
    if (auto* win = dynamic_cast<TWinControl*>(Child); win && win->FNative)
        win->FNative->SetParent(nullptr);
}

void TWinControl::SetParent(TWinControl* AParent)
{
    TControl::SetParent(AParent);
    // Sends the bounds again once the widget has its new parent. It runs even when the parent did
    // not change, and in a TComponentHost it also releases the surface.
    BoundsChanged();
}

void TWinControl::SetNative(std::unique_ptr<kvt::backend::NativeControl> Native)
{
    // Takes ownership and destroys the widget held before; null leaves the control without one.
    FNative = std::move(Native);
    if (!FNative)
        return;
    // Everything set on the control before it had a widget is now handed over. Visibility goes
    // last, when position, font and colour are in place.
    if (Parent() != nullptr)
        FNative->SetParent(Parent()->Native());
    FNative->SetBounds(Left(), Top(), Width(), Height());
    FNative->SetEnabled(Enabled());
    FNative->SetFontFrom(*Font());
    FNative->SetColor(Color());
    FNative->SetVisible(Visible());
}

void TWinControl::SetVisible(bool Value)
{
    // The base returns early for an unchanged value, but the widget is told each time.
    TControl::SetVisible(Value);
    if (FNative)
        FNative->SetVisible(Value);
}

void TWinControl::SetEnabled(bool Value)
{
    TControl::SetEnabled(Value);
    if (FNative)
        FNative->SetEnabled(Value);
}

void TWinControl::BoundsChanged()
{
    if (FNative)
        FNative->SetBounds(Left(), Top(), Width(), Height());
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    if (FNative)
        FNative->SetFontFrom(*Font());
    // Each child that follows copies the font, and its own FontChanged passes it further down.
    // Children with a font of their own ignore the call.
    notifyChildrenFontChanged();
}

void TWinControl::notifyChildrenFontChanged()
{
    for (TControl* child : FControls)
        child->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    if (FNative)
        FNative->SetColor(Color());
    // Following children go through SetColor, so a windowed child repeats this for its own
    // children and the colour reaches the whole following subtree.
    for (TControl* child : FControls)
        if (child->ParentColor())
            child->followParentColor();
}

void TWinControl::Invalidate()
{
    // A windowed control without a widget does nothing here. It marks no surface, unless it
    // overrides this as TComponentHost does.
    if (FNative)
        FNative->Update();
}

void TWinControl::Repaint()
{
    if (FNative)
        FNative->Repaint();
}

void TWinControl::DoEnter()
{
    if (FOnEnter)
        FOnEnter(this);
}

void TWinControl::DoExit()
{
    if (FOnExit)
        FOnExit(this);
}

// ---------------------------------------------------------------- registration

void registerControlsClasses()
{
    RegisterClassInfo(TClassTable<TComponent>().Int("Tag", &TComponent::Tag, &TComponent::SetTag).Done());
    RegisterClassInfo(TClassTable<TSizeConstraints>()
                          .Int("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight)
                          .Int("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth)
                          .Int("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight)
                          .Int("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth)
                          .Done());
    // Object entries have only a getter, as the control keeps the same font and constraints object
    // for life and their contents are changed in place. Events have only a setter. Caption is not
    // registered at this level.
    RegisterClassInfo(TClassTable<TControl>()
                          .Int("Left", &TControl::Left, &TControl::SetLeft)
                          .Int("Top", &TControl::Top, &TControl::SetTop)
                          .Int("Width", &TControl::Width, &TControl::SetWidth)
                          .Int("Height", &TControl::Height, &TControl::SetHeight)
                          .String("Hint", &TControl::Hint, &TControl::SetHint)
                          .Enum("Align", &TControl::Align, &TControl::SetAlign)
                          .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors)
                          .Int("Color", &TControl::Color, &TControl::SetColor, &ColorIdents())
                          .Object("Constraints", &TControl::Constraints)
                          .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled)
                          .Object("Font", &TControl::Font)
                          .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
                          .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
                          .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
                          .Ident("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
                          .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
                          .Bool("Visible", &TControl::Visible, &TControl::SetVisible)
                          .Event("OnClick", &TControl::SetOnClick)
                          .Event("OnDblClick", &TControl::SetOnDblClick)
                          .Event("OnMouseDown", &TControl::SetOnMouseDown)
                          .Event("OnMouseMove", &TControl::SetOnMouseMove)
                          .Event("OnMouseUp", &TControl::SetOnMouseUp)
                          .Done());
    RegisterClassInfo(TClassTable<TWinControl>()
                          .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
                          .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
                          .Event("OnEnter", &TWinControl::SetOnEnter)
                          .Event("OnExit", &TWinControl::SetOnExit)
                          .Done());
}

// ---------------------------------------------------------------- TSurfaceOwner

TSurfaceOwner::TSurfaceOwner(TWinControl* Control) : FControl(Control), FSurface(std::make_unique<TBitmap>())
{
    // From here on the walk up from a child stops at this control. The control's TControl part
    // must already be built, which is why TComponentHost lists TWinControl before TSurfaceOwner
    // among its bases.
    FControl->FOwnSurface = this;
}

// Gone before the control's own part: from here on its controls find no surface.
TSurfaceOwner::~TSurfaceOwner() { FControl->FOwnSurface = nullptr; }

TRect TSurfaceOwner::clientArea() const { return {0, 0, FControl->ClientWidth(), FControl->ClientHeight()}; }

void TSurfaceOwner::SizeSurface()
{
    // Pretends the pixels were released, since regainSurface does nothing otherwise; this forces a
    // new size even on a live surface.
    FReleased = true;
    EnsureSurface();
    // regainSurface has already marked everything, but silently; this call also reaches
    // SurfaceMarked, so the owner learns that a paint is due.
    InvalidateRect({0, 0, FSurface->Width(), FSurface->Height()});
}

// Filled, because a caller may use the pixels before the paint cycle has covered them.
void TSurfaceOwner::EnsureSurface() { regainSurface(true); }

void TSurfaceOwner::regainSurface(bool Fill)
{
    if (!FReleased)
        return;
    FReleased = false;
    // Sized at the scale that the new size allows, so that a change of scale never has to fail.
    FSurface->SetScale(1);
    if (Fill)
        FSurface->SetSize(FControl->ClientWidth(), FControl->ClientHeight());
    else
        FSurface->SetSizeUnfilled(FControl->ClientWidth(), FControl->ClientHeight());
    // Matches the scale 1 just set on the bitmap. A device at 16 eighths then counts as a change
    // and is applied; with the old value kept, the surface would stay at scale 1.
    FDeviceScale = ScaleEighthsOne;
    followDeviceScale();
    // Set directly rather than through InvalidateRect, so that no SurfaceMarked goes out from
    // within Update.
    FDirty = {0, 0, FSurface->Width(), FSurface->Height()};
}

void TSurfaceOwner::ReleaseSurface()
{
    FSurface->SetSize(0, 0);
    FReleased = true;
    // Old marks can go, as regaining the surface marks all of it. New ones may still gather while
    // it is released.
    FDirty = {};
}

void TSurfaceOwner::InvalidateRect(const TRect& R)
{
    // A released surface has no size of its own: the client area stands for it.
    const TRect area = R.Intersected(FReleased ? clientArea() : TRect{0, 0, FSurface->Width(), FSurface->Height()});
    // A mark wholly outside the area is dropped without telling the owner.
    if (area.IsEmpty())
        return;
    FDirty = unite(FDirty, area);
    // Passes on only the newly marked part, not the union gathered so far.
    SurfaceMarked(area);
}

void TSurfaceOwner::Update()
{
    // Every pixel of a regained surface is marked, and the cycle fills what
    // is marked before anything draws: no need to make it white first.
    regainSurface(false);
    // Needed for a surface that was not released; after a regain the scale is normally unchanged
    // and this returns at once. It must precede reading FDirty, since a new scale marks
    // everything.
    followDeviceScale();
    const TRect area = FDirty;
    // Cleared before painting, so that whatever a handler marks during the cycle is kept for the
    // next one.
    FDirty = {};
    if (area.IsEmpty())
        return;
    const TSysColorScope colors(SysColors());
    TCanvas* canvas = FSurface->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FControl->Color());
    canvas->FillRect(area);
    // The count is read anew each round because a paint handler may remove controls.
    for (int i = 0; i < FControl->ControlCount(); ++i) {
        // Only graphic controls directly on this one are painted; windowed children are passed
        // over.
        auto* control = dynamic_cast<TGraphicControl*>(FControl->Controls(i));
        if (control == nullptr || !(control->Visible() || control->ComponentState().Contains(csDesigning)))
            continue;
        if (control->BoundsRect().Intersected(area).IsEmpty())
            continue;
        const TComponentGuard alive(FControl); // a control's handler may free the form
        control->Paint();
        // The surface owner is part of the freed control, so not even SurfaceChanged may be called
        // now.
        if (!alive)
            return;
    }
    // Still within the colour scope: TComponentHost::SurfaceChanged finds itself the current
    // source and reports the area as painted. Outside the scope it could mark the area again, and
    // each cycle would call for another.
    SurfaceChanged(area);
}

void TSurfaceOwner::followDeviceScale()
{
    // Keeps an owner's answer in range: 0 eighths, for example, becomes 8, which is scale 1.
    const int scale = std::clamp(DeviceEighths(), ScaleEighthsOne, TBitmap::MaxScale * ScaleEighthsOne);
    // Only a change of the device's scale is followed, so that the surface
    // may be set to another scale in between (to paint off the screen's).
    if (scale == FDeviceScale)
        return;
    // Remembers what the device asked for, not what fits, so a surface that had to take less is
    // not tried again at each cycle.
    FDeviceScale = scale;
    // A surface too large for the device's scale takes the largest that fits
    // (the toolkit enlarges the rest), a fractional one first its whole part;
    // at scale 1 its size is checked as ever.
    const long long w = FSurface->Width(), h = FSurface->Height();
    // For a surface that is too large, 20 eighths (2.5) tries 16, then 8, while 12 drops straight
    // to 8. The loop stops at 8 whatever the size.
    int fits = scale;
    while (fits > ScaleEighthsOne &&
           (DeviceEdge(w, fits) > TBitmap::MaxDimension || DeviceEdge(h, fits) > TBitmap::MaxDimension ||
            DeviceEdge(w, fits) * DeviceEdge(h, fits) > TBitmap::MaxPixels))
        fits = fits % ScaleEighthsOne != 0 ? fits / ScaleEighthsOne * ScaleEighthsOne : fits - ScaleEighthsOne;
    if (fits != FSurface->ScaleEighths()) {
        FSurface->SetScaleEighths(fits);
        // Pixels drawn at the old scale no longer serve, so all of the surface is painted again.
        FDirty = {0, 0, FSurface->Width(), FSurface->Height()};
    }
}
