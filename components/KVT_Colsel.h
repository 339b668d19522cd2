#pragma once
/// @file
/// TColSel, the pack's colour selector.

#include <array>
#include <functional>
#include <string>

#include <StdCtrlsCombo.h>

#include "KVT_kvtbase.h"
#include "KvtComponentsExport.h"

/// Called when SetSelColor puts a colour of its own into a slot, with the name
/// proposed for it (ColorToString of its RGB value); the handler may change it.
using TOnColorNameChangeEvent = std::function<void(TObject* Sender, std::string& ColorName)>;

/// A drop-down list of colours, each item a swatch and the colour's name.
///
/// The selector holds 255 colour slots, numbered 1 to 255, each with a colour
/// and a name; slots 1 to 47 start with PredefinedColors. The first
/// NumColors slots are offered in the list, slot 1 first: the item at index i
/// stands for slot i + 1. A program reads and writes the chosen colour
/// through SelColor; a colour that no offered slot holds replaces the
/// selected slot's colour and name. No operation raises an error: values out
/// of range are ignored.
class KVT_COMPONENTS_EXPORT TColSel : public TCustomComboBox {
    KVT_CLASS(TColSel, TCustomComboBox)
public:
    /// The number of colour slots.
    static constexpr int MaxSlots = 255;

    /// Makes a selector owned by AOwner, with 20 colours to offer and slot 1
    /// selected. The list stays empty until NumColors is written or Loaded runs.
    explicit TColSel(TComponent* AOwner) : TColSel(AOwner, nullptr) {}
    /// The same, for a host that shows the selector in a combo box widget of
    /// its own, made by MakeWidget.
    TColSel(TComponent* AOwner, const kvt::backend::ComboBoxMaker& MakeWidget);

    /// Fills the list once a stored definition's properties are all in, and
    /// selects the selected slot's item.
    void Loaded() override;
    /// Enables or disables the selector and redraws it. There is no test
    /// against the old value: the native state and the look always follow.
    void SetEnabled(bool Value) override;
    /// Records a user's selection (the selected item's slot), then raises OnClick.
    void Click() override;

    /// @name Published properties
    ///@{

    /// `ColorBarWidth`: the width of the swatch column in pixels, 30 by
    /// default. A write of a negative or the current width is ignored;
    /// another redraws the list.
    int ColorBarWidth() const { return FColorBarWidth; }
    /// Writes ColorBarWidth().
    void SetColorBarWidth(int Value);
    /// `Enabled`: whether the user can choose; a disabled selector draws grey
    /// swatches and names. Written with SetEnabled().
    bool Enabled() const { return FEnabled; }
    /// `NumColors`: how many slots the list offers, 1 to 255, 20 by default.
    /// A write within range selects slot 1 and refills the list, also when
    /// unchanged; other values are ignored.
    int NumColors() const { return FNumColors; }
    /// Writes NumColors().
    void SetNumColors(int Value);
    /// `SelColor`: the selected slot's colour, as stored (a system colour stays one).
    TColor SelColor() const { return GetSelColor(); }
    /// The same as SelColor().
    TColor GetSelColor() const;
    /// Selects the lowest offered slot whose current RGB value is Value's.
    /// When none has it, the selected slot takes Value and its name
    /// (ColorToString of its RGB value, which OnColorNameChange may change) and the
    /// selection stays. Raises no OnChange or OnClick.
    void SetSelColor(TColor Value);
    /// `OnColorNameChange`: called when SetSelColor puts a colour of its own
    /// into a slot; unassigned by default.
    void SetOnColorNameChange(TOnColorNameChangeEvent Handler) { FOnColorNameChange = std::move(Handler); }
    ///@}

    /// A slot's colour, for inspection; slots outside 1 to 255 read as slot 1.
    TColor SlotColor(int Slot) const { return FSlotColors[validSlot(Slot)]; }
    /// A slot's name, for inspection; slots outside 1 to 255 read as slot 1.
    const std::string& SlotName(int Slot) const { return FSlotNames[validSlot(Slot)]; }

    /// @name For hosts that show the selector (not published)
    ///@{

    /// The selected slot, 1..NumColors.
    int SelSlot() const { return FSelSlot; }
    /// Selects an offered slot as a program does, without OnChange or OnClick;
    /// other values are ignored.
    void SetSelSlot(int Slot);
    /// Puts Color into Slot (1..255, others ignored) under the name of its
    /// current value, as SelColor names a colour of its own but without
    /// OnColorNameChange. The list is not refilled; the repaint waits for the
    /// next paint cycle.
    void SetSlotColor(int Slot, TColor Color);
    ///@}

    /// @name Extensions for hosts that follow a theme
    /// Off by default, when the selector draws as without them.
    ///@{

    /// `SystemLook`: names in Font's colour on Color, a selected item
    /// (odSelected) in clHighlightText on clHighlight, the swatch outlined in
    /// the name's colour, and disabled the names in clGrayText on clBtnFace
    /// with a clBtnShadow swatch outline.
    bool SystemLook() const { return FSystemLook; }
    /// Writes SystemLook().
    void SetSystemLook(bool Value);
    /// `RightToLeft`: the swatch at the item's right end and the name
    /// right-aligned before it.
    bool RightToLeft() const { return FRightToLeft; }
    /// Writes RightToLeft().
    void SetRightToLeft(bool Value);
    ///@}

protected:
    /// Draws item Index (slot Index + 1) in Rect: the swatch, framed, in the
    /// first ColorBarWidth pixels and the slot's name beside it. State is not
    /// consulted (a selected item looks like any other) unless SystemLook is on.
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

/// Registers the colour selector's class and published properties for
/// stored definitions (RegisterKvtPack() calls it).
KVT_COMPONENTS_EXPORT void RegisterColSel();
