// KVT Progress Bar Demo.
#include <Forms.h>
#include <KVT_Pack.h>

#include "mainfrm.h"

int main()
{
    Application->Initialize();
    // The classes the stored layout names: the pack's, then the window's own.
    RegisterKvtPack();
    RegisterMainForm();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
