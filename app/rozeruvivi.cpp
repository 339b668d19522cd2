// KVT Progress Bar Demo.
#include <Forms.h>

#include "mainfrm.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
