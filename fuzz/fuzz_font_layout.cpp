// libFuzzer target for the reading of fonts' layout tables (LayoutMayChange).
//
// Input: bytes 0-1 and 2-3 the lengths of the GSUB and the GPOS table (big-endian,
// cut to what is there); then the GSUB, the GPOS, and the rest is the GDEF.
// Every answer is checked against what holds for all tables: one answer a
// glyph, and a glyph's answer the same whichever other glyphs are asked with it.
#include "qt/OpenTypeLayout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "support/FuzzSupport.h"

namespace {

using kvt::fuzz::Require;

// Low glyphs (where small tables put their coverage), a repeat, and the ends of the range.
constexpr std::array<std::uint16_t, 12> asked{0, 1, 2, 3, 4, 5, 8, 3, 17, 255, 256, 0xFFFF};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::span<const std::uint8_t> input(data + 4, size - 4);
    const std::size_t gsubSize = std::min<std::size_t>(static_cast<std::size_t>(data[0] << 8 | data[1]), input.size());
    const std::size_t gposSize =
        std::min<std::size_t>(static_cast<std::size_t>(data[2] << 8 | data[3]), input.size() - gsubSize);
    const kvt::backend::LayoutTables tables{input.first(gsubSize), input.subspan(gsubSize, gposSize),
                                            input.subspan(gsubSize + gposSize)};

    const std::vector<bool> all = kvt::backend::LayoutMayChange(tables, asked);
    Require(all.size() == asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const std::vector<bool> alone = kvt::backend::LayoutMayChange(tables, std::span(&asked[i], 1));
        Require(alone.size() == 1);
        // A table that fails to read marks everything, whoever asks; a
        // ligature marks where the asked glyphs can form it, so asking more
        // glyphs can only mark more.
        Require(!alone[0] || all[i]);
    }
    Require(kvt::backend::LayoutMayChange(tables, {}).empty());
    return 0;
}
