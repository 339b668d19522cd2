// Pens and brushes, and the registration of the graphics objects' published
// properties.
#include "Graphics.h"

#include "Registration.h"

// Pen and brush setters store a value that differs from the current one and then call Changed,
// which passes the object to its FOnChange handler. Assign copies the fields directly and notifies
// once at the end. The EnumInfo overloads supply the names of the style values, and
// registerGraphicsClasses ties property names to getters and setters, so it must run before those
// tables can be looked up.
const TEnumInfo& EnumInfo(TPenStyle)
{
    static const TEnumInfo info{
        "TPenStyle",
        "Graphics",
        {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
    return info;
}

// The unnamed argument serves just to pick the overload by type; its value is ignored.
const TEnumInfo& EnumInfo(TBrushStyle)
{
    static const TEnumInfo info{
        "TBrushStyle",
        "Graphics",
        {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"}};
    return info;
}

void TGraphicsObject::Changed()
{
    // The handler runs before the setter returns and already sees the new value; without one, the
    // change is silent.
    if (FOnChange)
        FOnChange(this);
}

void TPen::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value;
        Changed();
    }
}

void TPen::SetWidth(int Value)
{
    // A negative width is dropped without an error or a notification: at width 1, setting -2
    // leaves 1. Zero is accepted.
    if (Value >= 0 && FWidth != Value) {
        FWidth = Value;
        Changed();
    }
}

void TPen::SetStyle(TPenStyle Value)
{
    if (FStyle != Value) {
        FStyle = Value;
        Changed();
    }
}

void TPen::Assign(TPersistent* Source)
{
    // A null source or one that is not a pen fails the cast and goes to the inherited Assign.
    if (auto* pen = dynamic_cast<TPen*>(Source)) {
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        // One call covers all three fields, and it comes even when the source held equal values.
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (FStyle != Value) {
        FStyle = Value;
        Changed();
    }
}

void TBrush::Assign(TPersistent* Source)
{
    // FOnChange is not copied, so the brush keeps its own handler.
    if (auto* brush = dynamic_cast<TBrush*>(Source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// ---------------------------------------------------------------- registration

void registerGraphicsClasses()
{
    RegisterClassInfo(TClassTable<TFont>()
                          .Int("Charset", &TFont::Charset, &TFont::SetCharset, &CharsetIdents())
                          .Int("Color", &TFont::Color, &TFont::SetColor, &ColorIdents())
                          .Int("Height", &TFont::Height, &TFont::SetHeight)
                          .String("Name", &TFont::Name, &TFont::SetName)
                          .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch)
                          .Int("Size", &TFont::Size, &TFont::SetSize)
                          .Set("Style", &TFont::Style, &TFont::SetStyle)
                          .Done());
    // Width is registered with its setter, not its field, so writes through that setter keep the
    // check for negatives.
    RegisterClassInfo(TClassTable<TPen>()
                          .Int("Color", &TPen::Color, &TPen::SetColor, &ColorIdents())
                          .Int("Width", &TPen::Width, &TPen::SetWidth)
                          .Enum("Style", &TPen::Style, &TPen::SetStyle)
                          .Done());
    RegisterClassInfo(TClassTable<TBrush>()
                          .Int("Color", &TBrush::Color, &TBrush::SetColor, &ColorIdents())
                          .Enum("Style", &TBrush::Style, &TBrush::SetStyle)
                          .Done());
}
