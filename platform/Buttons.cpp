#include "Buttons.h"

void registerButtonsClasses()
{
    RegisterClassInfo(TClassTable<TBitBtn>().Creatable().Done());
}
