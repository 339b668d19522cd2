/*
 * Turns text form definitions into live components in one pass: objects are created and properties
 * written as the text is parsed, with no tree built first. The entry points check the size and the
 * root, then hand over to a Reader, which keeps a stack of open objects, parses a value without
 * knowing its type and converts it once the property's type information is found. An error late in
 * the text therefore leaves earlier writes done: CreateComponentFromText deletes its root then,
 * while ReadComponentText leaves a partly read Root to its caller. Definitions registered by name
 * sit in a separate table.
 */
#include "FormReader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Controls.h"
#include "FormLexer.h"
#include "TypInfo.h"

using namespace kvt::formtext;

namespace {

// ---------------------------------------------------------------- resources

std::string upper(std::string_view s)
{
    // Only ASCII letters change, whatever the locale, so "PBar1" becomes "PBAR1" and other bytes
    // stay as they are. Resource names and component names are both folded this way before they
    // are used as keys.
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// The table is built on first call, so a definition can be registered from a static initialiser in
// another source file without depending on initialisation order.
std::map<std::string, std::string>& resources()
{
    static std::map<std::string, std::string> r;
    return r;
}

// ---------------------------------------------------------------- limits and messages

// Deeper nesting than any real form needs; the reader keeps its own stack, so
// this bounds memory and widget depth, not the C++ stack.
constexpr std::size_t maxNestingDepth = 64;
// Component names are cut to this many bytes where messages name them: the
// name is copied into the context of every property after it, and a name
// of megabytes made reading take time quadratic in the text.
constexpr std::size_t maxContextName = 255;

void checkSize(std::string_view Text)
{
    // The limit itself is accepted: 16u << 20 is 16777216 bytes, and one byte more is refused.
    // Callers test this before a Reader exists, so oversized text is never parsed.
    if (Text.size() > MaxDefinitionSize)
        throw EReadError("Definition text of " + std::to_string(Text.size()) + " bytes is larger than the limit of " +
                         std::to_string(MaxDefinitionSize) + " bytes");
}

// ---------------------------------------------------------------- values

enum class ValueKind { Integer, Float, String, Identifier, Set, List };

// A value as written, before it is checked against a property's type.
struct Value {
    ValueKind kind = ValueKind::Integer;
    // Numbers and identifiers keep their spelling here, for messages and for toFloat, which parses
    // decimals from it. Strings hold their joined contents, and sets and lists leave it empty.
    std::string text;
    std::int64_t integer = 0;
    // Set when an integer literal did not fit in integer. It rules out Integer properties and $
    // literals, but a long decimal can still go to a Float property, because that conversion
    // starts from text.
    bool overflow = false;
    std::vector<Value> items; // Set: identifiers; List: scalars
};

// Renders a value for an error message, cut to maxQuotedValue so that a huge value cannot produce
// a huge message.
std::string describe(const Value& v)
{
    switch (v.kind) {
    case ValueKind::String: {
        // Quotes are doubled as in the source syntax, so it's is shown as 'it''s'. Clipping comes
        // first, so a doubled quote is never cut in half.
        std::string quoted = "'";
        for (char c : clipped(v.text, maxQuotedValue)) {
            quoted += c;
            if (c == '\'')
                quoted += '\'';
        }
        return quoted + "'";
    }
    case ValueKind::Set: {
        std::string names;
        for (const Value& item : v.items)
            names += (names.empty() ? "" : ", ") + item.text;
        // The brackets are added after clipping, so a shortened set still shows its closing one.
        std::string text = "[";
        text += clipped(names, maxQuotedValue);
        text += ']';
        return text;
    }
    case ValueKind::List: return "(...)";
    default: return clipped(v.text, maxQuotedValue);
    }
}

// True when a decimal literal whose conversion left the long double range
// was too large (rather than too small) for it.
bool decimalTooLarge(std::string_view text)
{
    // The text must not be empty, since front() is read. A leading minus is skipped because only
    // the magnitude matters.
    std::size_t p = text.front() == '-' ? 1 : 0;
    // Counts the power of ten of the first non-zero digit: 123.4 gives 2 and 0.05 gives -2. Digits
    // after that one and behind the point do not change it.
    long long scale = 0; // the literal is about 10^scale, before the exponent
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; p < text.size() && text[p] != 'E' && text[p] != 'e'; ++p) {
        if (text[p] == '.') {
            afterPoint = true;
        } else if (!seenNonZero && text[p] != '0') {
            seenNonZero = true;
            if (afterPoint)
                --scale;
        } else if (seenNonZero && !afterPoint) {
            ++scale;
        } else if (!seenNonZero && afterPoint) {
            --scale;
        }
    }
    // For 123.4E5000 the sum is 2 + 5000, above zero, so too large; for 0.05E-5000 it is -2 -
    // 5000, so too small. The sign is enough, because the caller asks only about literals already
    // known to be out of range.
    long long exponent = 0;
    bool negativeExponent = false;
    if (p < text.size()) {
        ++p;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            negativeExponent = text[p++] == '-';
        // Capping at 1'000'000'000 on each digit keeps the next multiplication by ten well inside
        // long long, however many exponent digits are written.
        for (; p < text.size(); ++p)
            exponent = std::min(exponent * 10 + (text[p] - '0'), 1'000'000'000LL);
    }
    return scale + (negativeExponent ? -exponent : exponent) > 0;
}

// ---------------------------------------------------------------- the reader

struct Header {
    int line = 1;
    std::string name;
    std::string className;
};

// How messages name the object of a header: by its name, else its class.
std::string contextName(const Header& h) { return clipped(h.name.empty() ? h.className : h.name, maxContextName); }

// The registration of the class a header names, checked to make components;
// errors name the header's line under Context.
const TClassReg& componentClass(const Header& h, std::string_view Context)
{
    // Clipped for messages only; the lookup below uses the full name, so a long name cannot match
    // a class by its first bytes.
    const std::string className = clipped(h.className, maxQuotedValue);
    const TClassReg* reg = FindClassReg(h.className);
    if (reg == nullptr)
        throw readError(h.line, Context, "Class " + className + " not found");
    if (!ClassInheritsFrom(reg->Class, TComponent::StaticClass()))
        throw readError(h.line, Context, "Class " + className + " is not a component");
    if (!reg->Create)
        throw readError(h.line, Context, "Class " + className + " cannot be created");
    return *reg;
}

// A component of a checked class, owned by Owner; what its constructor
// throws becomes a read error at the header's line.
TComponent* createComponent(const TClassReg& Class, const Header& h, TComponent* Owner, std::string_view Context)
{
    TComponent* component = nullptr;
    try {
        // The new component belongs to Owner from here on, so callers that fail later do not
        // delete a child themselves; it goes with its owner.
        component = Class.Create(Owner);
    } catch (const Exception& e) {
        throw readError(h.line, Context, e.Message());
    }
    // A null result is turned into an error as well, so callers can use the returned pointer
    // without a test.
    if (component == nullptr)
        throw readError(h.line, Context, "Class " + clipped(h.className, maxQuotedValue) + " cannot be created");
    return component;
}

// Good for one text: the lexer moves forward only, and the names and created components pile up in
// the members. Call either readRootHeader and then readInto, or writeProperty alone.
class Reader {
public:
    explicit Reader(std::string_view Text, int FirstLine = 1) : FLex(Text, FirstLine) {}

    // `object Name: TClass` (or inherited/inline) at the start of the text.
    Header readRootHeader()
    {
        // Empty text ends here too, as there is no keyword to find.
        if (!atHeaderKeyword())
            FLex.fail("Expected 'object'");
        Header h = readHeader();
        FLex.SetContext(contextName(h));
        return h;
    }

    // Reads the rest of the definition into Root, whose header has been read.
    void readInto(TComponent* Root, const Header& RootHeader)
    {
        FRoot = Root;
        FRootLine = RootHeader.line;
        // Components that Root owned before the read count as taken names, so a child in the text
        // cannot reuse one of them.
        for (int i = 0; i < Root->ComponentCount(); ++i)
            FNames.insert(upper(Root->Components(i)->Name()));
        // Loading begins before any property is written, and is ended by the Loaded calls at the
        // bottom. A header without a name leaves Root's present name alone.
        guarded(RootHeader.line, contextName(RootHeader), [&] {
            Root->BeginLoading();
            if (!RootHeader.name.empty())
                Root->SetName(RootHeader.name);
        });

        // The bottom frame is Root and the top one is the object whose body is being read. The
        // loop ends when the end that closes Root pops the last frame.
        std::vector<Frame> stack{{Root, contextName(RootHeader)}};
        while (!stack.empty()) {
            // Set again on each pass, because readProperty leaves its own property as the context
            // and a finished child leaves the child's.
            FLex.SetContext(stack.back().name);
            const Token& t = FLex.token();
            if (t.kind == TokenKind::EndOfText)
                FLex.fail("Unexpected end of text");
            if (t.kind != TokenKind::Identifier)
                FLex.fail("Property name expected");
            // The look-ahead for '=' lets a property be called end: "end = 1" is an assignment, a
            // bare "end" closes the object. The header keywords get the same treatment in
            // atHeaderKeyword.
            if (SameText(t.text, "end") && !FLex.followedBy('=')) {
                FLex.advance();
                stack.pop_back();
            } else if (atHeaderKeyword()) {
                // Root takes one of the 64 places, so children can go 63 levels below it. The test
                // comes before the header is read, so nothing is created for the level that is
                // refused.
                if (stack.size() >= maxNestingDepth)
                    FLex.fail("Objects are nested more than " + std::to_string(maxNestingDepth) + " levels deep");
                const Header h = readHeader();
                // Created under the object on top of the stack before its own frame is pushed;
                // after the push, the properties that follow belong to the child.
                TComponent* child = createChild(h, stack.back().component);
                stack.push_back({child, contextName(h)});
            } else {
                readProperty(stack.back());
            }
        }
        // No object is open any more, so an error about trailing text names none.
        FLex.SetContext({});
        if (FLex.token().kind != TokenKind::EndOfText)
            FLex.fail("Unexpected text after the end of the definition");

        // Root comes first, then the created components in the order of their headers, so an outer
        // object precedes the ones inside it. Trailing text has been ruled out by now, so Loaded
        // does not run for a definition that fails to parse.
        guarded(FRootLine, contextName(RootHeader), [&] { Root->Loaded(); });
        for (const Created& c : FCreated)
            guarded(c.line, c.name, [&] { c.component->Loaded(); });
    }

    // One value in definition syntax that must make up the whole text.
    void writeProperty(TComponent* Root, TPersistent* Target, std::string_view Path, const std::string& Context)
    {
        // Needed even though Target may be another component: write looks up event handlers in the
        // class of FRoot and binds them to it.
        FRoot = Root;
        FLex.SetContext(Context);
        const int line = FLex.Line();
        const Value value = readValue();
        // The whole text is checked before anything is applied, so "1 2" fails without changing
        // the property.
        if (FLex.token().kind != TokenKind::EndOfText)
            FLex.fail("Unexpected text after the value");
        apply(Target, Path, value, line, Context);
    }

private:
    // An object whose end has not been read yet. The name is the clipped one used in messages, and
    // the pointer does not own the component.
    struct Frame {
        TComponent* component;
        std::string name;
    };
    // Keeps the header's line and name until Loaded runs, when the lexer has long passed that
    // place.
    struct Created {
        TComponent* component;
        int line;
        std::string name;
    };

    // Framework errors from the components' own code become read errors at
    // the place in the text that caused them.
    template <typename F>
    static void guarded(int Line, std::string_view Context, F&& Action)
    {
        // Only framework exceptions are translated; others, such as std::bad_alloc, pass through.
        try {
            Action();
        } catch (const Exception& e) {
            throw readError(Line, Context, e.Message());
        }
    }

    bool atHeaderKeyword()
    {
        const Token& t = FLex.token();
        return t.kind == TokenKind::Identifier &&
            (SameText(t.text, "object") || SameText(t.text, "inherited") || SameText(t.text, "inline")) &&
            !FLex.followedBy('=');
    }

    std::string expectIdentifier(std::string_view What)
    {
        if (FLex.token().kind != TokenKind::Identifier)
            FLex.fail(std::string(What) + " expected");
        std::string text = FLex.token().text;
        FLex.advance();
        return text;
    }

    // `object Name: TClass`, `object TClass` (no name) and an optional
    // `[index]` after the class, which only orders inherited children.
    Header readHeader()
    {
        Header h;
        // Taken before the keyword is skipped, so errors point at the line where the object starts
        // even if its name stands on a later one.
        h.line = FLex.Line();
        FLex.advance();
        // The first identifier is taken as the class until a ':' shows that it was the name.
        // "object TPanel" thus gives an empty name and class TPanel.
        h.className = expectIdentifier("Component name");
        if (FLex.atSymbol(':')) {
            FLex.advance();
            h.name = std::move(h.className);
            h.className = expectIdentifier("Class name");
        }
        // A dot would make the name ambiguous in paths such as PBar1.Font.Style, where
        // WritePropertyText takes the part before the first dot as the component.
        if (h.name.find('.') != std::string::npos)
            FLex.failAt(h.line, "Invalid component name " + clipped(h.name, maxQuotedValue));
        if (FLex.atSymbol('[')) {
            FLex.advance();
            if (FLex.token().kind != TokenKind::Integer)
                FLex.fail("Index expected");
            // The number is checked for its kind and then dropped: children keep the order of the
            // text.
            FLex.advance();
            if (!FLex.atSymbol(']'))
                FLex.fail("']' expected");
            FLex.advance();
        }
        return h;
    }

    TComponent* createChild(const Header& h, TComponent* Enclosing)
    {
        // The class is checked and the name claimed before anything is created, so a wrong class
        // or a duplicate name leaves no component behind. The context is still the enclosing
        // object here; errors after creation name the child.
        const TClassReg& childClass = componentClass(h, FLex.Context());
        // Unnamed children are not entered, so there can be several of them. Names that differ
        // only in case clash.
        if (!h.name.empty() && !FNames.insert(upper(h.name)).second)
            FLex.failAt(h.line, "A component named " + h.name + " already exists");
        // Owned by FRoot however deep it stands; the enclosing object becomes only its visual
        // parent, further down.
        TComponent* child = createComponent(childClass, h, FRoot, FLex.Context());
        const std::string name = contextName(h);
        FCreated.push_back({child, h.line, name});

        guarded(h.line, name, [&] {
            child->BeginLoading();
            child->SetName(h.name);
            // Parent first, so that the parent's font and colour are there
            // for the child's own properties to change.
            auto* control = dynamic_cast<TControl*>(child);
            // Null when the enclosing object is not a windowed control. The child then gets no
            // parent but is still owned by the root.
            auto* parent = dynamic_cast<TWinControl*>(Enclosing);
            if (control != nullptr && parent != nullptr)
                control->SetParent(parent);
        });
        if (h.name.empty())
            return child;
        // Fields are looked up in the root's class, also for deeply nested children, and a name
        // without a matching field is no error. The class test must come before Set, so that a
        // field never receives an object of another type.
        if (const TFieldInfo* field = FindFieldInfo(FRoot->ClassType(), h.name)) {
            if (!child->InheritsFrom(field->Class))
                throw readError(h.line, name,
                                "Field " + h.name + " of " + FRoot->ClassName() + " cannot hold a " +
                                    clipped(h.className, maxQuotedValue));
            guarded(h.line, name, [&] { field->Set(FRoot, child); });
        }
        return child;
    }

    void readProperty(const Frame& frame)
    {
        // Line and path are saved before the lexer moves on, so a conversion error is reported at
        // the property's name even when its value spans several lines.
        const int line = FLex.Line();
        const std::string path = FLex.token().text;
        const std::string context = frame.name + "." + path;
        FLex.SetContext(context);
        FLex.advance();
        if (!FLex.atSymbol('='))
            FLex.fail("'=' expected");
        FLex.advance();
        const Value value = readValue();
        apply(frame.component, path, value, line, context);
    }

    // A string and every `+ string` after it.
    std::string readString()
    {
        // Pieces are joined without a separator: 'abc' + 'def' yields abcdef. A '+' must be
        // followed by another string, not by a number or a name.
        std::string text = FLex.token().text;
        FLex.advance();
        while (FLex.atSymbol('+')) {
            FLex.advance();
            if (FLex.token().kind != TokenKind::String)
                FLex.fail("String expected after '+'");
            text += FLex.token().text;
            FLex.advance();
        }
        return text;
    }

    // A number, string or identifier; false if the current token is none.
    bool readScalar(Value& v)
    {
        const Token& t = FLex.token();
        // The default case consumes nothing, so the caller can still examine the current token to
        // choose its message.
        switch (t.kind) {
        case TokenKind::Integer:
            v.kind = ValueKind::Integer;
            v.text = t.text;
            v.integer = t.integer;
            v.overflow = t.overflow;
            FLex.advance();
            return true;
        case TokenKind::Float:
            v.kind = ValueKind::Float;
            v.text = t.text;
            FLex.advance();
            return true;
        case TokenKind::Identifier:
            v.kind = ValueKind::Identifier;
            v.text = t.text;
            FLex.advance();
            return true;
        case TokenKind::String:
            v.kind = ValueKind::String;
            v.text = readString();
            return true;
        default: return false;
        }
    }

    Value readValue()
    {
        Value v;
        if (readScalar(v))
            return v;
        // Tested before the switch, which looks at symbols, so that text ending after '=' gets its
        // own message.
        if (FLex.token().kind == TokenKind::EndOfText)
            FLex.fail("Unexpected end of text");
        switch (FLex.token().symbol) {
        case '[':
            v.kind = ValueKind::Set;
            FLex.advance();
            // "[]" is a valid empty set. Past this test a name is required after each comma, so
            // "[a,]" is refused.
            if (FLex.atSymbol(']')) {
                FLex.advance();
                return v;
            }
            for (;;) {
                if (FLex.token().kind != TokenKind::Identifier)
                    FLex.fail("Set element name expected");
                v.items.push_back({ValueKind::Identifier, FLex.token().text, 0, false, {}});
                FLex.advance();
                if (FLex.atSymbol(']'))
                    break;
                if (!FLex.atSymbol(','))
                    FLex.fail("',' or ']' expected");
                FLex.advance();
            }
            FLex.advance();
            return v;
        case '(':
            v.kind = ValueKind::List;
            FLex.advance();
            // Items follow one another without commas, and '+' still joins strings: ('a' + 'b'
            // 'c') holds two items, ab and c. Sets and lists cannot be nested here, since
            // readScalar accepts neither.
            while (!FLex.atSymbol(')')) {
                Value item;
                if (!readScalar(item)) {
                    if (FLex.token().kind == TokenKind::EndOfText)
                        FLex.fail("Unexpected end of text");
                    FLex.fail("List item or ')' expected");
                }
                v.items.push_back(std::move(item));
            }
            FLex.advance();
            return v;
        case '{': FLex.fail("Binary data is not supported");
        case '<': FLex.fail("Collections are not supported");
        default: FLex.fail("Property value expected");
        }
    }

    // Resolves Path from Object through its sub-objects, converts the value
    // for the final property and writes it.
    void apply(TPersistent* Object, std::string_view Path, const Value& value, int Line, const std::string& Context)
    {
        auto fail = [&](std::string_view Message) { throw readError(Line, Context, Message); };
        TPersistent* target = Object;
        // For Font.Style the first round finds Font, fetches its object and cuts five characters
        // from the path; the second finds Style in that object's class, sees no further dot and
        // writes.
        for (;;) {
            const std::size_t dot = Path.find('.');
            const std::string_view part = Path.substr(0, dot);
            const TPropInfo* prop = FindPropInfo(target->ClassType(), part);
            if (prop == nullptr)
                fail("Property " + clipped(part, maxQuotedValue) + " does not exist");
            if (dot == std::string_view::npos) {
                write(target, *prop, value, Line, Context);
                return;
            }
            if (prop->Kind != TTypeKind::Class || !prop->Object)
                fail("Property " + prop->Name + " has no properties of its own");
            TPersistent* sub = nullptr;
            // The getter may run component code, so its exceptions need the same translation as a
            // writer's.
            guarded(Line, Context, [&] { sub = prop->Object(target); });
            if (sub == nullptr)
                fail("Property " + prop->Name + " has no object");
            target = sub;
            Path.remove_prefix(dot + 1);
        }
    }

    void write(TPersistent* target, const TPropInfo& prop, const Value& value, int Line, const std::string& Context)
    {
        auto fail = [&](std::string_view Message) { throw readError(Line, Context, Message); };
        auto invalid = [&](const Value& v) { fail("Invalid property value " + describe(v)); };

        if (prop.Kind == TTypeKind::Class)
            fail("Cannot assign a value to object property " + prop.Name);
        // Handled ahead of the read-only test, because events are attached through BindEvent and
        // do not use Write.
        if (prop.Kind == TTypeKind::Method) {
            if (value.kind != ValueKind::Identifier)
                invalid(value);
            const TMethodInfo* method = FindMethodInfo(FRoot->ClassType(), value.text);
            if (method == nullptr)
                fail("Method " + clipped(value.text, maxQuotedValue) + " not found");
            // Both the handler's type and the event's type must agree before binding, since a
            // mismatched handler would be called with the wrong arguments.
            if (method->Type != prop.EventType || !prop.BindEvent)
                fail("Method " + method->Name + " does not match event " + prop.Name);
            guarded(Line, Context, [&] { prop.BindEvent(target, method->Make(FRoot)); });
            return;
        }
        if (!prop.Write)
            fail("Property " + prop.Name + " is read-only");

        // The type of the property, not the form of the value, decides which member is filled: Int
        // also carries booleans, enumeration ordinals and set bits.
        TPropValue out;
        switch (prop.Kind) {
        case TTypeKind::Integer: {
            std::int64_t v = 0;
            if (value.kind == ValueKind::Integer) {
                if (value.overflow)
                    fail("Value " + describe(value) + " out of range");
                v = value.integer;
            } else if (value.kind == ValueKind::Identifier && prop.Idents != nullptr) {
                // Named constants are accepted only where the property has a table of them;
                // without one, an identifier is an invalid value.
                std::optional<std::int64_t> named = prop.Idents->ValueOf(value.text);
                if (!named)
                    invalid(value);
                v = *named;
            } else {
                invalid(value);
            }
            // Unsigned 32-bit values (system colours such as $8000000F) wrap
            // to the signed value with the same bits.
            if (v < INT32_MIN || v > static_cast<std::int64_t>(UINT32_MAX))
                fail("Value " + describe(value) + " out of range");
            // Going through the unsigned type keeps the low 32 bits: $8000000F is 2147483663 and
            // becomes -2147483633, while -1 stays -1.
            out.Int = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
            break;
        }
        case TTypeKind::Float: out.Float = toFloat(value, fail, invalid); break;
        case TTypeKind::String:
            if (value.kind != ValueKind::String)
                invalid(value);
            out.Str = value.text;
            break;
        case TTypeKind::Ident:
            if (value.kind != ValueKind::Identifier)
                invalid(value);
            out.Str = value.text;
            break;
        case TTypeKind::Boolean:
            if (value.kind == ValueKind::Identifier && SameText(value.text, "True"))
                out.Int = 1;
            else if (value.kind == ValueKind::Identifier && SameText(value.text, "False"))
                out.Int = 0;
            else
                invalid(value);
            break;
        case TTypeKind::Enumeration: {
            // Names resolve within the property's own type only.
            const int ordinal = (value.kind == ValueKind::Identifier && prop.EnumType != nullptr)
                ? prop.EnumType->ValueOf(value.text)
                : -1;
            if (ordinal < 0)
                invalid(value);
            out.Int = ordinal;
            break;
        }
        case TTypeKind::Set: {
            if (value.kind != ValueKind::Set || prop.EnumType == nullptr)
                invalid(value);
            std::uint64_t bits = 0;
            for (const Value& item : value.items) {
                const int ordinal = prop.EnumType->ValueOf(item.text);
                if (ordinal < 0)
                    invalid(item);
                // Must precede the shift, as shifting a 64-bit value by 64 or more is undefined.
                if (ordinal >= 64)
                    fail("Set element " + item.text + " out of range");
                // Each name sets the bit of its ordinal: ordinals 0 and 2 give 1 | 4 = 5.
                // Repeating a name changes nothing, and an empty set is written as 0.
                bits |= std::uint64_t{1} << ordinal;
            }
            out.Int = static_cast<std::int64_t>(bits);
            break;
        }
        case TTypeKind::StringList:
            if (value.kind != ValueKind::List)
                invalid(value);
            // The list is collected completely before Write is called, so a bad item leaves the
            // property as it was. "()" writes an empty list.
            for (const Value& item : value.items) {
                if (item.kind != ValueKind::String)
                    invalid(item);
                out.List.push_back(item.text);
            }
            break;
        case TTypeKind::Class:
        case TTypeKind::Method: break; // handled above
        }
        // The one place where a converted value reaches the component; every conversion error has
        // been thrown before it.
        guarded(Line, Context, [&] { prop.Write(target, out); });
    }

    template <typename Fail, typename Invalid>
    static long double toFloat(const Value& value, Fail&& fail, Invalid&& invalid)
    {
        // Integer literals are welcome too, so "Value = 70" works for a Float property.
        if (value.kind != ValueKind::Integer && value.kind != ValueKind::Float)
            invalid(value);
        long double v = 0;
        // from_chars does not understand the $ prefix, so such literals use the integer already
        // converted by the lexer, and its overflow flag counts. Decimals skip that flag and are
        // parsed again from their text.
        if (value.text.find('$') != std::string::npos) {
            if (value.overflow)
                fail("Value " + describe(value) + " out of range");
            v = static_cast<long double>(value.integer);
        } else {
            const char* first = value.text.data();
            const char* last = first + value.text.size();
            const auto [end, ec] = std::from_chars(first, last, v);
            // The same error code covers both ends of the range, so the text has to tell them
            // apart: 1E5000 fails, while 1E-5000 becomes zero with its sign kept.
            if (ec == std::errc::result_out_of_range) {
                if (decimalTooLarge(value.text))
                    fail("Value " + describe(value) + " out of range");
                v = value.text.front() == '-' ? -0.0L : 0.0L; // below the smallest extended value
            } else if (ec != std::errc() || end != last) {
                invalid(value);
            }
        }
        // Where long double is wider than double, 1E400 converts without error above; this test
        // still refuses it, so the result always lies within the range of double.
        if (std::fabs(v) > static_cast<long double>(DBL_MAX))
            fail("Value " + describe(value) + " out of range");
        return v;
    }

    Lexer FLex;
    TComponent* FRoot = nullptr;
    int FRootLine = 1;
    // In header order; the pointers do not own the components, which belong to FRoot.
    std::vector<Created> FCreated;
    std::unordered_set<std::string> FNames; // upper case: names compare without case
};

} // namespace

// Registering a name again replaces its text in place, so a pointer obtained earlier from
// FindFormResource then shows the new text.
void RegisterFormResource(std::string_view Name, std::string Text) { resources()[upper(Name)] = std::move(Text); }

const std::string* FindFormResource(std::string_view Name)
{
    auto it = resources().find(upper(Name));
    return it == resources().end() ? nullptr : &it->second;
}

void ReadComponentText(std::string_view Text, TComponent* Root)
{
    if (Root == nullptr)
        throw EReadError("No component to read the definition into");
    checkSize(Text);
    Reader reader(Text);
    const Header header = reader.readRootHeader();
    bool matches = false;
    // Walks from Root's own class up through its ancestors, so a definition written for a base
    // class can be read into a descendant, but not the reverse. The comparison ignores case.
    for (TClass c = Root->ClassType(); c != nullptr && !matches; c = c->Parent)
        matches = SameText(c->Name, header.className);
    if (!matches)
        throw readError(header.line, contextName(header),
                        "Cannot read a " + clipped(header.className, maxQuotedValue) + " into a " + Root->ClassName());
    reader.readInto(Root, header);
}

TComponent* CreateComponentFromText(std::string_view Text, TComponent* Owner)
{
    checkSize(Text);
    Reader reader(Text);
    const Header header = reader.readRootHeader();
    const std::string context = contextName(header);
    // Stands outside the try block because there is no root to delete until it returns.
    TComponent* root = createComponent(componentClass(header, context), header, Owner, context);
    try {
        reader.readInto(root, header);
    } catch (...) {
        delete root; // and with it every component the text created
        throw;
    }
    return root;
}

void WritePropertyText(TComponent* Root, std::string_view Path, std::string_view Value)
{
    if (Root == nullptr)
        throw EReadError("No component to write the property of");
    checkSize(Value);
    TComponent* target = Root;
    std::string_view rest = Path;
    std::string context;
    if (const std::size_t dot = Path.find('.'); dot != std::string_view::npos) {
        // An owned component takes precedence over a property of Root with the same name.
        // "PBar1.Font.Style" becomes target PBar1 with the rest Font.Style; if no component is
        // called Font, "Font.Style" stays whole and is resolved on Root.
        if (TComponent* owned = Root->FindComponent(std::string(Path.substr(0, dot)))) {
            target = owned;
            rest = Path.substr(dot + 1);
            context = std::string(Path);
        }
    }
    if (target == Root)
        context = Root->DisplayName() + "." + std::string(Path);
    Reader reader(Value);
    // Writes straight to the live component: neither BeginLoading nor Loaded is called around it,
    // unlike when a definition is read.
    reader.writeProperty(Root, target, rest, context);
}
