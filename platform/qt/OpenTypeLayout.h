#pragma once
// Which glyphs a font's OpenType layout may change when Qt shapes text.
// Free of Qt: it reads the tables' bytes, whoever fetched them.

// Private to the framework and its backend: the framework's own targets and
// its tests define KVT_FRAMEWORK_PRIVATE.
#if !defined(KVT_FRAMEWORK_PRIVATE)
#error "qt/OpenTypeLayout.h is private to the framework"
#endif

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "KvtPlatformExport.h"

namespace kvt::backend {

// A font's layout tables as the font file holds them; empty where it has none.
struct LayoutTables {
    std::span<const std::uint8_t> Gsub, Gpos, Gdef;
};

// For each of Glyphs, whether shaping as Qt asks it of HarfBuzz (the features
// on by default for horizontal left-to-right text, kerning off) may replace
// the glyph or move it, or its neighbours because of it, in some run of the
// asked glyphs. That is so where a substitution or positioning lookup of such
// a feature starts at the glyph (its first coverage holds it; a ligature, only
// where one of its ligatures is made of asked glyphs alone), and where GDEF
// classes it as a mark (HarfBuzz zeroes a mark's advance). A glyph outside all
// of these keeps, in any such run, the glyph and advance it has alone. Tables that cannot be
// read through, or that carry variations, mark every glyph. The work is bounded
// by the tables' size: each structure is read once however often it is named,
// and past LayoutReadBudget reads every glyph counts as marked.
struct LayoutWork {
    std::size_t Reads = 0;  // 16-bit reads made
    std::size_t Budget = 0; // the reads allowed
};
KVT_PLATFORM_INTERNAL std::vector<bool>
LayoutMayChange(const LayoutTables& Tables, std::span<const std::uint16_t> Glyphs, LayoutWork* Work = nullptr);
KVT_PLATFORM_INTERNAL std::size_t LayoutReadBudget(const LayoutTables& Tables);

} // namespace kvt::backend
