// A program on the installed pack, as the README shows one: a bar made in
// code, and a form class whose layout is a definition compiled in with
// kvt_embed_form.
#include <FormReader.h>
#include <Forms.h>
#include <KVT_Colsel.h>
#include <KVT_Pack.h>
#include <KVT_ProgBar.h>

#include <cstdio>
#include <cstdlib>

#include "GaugeFormDefinition.h"

class TGaugeForm : public TForm {
    KVT_CLASS(TGaugeForm, TForm)
public:
    using TForm::TForm;
    TProgBar* Bar = nullptr; // set by the reader
};

int main()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    RegisterKvtPack();
    RegisterClassInfo(TClassTable<TGaugeForm>().Creatable().Field("Bar", &TGaugeForm::Bar).Done());
    RegisterFormResource("TGAUGEFORM", GaugeFormDefinition);
    {
        TForm form(nullptr);
        form.SetClientWidth(320);
        form.SetClientHeight(40);
        TProgBar bar(&form);
        bar.SetParent(&form);
        bar.SetValue(50);
        const TColor pixel = form.Surface()->Canvas()->Pixels(100, 10);
        std::printf("%s %s\n", FormatNumber(1, 1, 70).c_str(), ColorToString(pixel).c_str());
        if (pixel != clBlue)
            return 1;
    }
    try {
        TGaugeForm* form = nullptr;
        Application->CreateForm(form);
        if (form->Bar == nullptr || form->Bar->Value() != 25)
            return 1;
        auto* selector = new TColSel(form);
        selector->SetParent(form);
        const int before = selector->Items()->Count();
        selector->SetNumColors(20);
        form->Update();
        // A quarter of the bar is filled.
        const TColor filled = form->Surface()->Canvas()->Pixels(20, 15);
        const TColor empty = form->Surface()->Canvas()->Pixels(180, 15);
        std::printf("embedded: %s %s, selector items %d then %d\n", ColorToString(filled).c_str(),
                    ColorToString(empty).c_str(), before, selector->Items()->Count());
        if (filled != clBlue || empty == clBlue || before != 0 || selector->Items()->Count() != 20)
            return 1;
        delete form; // before the backend goes; the application forgets it
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
