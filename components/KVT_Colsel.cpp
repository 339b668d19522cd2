/*
 * Implements an owner-drawn combo box for picking a colour, whose rows each show a swatch and a
 * name. Two parallel arrays, indexed from 1, hold the colour and name of each slot, and the
 * combo's item i stands for slot i + 1. Writers update the slots and the selected slot, then ask
 * for a repaint; drawing takes colours and names from the arrays, not from the item strings.
 * Strings are copied into the list only when it is refilled, on loading or on a change of the
 * number of colours. Registration publishes the properties and events.
 */
#include "KVT_Colsel.h"

#include <SafeInt.h>

using kvt::SatAdd;
using kvt::SatSub;

// ---------------------------------------------------------------- life

TColSel::TColSel(TComponent* AOwner, const kvt::backend::ComboBoxMaker& MakeWidget)
    : TCustomComboBox(AOwner, csOwnerDrawFixed, MakeWidget)
{
    // A sorted list would reorder the strings and break the link between item i and slot i + 1.
    SetSorted(false);
    FColorBarWidth = 30;
    FEnabled = true;
    FSelSlot = 1;
    FOnColorNameChange = nullptr;
    FNumColors = 20;
    for (int slot = 1; slot <= static_cast<int>(PredefinedColors.size()); ++slot) {
        FSlotColors[slot] = PredefinedColors[static_cast<std::size_t>(slot - 1)];
        FSlotNames[slot] = ColorToString(FSlotColors[slot]);
    }
    // Slots past the predefined colours get valid contents too, so raising the number of colours
    // up to MaxSlots never exposes an unset slot.
    for (int slot = static_cast<int>(PredefinedColors.size()) + 1; slot <= MaxSlots; ++slot) {
        FSlotColors[slot] = clBlack;
        FSlotNames[slot] = ColorToString(clBlack);
    }
}

// The constructor fills only the slot arrays; the combo's list gets its first strings here, after
// the inherited loading has run.
void TColSel::Loaded()
{
    TCustomComboBox::Loaded();
    fillItems();
}

// Item i stands for slot i + 1.
void TColSel::fillItems()
{
    Clear();
    for (int slot = 1; slot <= FNumColors; ++slot)
        Items()->Add(FSlotNames[slot]);
    // The selection is put back from FSelSlot, which outlives the emptied list; slot 1 becomes
    // item 0.
    SetItemIndex(FSelSlot - 1);
}

// ---------------------------------------------------------------- writers

void TColSel::SetColorBarWidth(int Value)
{
    // Zero is accepted and leaves out the swatch altogether, see DrawItem; negative widths are
    // ignored.
    if (Value == FColorBarWidth || Value < 0)
        return;
    FColorBarWidth = Value;
    Refresh();
}

void TColSel::SetEnabled(bool Value)
{
    // Drawing reads this copy of the flag, so it has to change together with the inherited state
    // and before the repaint.
    FEnabled = Value;
    TCustomComboBox::SetEnabled(Value);
    Refresh();
}

void TColSel::SetNumColors(int Value)
{
    if (Value < 1 || Value > MaxSlots)
        return;
    FNumColors = Value;
    // The old selection might lie beyond the new count, so it goes back to slot 1, even when the
    // count stays the same. Slot contents are untouched: going from 20 to 5 and back to 20 brings
    // the same colours back.
    FSelSlot = 1;
    fillItems();
}

TColor TColSel::GetSelColor() const { return FSlotColors[FSelSlot]; }

// Selects the first listed slot with the wanted colour. If none matches, the selected slot itself
// is overwritten with that colour, and the selection stays where it is.
void TColSel::SetSelColor(TColor Value)
{
    // Compared by current RGB value, so a system colour matches a fixed one.
    const TColor wanted = ColorToRGB(Value);
    int found = 0;
    for (int slot = 1; slot <= FNumColors && found == 0; ++slot)
        if (ColorToRGB(FSlotColors[slot]) == wanted)
            found = slot;
    if (found != 0) {
        FSelSlot = found;
        SetItemIndex(found - 1);
    } else {
        // The list is not refilled: the item's string keeps the old name,
        // the drawing shows the new one.
        FSlotColors[FSelSlot] = Value;
        std::string name = ColorToString(wanted);
        // The handler may destroy this selector, so no member may be touched after the call until
        // the guard has been checked.
        const TComponentGuard alive(this);
        if (FOnColorNameChange)
            FOnColorNameChange(this, name);
        if (!alive)
            return;
        // Stored only after the handler has run; until then the slot already has its new colour
        // but still its old name.
        FSlotNames[FSelSlot] = name;
    }
    Refresh();
}

void TColSel::SetSelSlot(int Slot)
{
    // Setting the current slot again is skipped only if the list agrees with it; otherwise the
    // call brings the item index back in line.
    if (Slot < 1 || Slot > FNumColors || (Slot == FSelSlot && ItemIndex() == Slot - 1))
        return;
    FSelSlot = Slot;
    SetItemIndex(Slot - 1);
    Refresh();
}

void TColSel::SetSlotColor(int Slot, TColor Color)
{
    // The limit is MaxSlots, not FNumColors, so slots can be prepared before they are listed.
    if (Slot < 1 || Slot > MaxSlots)
        return;
    FSlotColors[Slot] = Color;
    FSlotNames[Slot] = ColorToString(ColorToRGB(Color));
    // Repainted at the next cycle: a host may write many slots at once.
    Invalidate();
}

void TColSel::Click()
{
    // Items beyond the 255 slots can only come from a program's own Items.Add.
    const int index = ItemIndex();
    // An index of -1, no item chosen, keeps the previous slot. The slot is updated before the
    // inherited Click, so code run from there sees the new selection.
    if (index >= 0 && index < MaxSlots)
        FSelSlot = index + 1;
    TCustomComboBox::Click();
}

// ---------------------------------------------------------------- drawing

void TColSel::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    const int slot = Index + 1;
    if (slot < 1 || slot > MaxSlots)
        return;
    const TCanvasStateSaver saved(Canvas());
    // Without FSystemLook a selected row is drawn like the others.
    const bool selected = FSystemLook && State.Contains(odSelected);
    if (FColorBarWidth > 0)
        drawSwatch(slot, Rect, selected);
    drawName(slot, Rect, selected);
}

// Gives the swatch's horizontal edges, 3 pixels in from the leading side. For a row from 0 to 120
// and a bar width of 30 that is 3 to 33, or 87 to 117 right to left. drawName works out the same
// inner edge by itself, so the two must change together.
void TColSel::swatchColumns(const TRect& Rect, int& Left, int& Right) const
{
    if (FRightToLeft) {
        Right = SatSub(Rect.Right, 3);
        Left = SatSub(Right, FColorBarWidth);
    } else {
        Left = SatAdd(Rect.Left, 3);
        Right = SatAdd(Left, FColorBarWidth);
    }
}

// Enabled: the slot's colour outlined with the canvas pen (black). Disabled:
// a grey-outlined silver swatch on a silver band one pixel beyond the item's
// left, top and bottom edges.
void TColSel::drawSwatch(int Slot, const TRect& Rect, bool Selected)
{
    TCanvas* canvas = Canvas();
    // Edges saturate: a bar as wide as int allows just runs off the item.
    const int top = Rect.Top, bottom = Rect.Bottom;
    int swatchLeft = 0, swatchRight = 0;
    swatchColumns(Rect, swatchLeft, swatchRight);
    if (FEnabled) {
        if (FSystemLook)
            canvas->Pen()->SetColor(Selected ? clHighlightText : Font()->Color());
        canvas->Brush()->SetColor(FSlotColors[Slot]);
        canvas->Rectangle(swatchLeft, SatAdd(top, 2), swatchRight, SatSub(bottom, 2));
        return;
    }
    const TColor band = FSystemLook ? clBtnFace : clSilver;
    // Pen and brush share one colour, so the band shows no outline. It must come before the
    // swatch, which lies inside it.
    canvas->Pen()->SetColor(band);
    canvas->Brush()->SetColor(band);
    if (FRightToLeft)
        canvas->Rectangle(swatchLeft, SatSub(top, 1), SatAdd(Rect.Right, 1), SatAdd(bottom, 1));
    else
        canvas->Rectangle(SatSub(Rect.Left, 1), SatSub(top, 1), swatchRight, SatAdd(bottom, 1));
    // Only the pen changes: the swatch keeps the band's fill, and the slot's own colour is not
    // shown.
    canvas->Pen()->SetColor(FSystemLook ? clBtnShadow : clGray);
    canvas->Rectangle(swatchLeft, SatAdd(top, 2), swatchRight, SatSub(bottom, 2));
}

// The name in black on the selector's colour, or grey on silver when
// disabled; the font's own colour is not used (but with SystemLook).
void TColSel::drawName(int Slot, const TRect& Rect, bool Selected)
{
    TCanvas* canvas = Canvas();
    if (FSystemLook) {
        // Disabled takes precedence over selected, for the text and the background alike.
        canvas->Font()->SetColor(!FEnabled ? clGrayText : Selected ? clHighlightText : Font()->Color());
        canvas->Brush()->SetColor(!FEnabled ? clBtnFace : Selected ? clHighlight : Color());
    } else if (FEnabled) {
        canvas->Font()->SetColor(clBlack);
        canvas->Brush()->SetColor(Color());
    } else {
        canvas->Font()->SetColor(clGray);
        canvas->Brush()->SetColor(clSilver);
    }
    const std::string& name = FSlotNames[Slot];
    const int height = canvas->TextHeight(name);
    // Widened before subtracting, so extreme edges cannot overflow. Text taller than the row gives
    // a negative value and starts above it: a height of 19 in a row of 16 gives -3, hence one
    // pixel above the top.
    const long long spare = static_cast<long long>(Rect.Bottom) - Rect.Top - height;
    const int y = kvt::SatInt(Rect.Top + spare / 2); // truncates toward zero
    if (FRightToLeft) {
        // With a row from 0 to 120 and a bar width of 30, the name's area ends at 87 and its text
        // at 84; a name too wide for it gets a start left of the row.
        const int textRight = SatSub(SatSub(Rect.Right, 3), FColorBarWidth);
        const TRect nameRect{Rect.Left, Rect.Top, textRight, Rect.Bottom};
        canvas->TextRect(nameRect, SatSub(SatSub(textRight, 3), canvas->TextWidth(name)), y, name);
        return;
    }
    const int textLeft = SatAdd(SatAdd(Rect.Left, 3), FColorBarWidth);
    const TRect nameRect{textLeft, Rect.Top, Rect.Right, Rect.Bottom};
    canvas->TextRect(nameRect, SatAdd(textLeft, 3), y, name);
}

namespace {

// Stores a look that changes nothing but the drawing; true when it changed.
bool storeLook(bool& Field, bool Value)
{
    // An unchanged value reports false, which spares the callers a repaint.
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

void TColSel::SetSystemLook(bool Value)
{
    if (storeLook(FSystemLook, Value))
        Refresh();
}

void TColSel::SetRightToLeft(bool Value)
{
    if (storeLook(FRightToLeft, Value))
        Refresh();
}

// ---------------------------------------------------------------- registration

void RegisterColSel()
{
    // Enabled is bound to the selector's own accessors, since the inherited setter alone would
    // leave FEnabled stale. Setting NumColors resets the selection, so a SelColor applied before
    // it does not stay selected unless it is in slot 1.
    RegisterClassInfo(TClassTable<TColSel>()
                          .Creatable()
                          // The list's order, style and contents are the selector's own.
                          .Hide("Style")
                          .Hide("Sorted")
                          .Hide("Items")
                          .Hide("ItemIndex")
                          .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors)
                          .Int("Color", &TControl::Color, &TControl::SetColor, &ColorIdents())
                          .Int("ColorBarWidth", &TColSel::ColorBarWidth, &TColSel::SetColorBarWidth)
                          .Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
                          .Bool("Enabled", &TColSel::Enabled, &TColSel::SetEnabled)
                          .Object("Font", &TControl::Font)
                          .Int("NumColors", &TColSel::NumColors, &TColSel::SetNumColors)
                          .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
                          .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
                          .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
                          .Int("SelColor", &TColSel::GetSelColor, &TColSel::SetSelColor, &ColorIdents())
                          .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
                          .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
                          .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
                          .Bool("Visible", &TControl::Visible, &TControl::SetVisible)
                          .Event("OnColorNameChange", &TColSel::SetOnColorNameChange)
                          .Event("OnChange", &TCustomComboBox::SetOnChange)
                          .Event("OnClick", &TControl::SetOnClick)
                          .Event("OnDropDown", &TCustomComboBox::SetOnDropDown)
                          .Event("OnEnter", &TWinControl::SetOnEnter)
                          .Event("OnExit", &TWinControl::SetOnExit)
                          .Done());
}
