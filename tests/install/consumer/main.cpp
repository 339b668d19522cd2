// Builds a bar on a form from the installed headers and libraries.
#include <Forms.h>
#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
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
    return 0;
}
