#pragma once
// Object model of the framework: run-time class information, persistent
// objects, components with owners and names, string lists, small sets.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "KvtPlatformExport.h"
#include "SysUtils.h"

// ---------------------------------------------------------------- sets

// A set of up to 64 values of an enumeration, like the framework's `set of`.
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items)
    {
        for (E e : Items)
            FBits |= bit(e);
    }
    static constexpr TSet FromBits(std::uint64_t Bits)
    {
        TSet s;
        s.FBits = Bits;
        return s;
    }

    constexpr bool Contains(E e) const { return (FBits & bit(e)) != 0; }
    constexpr void Include(E e) { FBits |= bit(e); }
    constexpr void Exclude(E e) { FBits &= ~bit(e); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint64_t bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
    std::uint64_t FBits = 0;
};

// ---------------------------------------------------------------- classes

struct KVT_PLATFORM_EXPORT TClassInfo {
    const char* Name;
    const TClassInfo* Parent;
};
using TClass = const TClassInfo*;

KVT_PLATFORM_EXPORT bool ClassInheritsFrom(TClass Cls, TClass Ancestor);

// Gives a class its run-time class information. Put it first in the class body.
#define KVT_CLASS(Name, Base)                                                                                          \
public:                                                                                                                \
    static TClass StaticClass()                                                                                        \
    {                                                                                                                  \
        static const TClassInfo info{#Name, Base::StaticClass()};                                                      \
        return &info;                                                                                                  \
    }                                                                                                                  \
    TClass ClassType() const override { return StaticClass(); }                                                        \
                                                                                                                       \
private:

class KVT_PLATFORM_EXPORT TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass()
    {
        static const TClassInfo info{"TObject", nullptr};
        return &info;
    }
    virtual TClass ClassType() const { return StaticClass(); }
    std::string ClassName() const { return ClassType()->Name; }
    bool InheritsFrom(TClass Ancestor) const { return ClassInheritsFrom(ClassType(), Ancestor); }
};

// The framework's `is`: true when Obj is a T or a descendant of it.
template <typename T>
bool Is(const TObject* Obj)
{
    return Obj != nullptr && Obj->InheritsFrom(T::StaticClass());
}

// ---------------------------------------------------------------- persistent

class KVT_PLATFORM_EXPORT TPersistent : public TObject {
    KVT_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object; by default asks Source to assign itself
    // to this one, which fails with EConvertError unless it knows how.
    virtual void Assign(TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// ---------------------------------------------------------------- components

enum TComponentStateItem : std::uint8_t {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

class KVT_PLATFORM_EXPORT TComponent : public TPersistent {
    KVT_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    TComponent* FindComponent(const std::string& AName) const;

    const std::string& Name() const { return FName; }
    // The name messages give the component: its Name, or its class when it has none.
    std::string DisplayName() const { return FName.empty() ? ClassName() : FName; }
    virtual void SetName(const std::string& NewName);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    TComponentState ComponentState() const { return FComponentState; }
    // Puts the component (and what it owns) into or out of the designing state.
    void SetDesigning(bool Value);

    // Called once a stored definition has been read into the component.
    virtual void Loaded();
    // Marks the component as being read from a stored definition.
    void BeginLoading();

protected:
    // Marks the component as going away; destructors call it first.
    void Destroying();
    // Frees every owned component, last created first. Destructors of
    // descendants call it while their own parts are still whole.
    void DestroyComponents();

private:
    void insertComponent(TComponent* Child);
    void removeComponent(TComponent* Child);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::string FName;
    int FTag = 0;
    TComponentState FComponentState;
    // Shared with the guards made for this component; false once it goes away.
    mutable std::shared_ptr<bool> FAlive;
    friend class TComponentGuard;
};

// Tells whether a component still exists, as QPointer does for a QObject. A
// handler may free the component whose code called it (or the form that owns
// it): that code takes a guard before the call and stops if it is gone after.
class KVT_PLATFORM_EXPORT TComponentGuard {
public:
    explicit TComponentGuard(const TComponent* Component);
    bool Alive() const { return FAlive && *FAlive; }
    explicit operator bool() const { return Alive(); }

private:
    std::shared_ptr<const bool> FAlive;
};

// ---------------------------------------------------------------- strings

class KVT_PLATFORM_EXPORT TStrings : public TPersistent {
    KVT_CLASS(TStrings, TPersistent)
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int Index) const;
    void SetStrings(int Index, const std::string& S);
    int Add(const std::string& S);
    void Insert(int Index, const std::string& S);
    void Delete(int Index);
    void Clear();
    int IndexOf(const std::string& S) const;
    const std::vector<std::string>& Items() const { return FItems; }
    void SetItems(std::vector<std::string> Items);

    void Assign(TPersistent* Source) override;
    // The list itself, for a definition's `Items.Strings = (...)`.
    TStrings* Self() const { return const_cast<TStrings*>(this); }

    // Called after every change; the owning control refreshes its view.
    void SetOnChange(std::function<void(TStrings*)> Handler) { FOnChange = std::move(Handler); }

private:
    void checkIndex(int Index, int Limit) const;
    void changed();

    std::vector<std::string> FItems;
    std::function<void(TStrings*)> FOnChange;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
