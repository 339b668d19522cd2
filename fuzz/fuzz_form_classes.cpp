// libFuzzer target for stored definitions of every registered class, read and
// then painted.
//
// Input: a stream of operations that builds a definition text: a TForm root
// holding components of every class that can be created by name, nested in
// one another, each with published properties (sub-object ones such as
// Font.Size and Items.Strings included) set to values drawn towards their
// limits: the ends of the 32-bit range, 0 and -1, the largest and smallest
// doubles, long and odd strings, every enumeration name. The text is read,
// the form is shown and its client area grabbed, then it is freed. Reading or
// painting may fail with a framework Exception; a crash, a sanitizer report,
// a leak, a timeout or a runaway allocation is a bug. Classes and properties
// come from the class registry, so whatever is registered later is fuzzed as
// well without a change here.
//
// KVT_FUZZ_PRINT=1 writes each definition to stderr before it is read, to
// turn an input into a definition that formshot reproduces.
#include <QApplication>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "FormReader.h"
#include "Forms.h"
#include "KVT_Pack.h"
#include "TypInfo.h"

#include "support/FuzzSupport.h"

namespace {

// Bounds that keep one run small: operations read from the input, components
// and nesting in the definition, and the text that long strings may add.
constexpr int maxOperations = 96;
constexpr int maxComponents = 12;
constexpr int maxDepth = 4;
constexpr std::size_t longTextBudget = 1u << 20;
// Sub-objects of sub-objects (a control's Font has none today) are reached
// to this depth.
constexpr int maxPathDepth = 3;

using kvt::fuzz::Input;

// A property as a definition names it, from its component.
struct Property {
    std::string Path;
    const TPropInfo* Info;
    bool Narrow = false; // an integer of a type narrower than 32 bits, such as a charset
};

struct ClassEntry {
    std::string Name;
    bool Windowed = false; // holds the controls written inside it
    std::vector<Property> Properties;
};

std::vector<ClassEntry> components; // every class a definition can create
ClassEntry rootClass;               // the form at the root
std::vector<std::string> files;     // names for properties that load files
bool printDefinitions = false;

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// True when an integer property refuses 256 as out of its type's range, so
// that most of its values can be drawn from the range it takes.
bool refusesByte(TPersistent* Object, const TPropInfo& P)
{
    TPropValue v;
    v.Int = 256;
    try {
        P.Write(Object, v);
    } catch (const EConvertError&) {
        return true;
    } catch (const Exception&) {
    }
    return false;
}

// The properties an object's class publishes and inherits, nearest first as
// the reader finds them; sub-objects contribute theirs under `Name.`.
// Events are left out: the root form has no methods to bind them to.
void collect(TPersistent* Object, const std::string& Prefix, int Depth, std::vector<Property>& Out)
{
    std::set<std::string> seen;
    for (TClass c = Object->ClassType(); c != nullptr; c = c->Parent) {
        const TClassReg* reg = FindClassReg(c);
        if (reg == nullptr)
            continue;
        for (const TPropInfo& p : reg->Properties) {
            if (!seen.insert(upper(p.Name)).second || p.Kind == TTypeKind::Method)
                continue;
            if (p.Kind == TTypeKind::Class) {
                if (Depth < maxPathDepth && p.Object)
                    if (TPersistent* sub = p.Object(Object))
                        collect(sub, Prefix + p.Name + ".", Depth + 1, Out);
                continue;
            }
            Out.push_back({Prefix + p.Name, &p, p.Kind == TTypeKind::Integer && refusesByte(Object, p)});
        }
    }
}

ClassEntry describeClass(const TClassReg& Reg)
{
    ClassEntry entry{Reg.Class->Name, ClassInheritsFrom(Reg.Class, TWinControl::StaticClass()), {}};
    std::unique_ptr<TComponent> sample(Reg.Create(nullptr));
    collect(sample.get(), "", 0, entry.Properties);
    return entry;
}

void writeBitmap(const std::string& Path)
{
    // A 2 x 2 24-bit bottom-up bitmap, rows padded to four bytes.
    const std::uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0,   0, 0, 0, 0, 54,  0,   0,   0,   40,  0, 0,
                                0,   2,   0,  0, 0, 2,   0, 0, 0, 1, 0,   24,  0,   0,   0,   0, 0,
                                16,  0,   0,  0, 0, 0,   0, 0, 0, 0, 0,   0,   0,   0,   0,   0, 0,
                                0,   255, 0,  0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0};
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// ---------------------------------------------------------------- values

// A string in definition syntax: printable ASCII quoted, everything else as
// character codes, or (when Raw) the bytes themselves inside the quotes,
// UTF-8 or not.
std::string quoted(const std::string& Value, bool Raw)
{
    if (Value.empty())
        return "''";
    std::string out;
    bool open = false;
    for (char ch : Value) {
        const auto u = static_cast<unsigned char>(ch);
        if ((u >= 0x20 && u < 0x7F) || (Raw && u >= 0x80)) {
            if (!open)
                out += '\'';
            open = true;
            out += ch;
            if (ch == '\'')
                out += '\'';
        } else {
            if (open)
                out += '\'';
            open = false;
            out += '#' + std::to_string(u);
        }
    }
    if (open)
        out += '\'';
    return out;
}

std::string integerText(long long V, bool Hex)
{
    if (!Hex)
        return std::to_string(V);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s$%llX", V < 0 ? "-" : "",
                  V < 0 ? 0ULL - static_cast<unsigned long long>(V) : static_cast<unsigned long long>(V));
    return buf;
}

std::string integerValue(Input& In, const Property& Prop)
{
    const TPropInfo& P = *Prop.Info;
    static const long long limits[] = {INT_MIN,      INT_MAX,      0,          -1,         1,
                                       INT_MIN + 1,  INT_MAX - 1,  2,          -2,         255,
                                       256,          32767,        32768,      -32768,     65535,
                                       65536,        1 << 24,      0x3FFFFFFF, 0x40000000, -0x40000000,
                                       2147483648LL, 4294967295LL, 1000000,    -1000000,   100};
    const std::uint8_t how = In.Byte();
    const bool hex = (how & 0x80) != 0;
    const bool named = P.Idents != nullptr && !P.Idents->Entries.empty();
    if (Prop.Narrow && how % 64 != 0)
        return named && how % 2 ? P.Idents->Entries[In.Byte() % P.Idents->Entries.size()].first
                                : integerText(In.Byte(), hex);
    switch (how % 16) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: return integerText(limits[In.Byte() % std::size(limits)], hex);
    case 7:
    case 8:
    case 9: return integerText(In.Word() % 1200, false);
    case 10: return integerText(static_cast<std::int8_t>(In.Byte()), hex);
    case 11: return integerText(static_cast<std::int16_t>(In.Word()), hex);
    case 12: return integerText(static_cast<std::int32_t>(In.Dword()), hex);
    case 13:
        if (named)
            return P.Idents->Entries[In.Byte() % P.Idents->Entries.size()].first;
        return integerText(In.Byte(), hex);
    case 14: {
        // Past the 32-bit range: refused.
        static const long long beyond[] = {4294967296LL, -2147483649LL, 1LL << 62};
        return integerText(beyond[In.Byte() % std::size(beyond)], hex);
    }
    default: return integerText(In.Word() % 1200, false);
    }
}

std::string floatValue(Input& In)
{
    static const char* const limits[] = {"0",
                                         "-0.0",
                                         "1",
                                         "-1",
                                         "0.5",
                                         "100",
                                         "1E308",
                                         "-1E308",
                                         "1.7976931348623157E308",
                                         "-1.7976931348623157E308",
                                         "4.9406564584124654E-324",
                                         "2.2250738585072014E-308",
                                         "-1E-320",
                                         "1E-4950",
                                         "2147483647",
                                         "-2147483648",
                                         "2147483648",
                                         "-2147483649",
                                         "4294967296",
                                         "9.2233720368547758E18",
                                         "-9.2233720368547758E18",
                                         "1.8446744073709552E19",
                                         "1E11",
                                         "1E15",
                                         "1E16",
                                         "1E17",
                                         "1E100",
                                         "$7FFFFFFF",
                                         "-$80000000",
                                         "$FFFFFFFFFFFF",
                                         "0.1",
                                         "99.999999999999999",
                                         "1.0000000000000002",
                                         "65535.5",
                                         "-65536.5",
                                         "3.4028234663852886E38"};
    switch (In.Byte() % 8) {
    case 0:
    case 1:
    case 2:
    case 3: return limits[In.Byte() % std::size(limits)];
    case 4: return std::to_string(static_cast<std::int8_t>(In.Byte()));
    case 5: {
        // Any double, printed exactly; NaN and infinities print as names the
        // reader refuses.
        const std::uint64_t bits = In.Qword();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17E", v);
        return buf;
    }
    case 6: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%dE%d", static_cast<std::int16_t>(In.Word()),
                      static_cast<std::int16_t>(In.Word()) % 400);
        return buf;
    }
    default: {
        // Past the range of a double, or not a number: refused.
        static const char* const refused[] = {"1.8E308", "-1E309", "1E4933", "NaN", "INF"};
        return refused[In.Byte() % std::size(refused)];
    }
    }
}

// A string of one of the lengths around the usual limits, or one of the
// files a picture property may name.
std::string stringValue(Input& In, std::size_t& Budget, bool Short)
{
    static const std::size_t lengths[] = {0, 1, 2, 7, 31, 32, 255, 256, 1023, 1024, 4095, 4096, 65535, 65536};
    const std::uint8_t how = In.Byte();
    if (how % 8 == 7 && !files.empty())
        return quoted(files[In.Byte() % files.size()], false);
    std::size_t length = lengths[In.Byte() % std::size(lengths)];
    if (Short)
        length = std::min<std::size_t>(length, 40);
    if (length > 64) {
        if (length > Budget)
            length = std::min<std::size_t>(Budget, 64);
        Budget -= length;
    }
    std::string s;
    switch (how % 8) {
    case 0: s.assign(length, 'W'); break;
    case 1: s.assign(length, 'i'); break;
    case 2: // wide characters, kept whole: written as their UTF-8 bytes
        while (s.size() + 3 <= length)
            s += "\xE2\x96\x88";
        break;
    case 3: // spaces and line breaks, as a long caption may have
        for (std::size_t i = 0; i < length; ++i)
            s += (i % 9 == 8) ? '\n' : (i % 3 == 0 ? ' ' : 'x');
        break;
    case 4: { // a format and percent signs
        static const char pattern[] = "%s%d%n%%&&";
        for (std::size_t i = 0; i < length; ++i)
            s += pattern[i % (sizeof pattern - 1)];
        break;
    }
    case 5: // the input's own bytes, repeated
    case 6: {
        const std::uint8_t seed = In.Byte();
        const std::uint8_t step = In.Byte();
        for (std::size_t i = 0; i < length; ++i)
            s += static_cast<char>(seed + step * i);
        break;
    }
    default: s.assign(length, '\0'); break;
    }
    return quoted(s, (how & 0x40) != 0 || how % 8 == 2);
}

std::string enumName(Input& In, const TEnumInfo* Type)
{
    const std::uint8_t b = In.Byte();
    if (Type == nullptr || Type->Names.empty() || b == 0xFF)
        return "NoSuchName";
    return Type->Names[b % Type->Names.size()];
}

std::string propertyValue(Input& In, const Property& Prop, std::size_t& Budget)
{
    const TPropInfo& P = *Prop.Info;
    switch (P.Kind) {
    case TTypeKind::Integer: return integerValue(In, Prop);
    case TTypeKind::Float: return floatValue(In);
    case TTypeKind::String: return stringValue(In, Budget, false);
    case TTypeKind::Boolean: {
        const std::uint8_t b = In.Byte();
        return b == 0xFF ? "Maybe" : (b & 1) ? "True" : "False";
    }
    case TTypeKind::Enumeration: return enumName(In, P.EnumType);
    case TTypeKind::Set: {
        std::string s = "[";
        const int count = In.Byte() % 5;
        for (int i = 0; i < count; ++i)
            s += (i ? ", " : "") + enumName(In, P.EnumType);
        return s + "]";
    }
    case TTypeKind::StringList: {
        static const int counts[] = {0, 1, 2, 3, 5, 16, 100, 1000};
        const int count = counts[In.Byte() % std::size(counts)];
        std::string s = "(";
        for (int i = 0; i < count; ++i)
            s += "\n  " + stringValue(In, Budget, true);
        return s + ")";
    }
    case TTypeKind::Ident: {
        static const char* const names[] = {"C1", "Form1", "NoSuchComponent", "_"};
        return names[In.Byte() % std::size(names)];
    }
    case TTypeKind::Class:
    case TTypeKind::Method: break;
    }
    return "0";
}

// ---------------------------------------------------------------- definition

std::string buildDefinition(Input& In)
{
    // A size to begin with, so that a form whose size the input leaves alone
    // still has pixels to paint.
    std::string text = "object Form1: " + rootClass.Name + "\n  ClientWidth = 320\n  ClientHeight = 240\n";
    std::vector<const ClassEntry*> stack{&rootClass};
    std::size_t budget = longTextBudget;
    int created = 0;
    auto indent = [&] { return std::string(2 * stack.size(), ' '); };
    for (int op = 0; op < maxOperations && !In.AtEnd(); ++op) {
        const std::uint8_t what = In.Byte();
        switch (what % 8) {
        case 5:
        case 6:
            if (created < maxComponents && static_cast<int>(stack.size()) < maxDepth && !components.empty()) {
                // Only windowed controls hold others; a component after
                // another kind becomes its sibling.
                if (stack.size() > 1 && !stack.back()->Windowed) {
                    stack.pop_back();
                    text += indent() + "end\n";
                }
                const ClassEntry& cls = components[In.Byte() % components.size()];
                text += indent() + "object C" + std::to_string(++created) + ": " + cls.Name + "\n";
                stack.push_back(&cls);
            }
            break;
        case 7:
            if (stack.size() > 1) {
                stack.pop_back();
                text += indent() + "end\n";
            }
            break;
        default: {
            const ClassEntry& cls = *stack.back();
            if (cls.Properties.empty())
                break;
            const Property& p = cls.Properties[In.Byte() % cls.Properties.size()];
            std::string value = propertyValue(In, p, budget);
            text += indent() + p.Path + " = " + value + "\n";
            break;
        }
        }
    }
    while (!stack.empty()) {
        stack.pop_back();
        text += indent() + "end\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Forms make native windows and text goes through Qt, so an application
    // must exist; offscreen needs no display. It is never destroyed: showing
    // a form makes Qt create its input devices in globals of its own, which
    // go at exit before a static application would, and the application's
    // destructor would then reach them.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    RegisterKvtPack();
    // Errors that reach the event loop while painting are expected ends.
    Application->SetOnException([](TObject*, const Exception&) {});
    printDefinitions = std::getenv("KVT_FUZZ_PRINT") != nullptr;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvt_fuzz_form_classes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    writeBitmap((dir / "picture.bmp").string());
    files = {(dir / "picture.bmp").string(), (dir / "missing.bmp").string(), dir.string(), "/dev/null", "/dev/zero"};

    for (const TClassReg* reg : RegisteredClasses()) {
        if (!reg->Create || !ClassInheritsFrom(reg->Class, TComponent::StaticClass()))
            continue;
        components.push_back(describeClass(*reg));
        if (reg->Class == TForm::StaticClass())
            rootClass = components.back();
    }
    if (rootClass.Name.empty())
        std::abort(); // TForm is always registered
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::string text = buildDefinition(in);
    if (printDefinitions)
        std::fprintf(stderr, "%s", text.c_str());

    std::unique_ptr<TComponent> root;
    try {
        root.reset(CreateComponentFromText(text, nullptr));
    } catch (const Exception&) {
        return 0; // a refused definition
    }
    auto* form = dynamic_cast<TCustomForm*>(root.get());
    if (form == nullptr)
        return 0;
    try {
        form->Show();
        Application->ProcessMessages();
        (void)form->GetFormImage();
    } catch (const Exception&) {
        // A form that cannot be shown or painted says so.
    }
    return 0;
}
