/*
 * Implements a self-drawn label and three controls that wrap native widgets. The label measures
 * its caption to size itself and paints through its canvas. The others create their widget in the
 * constructor, keep the property values in their own fields and push changes to the widget. User
 * actions come back through the callback given at creation and end in the same events as changes
 * made by the program. Some work is put off while a definition is being read, and the Loaded
 * overrides then settle label size and scroll range from the complete set of values.
 */
#include "StdCtrls.h"

#include <algorithm>

#include "Registration.h"
#include "SafeInt.h"
#include "backend/Backend.h"

using kvt::SatAdd;
using kvt::SatSub;

const TEnumInfo& EnumInfo(TScrollBarKind)
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The names stand in the order of the enumerators.
    static const TEnumInfo info{"TScrollBarKind", "Forms", {"sbHorizontal", "sbVertical"}};
    return info;
}

const TEnumInfo& EnumInfo(TCheckBoxState)
{
    static const TEnumInfo info{"TCheckBoxState", "StdCtrls", {"cbUnchecked", "cbChecked", "cbGrayed"}};
    return info;
}

namespace {
constexpr const char* scrollBarRangeError = "Scroll bar property out of range";
// The framework's range for scroll steps.
constexpr int minScrollStep = 1, maxScrollStep = 32767;
} // namespace

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TLabel::SetAutoSize(bool Value)
{
    // Turning it off leaves the present size alone, since adjustBounds then returns early; turning
    // it on measures at once.
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    adjustBounds();
}

void TLabel::SetAlignment(TAlignment Value)
{
    // Alignment only moves the caption within the width, so a repaint is enough and the bounds
    // stay.
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
    if (FTransparent == Value)
        return;
    FTransparent = Value;
    Invalidate();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    // Captions and fonts set during loading were not measured, so the size is worked out here,
    // once. This relies on Loading() being false after the base call.
    adjustBounds();
}

void TLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    adjustBounds();
}

std::string TLabel::measuredText() const { return Caption().empty() ? std::string(" ") : Caption(); }

// Fits the bounds to the measured text. A right-justified label at Left 100 and Width 65 whose
// text measures 40 moves to Left 125, so its right edge stays at 165. The other alignments keep
// the left edge.
void TLabel::adjustBounds()
{
    if (!FAutoSize || Loading())
        return;
    Canvas()->SetFont(Font());
    const TSize extent = Canvas()->TextExtent(measuredText());
    int left = Left();
    if (FAlignment == taRightJustify)
        left = SatAdd(left, SatSub(Width(), extent.cx));
    SetBounds(left, Top(), extent.cx, extent.cy);
}

// The result is negative when the text is wider than the label: width 50 and text 80 give -30
// right-justified and -15 centred. The centred difference is taken in long long, and its half fits
// int again.
int TLabel::captionLeft(int TextWidth) const
{
    switch (FAlignment) {
    case taRightJustify: return SatSub(Width(), TextWidth);
    case taCenter: return static_cast<int>((static_cast<long long>(Width()) - TextWidth) / 2);
    default: return 0;
    }
}

void TLabel::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect area = Rect(0, 0, Width(), Height());
    if (!FTransparent)
        fillBackground(canvas, area);
    drawCaption(canvas, area);
}

void TLabel::fillBackground(TCanvas* Canvas, const TRect& Area)
{
    // Set on each paint, because drawCaption leaves this same brush at bsClear.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(Area);
}

void TLabel::drawCaption(TCanvas* Canvas, const TRect& Area)
{
    if (Caption().empty())
        return;
    Canvas->SetFont(Font());
    // A clear brush keeps the text from filling its background, so what lies beneath stays
    // visible, including the light copy under disabled text.
    Canvas->Brush()->SetStyle(bsClear);
    const int x = captionLeft(Canvas->TextWidth(Caption()));
    if (Enabled()) {
        Canvas->TextRect(Area, x, 0, Caption());
        return;
    }
    // Disabled text is engraved: a light copy one pixel down and right, the
    // shadow-coloured text over it.
    Canvas->Font()->SetColor(clBtnHighlight);
    Canvas->TextRect(Area, SatAdd(x, 1), 1, Caption());
    Canvas->Font()->SetColor(clBtnShadow);
    Canvas->TextRect(Area, x, 0, Caption());
}

// ---------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner)
{
    // FWidget is filled in by this call, so the range and steps can be pushed only after it.
    SetNative(kvt::backend::CreateScrollBar(this, FWidget, [this](int NewPosition) { userScrolled(NewPosition); }));
    SetBounds(0, 0, 121, 16);
    SetTabStop(true);
    pushRange();
    FWidget->SetSteps(FSmallChange, FLargeChange);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (FKind == Value)
        return;
    FKind = Value;
    // A 121 by 16 bar becomes 16 by 121. While loading, the stored width and height are left as
    // they are read.
    if (!Loading())
        SetBounds(Left(), Top(), Height(), Width());
    FWidget->SetVertical(FKind == sbVertical);
}

// For 0 to 100 the largest page is 101. The size of the range is computed in long long because
// INT_MIN to INT_MAX holds more values than int can count. The setters call this before storing
// anything, so a throw leaves their fields unchanged.
void TScrollBar::checkRange(int AMin, int AMax, int APageSize) const
{
    if (AMax < AMin || APageSize < 0 || static_cast<long long>(APageSize) > static_cast<long long>(AMax) - AMin + 1)
        throw EInvalidOperation(scrollBarRangeError);
}

// With a maximum of 100, page 10 gives 91 and page 0 gives 100. For values checkRange accepts, the
// result is never below the minimum, which std::clamp needs.
int TScrollBar::lastPosition(int AMax, int APageSize) const
{
    // AMax - (APageSize - 1) stays within the range, where AMax - APageSize may not.
    return APageSize > 0 ? SatSub(AMax, APageSize - 1) : AMax;
}

void TScrollBar::pushRange()
{
    // The range goes first, so the widget already has the limits when the position arrives.
    FWidget->SetRange(FMin, lastPosition(FMax, FPageSize));
    FWidget->SetPosition(FPosition);
}

// The setters for minimum, maximum, position and page size all end here. Lowering the maximum from
// 100 to 50 with the position at 80 and no page moves it to 50 and raises the event.
void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    if (Loading()) {
        FPosition = APosition;
        FMin = AMin;
        FMax = AMax;
        return;
    }
    checkRange(AMin, AMax, FPageSize);
    APosition = std::clamp(APosition, AMin, lastPosition(AMax, FPageSize));
    // Compared after clamping, so asking for 120 when already at the last position, 100, raises
    // nothing.
    const bool moved = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    pushRange();
    // Comes last, so a handler sees the fields and the widget already in their new state.
    if (moved)
        Change();
}

void TScrollBar::SetPageSize(int Value)
{
    if (FPageSize == Value)
        return;
    if (!Loading())
        checkRange(FMin, FMax, Value);
    FPageSize = Value;
    // With 0 to 100 and position 91, a page of 30 makes 71 the last position and moves the bar
    // there.
    if (!Loading())
        SetParams(FPosition, FMin, FMax); // the last position moved
}

void TScrollBar::SetSmallChange(int Value)
{
    // Out-of-range steps are corrected, not refused: 0 becomes 1 and 40000 becomes 32767.
    FSmallChange = std::clamp(Value, minScrollStep, maxScrollStep);
    FWidget->SetSteps(FSmallChange, FLargeChange);
}

void TScrollBar::SetLargeChange(int Value)
{
    FLargeChange = std::clamp(Value, minScrollStep, maxScrollStep);
    FWidget->SetSteps(FSmallChange, FLargeChange);
}

void TScrollBar::Loaded()
{
    TWinControl::Loaded();
    // Must precede the clamp, whose limits have to be in order. The position is then assigned
    // directly, so loading raises no change event.
    checkRange(FMin, FMax, FPageSize);
    FPosition = std::clamp(FPosition, FMin, lastPosition(FMax, FPageSize));
    pushRange();
}

void TScrollBar::userScrolled(int NewPosition)
{
    // The widget has already moved, so nothing is pushed back to it. A report of the position
    // already held ends without an event.
    NewPosition = std::clamp(NewPosition, FMin, lastPosition(FMax, FPageSize));
    if (NewPosition == FPosition)
        return;
    FPosition = NewPosition;
    Change();
}

void TScrollBar::Change()
{
    if (FOnChange && !Loading())
        FOnChange(this);
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    // The state is converted by number, so CheckState and TCheckBoxState must keep matching
    // values.
    SetNative(kvt::backend::CreateCheckBox(
        this, FWidget, [this](kvt::backend::CheckState NewState) { SetState(static_cast<TCheckBoxState>(NewState)); }));
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    if (FState == Value)
        return;
    // Stored before the widget is told, so if the widget reports the same state back, the
    // comparison above ends the call and Click runs once.
    FState = Value;
    FWidget->SetState(static_cast<kvt::backend::CheckState>(FState));
    if (!Loading())
        Click();
}

void TCheckBox::SetAllowGrayed(bool Value)
{
    // Leaves the current state alone; a box that is already cbGrayed stays so.
    FAllowGrayed = Value;
    FWidget->SetAllowGrayed(Value);
}

void TCheckBox::CaptionChanged() { FWidget->SetCaption(Caption()); }

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetNative(kvt::backend::CreateButton(this, FWidget, [this] { Click(); }));
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::CaptionChanged() { FWidget->SetCaption(Caption()); }

// ---------------------------------------------------------------- registration

void registerStdCtrlsClasses()
{
    RegisterClassInfo(TClassTable<TLabel>()
                          .Creatable()
                          .String("Caption", &TControl::Caption, &TControl::SetCaption)
                          .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
                          .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment)
                          .Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
                          .Done());
    // While loading, the setters for range, position and page only store their values, so these
    // may be read in any order without a range error halfway.
    RegisterClassInfo(TClassTable<TScrollBar>()
                          .Creatable()
                          .Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind)
                          .Int("Min", &TScrollBar::Min, &TScrollBar::SetMin)
                          .Int("Max", &TScrollBar::Max, &TScrollBar::SetMax)
                          .Int("Position", &TScrollBar::Position, &TScrollBar::SetPosition)
                          .Int("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize)
                          .Int("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange)
                          .Int("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange)
                          .Event("OnChange", &TScrollBar::SetOnChange)
                          .Done());
    // Checked and State both write FState through SetState, so the one applied last decides.
    RegisterClassInfo(TClassTable<TCheckBox>()
                          .Creatable()
                          .String("Caption", &TControl::Caption, &TControl::SetCaption)
                          .Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)
                          .Enum("State", &TCheckBox::State, &TCheckBox::SetState)
                          .Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed)
                          .Done());
    RegisterClassInfo(
        TClassTable<TButton>().Creatable().String("Caption", &TControl::Caption, &TControl::SetCaption).Done());
}
