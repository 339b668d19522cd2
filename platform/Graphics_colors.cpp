// Colours: the system colours, the colour names and their pixel form.
#include "GraphicsInternal.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "backend/Backend.h"

namespace {

struct NamedColor {
    TColor Value;
    const char* Name;
};

// The names ColorToString gives and a stored definition may use.
constexpr std::array<NamedColor, 47> colorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// Classic defaults of the 31 system colours, $00BBGGRR.
constexpr std::array<TColor, 31> classicSysColors{
    0xC8D0D4, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, // 0-7
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, // 8-15
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, // 16-23
    0xE1FFFF, 0xB5B5B5, 0xD8A600, 0xF0CAA6, 0xFF0000, 0xD8A600, 0xF0F0F0,           // 24-30
};

// Kept inside a function so that it is built on first use, even when another file's static
// initialiser gets here first.
TSysColorProvider& sysColorProvider()
{
    static TSysColorProvider provider;
    return provider;
}

// Returns a reference to the pointer itself, so that TSysColorScope can swap and restore it. There
// is one pointer for the whole process, null until a scope sets it.
const TSysColorSource*& currentSysColorSource()
{
    static const TSysColorSource* source = nullptr;
    return source;
}

} // namespace

// Valid indexes are 0 to 30; anything else gives black, so callers need no range check of their
// own.
TColor ClassicSysColor(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(classicSysColors.size()))
        return clBlack;
    return classicSysColors[static_cast<std::size_t>(Index)];
}

void SetSysColorProvider(TSysColorProvider Provider) { sysColorProvider() = std::move(Provider); }

// FPrevious is saved before the body replaces the pointer. A null Source leaves the outer source
// in force. Source is not owned and must outlive the scope.
TSysColorScope::TSysColorScope(const TSysColorSource* Source) : FPrevious(currentSysColorSource())
{
    if (Source != nullptr)
        currentSysColorSource() = Source;
}

// Scopes must end in the reverse order of their creation, or an ended scope's source would be put
// back.
TSysColorScope::~TSysColorScope() { currentSysColorSource() = FPrevious; }

const TSysColorSource* TSysColorScope::Current() { return currentSysColorSource(); }

// The first answer wins: the scope's source, the installed provider, the backend's palette, then
// the classic table. Masking to 24 bits keeps the first two answers non-negative, so that
// ColorToRGB cannot return yet another system colour from them.
TColor GetSysColor(int Index)
{
    if (const TSysColorSource* source = currentSysColorSource()) {
        TColor color = 0;
        // A source may decline an index by returning false, and the search then goes on below.
        if (source->SysColor(Index, color))
            return color & 0xFFFFFF;
    }
    if (const auto& provider = sysColorProvider())
        return provider(Index) & 0xFFFFFF;
    if (auto palette = kvt::backend::PaletteSysColor(Index))
        return *palette;
    return ClassicSysColor(Index);
}

// A negative value has its top bit set and carries a system colour index in its low byte:
// $8000000F asks for index 15, which the classic table gives as $C0C0C0.
TColor ColorToRGB(TColor Color) { return Color < 0 ? GetSysColor(Color & 0xFF) : Color; }

std::string ColorToString(TColor Color)
{
    for (const NamedColor& c : colorNames)
        if (c.Value == Color)
            return c.Name;
    char text[16];
    // A nameless colour becomes a dollar sign and eight hex digits, so 0x010203 gives $00010203.
    // With the terminator that is 10 characters, which fits the buffer.
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(Color));
    return text;
}

const TIdentMap& ColorIdents()
{
    // Filled once, on the first call, from the same table ColorToString reads, so a name added
    // there appears in both.
    static const TIdentMap idents = [] {
        TIdentMap m;
        m.TypeName = "TColor";
        for (const NamedColor& c : colorNames)
            m.Entries.emplace_back(c.Name, c.Value);
        return m;
    }();
    return idents;
}

std::uint32_t ColorToPixel(TColor Color) { return kvt::graphics::explicitPixel(ColorToRGB(Color)); }

// Swaps red and blue and drops the top byte: pixel 0xFF8000 has red FF, green 80 and blue 00,
// which gives the colour 0x0080FF.
TColor PixelToColor(std::uint32_t Pixel)
{
    const std::uint32_t r = (Pixel >> 16) & 0xFF, g = (Pixel >> 8) & 0xFF, b = Pixel & 0xFF;
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
