#pragma once
// Extra controls: the radio group.

#include <memory>

#include "Controls.h"
#include "KvtPlatformExport.h"

namespace kvt::backend {
class NativeRadioGroup;
}

// A captioned frame with one radio button per item, laid out in Columns that
// fill top to bottom, the first column first.
class KVT_PLATFORM_EXPORT TRadioGroup : public TWinControl {
    KVT_CLASS(TRadioGroup, TWinControl)
public:
    static constexpr int MaxColumns = 16;
    // Each item is a native button; beyond this many, a change of Items
    // fails with EOutOfResources and the buttons stay as they were.
    static constexpr int MaxButtons = 10000;

    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // The checked item, -1 for none; kept within -1..Items.Count-1. A change
    // by the user or the program to another item raises OnClick once
    // ItemIndex holds it; moving to -1 raises nothing. While a stored
    // definition is read the value is held and applied by Loaded, silently.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // 1 to MaxColumns.
    int Columns() const { return FColumns; }
    void SetColumns(int Value);

    void Loaded() override;

protected:
    void CaptionChanged() override;

private:
    void itemsChanged();
    void userSelected(int Index);
    int clampedIndex(int Value) const;

    kvt::backend::NativeRadioGroup* FWidget = nullptr;
    std::unique_ptr<TStrings> FItems;
    int FItemIndex = -1;
    int FColumns = 1;
};
