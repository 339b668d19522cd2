#pragma once
// TColSel: a drop-down list of colours, each item a swatch and the colour's
// name. It holds 255 colour slots (1..255); the first NumColors are offered.

#include <array>
#include <functional>
#include <string>

#include <StdCtrlsCombo.h>

#include "KVT_kvtbase.h"
#include "KvtComponentsExport.h"

// Called when SelColor puts a colour of its own into a slot; the handler may
// change the name proposed for it.
using TOnColorNameChangeEvent = std::function<void(TObject* Sender, std::string& ColorName)>;

class KVT_COMPONENTS_EXPORT TColSel : public TCustomComboBox {
    KVT_CLASS(TColSel, TCustomComboBox)
public:
    static constexpr int MaxSlots = 255;

    // The list stays empty until NumColors is written or Loaded runs.
    explicit TColSel(TComponent* AOwner);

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

protected:
    // Draws slot Index + 1; State is not consulted (a selected item looks like any other).
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
    static int validSlot(int Slot) { return Slot >= 1 && Slot <= MaxSlots ? Slot : 1; }
    void fillItems();
    // DrawItem steps, in order.
    void drawSwatch(int Slot, const TRect& Rect);
    void drawName(int Slot, const TRect& Rect);

    int FColorBarWidth = 30;
    int FSelSlot = 1;
    int FNumColors = 20;
    bool FEnabled = true;
    // Indexed by slot number; element 0 is unused.
    std::array<TColor, MaxSlots + 1> FSlotColors{};
    std::array<std::string, MaxSlots + 1> FSlotNames;
    TOnColorNameChangeEvent FOnColorNameChange;
};

// Registers the colour selector's class and published properties.
KVT_COMPONENTS_EXPORT void RegisterColSel();
