#include "KVT_Pack.h"

#include "KVT_Colsel.h"
#include "KVT_ProgBar.h"

// Every class of the pack, in one list.
void RegisterKvtPack()
{
    RegisterProgBar();
    RegisterColSel();
}
