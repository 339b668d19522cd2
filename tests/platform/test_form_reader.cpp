// The stored form definition reader: value syntax, write order, nested
// objects, fields, events, Loaded order, and its errors.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "FormReader.h"
#include "Forms.h"
#include "TypInfo.h"

namespace {

// The enumerators run 0, 1, 2 and the name list in EnumInfo follows the same order, so a new style
// has to go in at the same position in both.
enum TTestFrameStyle : std::uint8_t { fsFlat, fsRaised, fsLowered };
// The parameter has no name because its value is not used: overload resolution picks this table by
// the enumeration's type alone.
const TEnumInfo& EnumInfo(TTestFrameStyle)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TEnumInfo info{"TTestFrameStyle", "ReaderTest", {"fsFlat", "fsRaised", "fsLowered"}};
    return info;
}

using TValueEvent = std::function<void(TObject* Sender, int Value)>;

// Loaded calls of every test class, in order.
std::vector<std::string>& loadedLog()
{
    // A local static exists from the first call on, whichever component logs first. The list
    // outlives the single test, which is why SetUp has to empty it.
    static std::vector<std::string> log;
    return log;
}

// Joins items with '|', so {"a", "bc"} gives "a|bc" and an empty list gives "". The separator goes
// in only once some text is there, so an empty first item leaves no leading '|'.
std::string joined(const std::vector<std::string>& items)
{
    std::string s;
    for (const std::string& item : items)
        s += (s.empty() ? "" : "|") + item;
    return s;
}

// A sub-object whose writes land in its owner's log.
class TTestInner : public TPersistent {
    KVT_CLASS(TTestInner, TPersistent)
public:
    // Keeps a reference to the caller's vector, not a copy. That vector has to be constructed
    // before this object and has to outlive it.
    explicit TTestInner(std::vector<std::string>& Log) : FLog(Log)
    {
        // The font has no setter here, so its change notification is what puts a write in the log.
        // It records that something changed but not the value; tests check the style through
        // Font(). The lambda holds this, so the object must stay at its address.
        FFont.SetOnChange([this](TGraphicsObject*) { FLog.push_back("Inner.Font"); });
    }
    int Depth() const { return FDepth; }
    void SetDepth(int Value)
    {
        FDepth = Value;
        // Goes straight into the shared log and not through TRecorder::note, so writes to Depth
        // take their place in the order but are not checked for csLoading.
        FLog.push_back("Inner.Depth=" + std::to_string(Value));
    }
    // A const getter that hands out the mutable member: a path such as Inner.Font.Style changes
    // the font in place, and no setter is needed.
    TFont* Font() const { return const_cast<TFont*>(&FFont); }

private:
    std::vector<std::string>& FLog;
    int FDepth = 0;
    TFont FFont;
};

// Records every property write as "Name=value", in the order they come.
class TRecorder : public TComponent {
    KVT_CLASS(TRecorder, TComponent)
public:
    // FInner gets a reference to FWrites, which relies on FWrites being declared, and so
    // constructed, before it.
    explicit TRecorder(TComponent* AOwner) : TComponent(AOwner), FInner(FWrites)
    {
        // The lists are filled in place through their getters, so the change notification does the
        // logging, with the whole content after the change. The expected single entry "Lines=a|bc"
        // therefore also shows that two items arrive as one change, and "Lines=" that an empty
        // list still notifies.
        FLines.SetOnChange([this](TStrings* s) { note("Lines=" + joined(s->Items())); });
        FItems.SetOnChange([this](TStrings* s) { note("Items=" + joined(s->Items())); });
    }

    const std::vector<std::string>& Writes() const { return FWrites; }
    // Becomes true at the first write through note() without csLoading and is not reset
    // afterwards.
    bool WroteOutsideLoading() const { return FWroteOutsideLoading; }

    int Count() const { return FCount; }
    void SetCount(int Value)
    {
        FCount = Value;
        note("Count=" + std::to_string(Value));
    }
    long double Ratio() const { return FRatio; }
    void SetRatio(long double Value)
    {
        FRatio = Value;
        char text[64];
        // Without a precision, to_chars writes the shortest text that reads back as the same long
        // double, so an extended 0.1 gives "0.1", while one rounded to double on the way would
        // show more digits. It adds no terminator, so the returned pointer marks the end of the
        // text.
        const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
        note("Ratio=" + std::string(text, end));
    }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value)
    {
        FCaption = Value;
        note("Caption=" + Value);
    }
    bool Active() const { return FActive; }
    void SetActive(bool Value)
    {
        FActive = Value;
        // The bool is promoted to int, so the log shows 1 or 0.
        note("Active=" + std::to_string(Value));
    }
    TTestFrameStyle Frame() const { return FFrame; }
    void SetFrame(TTestFrameStyle Value)
    {
        FFrame = Value;
        // Logs the name from the enumeration's table, so FSLOWERED in the text comes out as
        // fsLowered.
        note("Frame=" + GetEnumName(Value));
    }
    TFontStyles Styles() const { return FStyles; }
    void SetStyles(TFontStyles Value)
    {
        FStyles = Value;
        // Logs the set as its bit mask: [fsBold, fsStrikeOut] gives 9, which is 1 for bit 0 plus 8
        // for bit 3, and an empty set gives 0.
        note("Styles=" + std::to_string(Value.Bits()));
    }
    TColor Colour() const { return FColour; }
    void SetColour(TColor Value)
    {
        FColour = Value;
        note("Colour=" + std::to_string(Value));
    }
    const std::string& Link() const { return FLink; }
    void SetLink(const std::string& Value)
    {
        FLink = Value;
        note("Link=" + Value);
    }
    TStrings* Lines() const { return const_cast<TStrings*>(&FLines); }
    TStrings* Items() const { return const_cast<TStrings*>(&FItems); }
    TTestInner* Inner() const { return const_cast<TTestInner*>(&FInner); }
    int Fail() const { return 0; }
    void SetFail(int) { throw EInvalidOperation("Fail refused"); }

    void SetOnPing(TNotifyEvent Handler) { FOnPing = std::move(Handler); }
    void SetOnValue(TValueEvent Handler) { FOnValue = std::move(Handler); }
    // Calls the handler without testing for one, so OnPing has to be bound first. The same holds
    // for SendValue, where an empty std::function would throw std::bad_function_call.
    void Ping() { FOnPing(this); }
    void SendValue(int Value) { FOnValue(this, Value); }

    void Loaded() override
    {
        TComponent::Loaded();
        // The entry is the component's name, so the expected log also requires that the reader has
        // set the name before it calls Loaded.
        loadedLog().push_back(Name());
    }

private:
    void note(std::string Write)
    {
        // Runs at the moment of the write, since the state seen after reading would no longer tell
        // whether csLoading was set then.
        if (!ComponentState().Contains(csLoading))
            FWroteOutsideLoading = true;
        FWrites.push_back(std::move(Write));
    }

    // Must stay declared ahead of FInner, which holds a reference to it: members are constructed
    // in this order and destroyed in reverse.
    std::vector<std::string> FWrites;
    bool FWroteOutsideLoading = false;
    int FCount = 0;
    long double FRatio = 0;
    std::string FCaption;
    bool FActive = false;
    TTestFrameStyle FFrame = fsFlat;
    TFontStyles FStyles;
    TColor FColour = clBlack;
    std::string FLink;
    TStrings FLines, FItems;
    TTestInner FInner;
    TNotifyEvent FOnPing;
    TValueEvent FOnValue;
};

// A container for nesting tests. It adds no properties of its own; its one override logs the
// Loaded call.
class TTestPanel : public TWinControl {
    KVT_CLASS(TTestPanel, TWinControl)
public:
    explicit TTestPanel(TComponent* AOwner) : TWinControl(AOwner) {}
    void Loaded() override
    {
        TWinControl::Loaded();
        loadedLog().push_back(Name());
    }
};

// The root for the binding tests: the reader fills its component fields by name and connects
// events in the text to its handlers, which append to Calls so that a test can compare who was
// called and in what order.
class TTestForm : public TForm {
    KVT_CLASS(TTestForm, TForm)
public:
    explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}

    // Null until a component of the same name is created under this form. The pointer does not own
    // it; the form does, through its component list. A component of another class is refused, as
    // the row "Field Rec1 of TTestForm cannot hold a TTestPanel" shows.
    TTestPanel* Panel1 = nullptr;
    TRecorder* Rec1 = nullptr;
    std::vector<std::string> Calls;

    // The static_cast requires a sender that is a TComponent, which holds here because the senders
    // are the form itself and recorders.
    void FormShow(TObject* Sender) { Calls.push_back("FormShow:" + static_cast<TComponent*>(Sender)->Name()); }
    void RecPing(TObject* Sender) { Calls.push_back("RecPing:" + static_cast<TComponent*>(Sender)->Name()); }
    // Takes an extra argument, so it fits OnValue but not OnShow; the error table uses that for
    // "Method RecValue does not match event OnShow".
    void RecValue(TObject* Sender, int Value)
    {
        Calls.push_back("RecValue:" + static_cast<TComponent*>(Sender)->Name() + ":" + std::to_string(Value));
    }

    void Loaded() override
    {
        TForm::Loaded();
        // Logs the component count to prove the timing: the root's Loaded must find the nested
        // components already created, not just the ones read so far.
        loadedLog().push_back(Name() + " with " + std::to_string(ComponentCount()) + " components");
    }
};

void registerTestClasses()
{
    // Not marked Creatable, because a TTestInner exists only inside a recorder and is reached
    // through it, as in Inner.Depth.
    RegisterClassInfo(TClassTable<TTestInner>()
                          .Int("Depth", &TTestInner::Depth, &TTestInner::SetDepth)
                          .Object("Font", &TTestInner::Font)
                          .Done());
    // Together the entries cover the value kinds under test. Colour passes a table of identifiers
    // and so accepts clLime, which Count, the same kind without a table, rejects. Lines as a
    // StringList takes its value directly, "Lines = (...)", while Items as an Object needs the
    // path "Items.Strings".
    RegisterClassInfo(TClassTable<TRecorder>()
                          .Creatable()
                          .Int("Count", &TRecorder::Count, &TRecorder::SetCount)
                          .Float("Ratio", &TRecorder::Ratio, &TRecorder::SetRatio)
                          .String("Caption", &TRecorder::Caption, &TRecorder::SetCaption)
                          .Bool("Active", &TRecorder::Active, &TRecorder::SetActive)
                          .Enum("Frame", &TRecorder::Frame, &TRecorder::SetFrame)
                          .Set("Styles", &TRecorder::Styles, &TRecorder::SetStyles)
                          .Int("Colour", &TRecorder::Colour, &TRecorder::SetColour, &ColorIdents())
                          .Ident("Link", &TRecorder::Link, &TRecorder::SetLink)
                          .StringList("Lines", &TRecorder::Lines)
                          .Object("Items", &TRecorder::Items)
                          .Object("Inner", &TRecorder::Inner)
                          .Int("Fail", &TRecorder::Fail, &TRecorder::SetFail)
                          .Event("OnPing", &TRecorder::SetOnPing)
                          .Event("OnValue", &TRecorder::SetOnValue)
                          .Done());
    // The table is empty, so properties the tests set on a panel, such as Font.Size, come from its
    // ancestors.
    RegisterClassInfo(TClassTable<TTestPanel>().Creatable().Done());
    RegisterClassInfo(TClassTable<TTestForm>()
                          .Creatable()
                          .Field("Panel1", &TTestForm::Panel1)
                          .Field("Rec1", &TTestForm::Rec1)
                          .Method("FormShow", &TTestForm::FormShow)
                          .Method("RecPing", &TTestForm::RecPing)
                          .Method("RecValue", &TTestForm::RecValue)
                          .Done());
}

class FormReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The comma operator turns the void call into an initialiser, and the local static makes
        // it run once per process, even when the suite is set up again for a repeated run.
        static const bool registered = (registerTestClasses(), true);
        (void)registered;
    }
    void SetUp() override { loadedLog().clear(); }

    template <typename T = TComponent>
    static std::unique_ptr<T> create(const std::string& Text)
    {
        // There is no owner, so the caller has to delete the component; the unique_ptr below does
        // so. If reading throws, nothing is returned and the exception passes on to the test.
        TComponent* c = CreateComponentFromText(Text, nullptr);
        // A component of another class than T is deleted here and the result is null, which is why
        // tests check the pointer before using it.
        auto* typed = dynamic_cast<T*>(c);
        if (typed == nullptr)
            delete c;
        return std::unique_ptr<T>(typed);
    }

    // The message of the EReadError that Action throws, or a failure.
    template <typename F>
    static std::string readErrorOf(F&& Action)
    {
        try {
            Action();
        } catch (const EReadError& e) {
            return e.Message();
        }
        // Reached when Action returns normally. Other exception types are not caught above and
        // fail the test themselves.
        return "(no error)";
    }
};

TEST_F(FormReaderTest, EveryValueSyntaxReachesTheWriter)
{
    struct Row {
        const char* body;
        std::vector<std::string> writes;
    };
    // Some numbers need working out. 4294967295 fills 32 bits and reads as -1; $8000000F is
    // 2147483663, less 2^32 is -2147483633. 1e-5000 is too small even for extended and becomes 0.
    // #55357#56832 is a surrogate pair: 61 * 1024 + 512 + 65536 = 128512, which is U+1F600.
    const Row rows[] = {
        {"Count = 42", {"Count=42"}},
        {"Count = -2147483648", {"Count=-2147483648"}},
        {"Count = 4294967295", {"Count=-1"}},
        {"Count = $00FF00", {"Count=65280"}},
        {"Count = $ff", {"Count=255"}},
        {"Count = $8000000F", {"Count=-2147483633"}},
        {"Colour = clLime", {"Colour=65280"}},
        {"Colour = CLBTNFACE", {"Colour=" + std::to_string(clBtnFace)}},
        {"Ratio = 70", {"Ratio=70"}},
        {"Ratio = 70.000000000000000000", {"Ratio=70"}},
        {"Ratio = -0.25", {"Ratio=-0.25"}},
        {"Ratio = $10", {"Ratio=16"}},
        {"Ratio = 1.0E+300", {"Ratio=1e+300"}},
        {"Ratio = 1.5E-10", {"Ratio=1.5e-10"}},
        // Parsed as extended: through double, 0.1 would come out as 0.1000000000000000055511.
        {"Ratio = 0.1", {"Ratio=0.1"}},
        {"Ratio = 1e-5000", {"Ratio=0"}},
        {"Caption = 'It''s'", {"Caption=It's"}},
        {"Caption = ''", {"Caption="}},
        {"Caption = 'a'#13#10'b'", {"Caption=a\r\nb"}},
        {"Caption = 'abc' +\n    'def' +\r\n'ghi'", {"Caption=abcdefghi"}},
        {"Caption = #8364' 5'", {"Caption=\u20AC 5"}},
        {"Caption = #$41#66", {"Caption=AB"}},
        {"Caption = #55357#56832", {"Caption=\U0001F600"}},
        {"Caption = 'na\xC3\xAFve'", {"Caption=na\xC3\xAFve"}},
        {"Active = True\nActive = false", {"Active=1", "Active=0"}},
        {"Frame = fsRaised\nFrame = FSLOWERED", {"Frame=fsRaised", "Frame=fsLowered"}},
        {"Styles = []", {"Styles=0"}},
        {"Styles = [fsBold, fsStrikeOut]", {"Styles=9"}},
        {"Link = Form2.Button1", {"Link=Form2.Button1"}},
        {"Lines = (\n  'a'\n  'b' +\n  'c')", {"Lines=a|bc"}},
        {"Lines = ()", {"Lines="}},
        {"Items.Strings = ('x' 'y')", {"Items=x|y"}},
        {"Inner.Depth = 3\r\nCount = 1\r\n", {"Inner.Depth=3", "Count=1"}},
        {"Count=1 Caption='x'", {"Count=1", "Caption=x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        auto rec = create<TRecorder>(std::string("object Rec1: TRecorder\n") + row.body + "\nend\n");
        // An ASSERT leaves the whole test function, so a null here also skips the remaining rows,
        // while a failed EXPECT goes on to the next row.
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Writes(), row.writes);
        EXPECT_FALSE(rec->WroteOutsideLoading());
    }
}

TEST_F(FormReaderTest, WritesComeInStoredOrderThroughSubObjects)
{
    // Count appears twice on purpose: both writes must be logged, in their places, and not merged
    // into the last value. The text also begins with "inherited", which is accepted where the
    // other tests have "object".
    auto rec = create<TRecorder>(R"(inherited Rec1: TRecorder
  Count = 1
  Inner.Font.Style = [fsItalic]
  Caption = 'first'
  Inner.Depth = 2
  Count = 2
end)");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Writes(),
              (std::vector<std::string>{"Count=1", "Inner.Font", "Caption=first", "Inner.Depth=2", "Count=2"}));
    EXPECT_EQ(rec->Inner()->Font()->Style(), TFontStyles{fsItalic});
    EXPECT_EQ(rec->Name(), "Rec1");
}

TEST_F(FormReaderTest, NestedObjectsAreOwnedParentedAndBound)
{
    // The text nests to three levels and mixes in two variations: "recping" in lower case must
    // still find RecPing, and the [3] after a class name must be accepted.
    auto form = create<TTestForm>(R"(object Form1: TTestForm
  Caption = 'Reader'
  Font.Color = clRed
  OnShow = FormShow
  object Panel1: TTestPanel
    Font.Size = 12
    object Rec1: TRecorder
      OnPing = RecPing
      OnValue = RecValue
    end
    object Inner1: TTestPanel
    end
  end
  object Rec2: TRecorder [3]
    OnPing = recping
  end
end)");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->Caption(), "Reader");

    // Components come in the order their object lines appear, so Rec1 and Inner1, nested in
    // Panel1, stand before Rec2.
    ASSERT_EQ(form->ComponentCount(), 4);
    const char* names[] = {"Panel1", "Rec1", "Inner1", "Rec2"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form->Components(i)->Name(), names[i]);
        // The owner is the root at any depth; nesting decides the Parent instead, which is Panel1
        // for Inner1.
        EXPECT_EQ(form->Components(i)->Owner(), form.get());
        EXPECT_FALSE(form->Components(i)->ComponentState().Contains(csLoading));
    }
    EXPECT_EQ(form->Panel1, form->Components(0));
    EXPECT_EQ(form->Rec1, form->Components(1));

    auto* inner1 = dynamic_cast<TTestPanel*>(form->Components(2));
    ASSERT_NE(inner1, nullptr);
    EXPECT_EQ(form->Panel1->Parent(), form.get());
    EXPECT_EQ(inner1->Parent(), form->Panel1);
    // Parented before its own properties: the panel took the form's colour
    // and then set its own size, and its child followed both.
    EXPECT_EQ(form->Panel1->Font()->Color(), clRed);
    EXPECT_EQ(form->Panel1->Font()->Size(), 12);
    EXPECT_EQ(inner1->Font()->Color(), clRed);
    EXPECT_EQ(inner1->Font()->Size(), 12);

    form->Rec1->Ping();
    form->Rec1->SendValue(7);
    dynamic_cast<TRecorder*>(form->Components(3))->Ping();
    // Show fires OnShow and so adds the last entry to Calls; Hide must add none.
    form->Show();
    form->Hide();
    EXPECT_EQ(form->Calls,
              (std::vector<std::string>{"RecPing:Rec1", "RecValue:Rec1:7", "RecPing:Rec2", "FormShow:Form1"}));

    // Root first, once every component exists; then in creation order.
    EXPECT_EQ(loadedLog(), (std::vector<std::string>{"Form1 with 4 components", "Panel1", "Rec1", "Inner1", "Rec2"}));
}

TEST_F(FormReaderTest, ReadsIntoAnExistingRootOfTheClassOrADescendant)
{
    TComponent owner(nullptr);
    // Not held in a smart pointer because owner deletes it when the test ends.
    auto* form = new TTestForm(&owner);
    // The text names TForm while the root is a TTestForm, a descendant, and that is allowed. The
    // fields of the actual class are still bound, and the name in the text becomes the root's
    // name.
    ReadComponentText("object MainForm: TForm\n  Caption = 'Base'\n  object Rec1: TRecorder\n  end\nend", form);
    EXPECT_EQ(form->Name(), "MainForm");
    EXPECT_EQ(form->Caption(), "Base");
    EXPECT_EQ(form->Rec1, form->FindComponent("Rec1"));
    EXPECT_EQ(loadedLog(), (std::vector<std::string>{"MainForm with 1 components", "Rec1"}));

    // The opposite direction fails: a plain TForm lacks what a TTestForm definition may refer to.
    TForm plain(nullptr);
    EXPECT_EQ(readErrorOf([&] { ReadComponentText("object Form1: TTestForm\nend", &plain); }),
              "Line 1: Error reading Form1: Cannot read a TTestForm into a TForm");
}

TEST_F(FormReaderTest, FailureHalfwayLeavesCreatedComponentsWithTheRoot)
{
    auto form = std::make_unique<TTestForm>(nullptr);
    const std::string message = readErrorOf([&] {
        ReadComponentText(R"(object Form1: TTestForm
  object Panel1: TTestPanel
    object Rec1: TRecorder
      Count = 1
      Frame = fsBold
    end
  end
end)",
                          form.get());
    });
    EXPECT_EQ(message, "Line 5: Error reading Rec1.Frame: Invalid property value fsBold");
    // Reading does not roll back: components created before the error remain owned by the form,
    // fields already bound stay bound, and Count keeps its value. Loaded, however, is called on
    // none of them.
    ASSERT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->Rec1, form->Components(1));
    EXPECT_EQ(form->Rec1->Writes(), std::vector<std::string>{"Count=1"});
    EXPECT_TRUE(loadedLog().empty());
    // The form deletes both; the sanitizer reports anything left over.
}

TEST_F(FormReaderTest, ErrorsNameTheLineComponentAndProperty)
{
    auto nested = [](int Depth) {
        std::string text;
        for (int i = 0; i < Depth; ++i)
            text += "object P" + std::to_string(i) + ": TTestPanel\n";
        for (int i = 0; i < Depth; ++i)
            text += "end\n";
        return text;
    };
    auto rec = [](const std::string& Body) { return "object Rec1: TRecorder\n" + Body + "\nend\n"; };
    struct Row {
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        // Structure
        {"", "Line 1: Expected 'object'"},
        {"\n\n  objekt Rec1: TRecorder\nend", "Line 3: Expected 'object'"},
        {"object Rec1 TRecorder\nend", "Line 1: Error reading Rec1: Class Rec1 not found"},
        {"object Rec1: 5\nend", "Line 1: Class name expected"},
        {"object : TRecorder\nend", "Line 1: Component name expected"},
        {"object Rec1: TRecorder\n  Count = 1\n", "Line 3: Error reading Rec1: Unexpected end of text"},
        {"object Rec1: TRecorder\nend\nend", "Line 3: Unexpected text after the end of the definition"},
        {rec("  Count 5"), "Line 2: Error reading Rec1.Count: '=' expected"},
        {rec("  Count ="), "Line 2: Error reading Rec1.Count: Invalid property value end"},
        {rec("  = 5"), "Line 2: Error reading Rec1: Property name expected"},
        {nested(64), ""},
        {nested(65), "Line 65: Error reading P63: Objects are nested more than 64 levels deep"},
        // Classes and names
        {"object Form1: TFoo\nend", "Line 1: Error reading Form1: Class TFoo not found"},
        {"object Form1: TTestForm\n  Caption = 'x'\n  object Foo1: TFoo\n  end\nend",
         "Line 3: Error reading Form1: Class TFoo not found"},
        {"object C1: TControl\nend", "Line 1: Error reading C1: Class TControl cannot be created"},
        {"object Form1: TForm\n  object F: TFont\n  end\nend",
         "Line 2: Error reading Form1: Class TFont is not a component"},
        {"object Form1: TTestForm\n  object Rec1: TTestPanel\n  end\nend",
         "Line 2: Error reading Rec1: Field Rec1 of TTestForm cannot hold a TTestPanel"},
        {"object Form1: TTestForm\n  object A: TRecorder\n  end\n  object a: TRecorder\n  end\nend",
         "Line 4: Error reading Form1: A component named a already exists"},
        // A long name is cut where messages name it, for each property after it
        {"object " + std::string(300, 'N') + ": TRecorder\n  Colr = 1\nend",
         "Line 2: Error reading " + std::string(255, 'N') + "....Colr: Property Colr does not exist"},
        // Properties and values
        {rec("  Colr = 1"), "Line 2: Error reading Rec1.Colr: Property Colr does not exist"},
        {rec("  Inner.Dept = 1"), "Line 2: Error reading Rec1.Inner.Dept: Property Dept does not exist"},
        {rec("  Count.Size = 1"), "Line 2: Error reading Rec1.Count.Size: Property Count has no properties of its own"},
        {rec("  Inner = 5"), "Line 2: Error reading Rec1.Inner: Cannot assign a value to object property Inner"},
        {rec("  Frame = fsBold"), "Line 2: Error reading Rec1.Frame: Invalid property value fsBold"},
        {"object Form1: TForm\n  BorderStyle = bsSolid\nend",
         "Line 2: Error reading Form1.BorderStyle: Invalid property value bsSolid"},
        {rec("  Styles = [fsBold, fsRaised]"), "Line 2: Error reading Rec1.Styles: Invalid property value fsRaised"},
        {rec("  Styles = fsBold"), "Line 2: Error reading Rec1.Styles: Invalid property value fsBold"},
        {rec("  Styles = [fsBold fsItalic]"), "Line 2: Error reading Rec1.Styles: ',' or ']' expected"},
        {rec("  Count = 4294967296"), "Line 2: Error reading Rec1.Count: Value 4294967296 out of range"},
        {rec("  Count = -2147483649"), "Line 2: Error reading Rec1.Count: Value -2147483649 out of range"},
        {rec("  Count = $1FFFFFFFF"), "Line 2: Error reading Rec1.Count: Value $1FFFFFFFF out of range"},
        {rec("  Count = 123456789012345678901234567890"), "Value 123456789012345678901234567890 out of range"},
        // Past 2^64, where the digits would wrap to a small value
        {rec("  Count = $10000000000000000140"),
         "Line 2: Error reading Rec1.Count: Value $10000000000000000140 out of range"},
        {rec("  Count = -$10000000000000000001"), "Value -$10000000000000000001 out of range"},
        {rec("  Ratio = $10000000000000000140"),
         "Line 2: Error reading Rec1.Ratio: Value $10000000000000000140 out of range"},
        {rec("  Count = 1.5"), "Line 2: Error reading Rec1.Count: Invalid property value 1.5"},
        {rec("  Count = clLime"), "Line 2: Error reading Rec1.Count: Invalid property value clLime"},
        {rec("  Colour = clLimey"), "Line 2: Error reading Rec1.Colour: Invalid property value clLimey"},
        {rec("  Ratio = 1.0E+309"), "Line 2: Error reading Rec1.Ratio: Value 1.0E+309 out of range"},
        {rec("  Ratio = 1E99999999999999999999"), "Value 1E99999999999999999999 out of range"},
        {rec("  Ratio = NaN"), "Line 2: Error reading Rec1.Ratio: Invalid property value NaN"},
        {rec("  Caption = Hello"), "Line 2: Error reading Rec1.Caption: Invalid property value Hello"},
        {rec("  Link = 'Button1'"), "Line 2: Error reading Rec1.Link: Invalid property value 'Button1'"},
        {rec("  Active = Yes"), "Line 2: Error reading Rec1.Active: Invalid property value Yes"},
        {rec("  Lines = ('a' 1)"), "Line 2: Error reading Rec1.Lines: Invalid property value 1"},
        {rec("  Lines = ('a' [b])"), "Line 2: Error reading Rec1.Lines: List item or ')' expected"},
        {rec("  Lines = ('a'"), "Line 4: Error reading Rec1.Lines: Unexpected end of text"},
        {rec("  Fail = 1"), "Line 2: Error reading Rec1.Fail: Fail refused"},
        // Events
        {"object Form1: TTestForm\n  OnShow = FormShwo\nend",
         "Line 2: Error reading Form1.OnShow: Method FormShwo not found"},
        {"object Form1: TTestForm\n  OnShow = RecValue\nend",
         "Line 2: Error reading Form1.OnShow: Method RecValue does not match event OnShow"},
        {"object Form1: TTestForm\n  OnShow = 'FormShow'\nend",
         "Line 2: Error reading Form1.OnShow: Invalid property value 'FormShow'"},
        // Tokens
        {rec("  Caption = 'abc"), "Line 2: Error reading Rec1.Caption: Unterminated string"},
        {rec("  Caption = 'abc\n'"), "Line 2: Error reading Rec1.Caption: Unterminated string"},
        {rec("  Caption = 'a' +\n  Count = 1"), "Line 3: Error reading Rec1.Caption: String expected after '+'"},
        {rec("  Caption = #1114112"), "Line 2: Error reading Rec1.Caption: Invalid character code"},
        {rec("  Caption = #99999999999999999999"), "Line 2: Error reading Rec1.Caption: Invalid character code"},
        {rec("  Caption = #55357'x'"), "Line 2: Error reading Rec1.Caption: Invalid character code"},
        {rec("  Caption = #56832"), "Line 2: Error reading Rec1.Caption: Invalid character code"},
        {rec("  Caption = #"), "Line 2: Error reading Rec1.Caption: Invalid character code"},
        {rec("  Count = 12abc"), "Line 2: Error reading Rec1.Count: Invalid number"},
        {rec("  Count = $"), "Line 2: Error reading Rec1.Count: Invalid number"},
        {rec("  Ratio = 1.5E"), "Line 2: Error reading Rec1.Ratio: Invalid number"},
        {rec("  Count = @"), "Line 2: Error reading Rec1.Count: Invalid character '@'"},
        {rec("  Count = 1 // note"), "Line 2: Error reading Rec1: Invalid character '/'"},
        {rec(std::string("  Count = \0", 11)), "Line 2: Error reading Rec1.Count: Invalid character #$00"},
        {rec("  Data = {\n  0A0B}"), "Line 2: Error reading Rec1.Data: Binary data is not supported"},
        {rec("  Items = <\n  item\n  end>"), "Line 2: Error reading Rec1.Items: Collections are not supported"},
        {std::string(MaxDefinitionSize + 1, ' '), "larger than the limit"},
    };
    for (const Row& row : rows) {
        // Cuts the trace because the last row is longer than MaxDefinitionSize.
        SCOPED_TRACE(row.text.substr(0, 200));
        const std::string message = readErrorOf([&] { create(row.text); });
        // Rows without an expected message need an exact comparison, since searching for an empty
        // string succeeds in any message. The others may give just a part of the message.
        if (row.expected.empty())
            EXPECT_EQ(message, "(no error)");
        else
            EXPECT_NE(message.find(row.expected), std::string::npos) << message;
    }
}

TEST_F(FormReaderTest, WritePropertyTextUsesTheSameValuesAndErrors)
{
    auto form = create<TTestForm>("object Form1: TTestForm\n  object Rec1: TRecorder\n  end\nend");
    ASSERT_NE(form, nullptr);

    WritePropertyText(form.get(), "Caption", "'Hello' + ' there'");
    WritePropertyText(form.get(), "Rec1.Inner.Font.Style", "[fsBold]");
    WritePropertyText(form.get(), "Rec1.Count", "$8000000F");
    // The method is looked up in the root form, not in Rec1: RecPing is registered for TTestForm.
    WritePropertyText(form.get(), "Rec1.OnPing", "RecPing");
    EXPECT_EQ(form->Caption(), "Hello there");
    EXPECT_EQ(form->Rec1->Inner()->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(form->Rec1->Count(), -2147483633);
    form->Rec1->Ping();
    EXPECT_EQ(form->Calls, std::vector<std::string>{"RecPing:Rec1"});

    struct Row {
        const char* path;
        const char* value;
        const char* expected;
    };
    // The value stands alone, so the line is 1 throughout. A leading component name replaces the
    // root's in the message, as in Rec1.Colr; Rec2 matches no component and is taken as a property
    // of the root, giving Form1.Rec2.Count.
    const Row rows[] = {
        {"Rec1.Colr", "1", "Line 1: Error reading Rec1.Colr: Property Colr does not exist"},
        {"Colr", "1", "Line 1: Error reading Form1.Colr: Property Colr does not exist"},
        {"Rec2.Count", "1", "Line 1: Error reading Form1.Rec2.Count: Property Rec2 does not exist"},
        {"Rec1.Frame", "fsBold", "Line 1: Error reading Rec1.Frame: Invalid property value fsBold"},
        {"Rec1.OnPing", "Nothing", "Line 1: Error reading Rec1.OnPing: Method Nothing not found"},
        {"Caption", "'a' 'b'", "Line 1: Error reading Form1.Caption: Unexpected text after the value"},
        {"Caption", "", "Line 1: Error reading Form1.Caption: Unexpected end of text"},
        {"Rec1.Fail", "1", "Line 1: Error reading Rec1.Fail: Fail refused"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Compares the whole message, where the table of reading errors looks for a part.
        EXPECT_EQ(readErrorOf([&] { WritePropertyText(form.get(), row.path, row.value); }), row.expected);
    }
}

TEST_F(FormReaderTest, ResourcesAreFoundWithoutRegardToCase)
{
    RegisterFormResource("TReaderTestForm", "object A: TForm\nend");
    // The result points to the registered text, or is null for an unknown name, so it is checked
    // before it is dereferenced.
    const std::string* text = FindFormResource("TREADERTESTFORM");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "object A: TForm\nend");
    EXPECT_EQ(FindFormResource("TNoSuchForm"), nullptr);
}

} // namespace
