#include "Registration.h"

#include "TypInfo.h"

// Every class of the framework that stored definitions can name, in one list.
// Ancestors come before the classes that extend them.
void RegisterPlatformClasses()
{
    registerClassesClasses();
    registerGraphicsClasses();
    registerControlsClasses();
    registerFormsClasses();
    registerStdCtrlsClasses();
    registerComboBoxClasses();
    registerExtCtrlsClasses();
    registerButtonsClasses();
    registerDialogsClasses();
}
