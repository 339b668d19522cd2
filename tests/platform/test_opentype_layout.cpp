// Which glyphs a font's layout tables may change, read from small tables
// built here byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qt/OpenTypeLayout.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the value high byte first and returns the buffer so that calls nest: the innermost call
// writes first, so u16(u16(b, 1), 6) gives 00 01 00 06. Bits above the sixteenth are dropped
// without notice, so every offset built here has to stay below 65536.
Bytes& u16(Bytes& B, unsigned Value)
{
    B.push_back(static_cast<std::uint8_t>(Value >> 8));
    B.push_back(static_cast<std::uint8_t>(Value));
    return B;
}
Bytes& u32(Bytes& B, std::uint32_t Value) { return u16(u16(B, Value >> 16), Value & 0xFFFF); }
// Copies exactly four bytes and no terminator, so the tag must have at least four characters.
Bytes& tag(Bytes& B, const char* Tag)
{
    B.insert(B.end(), Tag, Tag + 4);
    return B;
}
// Tail must be another buffer than B, since a vector cannot insert a range of its own elements.
Bytes& append(Bytes& B, const Bytes& Tail)
{
    B.insert(B.end(), Tail.begin(), Tail.end());
    return B;
}

// Format 1, a plain list: coverage({11}) gives the words 1, 1, 11. A glyph's place in the list is
// its coverage index, by which ligatureSets pairs it with its set.
Bytes coverage(std::vector<unsigned> Glyphs)
{
    Bytes b;
    u16(u16(b, 1), static_cast<unsigned>(Glyphs.size()));
    for (unsigned g : Glyphs)
        u16(b, g);
    return b;
}
// Format 2 with a single range. The last word is the coverage index of First, so the glyphs of the
// range count up from 0.
Bytes coverageRange(unsigned First, unsigned Last)
{
    Bytes b;
    u16(u16(u16(u16(u16(b, 2), 1), First), Last), 0);
    return b;
}

// Subtables, each with its coverages after a header that points at them.
Bytes ligatures(const Bytes& Coverage)
{
    Bytes b;
    // The coverage follows the three header words, hence offset 6. The set count is 0, so each
    // covered glyph lies past the sets and no components can rule it out.
    u16(u16(u16(b, 1), 6), 0);
    return append(b, Coverage);
}
// Ligatures whose first glyphs are the coverage's, Sets[i] those of its
// glyph i, each given by its components after the first.
Bytes ligatureSets(const Bytes& Coverage, const std::vector<std::vector<std::vector<unsigned>>>& Sets)
{
    // Where the first set starts, counted from the start of the subtable: three header words and
    // one offset for each set.
    const auto head = static_cast<unsigned>(6 + 2 * Sets.size());
    Bytes offsets, sets;
    for (const auto& set : Sets) {
        // Taken before the set is appended, so the size so far is where this set will begin.
        u16(offsets, head + static_cast<unsigned>(sets.size()));
        Bytes entries, ligatures;
        u16(entries, static_cast<unsigned>(set.size()));
        for (const auto& components : set) {
            // Ligature offsets count from the start of their own set, past its count and its
            // offset list. For the set {{50}, {13}} they are 6 and 12, as the first ligature takes
            // three words.
            u16(entries, static_cast<unsigned>(2 + 2 * set.size() + ligatures.size()));
            // The component count includes the first glyph, which is only in the coverage; a
            // ligature with no further components therefore has count 1. The resulting glyph, 99,
            // is not among the asked ones.
            u16(u16(ligatures, 99), static_cast<unsigned>(components.size() + 1));
            for (unsigned g : components)
                u16(ligatures, g);
        }
        append(sets, append(entries, ligatures));
    }
    Bytes b;
    // The coverage goes last, so its offset is known only once all sets are built. With one set of
    // 18 bytes it is 8 + 18 = 26.
    u16(u16(u16(b, 1), head + static_cast<unsigned>(sets.size())), static_cast<unsigned>(Sets.size()));
    return append(append(append(b, offsets), sets), Coverage);
}
// Format 2 with an empty list of substitutes: the tests that use it rely on the coverage alone to
// say which glyphs may change.
Bytes singleByList(const Bytes& Coverage)
{
    Bytes b;
    u16(u16(u16(b, 2), 6), 0);
    return append(b, Coverage);
}
Bytes extension(unsigned Type, const Bytes& Subtable)
{
    Bytes b;
    // The offset to the wrapped subtable is 32 bits wide and counts from the extension's own
    // start: 2 + 2 + 4 = 8.
    u32(u16(u16(b, 1), Type), 8);
    return append(b, Subtable);
}
// Format 3 with one backtrack and one input coverage, no lookahead and no nested lookups. The
// header is seven words, so the backtrack coverage starts at 14 and the input coverage right after
// it.
Bytes chainedByCoverages(const Bytes& Backtrack, const Bytes& Input)
{
    Bytes b;
    u16(b, 3);
    u16(u16(b, 1), 14);
    u16(u16(b, 1), static_cast<unsigned>(14 + Backtrack.size()));
    u16(u16(b, 0), 0);
    return append(append(b, Backtrack), Input);
}
// Format 1 with both value formats and the pair set count at 0, so only the coverage names glyphs.
Bytes pairs(const Bytes& Coverage)
{
    Bytes b;
    u16(u16(u16(u16(u16(b, 1), 10), 0), 0), 0);
    return append(b, Coverage);
}
// The mark coverage comes first, at 12, and the base coverage behind it. The class count and the
// offsets of both anchor arrays are 0.
Bytes markToBase(const Bytes& Marks, const Bytes& Bases)
{
    Bytes b;
    u16(u16(u16(b, 1), 12), static_cast<unsigned>(12 + Marks.size()));
    u16(u16(u16(b, 0), 0), 0);
    return append(append(b, Marks), Bases);
}

struct Lookup {
    // Numbered by the table it is put in: 4 is a ligature in GSUB and mark to base in GPOS.
    unsigned Type;
    Bytes Subtable;
};
struct Feature {
    const char* Tag;
    // Indices into the lookup list given to layoutTable. They are written unchecked, which lets a
    // test name a lookup past the end.
    std::vector<unsigned> Lookups;
};

// A GSUB or GPOS: one script whose default language system lists every
// feature (and names Required, if any, its required one).
Bytes layoutTable(const std::vector<Feature>& Features, const std::vector<Lookup>& Lookups, unsigned Required = 0xFFFF)
{
    Bytes scripts;
    u16(scripts, 1);
    // Offset 8 is just past the one script record: count, tag and offset. The script's 4 in the
    // next line counts from the script itself, not from the list.
    u16(tag(scripts, "latn"), 8);
    u16(u16(scripts, 4), 0);
    u16(u16(u16(scripts, 0), Required), static_cast<unsigned>(Features.size()));
    for (unsigned i = 0; i < Features.size(); ++i)
        u16(scripts, i);

    Bytes features, tables;
    u16(features, static_cast<unsigned>(Features.size()));
    // Feature offsets count from the start of the feature list, and each record takes six bytes,
    // four of tag and two of offset. Two features with one lookup each get the offsets 14 and 20.
    const std::size_t recordsEnd = 2 + 6 * Features.size();
    for (const Feature& f : Features) {
        u16(tag(features, f.Tag), static_cast<unsigned>(recordsEnd + tables.size()));
        u16(u16(tables, 0), static_cast<unsigned>(f.Lookups.size()));
        for (unsigned l : f.Lookups)
            u16(tables, l);
    }
    append(features, tables);

    Bytes lookups, bodies;
    u16(lookups, static_cast<unsigned>(Lookups.size()));
    const std::size_t offsetsEnd = 2 + 2 * Lookups.size();
    for (const Lookup& l : Lookups) {
        u16(lookups, static_cast<unsigned>(offsetsEnd + bodies.size()));
        // Type, no flags, one subtable, and its offset 8 just past these four words. A test that
        // needs more subtables in a lookup has to write the table by hand.
        u16(u16(u16(u16(bodies, l.Type), 0), 1), 8);
        append(bodies, l.Subtable);
    }
    append(lookups, bodies);

    Bytes table;
    u16(u16(table, 1), 0);
    // The header is 10 bytes: two version words and three offsets. These must match the order in
    // which the lists are appended below; with one feature of one lookup they are 10, 30 and 44.
    u16(table, 10);
    u16(table, static_cast<unsigned>(10 + scripts.size()));
    u16(table, static_cast<unsigned>(10 + scripts.size() + features.size()));
    return append(append(append(table, scripts), features), lookups);
}

// Version 1.0 with the class definition right after the six header words and the other three
// offsets null.
Bytes gdefClasses(const Bytes& ClassDef)
{
    Bytes b;
    u16(u16(u16(u16(u16(u16(b, 1), 0), 12), 0), 0), 0);
    return append(b, ClassDef);
}

// The glyphs asked about, and the answer as the string of those marked.
const std::vector<std::uint16_t> asked{10, 11, 12, 13, 14};

std::string marked(const Bytes& Gsub, const Bytes& Gpos = {}, const Bytes& Gdef = {})
{
    // The answer is matched to the asked glyphs by position. An empty buffer stands for a table
    // the font does not have.
    const std::vector<bool> result = kvt::backend::LayoutMayChange({Gsub, Gpos, Gdef}, asked);
    std::string names;
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (result.at(i)) {
            if (!names.empty())
                names += ' ';
            names += std::to_string(asked[i]);
        }
    return names;
}

TEST(OpenTypeLayout, SubstitutionsOfFeaturesOnByDefaultMarkWhereTheyStart)
{
    struct Row {
        const char* what;
        Bytes gsub;
        std::string expected;
    };
    const Bytes fLigature = ligatures(coverage({11}));
    // In the last row liga names lookup 1 and onum lookup 0, so glyphs 10 and 14 would show up if
    // lookups were read without regard to the feature that names them.
    const std::vector<Row> rows{
        {"no tables", {}, ""},
        {"a ligature under liga", layoutTable({{"liga", {0}}}, {{4, fLigature}}), "11"},
        {"the same under smcp, off by default", layoutTable({{"smcp", {0}}}, {{4, fLigature}}), ""},
        {"stylistic sets and character variants are off", layoutTable({{"ss05", {0}}, {"cv12", {0}}}, {{4, fLigature}}),
         ""},
        {"a required feature applies whatever its tag", layoutTable({{"smcp", {0}}}, {{4, fLigature}}, 0), "11"},
        {"an unknown feature counts as on", layoutTable({{"zzzz", {0}}}, {{4, fLigature}}), "11"},
        {"a range of a single substitution through an extension",
         layoutTable({{"calt", {0}}}, {{7, extension(1, singleByList(coverageRange(12, 13)))}}), "12 13"},
        {"a chained context starts at its input, not its backtrack",
         layoutTable({{"calt", {0}}}, {{6, chainedByCoverages(coverage({10}), coverage({13}))}}), "13"},
        {"only the lookups of features that are on",
         layoutTable({{"liga", {1}}, {"onum", {0}}}, {{1, singleByList(coverage({10, 14}))}, {4, fLigature}}), "11"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(marked(r.gsub), r.expected) << r.what;
}

// A run of the asked glyphs holds no other glyph, so a ligature that takes
// one cannot form in it.
TEST(OpenTypeLayout, LigaturesMarkTheirFirstGlyphOnlyWhereTheAskedGlyphsFormThem)
{
    struct Row {
        const char* what;
        Bytes subtable;
        std::string expected;
    };
    // In the range row 10, 11 and 12 take sets 0, 1 and 2: 10 needs glyph 50, which is not asked,
    // 11 needs 13, which is, and 12 needs nothing more. In the row after it 12 has coverage index
    // 1 but there is only one set, so nothing rules it out and it is marked.
    const std::vector<Row> rows{
        {"with a glyph not asked", ligatureSets(coverage({11}), {{{50}}}), ""},
        {"of asked glyphs", ligatureSets(coverage({11}), {{{12, 14}}}), "11"},
        {"of asked glyphs but one", ligatureSets(coverage({11}), {{{12, 50}}}), ""},
        {"of one component", ligatureSets(coverage({11}), {{{}}}), "11"},
        {"one formed in a set of two", ligatureSets(coverage({11}), {{{50}, {13}}}), "11"},
        {"by a range", ligatureSets(coverageRange(10, 12), {{{50}}, {{13}}, {{}}}), "11 12"},
        {"a glyph past the sets", ligatureSets(coverage({11, 12}), {{{50}}}), "12"},
        {"a glyph not asked starts one", ligatureSets(coverage({9}), {{{11}}}), ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(marked(layoutTable({{"liga", {0}}}, {{4, r.subtable}})), r.expected) << r.what;
}

// The same pair subtable is tried under two tags, so the different answers come from the feature
// and not from the lookup.
TEST(OpenTypeLayout, PositioningMarksMovedGlyphsButNotKerning)
{
    EXPECT_EQ(marked({}, layoutTable({{"kern", {0}}}, {{2, pairs(coverage({10, 12}))}})), "");
    EXPECT_EQ(marked({}, layoutTable({{"dist", {0}}}, {{2, pairs(coverage({10, 12}))}})), "10 12");
    // A mark moves onto its base; the base stays where it is.
    EXPECT_EQ(marked({}, layoutTable({{"mark", {0}}}, {{4, markToBase(coverage({14}), coverage({10, 11}))}})), "14");
    // Extensions of GPOS are type 9.
    EXPECT_EQ(marked({}, layoutTable({{"mark", {0}}}, {{9, extension(4, markToBase(coverage({13}), coverage({10})))}})),
              "13");
}

TEST(OpenTypeLayout, GlyphsClassedAsMarksAreMarked)
{
    Bytes byList; // glyphs 11..13 as base, mark, base
    // Format 1 gives the first glyph and a count, then one class for each glyph in turn; class 3
    // is a mark.
    u16(u16(u16(byList, 1), 11), 3);
    u16(u16(u16(byList, 1), 3), 1);
    EXPECT_EQ(marked({}, {}, gdefClasses(byList)), "12");
    Bytes byRanges; // 10..11 marks, 12..14 bases
    // Format 2 gives the number of ranges, then first glyph, last glyph and class of each.
    u16(u16(byRanges, 2), 2);
    u16(u16(u16(byRanges, 10), 11), 3);
    u16(u16(u16(byRanges, 12), 14), 1);
    EXPECT_EQ(marked({}, {}, gdefClasses(byRanges)), "10 11");
}

TEST(OpenTypeLayout, WhatCannotBeReadThroughMarksEverything)
{
    const std::string all = "10 11 12 13 14";
    const Bytes good = layoutTable({{"liga", {0}}}, {{4, ligatures(coverage({11}))}});
    struct Row {
        const char* what;
        Bytes gsub;
    };
    Bytes variations = good;
    variations[3] = 1; // version 1.1, whose feature variations follow the header
    variations.insert(variations.begin() + 10, {0, 0, 0, 1});
    // The last coverage ends the table, so the lost byte is the low half of its glyph 11: every
    // offset still points inside the table and only the last word is incomplete.
    Bytes cut = good;
    cut.resize(cut.size() - 1);
    std::vector<Row> rows{
        {"a table cut short", cut},
        {"a header alone", Bytes(good.begin(), good.begin() + 10)},
        {"version 2",
         [&] {
             Bytes b = good;
             b[1] = 2;
             return b;
         }()},
        {"feature variations", variations},
        {"a lookup index past the list", layoutTable({{"liga", {1}}}, {{4, ligatures(coverage({11}))}})},
        {"an unknown lookup type", layoutTable({{"liga", {0}}}, {{9, ligatures(coverage({11}))}})},
        {"an extension of an extension", layoutTable({{"liga", {0}}}, {{7, extension(7, ligatures(coverage({11})))}})},
        {"an unknown coverage format",
         [&] {
             Bytes c = coverage({11});
             c[1] = 3;
             return layoutTable({{"liga", {0}}}, {{4, ligatures(c)}});
         }()},
        {"a required feature past the list", layoutTable({{"liga", {0}}}, {{4, ligatures(coverage({11}))}}, 5)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(marked(r.gsub), all) << r.what;
    // The class definition offset is 0, so no glyph is classed as a mark here and the answer has
    // to come from the version.
    EXPECT_EQ(marked({}, {}, Bytes{0, 2, 0, 0, 0, 0}), all) << "GDEF version 2";
}

// A GSUB whose one feature names one lookup Repeats times, whose lookup names
// one single substitution Repeats times, whose coverage holds Repeats copies of
// the range First..Last: small, and quadratic to follow name by name.
Bytes repeatedOffsets(unsigned Repeats, unsigned First, unsigned Last)
{
    Bytes scripts;
    u16(tag(u16(scripts, 1), "latn"), 8);
    u16(u16(scripts, 4), 0);
    u16(u16(u16(u16(scripts, 0), 0xFFFF), 1), 0);
    Bytes features;
    u16(tag(u16(features, 1), "ccmp"), 8);
    u16(u16(features, 0), Repeats);
    for (unsigned i = 0; i < Repeats; ++i)
        u16(features, 0);
    Bytes lookups;
    u16(u16(lookups, 1), 4);
    u16(u16(u16(lookups, 1), 0), Repeats);
    // Every offset names the same place, just past the offset list. For 2000 repeats that is 4006,
    // well within 16 bits.
    for (unsigned i = 0; i < Repeats; ++i)
        u16(lookups, 6 + 2 * Repeats);
    // Single substitution in format 1: coverage at 6 and a delta of 0. The coverage, with its
    // repeated ranges, follows at once.
    u16(u16(u16(lookups, 1), 6), 0);
    u16(u16(lookups, 2), Repeats);
    for (unsigned i = 0; i < Repeats; ++i)
        u16(u16(u16(lookups, First), Last), 0);
    Bytes table;
    u16(u16(u16(u16(table, 1), 0), 10), static_cast<unsigned>(10 + scripts.size()));
    u16(table, static_cast<unsigned>(10 + scripts.size() + features.size()));
    return append(append(append(table, scripts), features), lookups);
}

TEST(OpenTypeLayout, ANameRepeatedIsReadOnce)
{
    // The table comes to 20062 bytes, so at most 10047 reads are allowed below. Following each of
    // the 2000 subtable offsets through 2000 ranges of three words would take 12 million.
    const Bytes gsub = repeatedOffsets(2000, 11, 13);
    ASSERT_GT(gsub.size(), 20000u);
    kvt::backend::LayoutWork work;
    const std::vector<bool> result = kvt::backend::LayoutMayChange({gsub, {}, {}}, asked, &work);
    EXPECT_EQ(result, (std::vector<bool>{false, true, true, true, false}));
    // Every 16-bit word once, and a few more for the header's places.
    EXPECT_LE(work.Reads, gsub.size() / 2 + 16);
    // Running out of budget marks everything, so staying under it shows that the answer was read
    // from the table.
    EXPECT_LT(work.Reads, work.Budget);
}

// The ranges cover only glyph 2, which is not asked, so reading to the end would mark nothing. All
// glyphs marked therefore means that the reading gave up.
TEST(OpenTypeLayout, OverlappingStructuresStopAtTheBudgetAndMarkEverything)
{
    // Count subtables, each at its own place and each naming its own
    // coverage; the coverages start one range apart in one run of ranges
    // 2..2, each holding Count of them: every coverage is new, and reading
    // them all takes twice Count squared reads.
    constexpr unsigned count = 200;
    Bytes lookups;
    u16(u16(lookups, 1), 4);
    u16(u16(u16(lookups, 1), 0), count);
    // Both count from the start of the lookup, as subtable offsets do: 406 and 1606 for a count of
    // 200.
    const unsigned subtables = 6 + 2 * count, ranges = subtables + 6 * count;
    for (unsigned i = 0; i < count; ++i)
        u16(lookups, subtables + 6 * i);
    // A coverage offset counts from its own subtable, so it is 1200 in each of them. As the
    // subtables lie six bytes apart, so do the coverages, and no two share a place.
    for (unsigned i = 0; i < count; ++i)
        u16(u16(u16(lookups, 1), ranges + 6 * i - (subtables + 6 * i)), 0);
    // Past the format and count of its first record a coverage reads the words 2, 2, 200 over and
    // over: range 2..2. The last one starts at record 199 and ends 2398 bytes into the run, so
    // twice Count records hold them all.
    for (unsigned i = 0; i < 2 * count; ++i)
        u16(u16(u16(lookups, 2), count), 2); // read from a record's start: format 2, Count ranges
    Bytes scripts;
    u16(tag(u16(scripts, 1), "latn"), 8);
    u16(u16(scripts, 4), 0);
    u16(u16(u16(u16(scripts, 0), 0xFFFF), 1), 0);
    Bytes features;
    u16(tag(u16(features, 1), "ccmp"), 8);
    u16(u16(u16(features, 0), 1), 0);
    Bytes gsub;
    u16(u16(u16(u16(gsub, 1), 0), 10), static_cast<unsigned>(10 + scripts.size()));
    u16(gsub, static_cast<unsigned>(10 + scripts.size() + features.size()));
    append(append(append(gsub, scripts), features), lookups);
    // Were the budget larger than the full reading, the test would never reach the limit it is
    // about.
    ASSERT_LT(kvt::backend::LayoutReadBudget({gsub, {}, {}}), 2 * count * count);

    kvt::backend::LayoutWork work;
    const std::vector<bool> result = kvt::backend::LayoutMayChange({gsub, {}, {}}, asked, &work);
    EXPECT_EQ(result, std::vector<bool>(asked.size(), true));
    // Equality shows that the reading uses up the budget and stops there without going over.
    EXPECT_EQ(work.Reads, work.Budget);
}

} // namespace
