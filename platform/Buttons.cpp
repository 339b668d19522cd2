/*
 * Registers TBitBtn as a creatable class, listing no properties for it.
 */
#include "Buttons.h"

#include "Registration.h"

void registerButtonsClasses() { RegisterClassInfo(TClassTable<TBitBtn>().Creatable().Done()); }
