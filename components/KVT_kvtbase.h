#pragma once
// The pack's shared enumerations, its base exception class and its constant
// name tables.

#include <array>
#include <cstdint>
#include <string_view>

#include <Graphics.h>
#include <SysUtils.h>
#include <TypInfo.h>

enum TColorScheme : std::uint8_t { csBWG, csSystem };
enum TFrameStyle : std::uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
enum TDirection : std::uint8_t { dirUpward, dirDownward, dirLeftward, dirRightward };

const TEnumInfo& EnumInfo(TColorScheme);
const TEnumInfo& EnumInfo(TFrameStyle);
const TEnumInfo& EnumInfo(TDirection);

// Common base of the pack's own exception classes; nothing raises it itself.
KVT_DECLARE_EXCEPTION(EKVTError, Exception);

// The colours a colour selector offers first, in slot order.
extern const std::array<TColor, 47> PredefinedColors;

// Value names of the pack's enumerations, each indexed in the order of its
// values. Kept for the pack's users; the components themselves do not read them.
using NameTable = std::string_view;
extern const std::array<NameTable, 3> VertAlignNames;
extern const std::array<NameTable, 3> AlignmentNames;
extern const std::array<NameTable, 3> BackFillNames;
extern const std::array<NameTable, 3> BorderBehaviourNames;
extern const std::array<NameTable, 2> ColorSchemeNames;
extern const std::array<NameTable, 5> FigureTypeNames;
extern const std::array<NameTable, 4> ScaleTypeNames;
extern const std::array<NameTable, 3> YearLengthNames;
extern const std::array<NameTable, 3> DateOrderNames;
extern const std::array<NameTable, 4> DateTicksNames;
extern const std::array<NameTable, 2> ShadowStyleNames;
extern const std::array<NameTable, 6> FrameStyleNames;
extern const std::array<NameTable, 3> TimeFormatNames;
extern const std::array<NameTable, 4> DirectionNames;
extern const std::array<NameTable, 5> LanguageNames;
extern const std::array<NameTable, 7> NumberKindWords;
extern const std::array<NameTable, 4> MouseStateNames;
extern const std::array<NameTable, 19> MouseActionNames;
extern const std::array<NameTable, 2> ZoomStateNames;
extern const std::array<NameTable, 6> CrossHairNames;
extern const std::array<NameTable, 5> TextLabelNames;
extern const std::array<NameTable, 4> TextLabelAttachNames;
extern const std::array<NameTable, 4> FontStyleNames;
extern const std::array<NameTable, 13> TextLabelItemWords;
