/*
 * Defines the enumeration descriptions and constant tables that the header declares. The EnumInfo
 * overloads each hand out one lasting description of an enumeration, while the arrays hold plain
 * data that callers index themselves. Both give names by position, so the order of entries is part
 * of their meaning. The names of the colour schemes, frame styles and directions stand here twice,
 * once in each form, and the two must be changed together.
 */
#include "KVT_kvtbase.h"

// The parameter has no name because only its type matters: it picks the overload, so csBWG and
// csSystem return the same object.
const TEnumInfo& EnumInfo(TColorScheme)
{
    // Built on the first call, and only once even if threads race to it; later calls return the
    // same object, which the caller must not delete.
    static const TEnumInfo info{"TColorScheme", "KVT_kvtbase", {"csBWG", "csSystem"}};
    return info;
}

const TEnumInfo& EnumInfo(TFrameStyle)
{
    // Entries follow the enumerators from 0, so fsEmbossed, value 4, is the fifth name. A new
    // style put in the middle must go to the same place here.
    static const TEnumInfo info{
        "TFrameStyle", "KVT_kvtbase", {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"}};
    return info;
}

const TEnumInfo& EnumInfo(TDirection)
{
    static const TEnumInfo info{
        "TDirection", "KVT_kvtbase", {"dirUpward", "dirDownward", "dirLeftward", "dirRightward"}};
    return info;
}

// The basic colours, then the system colours.
// clang-format off
const std::array<TColor, 47> PredefinedColors{
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime, clYellow,
    clBlue, clFuchsia, clAqua, clWhite, clMoneyGreen, clSkyBlue, clCream, clMedGray,
    clActiveBorder, clActiveCaption, clAppWorkSpace, clBackground, clBtnFace, clBtnHighlight, clBtnShadow,
    clBtnText, clCaptionText, clDefault, clGrayText, clHighlight, clHighlightText, clInactiveBorder,
    clInactiveCaption, clInactiveCaptionText, clInfoBk, clInfoText, clMenu, clMenuText, clNone, clScrollBar,
    cl3DDkShadow, cl3DLight, clWindow, clWindowFrame, clWindowText,
};
// clang-format on

const std::array<NameTable, 3> VertAlignNames{"vaTop", "vaCenter", "vaBottom"};
// The centre comes last here, at index 2, but at index 1 in VertAlignNames, so an index cannot be
// carried from one to the other.
const std::array<NameTable, 3> AlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};
const std::array<NameTable, 3> BackFillNames{"bfSimple", "bfStretch", "bfTile"};
const std::array<NameTable, 3> BorderBehaviourNames{"bbNone", "bbFrame", "bbFaces"};
const std::array<NameTable, 2> ColorSchemeNames{"csBWG", "csSystem"};
const std::array<NameTable, 5> FigureTypeNames{"ftNoFigs", "ftNum", "ftTime", "ftDateTime", "ftUserText"};
const std::array<NameTable, 4> ScaleTypeNames{"sctXB", "sctXT", "sctYL", "sctYR"};
const std::array<NameTable, 3> YearLengthNames{"ylNone", "ylYY", "ylYYYY"};
const std::array<NameTable, 3> DateOrderNames{"doMMDDYY", "doDDMMYY", "doYYMMDD"};
const std::array<NameTable, 4> DateTicksNames{"dtNone", "dtOnePerChart", "dtOnePerDay", "dtAllTicks"};
const std::array<NameTable, 2> ShadowStyleNames{"ssFlying", "ssBox"};
const std::array<NameTable, 6> FrameStyleNames{"fsNone",   "fsSimple",   "fsLowered",
                                               "fsRaised", "fsEmbossed", "fsEngraved"};
const std::array<NameTable, 3> TimeFormatNames{"tfHHMMSS", "tfHHhMM", "tfAMPM"};
const std::array<NameTable, 4> DirectionNames{"dirUpward", "dirDownward", "dirLeftward", "dirRightward"};
const std::array<NameTable, 5> LanguageNames{"lgUnknown", "lgEnglish", "lgGerman", "lgFrench", "lgSpanish"};
const std::array<NameTable, 7> NumberKindWords{"rnum", "dnum", "snum", "inum", "lnum", "bool", "strg"};
const std::array<NameTable, 4> MouseStateNames{"msNormal", "msFirstCorner", "msRectDraw", "msFinished"};
// The size is also written in the header. An entry too many does not compile, but one too few does
// and leaves an empty name at index 18.
const std::array<NameTable, 19> MouseActionNames{
    "maNone",     "maPan",         "maPanHoriz",   "maPanVert",    "maPanGrid",      "maRubberBand", "maZoom",
    "maZoomWind", "maZoomWindPos", "maZoomDrag",   "maDragCrossH", "maDragLabel",    "maRotate",     "maRotAndZoom",
    "maRotXOnly", "maRotZOnly",    "maSelectRect", "maDrawMTrace", "maZoomPanColors"};
const std::array<NameTable, 2> ZoomStateNames{"zsNormal", "zsDrawWin"};
const std::array<NameTable, 6> CrossHairNames{"chOff", "chHoriz", "chVert", "chBoth", "chCrossBox", "chBox"};
const std::array<NameTable, 5> TextLabelNames{"tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"};
const std::array<NameTable, 4> TextLabelAttachNames{"tlamNone", "tlamXOnly", "tlamYOnly", "tlamBoth"};
// These share the fs prefix with FrameStyleNames: index 2 is fsUnderline here and fsLowered there.
const std::array<NameTable, 4> FontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// The slash is part of the word at index 11, so an exact comparison must include it.
const std::array<NameTable, 13> TextLabelItemWords{"posxy",   "colors",       "shadowofs",  "layer", "transparent",
                                                   "visible", "alignment",    "attachmode", "font",  "style",
                                                   "caption", "/custtextlbl", "dummy"};
