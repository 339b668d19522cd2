#pragma once
/// @file
/// Registration of the pack's classes.

#include "KvtComponentsExport.h"

/// Makes every class of the pack (TProgBar, TColSel) and its published
/// properties known to stored definitions. A program that reads definitions
/// naming the pack's classes calls it once at start, after
/// Application->Initialize(); the pack registers nothing by itself.
KVT_COMPONENTS_EXPORT void RegisterKvtPack();
