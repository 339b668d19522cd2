#pragma once
// The records of the OpenType layout tables (GSUB, GPOS, GDEF) that the
// layout reader walks, by name: each field's byte offset within its record,
// and the size of the records that repeat in arrays. All fields are
// big-endian; offsets are from the start of the structure that holds them
// unless a record says otherwise.

// Private to the framework and its backend (see backend/Backend.h).
#if !defined(KVT_FRAMEWORK_PRIVATE)
#error "qt/OpenTypeRecords.h is private to the framework"
#endif

#include <cstddef>
#include <cstdint>

namespace kvt::backend::opentype {

// A field of a record: where it lies, and how many bytes it takes.
template <std::size_t At, std::size_t Bytes>
struct Field {
    static constexpr std::size_t Offset = At;
    static constexpr std::size_t Size = Bytes;
    static constexpr std::size_t End = At + Bytes;
};
using U16 = std::uint16_t;

// The header of GSUB and GPOS, version 1.0 or 1.1.
struct LayoutHeader {
    using MajorVersion = Field<0, 2>;
    using MinorVersion = Field<2, 2>;
    using ScriptList = Field<4, 2>;         // offset from the table
    using FeatureList = Field<6, 2>;        // offset from the table
    using LookupList = Field<8, 2>;         // offset from the table
    using FeatureVariations = Field<10, 4>; // version 1.1 only
};
static_assert(LayoutHeader::LookupList::End == 10 && LayoutHeader::FeatureVariations::End == 14);

// ScriptList, FeatureList and LookupList: a count, then their records.
struct CountedList {
    using Count = Field<0, 2>;
    static constexpr std::size_t Records = Count::End;
};
using ScriptList = CountedList;
using FeatureList = CountedList;
using LookupList = CountedList; // its records are U16 offsets (from the list) to Lookups

// ScriptRecords, LangSysRecords and FeatureRecords: a tag and an offset
// (from the list that holds them; for a LangSysRecord, from its Script).
struct TaggedRecord {
    using Tag = Field<0, 4>;
    using Offset = Field<4, 2>;
    static constexpr std::size_t Size = Offset::End;
};
static_assert(TaggedRecord::Size == 6);
using ScriptRecord = TaggedRecord;
using LangSysRecord = TaggedRecord;
using FeatureRecord = TaggedRecord;

// Script: the default language system, a count, then LangSysRecords.
struct Script {
    using DefaultLangSys = Field<0, 2>; // offset from the Script; 0 for none
    using LangSysCount = Field<2, 2>;
    static constexpr std::size_t Records = LangSysCount::End;
};

struct LangSys {
    using LookupOrder = Field<0, 2>; // reserved
    using RequiredFeatureIndex = Field<2, 2>;
    using FeatureIndexCount = Field<4, 2>;
    static constexpr std::size_t FeatureIndices = FeatureIndexCount::End;
    static constexpr U16 NoRequiredFeature = 0xFFFF;
};

struct Feature {
    using Params = Field<0, 2>;
    using LookupIndexCount = Field<2, 2>;
    static constexpr std::size_t LookupIndices = LookupIndexCount::End; // U16 each
};

struct Lookup {
    using Type = Field<0, 2>;
    using Flag = Field<2, 2>;
    using SubtableCount = Field<4, 2>;
    static constexpr std::size_t Subtables = SubtableCount::End; // U16 offsets from the Lookup
};

// Lookup types.
enum class GsubType : U16 {
    Single = 1,
    Multiple = 2,
    Alternate = 3,
    Ligature = 4,
    Context = 5,
    ChainedContext = 6,
    Extension = 7,
    ReverseChainedSingle = 8,
};
enum class GposType : U16 {
    Single = 1,
    Pair = 2,
    Cursive = 3,
    MarkToBase = 4,
    MarkToLigature = 5,
    MarkToMark = 6,
    Context = 7,
    ChainedContext = 8,
    Extension = 9,
};

// Most subtables open with their format and the offset of their first
// coverage (from the subtable).
struct SubtableHead {
    using Format = Field<0, 2>;
    using Coverage = Field<2, 2>;
};

// An extension subtable (format 1) points on to the real one.
struct ExtensionSubtable {
    using Format = Field<0, 2>;
    using ExtensionLookupType = Field<2, 2>;
    using Extension = Field<4, 4>; // offset from this subtable
};
static_assert(ExtensionSubtable::Extension::End == 8);

// Context subtables of format 3: the glyph count, the lookup count, then the
// input's coverage offsets.
struct ContextFormat3 {
    using GlyphCount = Field<2, 2>;
    using SeqLookupCount = Field<4, 2>;
    using FirstCoverage = Field<6, 2>;
};
// Chained context subtables of format 3: the backtrack's count and coverages,
// then the input's count and coverages (and the lookahead's, not read).
struct ChainedContextFormat3 {
    using BacktrackCount = Field<2, 2>;
    static constexpr std::size_t BacktrackCoverages = BacktrackCount::End; // U16 each
    // Relative to the end of the backtrack's coverages.
    using InputCount = Field<0, 2>;
    using FirstInputCoverage = Field<2, 2>;
};

// Coverage format 1: a count, then glyph ids; format 2: a count, then
// RangeRecords.
struct Coverage {
    using Format = Field<0, 2>;
    using Count = Field<2, 2>;
    static constexpr std::size_t Entries = Count::End;
};
struct RangeRecord {
    using StartGlyph = Field<0, 2>;
    using EndGlyph = Field<2, 2>;
    using StartCoverageIndex = Field<4, 2>;
    static constexpr std::size_t Size = StartCoverageIndex::End;
};
static_assert(RangeRecord::Size == 6);

// The GDEF header, as far as it is read: the glyph class definitions.
struct GdefHeader {
    using MajorVersion = Field<0, 2>;
    using MinorVersion = Field<2, 2>;
    using GlyphClassDef = Field<4, 2>; // offset from the table; 0 for none
};

// Class definitions format 1: the first glyph, a count, then one class per
// glyph; format 2: a count, then ClassRangeRecords.
struct ClassDefFormat1 {
    using Format = Field<0, 2>;
    using StartGlyph = Field<2, 2>;
    using GlyphCount = Field<4, 2>;
    static constexpr std::size_t Classes = GlyphCount::End; // U16 each
};
struct ClassDefFormat2 {
    using Format = Field<0, 2>;
    using RangeCount = Field<2, 2>;
    static constexpr std::size_t Records = RangeCount::End;
};
struct ClassRangeRecord {
    using StartGlyph = Field<0, 2>;
    using EndGlyph = Field<2, 2>;
    using Class = Field<4, 2>;
    static constexpr std::size_t Size = Class::End;
};
static_assert(ClassRangeRecord::Size == 6);
// The glyph class of marks.
constexpr U16 markGlyphClass = 3;

} // namespace kvt::backend::opentype
