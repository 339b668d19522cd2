#pragma once
// Native widgets: the backend's side of the forms and the windowed
// controls. Values pushed through these interfaces never come back as user
// actions; a user action reaches the control through the callback given at
// creation, inside an exception guard that hands what escapes to the
// application.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE. The Qt layers reach it only
// through the backend's Qt side (qt/QtWidgets.h), never directly.
#if !defined(KVT_FRAMEWORK_PRIVATE) && !defined(KVT_BACKEND_THROUGH_QT_SIDE)
#error "backend/Controls.h is private to the framework"
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bitmaps.h"

class TCustomComboBox;
class TCustomForm;
class TFont;
class TWinControl;

namespace kvt::backend {

// The backend's side of a windowed control. Each kind of control extends it
// with what the framework pushes down into its widget.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    virtual void SetParent(NativeControl* Parent) = 0;
    virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    virtual void SetFontFrom(const ::TFont& Font) = 0;
    virtual void SetColor(std::int32_t Color) = 0;
    virtual void Update() = 0;  // repaint at the next cycle
    virtual void Repaint() = 0; // repaint now
};

// A form's top-level window. It shows the form's surface, passes mouse input
// to the graphic controls and asks the form to run its paint cycle.
class NativeForm : public NativeControl {
public:
    virtual void SetCaption(const std::string& Caption) = 0;
    virtual void SetFixedSize(bool Fixed) = 0; // a dialog frame: no resizing, no min/max
    virtual void Show(bool CenterOnScreen) = 0;
    virtual void Hide() = 0;
    virtual void UpdateRect(int Left, int Top, int Width, int Height) = 0;
    // The client area as it is on screen: the surface with the native widgets
    // drawn over it, in device pixels.
    virtual DecodedImage Grab() = 0;
    // Device pixels a side of each form pixel on the window's screen: the
    // device pixel ratio's whole part, 1 to TBitmap::MaxScale.
    virtual int DeviceScale() const = 0;
};

std::unique_ptr<NativeForm> CreateFormWindow(TCustomForm* Form);
// A plain container widget for a windowed control with no widget of its own kind.
std::unique_ptr<NativeControl> CreateContainer(TWinControl* Control);

// The standard controls' widgets. Each Create function returns the native
// control and sets Widget to its control-specific side.

class NativeCaptioned {
public:
    virtual void SetCaption(const std::string& Caption) = 0;

protected:
    ~NativeCaptioned() = default;
};

class NativeScrollBar {
public:
    virtual void SetVertical(bool Vertical) = 0;
    // The positions a user can reach, Min..Max.
    virtual void SetRange(int Min, int Max) = 0;
    virtual void SetSteps(int SmallStep, int LargeStep) = 0;
    virtual void SetPosition(int Position) = 0;

protected:
    ~NativeScrollBar() = default;
};
// OnUserScroll gets each new position while the user scrolls, the thumb's
// included while it is dragged.
std::unique_ptr<NativeControl> CreateScrollBar(TWinControl* Control, NativeScrollBar*& Widget,
                                               std::function<void(int Position)> OnUserScroll);

// A check box's states, numbered as the framework's TCheckBoxState.
enum class CheckState : std::uint8_t { Unchecked, Checked, Grayed };

class NativeCheckBox : public NativeCaptioned {
public:
    // With AllowGrayed a user's click cycles unchecked, grayed, checked;
    // without it, it flips between checked and unchecked (grayed goes to checked).
    virtual void SetAllowGrayed(bool AllowGrayed) = 0;
    virtual void SetState(CheckState State) = 0;

protected:
    ~NativeCheckBox() = default;
};
std::unique_ptr<NativeControl> CreateCheckBox(TWinControl* Control, NativeCheckBox*& Widget,
                                              std::function<void(CheckState State)> OnUserToggle);

class NativeButton : public NativeCaptioned {
protected:
    ~NativeButton() = default;
};
std::unique_ptr<NativeControl> CreateButton(TWinControl* Control, NativeButton*& Widget,
                                            std::function<void()> OnUserClick);

// A captioned frame of radio buttons, one per item, laid out in Columns
// filled top to bottom, the first column first.
class NativeRadioGroup : public NativeCaptioned {
public:
    virtual void SetItems(const std::vector<std::string>& Items) = 0;
    virtual void SetColumns(int Columns) = 0;
    // -1 checks no button.
    virtual void SetItemIndex(int Index) = 0;

protected:
    ~NativeRadioGroup() = default;
};
// OnUserSelect gets the index of the button a user checked.
std::unique_ptr<NativeControl> CreateRadioGroup(TWinControl* Control, NativeRadioGroup*& Widget,
                                                std::function<void(int Index)> OnUserSelect);

// What a combo box pushes down into its widget beyond what every native
// control takes. The widget reads the new state back from the control.
class NativeComboBox {
public:
    virtual void ItemsChanged() = 0;     // the strings (and so the selection) changed
    virtual void SelectionChanged() = 0; // ItemIndex or the edit text changed
    virtual void StyleChanged() = 0;     // Style, ItemHeight or DropDownCount changed

protected:
    ~NativeComboBox() = default;
};
// The widget of a combo box; Widget is set to its combo box side.
std::unique_ptr<NativeControl> CreateComboBox(TCustomComboBox* Control, NativeComboBox*& Widget);

} // namespace kvt::backend
