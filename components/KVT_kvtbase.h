#pragma once
// The pack's shared enumerations, its base exception class and its constant
// name tables.

#include <array>
#include <cstdint>
#include <string_view>

#include <Graphics.h>
#include <SysUtils.h>
#include <TypInfo.h>

#include "KvtComponentsExport.h"

enum TColorScheme : std::uint8_t { csBWG, csSystem };
enum TFrameStyle : std::uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
enum TDirection : std::uint8_t { dirUpward, dirDownward, dirLeftward, dirRightward };

KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TColorScheme);
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TFrameStyle);
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TDirection);

// Common base of the pack's own exception classes; nothing raises it itself.
KVT_DECLARE_EXCEPTION(EKVTError, Exception);

// The colours a colour selector offers first, in slot order.
extern KVT_COMPONENTS_EXPORT const std::array<TColor, 47> PredefinedColors;

// Value names of the pack's enumerations, each indexed in the order of its
// values. Kept for the pack's users; the components themselves do not read them.
using NameTable = std::string_view;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> VertAlignNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> AlignmentNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> BackFillNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> BorderBehaviourNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 2> ColorSchemeNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 5> FigureTypeNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> ScaleTypeNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> YearLengthNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> DateOrderNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> DateTicksNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 2> ShadowStyleNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 6> FrameStyleNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> TimeFormatNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> DirectionNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 5> LanguageNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 7> NumberKindWords;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> MouseStateNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 19> MouseActionNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 2> ZoomStateNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 6> CrossHairNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 5> TextLabelNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> TextLabelAttachNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> FontStyleNames;
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 13> TextLabelItemWords;
