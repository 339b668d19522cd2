#pragma once
// The combo box: a face showing the chosen string and a list that drops down
// from it; in the owner-drawn styles the owner draws every item and the face.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "KvtPlatformExport.h"
#include "TypInfo.h"

enum TComboBoxStyle : std::uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TComboBoxStyle);

enum TOwnerDrawStateItem : std::uint8_t {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
KVT_PLATFORM_EXPORT const TEnumInfo& EnumInfo(TOwnerDrawStateItem);

class TCustomComboBox;

namespace kvt::backend {
class NativeControl;
class NativeComboBox;
// Makes a combo box's native widget and sets Widget to its combo box side.
// A host that shows the control in a widget of its own supplies one; else
// the backend makes its own widget.
using ComboBoxMaker = std::function<std::unique_ptr<NativeControl>(TCustomComboBox* Control, NativeComboBox*& Widget)>;
} // namespace kvt::backend

class TComboBoxCanvas;

class KVT_PLATFORM_EXPORT TCustomComboBox : public TWinControl {
    KVT_CLASS(TCustomComboBox, TWinControl)
public:
    static constexpr int DefaultDropDownCount = 8;

    explicit TCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner, csDropDown) {}
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // The selected item, -1 when none. Writing selects without OnClick or
    // OnChange; an index outside the list selects nothing. While a definition
    // is being read the value is held and applied by Loaded.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    // Rows the open list shows before it scrolls.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    // Height of every item in pixels; 0 (the default) follows the font.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // The height the items are drawn with: ItemHeight, or the font's cell plus 4.
    int EffectiveItemHeight() const;
    // The edit text in the editable styles; else the selected item's string.
    std::string Text() const;
    void SetText(const std::string& Value);

    // Removes every item and empties the text.
    void Clear();
    // Bound to the widget's pixels while an item is drawn; drawing on it at
    // other times fails with EInvalidOperation.
    TCanvas* Canvas() const;
    bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

    void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }
    void SetOnDropDown(TNotifyEvent Handler) { FOnDropDown = std::move(Handler); }

    void Loaded() override;

    // ---- raised by the backend's widget
    // A user chose item Index with the mouse or the keyboard: it becomes the
    // selection, then Click runs and OnChange is raised.
    void UserSelect(int Index);
    // A user changed the edit text of an editable style.
    void UserEdit(const std::string& Value);
    // The list is about to open.
    virtual void DropDown();
    // Draws item Index (-1: a face with nothing chosen) into Target: binds the
    // canvas, sets its font and brush for State, fills Rect, calls DrawItem
    // and draws the focus rectangle over the result when State has odFocused.
    void PaintItem(const TDrawTarget& Target, int Index, const TRect& Rect, TOwnerDrawState State);

protected:
    // For a kind of combo box that starts in another style: its widget is
    // made in that style at once, not changed over from an edit field.
    // MakeWidget, when given, makes the native widget in place of the backend.
    TCustomComboBox(TComponent* AOwner, TComboBoxStyle InitialStyle,
                    const kvt::backend::ComboBoxMaker& MakeWidget = nullptr);

    // Draws item Index on Canvas within Rect; the brush and font are set up.
    // By default fills Rect and writes the item's string.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // Raises OnChange.
    virtual void Change();
    // Points Canvas at Target until UnbindCanvas; Target is in canvas coordinates.
    void BindCanvas(const TDrawTarget& Target);
    void UnbindCanvas();

private:
    void itemsChanged();
    void pushSelection();

    std::unique_ptr<TStrings> FItems;
    std::unique_ptr<TComboBoxCanvas> FCanvas;
    kvt::backend::NativeComboBox* FWidget = nullptr;
    TComboBoxStyle FStyle = csDropDown;
    bool FSorted = false;
    bool FSorting = false;
    int FItemIndex = -1;
    int FHeldItemIndex = -1; // written while loading
    bool FItemIndexHeld = false;
    int FDropDownCount = DefaultDropDownCount;
    int FItemHeight = 0;
    std::string FText; // editable styles only
    TNotifyEvent FOnChange, FOnDropDown;
};
