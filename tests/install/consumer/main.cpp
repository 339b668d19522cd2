// Builds a bar on a form from the installed headers and libraries, and a
// form from a definition compiled in with kvt_embed_form.
#include <FormReader.h>
#include <Forms.h>
#include <KVT_Colsel.h>
#include <KVT_Pack.h>
#include <KVT_ProgBar.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GaugeFormDefinition.h"

int main()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    RegisterKvtPack();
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
        std::unique_ptr<TComponent> root(CreateComponentFromText(GaugeFormDefinition, nullptr));
        auto* form = dynamic_cast<TForm*>(root.get());
        auto* bar = form ? dynamic_cast<TProgBar*>(form->FindComponent("Bar")) : nullptr;
        if (bar == nullptr || bar->Value() != 25)
            return 1;
        form->Update();
        // A quarter of the bar is filled.
        const TColor filled = form->Surface()->Canvas()->Pixels(20, 15);
        const TColor empty = form->Surface()->Canvas()->Pixels(180, 15);
        std::printf("embedded: %s %s\n", ColorToString(filled).c_str(), ColorToString(empty).c_str());
        if (filled != clBlue || empty == clBlue)
            return 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
