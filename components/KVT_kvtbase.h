#pragma once
/// @file
/// The pack's shared enumerations, its base exception class and its constant
/// name tables.

#include <array>
#include <cstdint>
#include <string_view>

#include <Graphics.h>
#include <SysUtils.h>
#include <TypInfo.h>

#include "KvtComponentsExport.h"

/// Which colours a progress bar's frames use for shadow and light.
enum TColorScheme : std::uint8_t {
    csBWG,   ///< Fixed colours: a grey shadow (clGray) and a white light (clWhite).
    csSystem ///< The system's button colours: clBtnShadow and clBtnHighlight.
};
/// The look of a frame line around a progress bar or its inner rectangle.
enum TFrameStyle : std::uint8_t {
    fsNone,     ///< No frame.
    fsSimple,   ///< One rectangle in the shadow colour.
    fsLowered,  ///< Sunken: dark at the top and left, light at the bottom and right.
    fsRaised,   ///< Raised: light at the top and left, dark at the bottom and right.
    fsEmbossed, ///< A ridge: a light rectangle over a shadow one a pixel further down and right.
    fsEngraved  ///< A groove: fsEmbossed with its two colours swapped.
};
/// The edge of a progress bar's inner rectangle from which the bar grows.
enum TDirection : std::uint8_t {
    dirUpward,   ///< From the bottom edge up.
    dirDownward, ///< From the top edge down.
    dirLeftward, ///< From the right edge to the left.
    dirRightward ///< From the left edge to the right.
};

/// The value names of TColorScheme, as stored definitions write them.
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TColorScheme);
/// The value names of TFrameStyle, as stored definitions write them.
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TFrameStyle);
/// The value names of TDirection, as stored definitions write them.
KVT_COMPONENTS_EXPORT const TEnumInfo& EnumInfo(TDirection);

/// Common base of the pack's own exception classes; nothing raises it itself.
KVT_DECLARE_EXCEPTION(EKVTError, Exception);

/// The colours a colour selector offers first, in slot order (slot 1 first).
extern KVT_COMPONENTS_EXPORT const std::array<TColor, 47> PredefinedColors;

/// A value name of one of the pack's enumerations. The tables below list
/// each enumeration's names in the order of its values; they are kept for the
/// pack's users, and the components themselves do not read them.
using NameTable = std::string_view;
/// Vertical alignments: top, centre, bottom.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> VertAlignNames;
/// Text alignments: left, right, centre.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> AlignmentNames;
/// Ways to fill a background with a picture: simple, stretched, tiled.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> BackFillNames;
/// Border behaviours: none, frame, faces.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> BorderBehaviourNames;
/// The values of TColorScheme.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 2> ColorSchemeNames;
/// Kinds of figures on a scale: none, numbers, times, dates and times, user text.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 5> FigureTypeNames;
/// Scale positions: bottom, top, left and right axes.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> ScaleTypeNames;
/// Year lengths in dates: none, two digits, four digits.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> YearLengthNames;
/// Date orders: month first, day first, year first.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> DateOrderNames;
/// Date ticks: none, one per chart, one per day, every tick.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> DateTicksNames;
/// Shadow styles: flying, box.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 2> ShadowStyleNames;
/// The values of TFrameStyle.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 6> FrameStyleNames;
/// Time formats: 24-hour with seconds, hours and minutes, AM/PM.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 3> TimeFormatNames;
/// The values of TDirection.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> DirectionNames;
/// Languages: unknown, English, German, French, Spanish.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 5> LanguageNames;
/// Words naming kinds of stored values.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 7> NumberKindWords;
/// States of a mouse drag: normal, first corner, drawing a rectangle, finished.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> MouseStateNames;
/// Mouse actions: panning, rubber band, zooming, dragging, rotating and the others.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 19> MouseActionNames;
/// Zoom states: normal, drawing a window.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 2> ZoomStateNames;
/// Cross-hair modes: off, horizontal, vertical, both, cross box, box.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 6> CrossHairNames;
/// Text label looks: off, simple, box, underlined, shadowed.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 5> TextLabelNames;
/// How a text label is attached: not, in x only, in y only, in both.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> TextLabelAttachNames;
/// Font styles: bold, italic, underline, strike-out.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 4> FontStyleNames;
/// Words naming the items of a stored text label.
extern KVT_COMPONENTS_EXPORT const std::array<NameTable, 13> TextLabelItemWords;
