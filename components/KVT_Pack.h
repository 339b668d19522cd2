#pragma once
// Makes every class of the pack known to stored definitions. A program that
// reads definitions naming the pack's classes calls it once at start; the
// pack registers nothing by itself.

#include "KvtComponentsExport.h"
KVT_COMPONENTS_EXPORT void RegisterKvtPack();
