/*
 * Forwards the settings controls of the demo window to PBar1 and computes two colour patterns, the
 * curtains, for its colour map. The handlers keep no state of their own: each reads a control and
 * passes the value to a bar, so controls and bars hold all the settings. RegisterMainForm has to
 * run before the window is created, because the reader uses the registered names to fill the
 * control pointers and bind the handlers. The curtain buttons go the other way as well, changing
 * the bar first and then setting the controls to match.
 */
#include "mainfrm.h"

#include <cmath>
#include <utility>

#include <FormReader.h>

#include "MainFormDefinition.h" // mainfrm.dfm, compiled in

// Set by CreateForm in main. The handlers work through their own instance and do not read it, so
// another TForm1 can exist beside it.
TForm1* Form1 = nullptr;

void TForm1::ScrollBar1Change(TObject*)
{
    // Held as a double so that the division below keeps its fraction: position 351 gives PBar1
    // 70.2, while the other four bars get 351.
    const double position = ScrollBar1->Position();
    PBar1->SetValue(position / 5);
    PBar2->SetValue(position);
    PBar3->SetValue(position);
    PBar4->SetValue(position);
    PBar5->SetValue(position);
}

// The item index is cast straight to the enumeration, so the radio items must stand in the order
// of TDirection's enumerators.
void TForm1::RGDirectionClick(TObject*) { PBar1->SetDirection(static_cast<TDirection>(RGDirection->ItemIndex())); }

void TForm1::CBoxGradientClick(TObject*) { PBar1->SetShowColorGradient(CBoxGradient->Checked()); }

void TForm1::ColSelMaxChange(TObject*) { PBar1->SetColorMax(ColSelMax->SelColor()); }

void TForm1::ColSelMinChange(TObject*) { PBar1->SetColorMin(ColSelMin->SelColor()); }

void TForm1::RGGradModeClick(TObject*) { PBar1->SetColorMapMode(static_cast<TColorMapping>(RGGradMode->ItemIndex())); }

// ValueText comes in holding the bar's own text and is changed in place: "70" becomes "70 %".
void TForm1::PBar1ShowValue(TObject*, std::string& ValueText) { ValueText += " %"; }

void TForm1::SBarTextAngleChange(TObject*) { PBar1->SetTextAngle(SBarTextAngle->Position()); }

void TForm1::BButLoadImageClick(TObject*)
{
    // A cancelled dialog returns false and leaves the current picture alone.
    if (OpenDialog1->Execute())
        PBar1->SetBackGroundImg(OpenDialog1->FileName());
}

void TForm1::BButNoImageClick(TObject*) { PBar1->SetBackGroundImg(""); }

void TForm1::CSelBakgndChange(TObject*) { PBar1->SetColorBackGnd(CSelBakgnd->SelColor()); }

void TForm1::RGOutFrameClick(TObject*) { PBar1->SetFrameStyleOuter(static_cast<TFrameStyle>(RGOutFrame->ItemIndex())); }

void TForm1::RGInnerFrameClick(TObject*)
{
    // Shares TFrameStyle with the outer frame's group, so both lists need the same item order.
    PBar1->SetFrameStyleInner(static_cast<TFrameStyle>(RGInnerFrame->ItemIndex()));
}

void TForm1::SBarMarginRightChange(TObject*) { PBar1->SetMarginRight(SBarMarginRight->Position()); }

void TForm1::SBarMarginLeftChange(TObject*) { PBar1->SetMarginLeft(SBarMarginLeft->Position()); }

void TForm1::SBarMarginBottomChange(TObject*) { PBar1->SetMarginBottom(SBarMarginBottom->Position()); }

void TForm1::SBarMarginTopChange(TObject*) { PBar1->SetMarginTop(SBarMarginTop->Position()); }

// Replaces whatever direction PBar4 read from the stored definition.
void TForm1::FormShow(TObject*) { PBar4->SetDirection(dirLeftward); }

void TForm1::Loaded()
{
    TForm::Loaded();
    // The pointers are copied here, so the reader must have filled the fields by now.
    const std::pair<TScrollBar*, const char*> margins[] = {{SBarMarginTop, "Top margin"},
                                                           {SBarMarginBottom, "Bottom margin"},
                                                           {SBarMarginLeft, "Left margin"},
                                                           {SBarMarginRight, "Right margin"}};
    // A bar that the stored definition lacks keeps its nullptr default and is skipped.
    for (const auto& [bar, name] : margins)
        if (bar != nullptr)
            bar->SetAccessibleName(name);
}

// ---------------------------------------------------------------- curtains

// A red ramp every 256 entries and a green one every 128, over blue $8F.
TColor Curtain1Entry(int N) { return (N % 256) + 256 * (63 + (N % 128)) + 65536 * 143; }

// A sine wave in red and a cosine wave in green, rounded halves to even.
TColor Curtain2Entry(int N)
{
    // Floating point, since integer division would give sixty neighbouring entries the same red.
    const long double n = N;
    // An amplitude of 127 around 128 stays within 1 to 255, so red cannot carry into the green
    // byte.
    const auto red = static_cast<TColor>(128 + std::nearbyint(127 * std::sin(n / 60)));
    const auto green = static_cast<TColor>(128 + std::nearbyint(127 * std::cos(n / 81)));
    // Blue stays 0. For N = 0, red is 128 and green 255, giving 0xFF80.
    return red + 256 * green;
}

void TForm1::showCurtain(TColor LastEntry, TColor (*Entry)(int N))
{
    PBar1->SetColorMapMode(cgmMove);
    // The last of the 1024 entries is set apart; Entry is called only for 1022 down to 0.
    PBar1->SetColorMap(1023, LastEntry);
    for (int n = 1022; n >= 0; --n)
        PBar1->SetColorMap(n, Entry(n));
    // In this form only CBoxGradientClick passes the gradient switch to PBar1, and it reads this
    // box.
    CBoxGradient->SetChecked(true);
    // Item 2 has to stand for cgmMove, set above, because RGGradModeClick casts the index to
    // TColorMapping.
    RGGradMode->SetItemIndex(2);
    PBar1->Invalidate();
    // Both selectors take their colours from the bar, the reverse of their change handlers.
    ColSelMin->SetSelColor(PBar1->ColorMin());
    ColSelMax->SetSelColor(PBar1->ColorMax());
}

// Ends in black, where the formula would give red 255, green 190 and blue 143 for N = 1023.
void TForm1::Button1Click(TObject*) { showCurtain(0x000000, Curtain1Entry); }

// Blue is the high byte, so the last entry is pure blue, a component Curtain2Entry leaves at 0.
void TForm1::BButSpecialCurtain2Click(TObject*) { showCurtain(0xFF0000, Curtain2Entry); }

// ---------------------------------------------------------------- registration

void RegisterMainForm()
{
    // The strings must match the names in the stored definition, so renaming a member means
    // keeping its string or changing both. A control without its Field entry would leave a null
    // pointer for the handlers to use.
    RegisterClassInfo(TClassTable<TForm1>()
                          .Creatable()
                          .Field("ScrollBar1", &TForm1::ScrollBar1)
                          .Field("PBar1", &TForm1::PBar1)
                          .Field("PBar2", &TForm1::PBar2)
                          .Field("PBar3", &TForm1::PBar3)
                          .Field("RGDirection", &TForm1::RGDirection)
                          .Field("CBoxGradient", &TForm1::CBoxGradient)
                          .Field("ColSelMin", &TForm1::ColSelMin)
                          .Field("ColSelMax", &TForm1::ColSelMax)
                          .Field("RGGradMode", &TForm1::RGGradMode)
                          .Field("PBar4", &TForm1::PBar4)
                          .Field("PBar5", &TForm1::PBar5)
                          .Field("SBarTextAngle", &TForm1::SBarTextAngle)
                          .Field("BButLoadImage", &TForm1::BButLoadImage)
                          .Field("OpenDialog1", &TForm1::OpenDialog1)
                          .Field("Label1", &TForm1::Label1)
                          .Field("Label2", &TForm1::Label2)
                          .Field("BButSpecialCurtain1", &TForm1::BButSpecialCurtain1)
                          .Field("BButNoImage", &TForm1::BButNoImage)
                          .Field("CSelBakgnd", &TForm1::CSelBakgnd)
                          .Field("Label3", &TForm1::Label3)
                          .Field("RGOutFrame", &TForm1::RGOutFrame)
                          .Field("RGInnerFrame", &TForm1::RGInnerFrame)
                          .Field("BButSpecialCurtain2", &TForm1::BButSpecialCurtain2)
                          .Field("SBarMarginTop", &TForm1::SBarMarginTop)
                          .Field("SBarMarginBottom", &TForm1::SBarMarginBottom)
                          .Field("SBarMarginLeft", &TForm1::SBarMarginLeft)
                          .Field("SBarMarginRight", &TForm1::SBarMarginRight)
                          .Field("Label4", &TForm1::Label4)
                          .Method("ScrollBar1Change", &TForm1::ScrollBar1Change)
                          .Method("Button1Click", &TForm1::Button1Click)
                          .Method("RGDirectionClick", &TForm1::RGDirectionClick)
                          .Method("CBoxGradientClick", &TForm1::CBoxGradientClick)
                          .Method("ColSelMaxChange", &TForm1::ColSelMaxChange)
                          .Method("ColSelMinChange", &TForm1::ColSelMinChange)
                          .Method("RGGradModeClick", &TForm1::RGGradModeClick)
                          .Method("PBar1ShowValue", &TForm1::PBar1ShowValue)
                          .Method("SBarTextAngleChange", &TForm1::SBarTextAngleChange)
                          .Method("BButLoadImageClick", &TForm1::BButLoadImageClick)
                          .Method("BButNoImageClick", &TForm1::BButNoImageClick)
                          .Method("CSelBakgndChange", &TForm1::CSelBakgndChange)
                          .Method("RGOutFrameClick", &TForm1::RGOutFrameClick)
                          .Method("RGInnerFrameClick", &TForm1::RGInnerFrameClick)
                          .Method("BButSpecialCurtain2Click", &TForm1::BButSpecialCurtain2Click)
                          .Method("SBarMarginRightChange", &TForm1::SBarMarginRightChange)
                          .Method("SBarMarginLeftChange", &TForm1::SBarMarginLeftChange)
                          .Method("SBarMarginBottomChange", &TForm1::SBarMarginBottomChange)
                          .Method("SBarMarginTopChange", &TForm1::SBarMarginTopChange)
                          .Method("FormShow", &TForm1::FormShow)
                          .Done());
    RegisterFormResource("TFORM1", MainFormDefinition);
}
