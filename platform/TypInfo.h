#pragma once
// Run-time type information: enumeration value names, named integer
// constants, and the class registry with each class's published properties,
// its form fields and its event handler methods. Stored definitions are read
// through it (FormReader.h).

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "Classes.h"
#include "KvtPlatformExport.h"

// ---------------------------------------------------------------- enumerations

struct KVT_PLATFORM_EXPORT TEnumInfo {
    std::string TypeName;
    std::string UnitName;
    std::vector<std::string> Names; // in the order of the values, from 0

    // The value of a name (compared without regard to ASCII case), -1 if none.
    int ValueOf(std::string_view Name) const;
    // The name of a value; empty for a value outside the type.
    std::string NameOf(int Value) const;
};

// Every enumeration that a published property uses provides an overload
// `const TEnumInfo& EnumInfo(E)` next to its declaration.
template <typename E>
concept HasEnumInfo = requires(E e)
{
    {
        EnumInfo(e)
        } -> std::same_as<const TEnumInfo&>;
};

template <HasEnumInfo E>
std::string GetEnumName(E Value)
{
    return EnumInfo(Value).NameOf(static_cast<int>(Value));
}

// Named constants of an integer type, such as the colour names or charsets.
struct KVT_PLATFORM_EXPORT TIdentMap {
    std::string TypeName;
    std::vector<std::pair<std::string, std::int64_t>> Entries;

    std::optional<std::int64_t> ValueOf(std::string_view Name) const;
    std::optional<std::string> NameOf(std::int64_t Value) const;
};

// ---------------------------------------------------------------- properties

enum class TTypeKind { Integer, Float, String, Boolean, Enumeration, Set, Class, Method, StringList, Ident };

// A stored value after it has been checked against its property's type.
struct KVT_PLATFORM_EXPORT TPropValue {
    std::int64_t Int = 0;          // Integer, Boolean (0 or 1), Enumeration (ordinal), Set (bit mask)
    long double Float = 0;         // Float
    std::string Str;               // String, Ident
    std::vector<std::string> List; // StringList
};

struct KVT_PLATFORM_EXPORT TPropInfo {
    std::string Name;
    TTypeKind Kind = TTypeKind::Integer;
    const TEnumInfo* EnumType = nullptr;      // Enumeration, Set: the (element) type
    const TIdentMap* Idents = nullptr;        // Integer: constants a definition may name
    std::type_index EventType = typeid(void); // Method: the std::function type of the handler

    std::function<void(TObject*, const TPropValue&)> Write;   // all kinds but Class and Method
    std::function<TPropValue(TObject*)> Read;                 // may be empty
    std::function<TPersistent*(TObject*)> Object;             // Class: the sub-object
    std::function<void(TObject*, const std::any&)> BindEvent; // Method: takes a handler of EventType
};

// A published method of a form class that stored definitions bind to events.
struct KVT_PLATFORM_EXPORT TMethodInfo {
    std::string Name;
    std::type_index Type = typeid(void);         // the std::function type it makes
    std::function<std::any(TObject* Root)> Make; // a handler bound to the form
};

// A published component reference of a form class, set when the reader
// creates the component of the same name.
struct KVT_PLATFORM_EXPORT TFieldInfo {
    std::string Name;
    TClass Class = nullptr;
    std::function<void(TObject* Root, TComponent* Component)> Set;
};

struct KVT_PLATFORM_EXPORT TClassReg {
    TClass Class = nullptr;
    std::function<TComponent*(TComponent* Owner)> Create; // empty: cannot be created by name
    std::vector<TPropInfo> Properties;
    std::vector<std::string> HiddenProperties; // an ancestor's, not published here
    std::vector<TMethodInfo> Methods;
    std::vector<TFieldInfo> Fields;
};

// Registers (or re-registers) a class. The framework's own classes are
// registered before the first lookup.
KVT_PLATFORM_EXPORT void RegisterClassInfo(TClassReg Reg);
// Registers every class of the framework; the registry calls it once, before
// its first lookup. The list is in Registration.cpp.
KVT_PLATFORM_EXPORT void RegisterPlatformClasses();
KVT_PLATFORM_EXPORT const TClassReg* FindClassReg(std::string_view ClassName);
KVT_PLATFORM_EXPORT const TClassReg* FindClassReg(TClass Cls);
// Every registered class, in the order of first registration.
KVT_PLATFORM_EXPORT std::vector<const TClassReg*> RegisteredClasses();
// Lookups walk from Cls up through its ancestors; names compare without case.
KVT_PLATFORM_EXPORT const TPropInfo* FindPropInfo(TClass Cls, std::string_view Name);
KVT_PLATFORM_EXPORT const TMethodInfo* FindMethodInfo(TClass Cls, std::string_view Name);
KVT_PLATFORM_EXPORT const TFieldInfo* FindFieldInfo(TClass Cls, std::string_view Name);

KVT_PLATFORM_EXPORT bool SameText(std::string_view A, std::string_view B);

// ---------------------------------------------------------------- class tables

// Builds one class's registration:
//   RegisterClassInfo(TClassTable<TProgBar>()
//       .Creatable()
//       .Float("Max", &TProgBar::Max, &TProgBar::SetMax)
//       .Enum("Direction", &TProgBar::Direction, &TProgBar::SetDirection)
//       .Done());
// Getters and setters may belong to an ancestor of T.
template <typename T>
class TClassTable {
public:
    TClassTable() { FReg.Class = T::StaticClass(); }

    TClassTable& Creatable()
    {
        FReg.Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
        return *this;
    }

    template <typename CG, typename CP, typename V>
    TClassTable& Int(const char* Name, V (CG::*Get)() const, void (CP::*Put)(V), const TIdentMap* Idents = nullptr)
    {
        TPropInfo p = base(Name, TTypeKind::Integer);
        p.Idents = Idents;
        p.Write = [Put](TObject* o, const TPropValue& v) {
            // Types narrower than 32 bits (a charset is a byte) take only their own range.
            if constexpr (sizeof(V) < sizeof(std::int32_t))
                if (v.Int < std::numeric_limits<V>::min() || v.Int > std::numeric_limits<V>::max())
                    throw EConvertError("Value " + std::to_string(v.Int) + " out of range");
            (self(o)->*Put)(static_cast<V>(v.Int));
        };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.Int = static_cast<std::int64_t>((self(o)->*Get)());
            return v;
        };
        return add(std::move(p));
    }

    template <typename CG, typename CP, typename V>
    TClassTable& Float(const char* Name, V (CG::*Get)() const, void (CP::*Put)(V))
    {
        TPropInfo p = base(Name, TTypeKind::Float);
        p.Write = [Put](TObject* o, const TPropValue& v) { (self(o)->*Put)(static_cast<V>(v.Float)); };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.Float = (self(o)->*Get)();
            return v;
        };
        return add(std::move(p));
    }

    template <typename CG, typename CP, typename G>
    TClassTable& Bool(const char* Name, G (CG::*Get)() const, void (CP::*Put)(bool))
    {
        TPropInfo p = base(Name, TTypeKind::Boolean);
        p.Write = [Put](TObject* o, const TPropValue& v) { (self(o)->*Put)(v.Int != 0); };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.Int = (self(o)->*Get)() ? 1 : 0;
            return v;
        };
        return add(std::move(p));
    }

    template <typename CG, typename CP, typename G, typename S>
    TClassTable& String(const char* Name, G (CG::*Get)() const, void (CP::*Put)(S))
    {
        TPropInfo p = base(Name, TTypeKind::String);
        p.Write = [Put](TObject* o, const TPropValue& v) { (self(o)->*Put)(v.Str); };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.Str = (self(o)->*Get)();
            return v;
        };
        return add(std::move(p));
    }

    // An identifier kept as text, such as a reference to a component by name.
    template <typename CG, typename CP, typename G, typename S>
    TClassTable& Ident(const char* Name, G (CG::*Get)() const, void (CP::*Put)(S))
    {
        String(Name, Get, Put);
        FReg.Properties.back().Kind = TTypeKind::Ident;
        return *this;
    }

    template <typename CG, typename CP, HasEnumInfo E>
    TClassTable& Enum(const char* Name, E (CG::*Get)() const, void (CP::*Put)(E))
    {
        TPropInfo p = base(Name, TTypeKind::Enumeration);
        p.EnumType = &EnumInfo(E{});
        p.Write = [Put](TObject* o, const TPropValue& v) { (self(o)->*Put)(static_cast<E>(v.Int)); };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.Int = static_cast<std::int64_t>((self(o)->*Get)());
            return v;
        };
        return add(std::move(p));
    }

    template <typename CG, typename CP, HasEnumInfo E>
    TClassTable& Set(const char* Name, TSet<E> (CG::*Get)() const, void (CP::*Put)(TSet<E>))
    {
        TPropInfo p = base(Name, TTypeKind::Set);
        p.EnumType = &EnumInfo(E{});
        p.Write = [Put](TObject* o, const TPropValue& v) {
            (self(o)->*Put)(TSet<E>::FromBits(static_cast<std::uint64_t>(v.Int)));
        };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.Int = static_cast<std::int64_t>((self(o)->*Get)().Bits());
            return v;
        };
        return add(std::move(p));
    }

    // A sub-object whose own properties a definition sets as `Name.Property`.
    template <typename C, typename P>
    TClassTable& Object(const char* Name, P* (C::*Get)() const)
    {
        TPropInfo p = base(Name, TTypeKind::Class);
        p.Object = [Get](TObject* o) -> TPersistent* { return (self(o)->*Get)(); };
        return add(std::move(p));
    }

    // A list of strings, written as `Name = ('a' 'b')`.
    template <typename C>
    TClassTable& StringList(const char* Name, TStrings* (C::*Get)() const)
    {
        TPropInfo p = base(Name, TTypeKind::StringList);
        p.Write = [Get](TObject* o, const TPropValue& v) { (self(o)->*Get)()->SetItems(v.List); };
        p.Read = [Get](TObject* o) {
            TPropValue v;
            v.List = (self(o)->*Get)()->Items();
            return v;
        };
        return add(std::move(p));
    }

    template <typename C, typename F>
    TClassTable& Event(const char* Name, void (C::*Put)(F))
    {
        using Handler = std::remove_cvref_t<F>;
        TPropInfo p = base(Name, TTypeKind::Method);
        p.EventType = typeid(Handler);
        p.BindEvent = [Put](TObject* o, const std::any& h) { (self(o)->*Put)(std::any_cast<const Handler&>(h)); };
        return add(std::move(p));
    }

    template <typename C, typename F>
    TClassTable& Field(const char* Name, F* C::*Member)
    {
        TFieldInfo f;
        f.Name = Name;
        f.Class = F::StaticClass();
        f.Set = [Member](TObject* Root, TComponent* c) { self(Root)->*Member = static_cast<F*>(c); };
        FReg.Fields.push_back(std::move(f));
        return *this;
    }

    template <typename C, typename... Args>
    TClassTable& Method(const char* Name, void (C::*M)(Args...))
    {
        using Handler = std::function<void(Args...)>;
        TMethodInfo m;
        m.Name = Name;
        m.Type = typeid(Handler);
        m.Make = [M](TObject* Root) -> std::any {
            T* form = self(Root);
            return Handler([form, M](Args... a) { (form->*M)(std::forward<Args>(a)...); });
        };
        FReg.Methods.push_back(std::move(m));
        return *this;
    }

    // An ancestor's published property that this class does not publish:
    // lookups from this class (and its descendants) do not find it.
    TClassTable& Hide(const char* Name)
    {
        FReg.HiddenProperties.emplace_back(Name);
        return *this;
    }

    TClassReg Done() { return std::move(FReg); }

private:
    static T* self(TObject* o) { return static_cast<T*>(o); }
    TPropInfo base(const char* Name, TTypeKind Kind)
    {
        TPropInfo p;
        p.Name = Name;
        p.Kind = Kind;
        return p;
    }
    TClassTable& add(TPropInfo p)
    {
        FReg.Properties.push_back(std::move(p));
        return *this;
    }

    TClassReg FReg;
};
