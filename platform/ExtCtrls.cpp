/*
 * Keeps a radio group's items, checked index and columns in step with its native widget. Changes
 * come from three sides: the program through the setters, the user through userSelected, and the
 * item list through itemsChanged. While a definition is loading the index is only held, and Loaded
 * settles it.
 */
#include "ExtCtrls.h"

#include <algorithm>

#include "Registration.h"
#include "backend/Backend.h"

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStrings>())
{
    SetNative(kvt::backend::CreateRadioGroup(this, FWidget, [this](int Index) { userSelected(Index); }));
    SetBounds(0, 0, 185, 105);
    SetTabStop(true);
    // Hooked up after the widget exists, because itemsChanged uses FWidget.
    FItems->SetOnChange([this](TStrings*) { itemsChanged(); });
}

TRadioGroup::~TRadioGroup() = default;

// With three items, 7 becomes 2 and -5 becomes -1; an empty list makes both bounds -1.
int TRadioGroup::clampedIndex(int Value) const { return std::clamp(Value, -1, FItems->Count() - 1); }

void TRadioGroup::SetItemIndex(int Value)
{
    if (Loading()) {
        // Held unclamped: the items may not have been read yet, and an empty list would turn it
        // into -1.
        FItemIndex = Value;
        return;
    }
    Value = clampedIndex(Value);
    if (FItemIndex == Value)
        return;
    FItemIndex = Value;
    FWidget->SetItemIndex(FItemIndex);
    if (FItemIndex >= 0)
        Click();
}

void TRadioGroup::SetColumns(int Value)
{
    Value = std::clamp(Value, 1, MaxColumns);
    if (FColumns == Value)
        return;
    FColumns = Value;
    FWidget->SetColumns(FColumns);
}

void TRadioGroup::itemsChanged()
{
    if (FItems->Count() > MaxButtons)
        throw EOutOfResources(Format("%s: %s items are more than the %s buttons a radio group can hold",
                                     {DisplayName(), std::to_string(FItems->Count()), std::to_string(MaxButtons)}));
    // A shorter list takes the selection with it, without OnClick.
    if (!Loading())
        FItemIndex = clampedIndex(FItemIndex);
    FWidget->SetItems(FItems->Items());
    // While loading, the held index may lie beyond the items read so far.
    FWidget->SetItemIndex(Loading() ? -1 : FItemIndex);
}

void TRadioGroup::Loaded()
{
    TWinControl::Loaded();
    FItemIndex = clampedIndex(FItemIndex);
    FWidget->SetItemIndex(FItemIndex);
}

void TRadioGroup::userSelected(int Index)
{
    Index = clampedIndex(Index);
    if (Index < 0 || Index == FItemIndex)
        return;
    // The widget already shows this choice, so only the field is updated before Click.
    FItemIndex = Index;
    Click();
}

void TRadioGroup::CaptionChanged() { FWidget->SetCaption(Caption()); }

void registerExtCtrlsClasses()
{
    RegisterClassInfo(TClassTable<TRadioGroup>()
                          .Creatable()
                          .String("Caption", &TControl::Caption, &TControl::SetCaption)
                          .Object("Items", &TRadioGroup::Items)
                          .Int("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex)
                          .Int("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns)
                          .Done());
}
