#pragma once
// The demo's main window: five progress bars and the controls that drive the large one.

#include <string>

#include <Buttons.h>
#include <Dialogs.h>
#include <ExtCtrls.h>
#include <Forms.h>
#include <StdCtrls.h>

#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>

class TForm1 : public TForm {
    KVT_CLASS(TForm1, TForm)
public:
    using TForm::TForm;

    // Set by the reader from the stored definition.
    TScrollBar* ScrollBar1 = nullptr;
    TProgBar* PBar1 = nullptr;
    TProgBar* PBar2 = nullptr;
    TProgBar* PBar3 = nullptr;
    TRadioGroup* RGDirection = nullptr;
    TCheckBox* CBoxGradient = nullptr;
    TColSel* ColSelMin = nullptr;
    TColSel* ColSelMax = nullptr;
    TRadioGroup* RGGradMode = nullptr;
    TProgBar* PBar4 = nullptr;
    TProgBar* PBar5 = nullptr;
    TScrollBar* SBarTextAngle = nullptr;
    TBitBtn* BButLoadImage = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TBitBtn* BButSpecialCurtain1 = nullptr;
    TBitBtn* BButNoImage = nullptr;
    TColSel* CSelBakgnd = nullptr;
    TLabel* Label3 = nullptr;
    TRadioGroup* RGOutFrame = nullptr;
    TRadioGroup* RGInnerFrame = nullptr;
    TBitBtn* BButSpecialCurtain2 = nullptr;
    TScrollBar* SBarMarginTop = nullptr;
    TScrollBar* SBarMarginBottom = nullptr;
    TScrollBar* SBarMarginLeft = nullptr;
    TScrollBar* SBarMarginRight = nullptr;
    TLabel* Label4 = nullptr;

    // Bound to the controls' events by the stored definition.
    void ScrollBar1Change(TObject* Sender);
    void Button1Click(TObject* Sender);
    void RGDirectionClick(TObject* Sender);
    void CBoxGradientClick(TObject* Sender);
    void ColSelMaxChange(TObject* Sender);
    void ColSelMinChange(TObject* Sender);
    void RGGradModeClick(TObject* Sender);
    void PBar1ShowValue(TObject* Sender, std::string& ValueText);
    void SBarTextAngleChange(TObject* Sender);
    void BButLoadImageClick(TObject* Sender);
    void BButNoImageClick(TObject* Sender);
    void CSelBakgndChange(TObject* Sender);
    void RGOutFrameClick(TObject* Sender);
    void RGInnerFrameClick(TObject* Sender);
    void BButSpecialCurtain2Click(TObject* Sender);
    void SBarMarginRightChange(TObject* Sender);
    void SBarMarginLeftChange(TObject* Sender);
    void SBarMarginBottomChange(TObject* Sender);
    void SBarMarginTopChange(TObject* Sender);
    void FormShow(TObject* Sender);

    // Names the margin scroll bars for assistive technology: one label
    // stands over all four.
    void Loaded() override;

private:
    // Loads a computed pattern into PBar1's colour map and brings the
    // controls into line with it.
    void showCurtain(TColor LastEntry, TColor (*Entry)(int N));
};

extern TForm1* Form1;

// The curtains' colour map entries 0 to 1022.
TColor Curtain1Entry(int N);
TColor Curtain2Entry(int N);

// Registers TForm1 (fields, handlers) and its stored definition TFORM1.
void RegisterMainForm();
