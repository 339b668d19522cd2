#pragma once
/// @file
/// The pack's table of colour names.

#include <array>
#include <string_view>

#include "KvtComponentsExport.h"

/// Colour names of the pack: the sixteen basic colours in the order of the
/// framework's constants, "MoneyGreen", "Cream", "MedGray", and then 447 names
/// in alphabetical order regardless of case. Names only, no values.
extern KVT_COMPONENTS_EXPORT const std::array<std::string_view, 466> ColorNameTable;
