#pragma once
// TColSel: a drop-down list of colours, each item a swatch and the colour's
// name. It holds 255 colour slots (1..255); the first NumColors are offered.

#include <array>
#include <functional>
#include <string>

#include <StdCtrlsCombo.h>

#include "KVT_kvtbase.h"

// Called when SelColor puts a colour of its own into a slot; the handler may
// change the name proposed for it.
using TOnColorNameChangeEvent = std::function<void(TObject* Sender, std::string& ColorName)>;

class TColSel : public TCustomComboBox {
    KVT_CLASS(TColSel, TCustomComboBox)
public:
    static constexpr int MaxSlots = 255;

    // The list stays empty until NumColors is written or Loaded runs.
    explicit TColSel(TComponent* AOwner) : TColSel(AOwner, nullptr) {}
    // For a host that shows the selector in a combo box widget of its own.
    TColSel(TComponent* AOwner, const kvt::backend::ComboBoxMaker& MakeWidget);

    void Loaded() override;
    // No test against the old value: the native state and the look always follow.
    void SetEnabled(bool Value) override;
    // Records a user's selection, then raises OnClick.
    void Click() override;

    // ---- published properties
    int ColorBarWidth() const { return FColorBarWidth; }
    // Negative widths are ignored.
    void SetColorBarWidth(int Value);
    bool Enabled() const { return FEnabled; }
    int NumColors() const { return FNumColors; }
    // 1..255; resets the selection to slot 1 and refills the list. Other values are ignored.
    void SetNumColors(int Value);
    // The selected slot's colour, as stored (a system colour stays one).
    TColor SelColor() const { return GetSelColor(); }
    TColor GetSelColor() const;
    // Selects the lowest offered slot whose current RGB value is Value's; when
    // none has it, the selected slot takes Value and its name. Raises no
    // OnChange or OnClick.
    void SetSelColor(TColor Value);
    void SetOnColorNameChange(TOnColorNameChangeEvent Handler) { FOnColorNameChange = std::move(Handler); }

    // A slot's colour and name, for inspection; slots outside 1..255 read as slot 1.
    TColor SlotColor(int Slot) const { return FSlotColors[validSlot(Slot)]; }
    const std::string& SlotName(int Slot) const { return FSlotNames[validSlot(Slot)]; }

    // ---- for hosts that show the selector (not published)
    // The selected slot, 1..NumColors.
    int SelSlot() const { return FSelSlot; }
    // Selects an offered slot as a program does, without OnChange or OnClick;
    // other values are ignored.
    void SetSelSlot(int Slot);
    // Puts Color into Slot (1..255, others ignored) under the name of its
    // current value, as SelColor names a colour of its own but without
    // OnColorNameChange. The list is not refilled; the repaint waits for the
    // next paint cycle.
    void SetSlotColor(int Slot, TColor Color);

    // Extensions for hosts that follow a theme; off by default, when the
    // selector draws as without them. SystemLook: names in Font's colour on
    // Color, a selected item (odSelected) in clHighlightText on clHighlight,
    // the swatch outlined in the name's colour, and disabled the names in
    // clGrayText on clBtnFace with a clBtnShadow swatch outline.
    bool SystemLook() const { return FSystemLook; }
    void SetSystemLook(bool Value);
    // The swatch at the item's right end and the name right-aligned before it.
    bool RightToLeft() const { return FRightToLeft; }
    void SetRightToLeft(bool Value);

protected:
    // Draws slot Index + 1; State is not consulted (a selected item looks like
    // any other) unless SystemLook is on.
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
    static int validSlot(int Slot) { return Slot >= 1 && Slot <= MaxSlots ? Slot : 1; }
    void fillItems();
    // DrawItem steps, in order.
    void drawSwatch(int Slot, const TRect& Rect, bool Selected);
    void drawName(int Slot, const TRect& Rect, bool Selected);
    // The swatch's columns, mirrored when RightToLeft.
    void swatchColumns(const TRect& Rect, int& Left, int& Right) const;

    int FColorBarWidth = 30;
    int FSelSlot = 1;
    int FNumColors = 20;
    bool FEnabled = true;
    bool FSystemLook = false;
    bool FRightToLeft = false;
    // Indexed by slot number; element 0 is unused.
    std::array<TColor, MaxSlots + 1> FSlotColors{};
    std::array<std::string, MaxSlots + 1> FSlotNames;
    TOnColorNameChangeEvent FOnColorNameChange;
};

// Registers the colour selector's class and published properties.
void RegisterColSel();
