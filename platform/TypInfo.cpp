/*
 * Resolves names in enumeration and constant tables, and in one process-wide class registry.
 * Registration writes to storage() directly, while lookups go through registry(), which first has
 * the framework's classes registered. Member lookups climb from a class towards its root and take
 * the nearest match.
 */
#include "TypInfo.h"

#include <algorithm>
#include <map>
#include <memory>

bool SameText(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        // Folds only A to Z, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(A[i]) != lower(B[i]))
            return false;
    }
    return true;
}

int TEnumInfo::ValueOf(std::string_view Name) const
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], Name))
            return static_cast<int>(i);
    return -1;
}

std::string TEnumInfo::NameOf(int Value) const
{
    // With three names, 0 to 2 are valid; 3 and the -1 of a failed ValueOf give an empty string.
    if (Value < 0 || static_cast<std::size_t>(Value) >= Names.size())
        return {};
    return Names[static_cast<std::size_t>(Value)];
}

std::optional<std::int64_t> TIdentMap::ValueOf(std::string_view Name) const
{
    for (const auto& [name, value] : Entries)
        if (SameText(name, Name))
            return value;
    return std::nullopt;
}

std::optional<std::string> TIdentMap::NameOf(std::int64_t Value) const
{
    // When several names share a value, the first entry wins.
    for (const auto& [name, value] : Entries)
        if (value == Value)
            return name;
    return std::nullopt;
}

// ---------------------------------------------------------------- registry

namespace {

struct Registry {
    std::vector<std::unique_ptr<TClassReg>> classes;
};

Registry& storage()
{
    static Registry r;
    return r;
}

Registry& registry()
{
    // Registration running inside this initialiser must use storage(): a call back into registry()
    // would re-enter a static still being initialised. RegisterPlatformClasses therefore must not
    // perform lookups.
    static const bool platformRegistered = (RegisterPlatformClasses(), true);
    (void)platformRegistered;
    return storage();
}

template <typename Item>
const Item* findIn(const std::vector<Item>& items, std::string_view Name)
{
    for (const Item& i : items)
        if (SameText(i.Name, Name))
            return &i;
    return nullptr;
}

// An unregistered class on the way up is skipped and does not end the search.
template <typename Item, typename Member>
const Item* findUp(TClass Cls, std::string_view Name, Member member)
{
    for (; Cls != nullptr; Cls = Cls->Parent)
        if (const TClassReg* reg = FindClassReg(Cls))
            if (const Item* found = findIn(reg->*member, Name))
                return found;
    return nullptr;
}

} // namespace

void RegisterClassInfo(TClassReg Reg)
{
    auto& classes = storage().classes;
    for (auto& existing : classes) {
        // Assigning in place keeps the entry's address and position, but pointers to its former
        // properties, methods or fields become invalid.
        if (existing->Class == Reg.Class) {
            *existing = std::move(Reg);
            return;
        }
    }
    // Entries are allocated separately, so growth of the vector leaves pointers from FindClassReg
    // valid.
    classes.push_back(std::make_unique<TClassReg>(std::move(Reg)));
}

const TClassReg* FindClassReg(std::string_view ClassName)
{
    for (const auto& reg : registry().classes)
        if (SameText(reg->Class->Name, ClassName))
            return reg.get();
    return nullptr;
}

const TClassReg* FindClassReg(TClass Cls)
{
    for (const auto& reg : registry().classes)
        if (reg->Class == Cls)
            return reg.get();
    return nullptr;
}

std::vector<const TClassReg*> RegisteredClasses()
{
    std::vector<const TClassReg*> out;
    for (const auto& reg : registry().classes)
        out.push_back(reg.get());
    return out;
}

const TPropInfo* FindPropInfo(TClass Cls, std::string_view Name)
{
    for (; Cls != nullptr; Cls = Cls->Parent)
        if (const TClassReg* reg = FindClassReg(Cls)) {
            if (const TPropInfo* found = findIn(reg->Properties, Name))
                return found;
            // Checked after the class's own properties, so a name both published and hidden here
            // is still found. Otherwise hiding ends the climb: if B hides a property of its parent
            // A, lookups from B's descendants fail unless a nearer class publishes it again.
            for (const std::string& hidden : reg->HiddenProperties)
                if (SameText(hidden, Name))
                    return nullptr;
        }
    return nullptr;
}

const TMethodInfo* FindMethodInfo(TClass Cls, std::string_view Name)
{
    return findUp<TMethodInfo>(Cls, Name, &TClassReg::Methods);
}

const TFieldInfo* FindFieldInfo(TClass Cls, std::string_view Name)
{
    return findUp<TFieldInfo>(Cls, Name, &TClassReg::Fields);
}
