#include "KVT_Pack.h"

#include "KVT_Colsel.h"
#include "KVT_ProgBar.h"

void RegisterKvtPack()
{
    RegisterProgBar();
    RegisterColSel();
}
