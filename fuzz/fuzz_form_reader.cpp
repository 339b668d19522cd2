// libFuzzer target for the stored form definition reader.
//
// Input: the bytes are the definition text, read with CreateComponentFromText
// and no owner. A malformed definition must end in EReadError, the reader's
// one error class (it wraps the components' own framework errors); anything
// else that escapes, or any crash, leak or undefined behaviour, is a bug. A small component class with one property of
// every kind and a form class with a field and handlers give the reader's
// value conversions and event binding something to reach.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FormReader.h"
#include "Forms.h"
#include "TypInfo.h"

namespace {

enum TFuzzKind : std::uint8_t { fkOne, fkTwo, fkThree };
const TEnumInfo& EnumInfo(TFuzzKind)
{
    static const TEnumInfo info{"TFuzzKind", "FuzzFormReader", {"fkOne", "fkTwo", "fkThree"}};
    return info;
}

class TFuzzComponent : public TComponent {
    KVT_CLASS(TFuzzComponent, TComponent)
public:
    explicit TFuzzComponent(TComponent* AOwner) : TComponent(AOwner) {}

    int Number() const { return FNumber; }
    void SetNumber(int Value) { FNumber = Value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { FText = Value; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool Value) { FFlag = Value; }
    TFuzzKind Kind() const { return FKind; }
    void SetKind(TFuzzKind Value) { FKind = Value; }
    TSet<TFuzzKind> Kinds() const { return FKinds; }
    void SetKinds(TSet<TFuzzKind> Value) { FKinds = Value; }
    TColor Colour() const { return FColour; }
    void SetColour(TColor Value) { FColour = Value; }
    const std::string& Link() const { return FLink; }
    void SetLink(const std::string& Value) { FLink = Value; }
    TStrings* Lines() const { return const_cast<TStrings*>(&FLines); }
    TFont* Font() const { return const_cast<TFont*>(&FFont); }
    void SetOnPing(TNotifyEvent Handler) { FOnPing = std::move(Handler); }

private:
    int FNumber = 0;
    double FRatio = 0;
    std::string FText;
    bool FFlag = false;
    TFuzzKind FKind = fkOne;
    TSet<TFuzzKind> FKinds;
    TColor FColour = clBlack;
    std::string FLink;
    TStrings FLines;
    TFont FFont;
    TNotifyEvent FOnPing;
};

class TFuzzForm : public TForm {
    KVT_CLASS(TFuzzForm, TForm)
public:
    explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {}
    TFuzzComponent* Comp1 = nullptr;
    void Ping(TObject*) {}
    void Value(TObject*, int) {}
};

void registerFuzzClasses()
{
    RegisterClassInfo(TClassTable<TFuzzComponent>()
                          .Creatable()
                          .Int("Number", &TFuzzComponent::Number, &TFuzzComponent::SetNumber)
                          .Float("Ratio", &TFuzzComponent::Ratio, &TFuzzComponent::SetRatio)
                          .String("Text", &TFuzzComponent::Text, &TFuzzComponent::SetText)
                          .Bool("Flag", &TFuzzComponent::Flag, &TFuzzComponent::SetFlag)
                          .Enum("Kind", &TFuzzComponent::Kind, &TFuzzComponent::SetKind)
                          .Set("Kinds", &TFuzzComponent::Kinds, &TFuzzComponent::SetKinds)
                          .Int("Colour", &TFuzzComponent::Colour, &TFuzzComponent::SetColour, &ColorIdents())
                          .Ident("Link", &TFuzzComponent::Link, &TFuzzComponent::SetLink)
                          .Object("Items", &TFuzzComponent::Lines)
                          .StringList("Lines", &TFuzzComponent::Lines)
                          .Object("Font", &TFuzzComponent::Font)
                          .Event("OnPing", &TFuzzComponent::SetOnPing)
                          .Done());
    RegisterClassInfo(TClassTable<TFuzzForm>()
                          .Creatable()
                          .Field("Comp1", &TFuzzForm::Comp1)
                          .Method("Ping", &TFuzzForm::Ping)
                          .Method("Value", &TFuzzForm::Value)
                          .Done());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Forms make native windows, so an application must exist; offscreen
    // needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    registerFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        delete CreateComponentFromText(text, nullptr);
    } catch (const EReadError&) {
        // A rejected definition.
    }
    return 0;
}
