#pragma once
// Standard controls: the label, the scroll bar, the check box and the push
// button. Windowed ones carry a native widget; the label draws on its form.

#include <cstdint>
#include <string>

#include "Controls.h"
#include "KvtPlatformExport.h"

namespace kvt::backend {
class NativeScrollBar;
class NativeCheckBox;
class NativeButton;
} // namespace kvt::backend

enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };
enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TScrollBarKind);
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TCheckBoxState);

// ---------------------------------------------------------------- TLabel

class KVT_PLATFORM_EXPORT TLabel : public TGraphicControl {
    KVT_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent* AOwner);

    // Keeps the control exactly as large as its caption in its font; a
    // right-justified label keeps its right edge.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Where the caption sits within the label's width.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // False: the label's rectangle is filled with its Color before the caption.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    void Paint() override;
    void Loaded() override;
    TAccessibleInfo AccessibleInfo() const override { return {arStaticText, Caption()}; }

protected:
    void CaptionChanged() override { adjustBounds(); }
    void FontChanged() override;

private:
    void adjustBounds();
    // An empty caption is measured as a blank, so the label keeps one line.
    std::string measuredText() const;
    int captionLeft(int TextWidth) const;
    void fillBackground(TCanvas* Canvas, const TRect& Area);
    void drawCaption(TCanvas* Canvas, const TRect& Area);

    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FTransparent = false;
};

// ---------------------------------------------------------------- TScrollBar

class KVT_PLATFORM_EXPORT TScrollBar : public TWinControl {
    KVT_CLASS(TScrollBar, TWinControl)
public:
    explicit TScrollBar(TComponent* AOwner);

    // Turning the bar swaps its width and height (not while loading).
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int Max() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    // Kept within Min..Max, or Min..Max-PageSize+1 when PageSize is set.
    int Position() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    // The part of the range one view shows; 0 to Max-Min+1.
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    // Steps of an arrow click and of a track click, 1 to 32767.
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);

    // Sets range and position together. Throws EInvalidOperation when AMax <
    // AMin or the page does not fit the range. While loading the values are
    // only kept; Loaded checks and applies them.
    void SetParams(int APosition, int AMin, int AMax);

    // Raised after every change of Position, by the user or the program, but
    // never while a stored definition is read.
    void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }

    void Loaded() override;

protected:
    virtual void Change();

private:
    void checkRange(int AMin, int AMax, int APageSize) const;
    int lastPosition(int AMax, int APageSize) const;
    void pushRange();
    void userScrolled(int NewPosition);

    kvt::backend::NativeScrollBar* FWidget = nullptr;
    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FPageSize = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------- TCheckBox

class KVT_PLATFORM_EXPORT TCheckBox : public TWinControl {
    KVT_CLASS(TCheckBox, TWinControl)
public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    // OnClick follows every change of State, by the user or the program,
    // except while a stored definition is read.
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    // Lets a user's click reach cbGrayed; the program may set it regardless.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);

protected:
    void CaptionChanged() override;

private:
    kvt::backend::NativeCheckBox* FWidget = nullptr;
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

// ---------------------------------------------------------------- TButton

// A push button; a user's click runs Click, which raises OnClick.
class KVT_PLATFORM_EXPORT TButton : public TWinControl {
    KVT_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent* AOwner);

protected:
    void CaptionChanged() override;

private:
    kvt::backend::NativeButton* FWidget = nullptr;
};

#include "StdCtrlsCombo.h"
