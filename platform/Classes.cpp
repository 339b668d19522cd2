/*
 * Implements class ancestry tests, assignment between persistent objects, component ownership and
 * a string list that reports its changes. Owner and child point at each other, and insertComponent
 * and removeComponent keep both sides in step, so either may be destroyed first. Destruction turns
 * a component's guards false before it frees the children and leaves its owner. The string list
 * calls its change handler after the items have been altered.
 */
#include "Classes.h"

#include <algorithm>
#include <cctype>

#include "Registration.h"
#include "TypInfo.h"

bool ClassInheritsFrom(TClass Cls, TClass Ancestor)
{
    // A class counts as its own ancestor, and a null Cls gives false.
    for (; Cls != nullptr; Cls = Cls->Parent)
        if (Cls == Ancestor)
            return true;
    return false;
}

// ---------------------------------------------------------------- TPersistent

void TPersistent::Assign(TPersistent* Source)
{
    // AssignError never returns, so a null Source is not dereferenced below.
    if (Source == nullptr)
        AssignError(nullptr);
    Source->AssignTo(this);
}

// The default refuses: the error is raised on Dest, so this object is reported as the source and
// Dest as the target.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const
{
    const std::string sourceName = Source ? Source->ClassName() : "nil";
    throw EConvertError(Format(msg::AssignError, {sourceName, ClassName()}));
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner != nullptr) {
        AOwner->insertComponent(this);
        // Picks up the owner's state at construction; later changes arrive through the owner's
        // SetDesigning.
        if (AOwner->FComponentState.Contains(csDesigning))
            FComponentState.Include(csDesigning);
    }
}

TComponent::~TComponent()
{
    // A descendant's destructor may already have made these two calls; repeating them is harmless,
    // as an emptied list ends the loop at once.
    Destroying();
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->removeComponent(this);
}

void TComponent::Destroying()
{
    FComponentState.Include(csDestroying);
    if (FAlive)
        *FAlive = false;
}

TComponentGuard::TComponentGuard(const TComponent* Component)
{
    if (Component == nullptr)
        return;
    // The flag is made for the first guard, so unguarded components allocate nothing. A guard
    // first taken during destruction starts out false.
    if (!Component->FAlive)
        Component->FAlive = std::make_shared<bool>(!Component->FComponentState.Contains(csDestroying));
    FAlive = Component->FAlive;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Detaching clears the child's FOwner, so its destructor does not call back into this
        // list. Reading the last entry afresh each round allows for a child that frees its
        // siblings.
        removeComponent(last);
        delete last;
    }
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(Format(msg::ListIndexError, {std::to_string(Index)}));
    return FComponents[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    // Component names compare without regard to ASCII case.
    const auto sameName = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for most negative values, which a plain char may hold.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    // Unnamed components have an empty FName and would otherwise match.
    if (AName.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (sameName(c->FName, AName))
            return c;
    return nullptr;
}

void TComponent::SetName(const std::string& NewName) { FName = NewName; }

void TComponent::SetDesigning(bool Value)
{
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    for (TComponent* c : FComponents)
        c->SetDesigning(Value);
}

void TComponent::BeginLoading()
{
    FComponentState.Include(csLoading);
    FComponentState.Include(csReading);
}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
    FComponentState.Exclude(csReading);
}

void TComponent::insertComponent(TComponent* Child)
{
    FComponents.push_back(Child);
    Child->FOwner = this;
}

void TComponent::removeComponent(TComponent* Child)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), Child);
    if (it != FComponents.end())
        FComponents.erase(it);
    Child->FOwner = nullptr;
}

// ---------------------------------------------------------------- TStrings

void TStrings::checkIndex(int Index, int Limit) const
{
    // Limit is inclusive: Count() - 1 for an existing item, Count() for Insert, which may append.
    // On an empty list the former is -1, so every index fails.
    if (Index < 0 || Index > Limit)
        throw EListError(Format(msg::ListIndexError, {std::to_string(Index)}));
}

void TStrings::changed()
{
    if (FOnChange)
        FOnChange(this);
}

const std::string& TStrings::Strings(int Index) const
{
    checkIndex(Index, Count() - 1);
    return FItems[static_cast<std::size_t>(Index)];
}

void TStrings::SetStrings(int Index, const std::string& S)
{
    checkIndex(Index, Count() - 1);
    FItems[static_cast<std::size_t>(Index)] = S;
    changed();
}

int TStrings::Add(const std::string& S)
{
    FItems.push_back(S);
    changed();
    return Count() - 1;
}

void TStrings::Insert(int Index, const std::string& S)
{
    checkIndex(Index, Count());
    FItems.insert(FItems.begin() + Index, S);
    changed();
}

void TStrings::Delete(int Index)
{
    checkIndex(Index, Count() - 1);
    FItems.erase(FItems.begin() + Index);
    changed();
}

void TStrings::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    changed();
}

int TStrings::IndexOf(const std::string& S) const
{
    auto it = std::find(FItems.begin(), FItems.end(), S);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TStrings::SetItems(std::vector<std::string> Items)
{
    FItems = std::move(Items);
    changed();
}

void TStrings::Assign(TPersistent* Source)
{
    if (auto* other = dynamic_cast<TStrings*>(Source)) {
        // The items are passed by value, so a list can be assigned to itself, and the handler runs
        // once for the whole copy.
        SetItems(other->FItems);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------- registration

void registerClassesClasses()
{
    RegisterClassInfo(TClassTable<TStrings>().StringList("Strings", &TStrings::Self).Done());
}
