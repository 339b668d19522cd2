/*
 * Holds a progress bar's settings and asks for a repaint when one changes, at once in normal use
 * or in one go from Loaded after a form has been read. A property setter for the look stores its
 * field first and then goes through paintUnlessLoading, while Assign copies the fields directly
 * and paints by itself. The colour map is filled lazily: its ends are set at once, a stale flag
 * stands for the rest, and flushColorMap has to run before an entry between the ends is read or
 * written. A change of Value is reported after it is stored and before the repaint, and since that
 * handler may free the bar, a TComponentGuard is asked before the bar is touched again.
 * Registration binds stored property names to the same setters, so loaded values pass through the
 * same rules.
 */
#include "KVT_ProgBar.h"

#include <algorithm>
#include <cmath>

#include <Forms.h>

// The unnamed parameter only selects the overload. The table is built on the first call and lives
// until the program ends, so callers may keep the reference.
const TEnumInfo& EnumInfo(TColorMapping)
{
    // The names stand in the order of the enumerators, cgmCover 0, cgmStretch 1, cgmMove 2; a new
    // mode needs its name at the matching place.
    static const TEnumInfo info{"TColorMapping", "KVT_ProgBar", {"cgmCover", "cgmStretch", "cgmMove"}};
    return info;
}

// ---------------------------------------------------------------- colours

TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction)
{
    // The limits keep each mixed channel within 0..255; a larger result would spill into the
    // neighbouring channel when shifted. Not a number fails both comparisons, hence the separate
    // test for it.
    if (Fraction > 1)
        Fraction = 1;
    if (Fraction < 0 || std::isnan(Fraction))
        Fraction = 0;
    // Extended precision, in this order: difference, product, sum, truncation.
    // The difference is exact; the rounding of the sum can leave a whole
    // result one below, which is part of the colours the bar shows.
    const auto channel = [Fraction](TColor c1, TColor c2, int shift) {
        // The mask drops the top byte, so the result never carries a system colour's marker, not
        // even at Fraction 0 or when both colours are the same. A channel going from 10 to 20 at
        // 0.55 gives 5.5 + 10 = 15.5, stored as 15.
        const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
        const long double mixed = static_cast<long double>(b - a) * static_cast<long double>(Fraction) + a;
        // mixed lies between a and b, never below 0, so the conversion's
        // truncation toward zero is std::trunc, without the library call.
        return static_cast<TColor>(static_cast<int>(mixed)) << shift;
    };
    return channel(Color1, Color2, 0) | channel(Color1, Color2, 8) | channel(Color1, Color2, 16);
}

namespace {

// Entry Index of the map mixes the two ends by Index / 1023, rounded to a double.
double mapFraction(int Index)
{
    // Dividing by 1023 rather than 1024 makes the last entry's fraction exactly 1, so the map
    // reaches its far end colour.
    return static_cast<double>(static_cast<long double>(Index) / (TProgBar::ColorMapSize - 1));
}

} // namespace

// ---------------------------------------------------------------- life

TProgBar::TProgBar(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetWidth(300);
    SetHeight(28);
    // The callback holds a plain pointer to the bar, so the window must not outlive it; the
    // destructor gives the window back.
    FTimerWindow = win32::AllocateHWnd([this](win32::TMessage& Message) { handleTimerMessage(Message); });
    // Fractions 0 and 1 give the two colours back unchanged, so both ends are right from the
    // start. The 1022 entries between them wait behind the stale flag until something reads them.
    FColorMap[0] = InterpolateColor(0xFF0000, 0x0000FF, mapFraction(0));
    FColorMap[ColorMapSize - 1] = InterpolateColor(0xFF0000, 0x0000FF, mapFraction(ColorMapSize - 1));
    FColorMapFrom = 0xFF0000;
    FColorMapTo = 0x0000FF;
    FColorMapStale = true;
    // A small blank picture stands in until a file is loaded, so FBackgroundBitmap is not null
    // between construction and destruction; Assign hands the source's picture on without a test.
    FBackgroundBitmap = std::make_shared<TBitmap>();
    FBackgroundBitmap->SetWidth(10);
    FBackgroundBitmap->SetHeight(10);
}

TProgBar::~TProgBar()
{
    // The window goes first, while the members its message handler could use still exist.
    win32::DeallocateHWnd(FTimerWindow);
    FBackgroundBitmap.reset();
}

// Calls Paint directly instead of paintUnlessLoading, so the bar is painted here whatever
// Loading() reports at this point.
void TProgBar::Loaded()
{
    TGraphicControl::Loaded();
    // The stored writes left the painting to this point; a bar read without
    // a parent has nowhere to paint. The form loader, not the program, calls
    // this, so a paint error goes where one from the event loop goes, and the
    // form still loads.
    if (Parent() == nullptr)
        return;
    try {
        Paint();
    } catch (...) {
        Application->HandleException(this);
    }
}

// ---------------------------------------------------------------- writers

// While a form is loading, the writers store and clamp but leave the
// painting to Loaded: the stored order may pass through values that cannot
// be painted (Max 0 before a negative Min), and the stored data must still
// load.
void TProgBar::paintUnlessLoading()
{
    if (!Loading())
        Paint();
}

// The field is stored before the paint, so when Paint throws, the caller sees the error but the
// new value stays. Writing GridDist 5 twice paints once. Not meant for doubles: a value that is
// not a number differs from itself and would be stored and painted on every write, which
// storeNumberAndPaint prevents.
template <typename T>
void TProgBar::storeAndPaint(T& Field, T Value)
{
    if (Field == Value)
        return;
    Field = Value;
    paintUnlessLoading();
}

void TProgBar::storeNumberAndPaint(double& Field, double Value)
{
    // A value that is not a number counts as equal: it is never stored.
    if (std::isnan(Value) || Field == Value)
        return;
    Field = Value;
    paintUnlessLoading();
}

void TProgBar::SetColorBackGnd(TColor Value) { storeAndPaint(FColorBackGnd, Value); }
void TProgBar::SetColorMapMode(TColorMapping Value) { storeAndPaint(FColorMapMode, Value); }
void TProgBar::SetColorGrid(TColor Value) { storeAndPaint(FColorGrid, Value); }
void TProgBar::SetColorMargin(TColor Value) { storeAndPaint(FColorMargin, Value); }
void TProgBar::SetFrameStyleOuter(TFrameStyle Value) { storeAndPaint(FFrameStyleOuter, Value); }
void TProgBar::SetFrameStyleInner(TFrameStyle Value) { storeAndPaint(FFrameStyleInner, Value); }
void TProgBar::SetGridDist(int Value) { storeAndPaint(FGridDist, Value); }
void TProgBar::SetMarginBottom(int Value) { storeAndPaint(FMarginBottom, Value); }
void TProgBar::SetMarginLeft(int Value) { storeAndPaint(FMarginLeft, Value); }
void TProgBar::SetMarginRight(int Value) { storeAndPaint(FMarginRight, Value); }
void TProgBar::SetMarginTop(int Value) { storeAndPaint(FMarginTop, Value); }
void TProgBar::SetDirection(TDirection Value) { storeAndPaint(FDirection, Value); }
void TProgBar::SetShowColorGradient(bool Value) { storeAndPaint(FShowColorGradient, Value); }
void TProgBar::SetTextAlignment(TAlignment Value) { storeAndPaint(FTextAlignment, Value); }
// Max and Min are not checked against each other, so a range can be moved in two writes in either
// order, as long as the first does not make them equal: going from 0..100 to 100..200 by writing
// Min first fails in the paint, although Min is then already 100.
void TProgBar::SetMax(double Value) { storeNumberAndPaint(FMax, Value); }
void TProgBar::SetMin(double Value) { storeNumberAndPaint(FMin, Value); }
void TProgBar::SetValue(double Value)
{
    // This test also ends the recursion when an OnValueChange handler writes back the value it was
    // just told about.
    if (std::isnan(Value) || FValue == Value)
        return;
    const double old = FValue;
    // Stored before the handler runs, so the handler reads the new Value. If it writes another
    // one, that nested call paints by itself and the paint below then shows whatever Value holds
    // by then.
    FValue = Value;
    if (!FOnValueChange) { // nothing runs before the paint that could free the bar
        paintUnlessLoading();
        return;
    }
    const TComponentGuard alive(this); // the handler may free the bar
    // Not held back during loading: only the paint is deferred, so an assigned handler hears of a
    // stored Value as well. An exception from it skips the repaint.
    valueChanged(old);
    if (alive)
        paintUnlessLoading();
}

void TProgBar::valueChanged(double Old)
{
    // SetValue has already ruled out an equal value, but Assign may copy one. Without the second
    // half, a value that is not a number would be reported as a change each time, because it never
    // equals itself.
    const bool same = Old == FValue || (std::isnan(Old) && std::isnan(FValue));
    if (!same && FOnValueChange)
        FOnValueChange(this);
}

// The text writers clamp and always repaint.
void TProgBar::SetTextAngle(int Value)
{
    // Limits, and does not wrap: 400 becomes 360 and -20 becomes 0, while 360 itself is kept.
    FTextAngle = std::min(std::max(Value, 0), 360);
    paintUnlessLoading();
}

void TProgBar::SetTextDecPlaces(int Value)
{
    // A value below -2 ends up as -2 and so selects the two-digit exponent, although FormatNumber
    // itself would give -5 the four-digit one.
    FTextDecPlaces = std::min(std::max(Value, -2), 10);
    paintUnlessLoading();
}

void TProgBar::SetTextPosX(int Value)
{
    // The limit is the width at this moment, so Width has to be set first: on a new bar of 300
    // pixels a write of 400 is kept as 300, even if the bar is widened to 500 afterwards.
    FTextPosX = std::min(std::max(Value, 0), Width());
    paintUnlessLoading();
}

void TProgBar::SetTextPosY(int Value)
{
    FTextPosY = std::min(std::max(Value, 0), Height());
    paintUnlessLoading();
}

void TProgBar::SetTextVisible(bool Value)
{
    FTextVisible = Value;
    paintUnlessLoading();
}

void TProgBar::SetColorScheme(TColorScheme Value)
{
    // The early return relies on the fields' initial colours being those of csBWG; a write of
    // csBWG to a new bar sets nothing, so the defaults in the class and the branch below must
    // agree.
    if (FColorScheme == Value)
        return;
    FColorScheme = Value;
    if (Value == csBWG) {
        FFrameShadowColor = clGray;
        FFrameLightColor = clWhite;
    } else {
        FFrameShadowColor = clBtnShadow;
        FFrameLightColor = clBtnHighlight;
    }
    paintUnlessLoading();
}

// The ends always rebuild the map between them, even when unchanged.
void TProgBar::SetColorMin(TColor Value)
{
    // The end is written straight into the map, so ColorMin() is right without a flush. Entries
    // set one by one with SetColorMap are lost, as everything between the ends is mixed anew.
    FColorMap[0] = Value;
    rebuildColorMap();
    paintUnlessLoading();
}

void TProgBar::SetColorMax(TColor Value)
{
    FColorMap[ColorMapSize - 1] = Value;
    rebuildColorMap();
    paintUnlessLoading();
}

// Only notes the change, with the ends as they are now. The version rises here and not in
// flushColorMap, because the flush merely works out a change already counted.
void TProgBar::rebuildColorMap()
{
    FColorMapFrom = FColorMap[0];
    FColorMapTo = FColorMap[ColorMapSize - 1];
    FColorMapStale = true;
    ++FColorMapVersion;
}

void TProgBar::flushColorMap() const
{
    if (!FColorMapStale)
        return;
    // The ends are left out so that a system colour stored there survives; the mix would strip it
    // to its low bytes. With the default ends, entry 511 gets 255 x 511 / 1023 = 127.4 in red and
    // 127.6 in blue, both cut to 127: 0x7F007F.
    for (int i = 1; i < ColorMapSize - 1; ++i)
        FColorMap[i] = InterpolateColor(FColorMapFrom, FColorMapTo, mapFraction(i));
    FColorMapStale = false;
}

void TProgBar::SetColorMap(int Index, TColor Color)
{
    // Has to come before the write, or a later flush would overwrite the entry. Writing entry 0 or
    // 1023 here changes that entry alone; its neighbours follow only at the next write of ColorMin
    // or ColorMax.
    flushColorMap();
    if (Index >= 0 && Index < ColorMapSize) {
        FColorMap[Index] = Color;
        ++FColorMapVersion;
    }
}

TColor TProgBar::ColorMapEntry(int Index) const
{
    flushColorMap();
    return FColorMap[std::clamp(Index, 0, ColorMapSize - 1)];
}

// Always reloads; a picture that cannot be loaded changes nothing and says nothing.
void TProgBar::SetBackGroundImg(const std::string& Value)
{
    if (Value.empty()) {
        // Only the name is cleared and the old picture stays in memory, so the name, not the
        // bitmap, tells whether a picture is to be shown.
        FBackGroundImg.clear();
    } else {
        try {
            // Loads into a new bitmap and takes it over only after success, so name and picture
            // stay a pair when the file is missing or unreadable. Writing the same name again
            // reads the file again, and this happens at once even while a form is loading.
            auto picture = std::make_shared<TBitmap>();
            picture->LoadFromFile(Value);
            FBackgroundBitmap = std::move(picture);
            FBackGroundImg = Value;
        } catch (const std::exception&) {
        }
    }
    paintUnlessLoading();
}

void TProgBar::SetTextFormat(const std::string& Value) { storeAndPaint(FTextFormat, Value); }

void TProgBar::SetOnShowValue(TBeforeShowValueEvent Handler) { FOnShowValue = std::move(Handler); }

void TProgBar::MouseMove(TShiftState Shift, int X, int Y) { TGraphicControl::MouseMove(Shift, X, Y); }

// ---------------------------------------------------------------- copying

void TProgBar::Assign(TPersistent* Source)
{
    // A null Source fails the cast as well and is passed to the framework.
    auto* source = dynamic_cast<TProgBar*>(Source);
    if (source == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    // Nothing to copy and no change to report, but the repaint that ends every assignment between
    // bars still takes place.
    if (source == this) {
        Paint();
        return;
    }
    // Plain copies of the fields, without the writers' rules.
    FFrameStyleOuter = source->FFrameStyleOuter;
    FFrameStyleInner = source->FFrameStyleInner;
    // Kept so that the change can be reported after all fields are copied; the handler then sees
    // the complete new state, not a mixture.
    const double oldValue = FValue;
    FValue = source->FValue;
    FColorMargin = source->FColorMargin;
    FFrameDarkColor = source->FFrameDarkColor;
    FFrameShadowColor = source->FFrameShadowColor;
    FFrameLightColor = source->FFrameLightColor;
    FColorScheme = source->FColorScheme;
    FMax = source->FMax;
    FMin = source->FMin;
    FDirection = source->FDirection;
    source->flushColorMap();
    flushColorMap(); // nothing stale may be left to overwrite the copy
    // Takes all 1024 entries, including those set singly. The ends noted for stale entries need no
    // copy, since rebuildColorMap notes them afresh before they are used again.
    FColorMap = source->FColorMap;
    ++FColorMapVersion;
    auto picture = std::make_shared<TBitmap>();
    picture->Assign(source->FBackgroundBitmap.get());
    FBackgroundBitmap = std::move(picture);
    FColorBackGnd = source->FColorBackGnd;
    FShowColorGradient = source->FShowColorGradient;
    FColorGrid = source->FColorGrid;
    FGridDist = source->FGridDist;
    FColorMapMode = source->FColorMapMode;
    FMarginLeft = source->FMarginLeft;
    FMarginRight = source->FMarginRight;
    FMarginTop = source->FMarginTop;
    FMarginBottom = source->FMarginBottom;
    FBackGroundImg = source->FBackGroundImg;
    // Not limited to this bar's size: a bar 100 pixels wide can take over an anchor at 250 from a
    // wider one.
    FTextPosX = source->FTextPosX;
    FTextPosY = source->FTextPosY;
    FTextDecPlaces = source->FTextDecPlaces;
    FTextAngle = source->FTextAngle;
    FTextAlignment = source->FTextAlignment;
    // This handler belongs to the look and is copied; OnValueChange and OnAutoInc are not, so the
    // call below reaches this bar's own handler.
    FOnShowValue = source->FOnShowValue;
    FTextVisible = source->FTextVisible;
    FTextFormat = source->FTextFormat; // how the text reads is part of the look; Busy is not
    const TComponentGuard alive(this);
    valueChanged(oldValue);
    if (alive)
        Paint();
}

void TProgBar::AssignTo(TPersistent* Dest)
{
    // The class test lets a derived bar be assigned to a plain TProgBar, but a plain one to a
    // derived class goes to the framework. A direct call of Assign makes no such distinction.
    if (auto* dest = dynamic_cast<TProgBar*>(Dest); dest != nullptr && InheritsFrom(dest->ClassType())) {
        dest->Assign(this);
        return;
    }
    TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------- registration

void RegisterProgBar()
{
    // The quoted names are what stored definitions contain, so renaming one makes existing
    // definitions stop matching. Of the colour map only the two ends are listed; entries set with
    // SetColorMap must be set again by the program. OnValueChange is likewise assigned in code
    // only.
    RegisterClassInfo(TClassTable<TProgBar>()
                          .Creatable()
                          .Bool("AutoInc", &TProgBar::AutoInc, &TProgBar::SetAutoInc)
                          .Float("AutoIncStep", &TProgBar::AutoIncStep, &TProgBar::SetAutoIncStep)
                          .String("BackGroundImg", &TProgBar::BackGroundImg, &TProgBar::SetBackGroundImg)
                          .Int("ColorBackGnd", &TProgBar::ColorBackGnd, &TProgBar::SetColorBackGnd, &ColorIdents())
                          .Enum("ColorMapMode", &TProgBar::ColorMapMode, &TProgBar::SetColorMapMode)
                          .Int("ColorGrid", &TProgBar::ColorGrid, &TProgBar::SetColorGrid, &ColorIdents())
                          .Int("ColorMargin", &TProgBar::ColorMargin, &TProgBar::SetColorMargin, &ColorIdents())
                          .Enum("ColorScheme", &TProgBar::ColorScheme, &TProgBar::SetColorScheme)
                          .Int("ColorMin", &TProgBar::ColorMin, &TProgBar::SetColorMin, &ColorIdents())
                          .Int("ColorMax", &TProgBar::ColorMax, &TProgBar::SetColorMax, &ColorIdents())
                          .Enum("FrameStyleOuter", &TProgBar::FrameStyleOuter, &TProgBar::SetFrameStyleOuter)
                          .Enum("FrameStyleInner", &TProgBar::FrameStyleInner, &TProgBar::SetFrameStyleInner)
                          .Int("GridDist", &TProgBar::GridDist, &TProgBar::SetGridDist)
                          .Int("MarginBottom", &TProgBar::MarginBottom, &TProgBar::SetMarginBottom)
                          .Int("MarginLeft", &TProgBar::MarginLeft, &TProgBar::SetMarginLeft)
                          .Int("MarginRight", &TProgBar::MarginRight, &TProgBar::SetMarginRight)
                          .Int("MarginTop", &TProgBar::MarginTop, &TProgBar::SetMarginTop)
                          .Float("Max", &TProgBar::Max, &TProgBar::SetMax)
                          .Float("Min", &TProgBar::Min, &TProgBar::SetMin)
                          .Enum("Direction", &TProgBar::Direction, &TProgBar::SetDirection)
                          .Int("RepeatInterval", &TProgBar::RepeatInterval, &TProgBar::SetRepeatInterval)
                          .Bool("ShowColorGradient", &TProgBar::ShowColorGradient, &TProgBar::SetShowColorGradient)
                          .Int("StartInterval", &TProgBar::StartInterval, &TProgBar::SetStartInterval)
                          .Enum("TextAlignment", &TProgBar::TextAlignment, &TProgBar::SetTextAlignment)
                          .Int("TextAngle", &TProgBar::TextAngle, &TProgBar::SetTextAngle)
                          .Int("TextDecPlaces", &TProgBar::TextDecPlaces, &TProgBar::SetTextDecPlaces)
                          .Int("TextPosX", &TProgBar::TextPosX, &TProgBar::SetTextPosX)
                          .Int("TextPosY", &TProgBar::TextPosY, &TProgBar::SetTextPosY)
                          .Bool("TextVisible", &TProgBar::TextVisible, &TProgBar::SetTextVisible)
                          .Float("Value", &TProgBar::Value, &TProgBar::SetValue)
                          .Bool("Busy", &TProgBar::Busy, &TProgBar::SetBusy)
                          .String("TextFormat", &TProgBar::TextFormat, &TProgBar::SetTextFormat)
                          .Event("OnAutoInc", &TProgBar::SetOnAutoInc)
                          .Event("OnShowValue", &TProgBar::SetOnShowValue)
                          .Done());
}
