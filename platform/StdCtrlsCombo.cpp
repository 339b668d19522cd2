/*
 * Keeps a combo box's strings, selection and edit text, and tells the native widget when any of
 * them changes. Edits to the string list arrive through its change callback, which sorts if asked
 * and drops a selection that has fallen off the end. The widget reports user actions through
 * UserSelect, UserEdit and DropDown, and asks PaintItem to draw each row or the face. The canvas
 * works only between BindCanvas and UnbindCanvas, which PaintItem pairs around the drawing. A
 * selection of -1 means none.
 */
#include "StdCtrlsCombo.h"

#include <algorithm>
#include <cctype>

#include "Registration.h"
#include "SafeInt.h"
#include "backend/Backend.h"

const TEnumInfo& EnumInfo(TComboBoxStyle)
{
    static const TEnumInfo info{
        "TComboBoxStyle",
        "StdCtrls",
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};
    return info;
}

const TEnumInfo& EnumInfo(TOwnerDrawStateItem)
{
    // The names follow the order of the enumerators, so a new state must be added at the same
    // place in both.
    static const TEnumInfo info{"TOwnerDrawStateItem",
                                "Windows",
                                {"odSelected", "odGrayed", "odDisabled", "odChecked", "odFocused", "odDefault",
                                 "odHotLight", "odInactive", "odNoAccel", "odNoFocusRect", "odReserved1", "odReserved2",
                                 "odComboBoxEdit"}};
    return info;
}

// ---------------------------------------------------------------- canvas

namespace {
constexpr const char* noCanvasTarget = "Canvas does not allow drawing";
}

// The combo box's canvas has pixels only while the backend paints an item.
class TComboBoxCanvas : public TCanvas {
    KVT_CLASS(TComboBoxCanvas, TCanvas)
public:
    // Bindings do not nest: a second Bind replaces the first, and one Unbind ends it. The target's
    // Bits still refer to the caller's pixels, so the binding must end before those go.
    void Bind(const TDrawTarget& Target)
    {
        FTarget = Target;
        FBound = true;
    }
    void Unbind() { FBound = false; }

protected:
    TDrawTarget Target() const override
    {
        // FTarget keeps its old value after Unbind, so FBound alone tells whether it may be used.
        if (!FBound)
            throw EInvalidOperation(noCanvasTarget);
        return FTarget;
    }

private:
    TDrawTarget FTarget;
    bool FBound = false;
};

namespace {

// Inverts every other pixel of R's outline, starting at its top-left corner,
// so that drawing it twice restores the item. Only the clip's columns and
// rows are visited, so a rectangle of any size costs what the clip holds.
void drawFocusRect(const TDrawTarget& T, const TRect& R)
{
    if (R.IsEmpty())
        return;
    auto invert = [&](long long X, long long Y) {
        // Counted from R's own corner and not from the clip, so a partial repaint picks the same
        // dots as a full one. On the top row these are offsets 0, 2, 4 and so on.
        if (((X - R.Left) + (Y - R.Top)) % 2 != 0)
            return;
        // Origin moves the point from canvas to target coordinates. The clip includes its left and
        // top edges but not its right and bottom ones.
        const long long px = X + T.Origin.X, py = Y + T.Origin.Y;
        if (px < T.Clip.Left || px >= T.Clip.Right || py < T.Clip.Top || py >= T.Clip.Bottom)
            return;
        // The pixel's block of device pixels, between its rounded edges.
        const int e = TargetEighths(T);
        // Each block ends at the edge where the next pixel's block begins, so scaled blocks
        // neither overlap nor leave gaps. The XOR leaves the top eight bits of each pixel alone.
        const long long stride = DeviceEdge(T.Width, e);
        for (long long y = DeviceEdge(py, e); y < DeviceEdge(py + 1, e); ++y)
            for (long long x = DeviceEdge(px, e); x < DeviceEdge(px + 1, e); ++x)
                T.Bits[y * stride + x] ^= 0x00FFFFFFu;
    };
    const long long left = R.Left, top = R.Top, right = R.Right, bottom = R.Bottom;
    // The clip is brought back to canvas coordinates by subtracting Origin. All of this is in long
    // long, so extreme rectangles do not overflow.
    const long long firstX = std::max(left, static_cast<long long>(T.Clip.Left) - T.Origin.X);
    const long long endX = std::min(right, static_cast<long long>(T.Clip.Right) - T.Origin.X);
    // The side columns leave out the first and last row, whose corners the horizontal loop has
    // already visited; inverting a corner twice would erase it.
    const long long firstY = std::max(top + 1, static_cast<long long>(T.Clip.Top) - T.Origin.Y);
    const long long endY = std::min(bottom - 1, static_cast<long long>(T.Clip.Bottom) - T.Origin.Y);
    for (long long x = firstX; x < endX; ++x) {
        invert(x, top);
        // In a rectangle one pixel high, top and bottom are the same row, and a second inversion
        // would undo the first. The column loop guards a width of one likewise.
        if (bottom - 1 > top)
            invert(x, bottom - 1);
    }
    for (long long y = firstY; y < endY; ++y) {
        invert(left, y);
        if (right - 1 > left)
            invert(right - 1, y);
    }
}

bool lessIgnoringCase(const std::string& A, const std::string& B)
{
    // The bytes are taken as unsigned char because std::tolower is undefined for negative values
    // other than EOF. "Apple" and "apple" count as equal here.
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](unsigned char a, unsigned char b) {
        return std::tolower(a) < std::tolower(b);
    });
}

bool editable(TComboBoxStyle Style) { return Style == csDropDown || Style == csSimple; }

} // namespace

// ---------------------------------------------------------------- life

TCustomComboBox::TCustomComboBox(TComponent* AOwner, TComboBoxStyle InitialStyle,
                                 const kvt::backend::ComboBoxMaker& MakeWidget)
    : TWinControl(AOwner), FItems(std::make_unique<TStrings>()), FCanvas(std::make_unique<TComboBoxCanvas>()),
      FStyle(InitialStyle)
{
    SetBounds(Left(), Top(), 145, 22);
    SetTabStop(true);
    // Set before the widget exists; itemsChanged and the property setters test FWidget for null,
    // so early changes only update the fields.
    FItems->SetOnChange([this](TStrings*) { itemsChanged(); });
    SetNative(MakeWidget ? MakeWidget(this, FWidget) : kvt::backend::CreateComboBox(this, FWidget));
}

TCustomComboBox::~TCustomComboBox()
{
    // The widget goes while the control it calls back is still whole.
    FWidget = nullptr;
    // FWidget is already null here, so a property change made while the widget is being destroyed
    // cannot reach it.
    SetNative(nullptr);
}

// ---------------------------------------------------------------- properties

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (FStyle == Value)
        return;
    FStyle = Value;
    // StyleChanged carries no value. The drop-down count and item height use it too, so it stands
    // for anything that alters the widget's look or layout.
    if (FWidget)
        FWidget->StyleChanged();
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    FSorted = Value;
    // Turning sorting off keeps the order the items have now.
    if (Value)
        itemsChanged();
}

// During loading this gives back the value just written, even one the list cannot satisfy yet.
int TCustomComboBox::ItemIndex() const { return FItemIndexHeld ? FHeldItemIndex : FItemIndex; }

void TCustomComboBox::SetItemIndex(int Value)
{
    // The items may not have been read yet: index 2 checked against an empty list would turn into
    // -1 and be lost.
    if (Loading()) {
        FHeldItemIndex = Value;
        FItemIndexHeld = true;
        return;
    }
    FItemIndex = Value >= 0 && Value < FItems->Count() ? Value : -1;
    pushSelection();
}

void TCustomComboBox::SetDropDownCount(int Value)
{
    if (FDropDownCount == Value)
        return;
    FDropDownCount = Value;
    if (FWidget)
        FWidget->StyleChanged();
}

void TCustomComboBox::SetItemHeight(int Value)
{
    // A negative height is ignored and the old one stays; 0 is accepted.
    if (Value < 0 || FItemHeight == Value)
        return;
    FItemHeight = Value;
    if (FWidget)
        FWidget->StyleChanged();
}

int TCustomComboBox::EffectiveItemHeight() const
{
    if (FItemHeight > 0)
        return FItemHeight;
    FCanvas->Font()->Assign(Font());
    // A text height of 13 gives rows of 17.
    return FCanvas->TextHeight("Wg") + 4;
}

std::string TCustomComboBox::Text() const
{
    if (editable(FStyle))
        return FText;
    return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
}

void TCustomComboBox::SetText(const std::string& Value)
{
    if (!editable(FStyle)) {
        // Text that matches no item clears the selection in these styles.
        SetItemIndex(FItems->IndexOf(Value));
        return;
    }
    FText = Value;
    // In the editable styles the text is kept even when no item matches; only the index becomes
    // -1.
    FItemIndex = FItems->IndexOf(Value);
    pushSelection();
}

void TCustomComboBox::Clear()
{
    FItems->Clear();
    FText.clear();
    FItemIndex = -1;
    // Drops an index still waiting for Loaded, which would otherwise be applied after the
    // clearing.
    FItemIndexHeld = false;
    pushSelection();
}

TCanvas* TCustomComboBox::Canvas() const { return FCanvas.get(); }

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    if (FItemIndexHeld) {
        // Cleared before the call, so ItemIndex already answers with the live selection when the
        // widget is told. The call takes effect only if Loading() is false by now; otherwise it
        // would hold the value again.
        FItemIndexHeld = false;
        SetItemIndex(FHeldItemIndex);
    }
}

// Runs after a change to the list. Writing the sorted strings back can raise the same callback, so
// FSorting makes the nested call return, and the outer one checks the index and tells the widget
// once.
void TCustomComboBox::itemsChanged()
{
    if (FSorting)
        return;
    if (FSorted && !std::is_sorted(FItems->Items().begin(), FItems->Items().end(), lessIgnoringCase)) {
        std::vector<std::string> sorted = FItems->Items();
        // Stable, so strings that differ only in case keep their relative order.
        std::stable_sort(sorted.begin(), sorted.end(), lessIgnoringCase);
        FSorting = true;
        FItems->SetItems(std::move(sorted));
        FSorting = false;
    }
    // With four items left, index 4 becomes -1; a smaller index is kept as a position.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    if (FWidget)
        FWidget->ItemsChanged();
}

void TCustomComboBox::pushSelection()
{
    if (FWidget)
        FWidget->SelectionChanged();
}

// ---------------------------------------------------------------- user actions

void TCustomComboBox::UserSelect(int Index)
{
    // The text is updated before the events, so handlers read the new choice. Choosing the current
    // item again still raises both. The widget made the choice itself, so it is not told again.
    FItemIndex = Index >= 0 && Index < FItems->Count() ? Index : -1;
    if (editable(FStyle) && FItemIndex >= 0)
        FText = FItems->Strings(FItemIndex);
    Click();
    Change();
}

void TCustomComboBox::UserEdit(const std::string& Value)
{
    FText = Value;
    // Typing the exact text of an item selects it, but without running Click.
    FItemIndex = FItems->IndexOf(Value);
    Change();
}

void TCustomComboBox::DropDown()
{
    if (FOnDropDown)
        FOnDropDown(this);
}

void TCustomComboBox::Change()
{
    if (FOnChange)
        FOnChange(this);
}

// ---------------------------------------------------------------- drawing

void TCustomComboBox::BindCanvas(const TDrawTarget& Target) { FCanvas->Bind(Target); }

void TCustomComboBox::UnbindCanvas() { FCanvas->Unbind(); }

void TCustomComboBox::PaintItem(const TDrawTarget& Target, int Index, const TRect& Rect, TOwnerDrawState State)
{
    // Unbinds on every way out, including an exception thrown by an overridden DrawItem.
    struct Binding {
        TCustomComboBox* Box;
        ~Binding() { Box->UnbindCanvas(); }
    };
    BindCanvas(Target);
    const Binding binding{this};

    const bool selected = State.Contains(odSelected);
    // Assign comes before the colour, since it would overwrite the highlight colour.
    FCanvas->Font()->Assign(Font());
    FCanvas->Font()->SetColor(ColorToRGB(selected ? clHighlightText : Font()->Color()));
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(ColorToRGB(selected ? clHighlight : Color()));
    // The item's background, as the system's list erases it before the owner draws.
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count())
        DrawItem(Index, Rect, State);
    // Drawn last and straight into Target, so neither DrawItem's painting nor its brush settings
    // affect it.
    if (State.Contains(odFocused) && !State.Contains(odNoFocusRect))
        drawFocusRect(Target, Rect);
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState)
{
    const std::string& text = FItems->Strings(Index);
    const long long spare = static_cast<long long>(Rect.Bottom) - Rect.Top - FCanvas->TextHeight(text);
    // Centres the text: a row 22 high with text of 13 leaves 9, so the text starts 4 below the
    // top. Text taller than the row gives a negative share and starts above it.
    const int y = kvt::SatInt(Rect.Top + spare / 2);
    FCanvas->TextRect(Rect, kvt::SatAdd(Rect.Left, 2), y, text);
}

// ---------------------------------------------------------------- registration

void registerComboBoxClasses()
{
    // ItemIndex may be read before Items, because it is held until Loaded. Items has only a getter
    // here, so the existing list object is the one that gets filled.
    RegisterClassInfo(TClassTable<TCustomComboBox>()
                          .Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle)
                          .Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
                          .Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
                          .Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted)
                          .Object("Items", &TCustomComboBox::Items)
                          .Int("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex)
                          .String("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText)
                          .Event("OnChange", &TCustomComboBox::SetOnChange)
                          .Event("OnDropDown", &TCustomComboBox::SetOnDropDown)
                          .Done());
}
