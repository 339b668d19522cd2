#pragma once
// What the framework asks of its backend. Qt-free, so the framework's own
// sources can call it; platform/qt/ implements it. The framework names these
// functions and the backend library defines them, so a program that links the
// framework links its backend too (the package's KvtPack::platform does).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KvtPlatformExport.h"

namespace kvt::backend {

// True while the backend's GUI application object exists.
bool ApplicationExists();

// The running palette's value ($00BBGGRR) for a system colour index, or
// nothing when no application exists or the index has no palette role.
std::optional<std::int32_t> PaletteSysColor(int Index);

struct DecodedImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0xffRRGGBB, rows top to bottom
};

// Decodes a Windows bitmap file held in memory. Other formats are refused.
// Returns false with a reason when the data is no bitmap of at most MaxPixels
// and MaxDimension a side; the declared size is checked before decoding.
// Pixels the file does not write (run-length data that ends early) are black.
bool DecodeBmp(const std::uint8_t* Data, std::size_t Size, long long MaxPixels, int MaxDimension, DecodedImage& Out,
               std::string& Error);

// Encodes Width x Height pixels (0xAARRGGBB rows, alpha ignored) as a PNG
// file's bytes. Returns false when the toolkit cannot.
bool EncodePng(const std::uint32_t* Pixels, int Width, int Height, std::vector<std::uint8_t>& Out);

} // namespace kvt::backend

// ---------------------------------------------------------------- native widgets

class TFont;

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

} // namespace kvt::backend

class TCustomForm;
class TWinControl;

namespace kvt::backend {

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

// The event loop.
void EnsureApplication();
void RunEventLoop(); // until QuitEventLoop
void QuitEventLoop();
void ProcessEvents();
// Runs Routine first thing when the Qt application object is destroyed,
// once however often it is asked; nothing while no application exists.
void AtApplicationExit(void (*Routine)());
// Shows a message to the user (a message box where there is a screen).
void ShowMessage(const std::string& Text);

} // namespace kvt::backend

// ---------------------------------------------------------------- text

namespace win32 {
struct LOGFONTA;
}

namespace kvt::backend {

// A string's cell in a font: the advance along its baseline and ascent plus
// descent, in whole pixels. Rotation does not change it.
struct TextCell {
    int Width = 0;
    int Height = 0;
};
TextCell MeasureText(const win32::LOGFONTA& Font, const std::string& Text);

// A 32-bit buffer (0xAARRGGBB rows of Width pixels) and the part of it that
// may be touched, both in device pixels. Text is laid out in surface
// coordinates, Scale device pixels a unit, and drawn at device resolution.
struct TextSurface {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
    int Scale = 1;
};

struct TextRun {
    long long X = 0; // the first cell's top-left pixel, surface coordinates
    long long Y = 0;
    std::uint32_t Color = 0xFF000000u;
    bool Opaque = false; // fill the (turned) cell with Background first
    std::uint32_t Background = 0xFFFFFFFFu;
};

struct TextBox {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0; // half-open
};

// The box (surface coordinates) that DrawText of Text with its first cell at
// (X, Y) may change; empty when it would draw nothing.
TextBox TextReach(const win32::LOGFONTA& Font, const std::string& Text, long long X, long long Y);

// Draws Text laid along the font's escapement, the cell turned about the
// centre of the (X, Y) pixel. Returns the box (surface coordinates) that may
// have changed, before clipping.
KVT_PLATFORM_INTERNAL TextBox DrawText(const TextSurface& Surface, const win32::LOGFONTA& Font, const std::string& Text,
                                       const TextRun& Run);

} // namespace kvt::backend

// ---------------------------------------------------------------- standard controls

#include <functional>

class TWinControl;

namespace kvt::backend {

// The standard controls' widgets. Each Create function returns the native
// control and sets Widget to its control-specific side. Values pushed through
// these interfaces never come back as user actions; a user action reaches the
// control through the callback given at creation, inside an exception guard
// that hands what escapes to the application.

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

// Check states as the framework numbers them: 0 unchecked, 1 checked, 2 grayed.
class NativeCheckBox : public NativeCaptioned {
public:
    // With AllowGrayed a user's click cycles unchecked, grayed, checked;
    // without it, it flips between checked and unchecked (grayed goes to checked).
    virtual void SetAllowGrayed(bool AllowGrayed) = 0;
    virtual void SetState(int State) = 0;

protected:
    ~NativeCheckBox() = default;
};
std::unique_ptr<NativeControl> CreateCheckBox(TWinControl* Control, NativeCheckBox*& Widget,
                                              std::function<void(int State)> OnUserToggle);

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

struct OpenFileRequest {
    std::string Title;      // empty: the toolkit's own title
    std::string InitialDir; // empty: the current directory
    std::string Filter;     // the framework's "Description|*.a;*.b|..." pairs
    std::string FileName;   // preselected
};
// Shows a modal file-open dialog; on OK returns true with the chosen file's
// full path in FileName.
bool RunOpenFileDialog(const OpenFileRequest& Request, std::string& FileName);
// The framework's filter as the toolkit's name filters, joined by ";;".
KVT_PLATFORM_INTERNAL std::string FileDialogNameFilters(const std::string& Filter);

} // namespace kvt::backend

// ---------------------------------------------------------------- combo boxes

class TCustomComboBox;

namespace kvt::backend {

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
