#include "OpenTypeLayout.h"
#include "OpenTypeRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>
#include <utility>

namespace kvt::backend {
namespace {

using namespace opentype;

constexpr std::uint32_t tag(const char (&Name)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(Name[0])) << 24 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(Name[1])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(Name[2])) << 8 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(Name[3]));
}

// Features that HarfBuzz never turns on by itself for horizontal
// left-to-right text, and that Qt does not ask for: it turns kerning off, and
// ligatures on only with letter spacing. Fractions go on only around U+2044.
// Every other feature, known or not, counts as on. Sorted.
constexpr std::array offFeatures{
    tag("aalt"), tag("afrc"), tag("c2pc"), tag("c2sc"), tag("case"), tag("cpct"), tag("cpsp"), tag("cswh"), tag("dlig"),
    tag("dnom"), tag("expt"), tag("falt"), tag("frac"), tag("fwid"), tag("halt"), tag("hist"), tag("hkna"), tag("hlig"),
    tag("hngl"), tag("hojo"), tag("hwid"), tag("ital"), tag("jalt"), tag("jp04"), tag("jp78"), tag("jp83"), tag("jp90"),
    tag("kern"), tag("lfbd"), tag("lnum"), tag("mgrk"), tag("nalt"), tag("nlck"), tag("numr"), tag("onum"), tag("opbd"),
    tag("ordn"), tag("ornm"), tag("palt"), tag("pcap"), tag("pkna"), tag("pnum"), tag("pwid"), tag("qwid"), tag("rtbd"),
    tag("rtla"), tag("rtlm"), tag("ruby"), tag("salt"), tag("sinf"), tag("size"), tag("smcp"), tag("smpl"), tag("subs"),
    tag("sups"), tag("swsh"), tag("titl"), tag("tnum"), tag("trad"), tag("twid"), tag("unic"), tag("valt"), tag("vert"),
    tag("vhal"), tag("vkna"), tag("vkrn"), tag("vpal"), tag("vrt2"), tag("vrtr"), tag("zero")};
static_assert(std::is_sorted(offFeatures.begin(), offFeatures.end()));

bool isDigit(std::uint32_t Byte) { return Byte >= '0' && Byte <= '9'; }

bool featureOffByDefault(std::uint32_t Tag)
{
    const std::uint32_t third = Tag >> 8 & 0xFF, fourth = Tag & 0xFF;
    // Stylistic sets ss01..ss20 and character variants cv01..cv99.
    const std::uint32_t prefix = Tag >> 16;
    if ((prefix == (tag("ss00") >> 16) || prefix == (tag("cv00") >> 16)) && isDigit(third) && isDigit(fourth))
        return true;
    return std::binary_search(offFeatures.begin(), offFeatures.end(), Tag);
}

// Big-endian reads that turn a read past the end, or a read over the work
// budget, into a failure of the whole.
class Reader {
public:
    Reader(std::span<const std::uint8_t> Data, LayoutWork& Work) : FData(Data), FWork(Work) {}
    std::uint16_t U16(std::size_t At)
    {
        if (FWork.Reads >= FWork.Budget) {
            FOk = false;
            return 0;
        }
        ++FWork.Reads;
        if (At > FData.size() || FData.size() - At < 2) {
            FOk = false;
            return 0;
        }
        return static_cast<std::uint16_t>(FData[At] << 8 | FData[At + 1]);
    }
    std::uint32_t U32(std::size_t At) { return static_cast<std::uint32_t>(U16(At)) << 16 | U16(At + 2); }
    // Field F of the record at At.
    template <typename F>
    std::uint32_t Get(std::size_t At)
    {
        static_assert(F::Size == 2 || F::Size == 4);
        if constexpr (F::Size == 2)
            return U16(At + F::Offset);
        else
            return U32(At + F::Offset);
    }
    bool Empty() const { return FData.empty(); }
    bool Ok() const { return FOk; }
    void Fail() { FOk = false; }
    // Whether the structure at At is read here for the first time. Tables
    // may point at one structure many times over; it marks the same glyphs
    // each time, so it is read once.
    bool FirstVisit(std::size_t At, std::uint32_t Kind)
    {
        if (At >= FData.size() || At > 0xFFFFFFFF)
            return true; // its read fails
        return FVisited.insert(std::uint64_t{Kind} << 32 | At).second;
    }

private:
    std::span<const std::uint8_t> FData;
    LayoutWork& FWork;
    std::unordered_set<std::uint64_t> FVisited;
    bool FOk = true;
};

// The kinds of structure FirstVisit tells apart at one offset.
enum VisitKind : std::uint32_t { visitCoverage, visitFeature, visitScript, visitLanguage, visitLookup, visitSubtable };

// The caller's glyphs in glyph order, each with its place in the caller's list.
// A range costs a search, whatever it spans: the ranges are summed into
// starts and ends over the sorted glyphs and only resolved at the end.
class Marks {
public:
    explicit Marks(std::span<const std::uint16_t> Glyphs) : FOpened(Glyphs.size() + 1, 0)
    {
        for (std::size_t i = 0; i < Glyphs.size(); ++i)
            FByGlyph.emplace_back(Glyphs[i], i);
        std::sort(FByGlyph.begin(), FByGlyph.end());
    }
    void Range(std::uint32_t First, std::uint32_t Last)
    {
        if (First > 0xFFFF || First > Last)
            return;
        const auto below = [](const std::pair<std::uint16_t, std::size_t>& Entry, std::uint32_t Glyph) {
            return Entry.first < Glyph;
        };
        const auto begin = std::lower_bound(FByGlyph.begin(), FByGlyph.end(), First, below);
        const auto end = std::lower_bound(begin, FByGlyph.end(), std::min<std::uint32_t>(Last, 0xFFFF) + 1, below);
        if (begin == end)
            return;
        ++FOpened[static_cast<std::size_t>(begin - FByGlyph.begin())];
        --FOpened[static_cast<std::size_t>(end - FByGlyph.begin())];
    }
    // The asked glyphs from First to Last, each once, in glyph order.
    template <typename F>
    void EachAsked(std::uint32_t First, std::uint32_t Last, F&& Each) const
    {
        std::uint32_t previous = 0x10000;
        for (const auto& entry : FByGlyph)
            if (entry.first >= First && entry.first <= Last && entry.first != previous)
                Each(previous = entry.first);
    }
    bool Asked(std::uint16_t Glyph) const
    {
        return std::binary_search(FByGlyph.begin(), FByGlyph.end(), std::pair<std::uint16_t, std::size_t>(Glyph, 0),
                                  [](const auto& A, const auto& B) { return A.first < B.first; });
    }
    std::vector<bool> Result(bool Everything)
    {
        std::vector<bool> marked(FByGlyph.size(), Everything);
        long long open = 0;
        for (std::size_t i = 0; i < FByGlyph.size(); ++i) {
            open += FOpened[i];
            if (open > 0)
                marked[FByGlyph[i].second] = true;
        }
        return marked;
    }

private:
    std::vector<std::pair<std::uint16_t, std::size_t>> FByGlyph;
    std::vector<long long> FOpened; // ranges that start minus ranges that end at each sorted glyph
};

void markCoverage(Reader& R, std::size_t At, Marks& M)
{
    if (!R.FirstVisit(At, visitCoverage))
        return;
    const std::uint32_t format = R.Get<Coverage::Format>(At);
    const std::uint32_t count = R.Get<Coverage::Count>(At);
    const std::size_t entries = At + Coverage::Entries;
    if (format == 1) {
        for (std::size_t i = 0; i < count && R.Ok(); ++i) {
            const std::uint16_t glyph = R.U16(entries + 2 * i);
            M.Range(glyph, glyph);
        }
    } else if (format == 2) {
        for (std::size_t i = 0; i < count && R.Ok(); ++i) {
            const std::size_t range = entries + RangeRecord::Size * i;
            M.Range(R.Get<RangeRecord::StartGlyph>(range), R.Get<RangeRecord::EndGlyph>(range));
        }
    } else {
        R.Fail();
    }
}

// A ligature replaces its first glyph only where the glyphs after it follow,
// and a run of asked glyphs holds no other glyph: a first glyph is marked
// where one of its ligatures has no other component or only asked ones. A
// first glyph without a ligature set marks as the coverage would.
void markLigatures(Reader& R, std::size_t At, std::size_t Coverage, Marks& M)
{
    const std::uint32_t sets = R.U16(At + 4);
    const auto markIfFormed = [&](std::uint16_t Glyph, std::uint32_t Index) {
        if (Index >= sets)
            return M.Range(Glyph, Glyph);
        const std::size_t set = At + R.U16(At + 6 + 2 * std::size_t{Index});
        const std::uint32_t count = R.U16(set);
        for (std::size_t k = 0; k < count && R.Ok(); ++k) {
            const std::size_t ligature = set + R.U16(set + 2 + 2 * k);
            const std::uint32_t components = R.U16(ligature + 2);
            bool formed = true;
            for (std::size_t j = 1; j < components && formed && R.Ok(); ++j)
                formed = M.Asked(R.U16(ligature + 4 + 2 * (j - 1)));
            if (formed)
                return M.Range(Glyph, Glyph);
        }
    };
    const std::uint32_t format = R.Get<Coverage::Format>(Coverage);
    const std::uint32_t count = R.Get<Coverage::Count>(Coverage);
    const std::size_t entries = Coverage + Coverage::Entries;
    if (format == 1) {
        for (std::uint32_t i = 0; i < count && R.Ok(); ++i)
            if (const std::uint16_t glyph = R.U16(entries + 2 * std::size_t{i}); M.Asked(glyph))
                markIfFormed(glyph, i);
    } else if (format == 2) {
        for (std::size_t i = 0; i < count && R.Ok(); ++i) {
            const std::size_t range = entries + RangeRecord::Size * i;
            const std::uint32_t first = R.Get<RangeRecord::StartGlyph>(range);
            const std::uint32_t start = R.Get<RangeRecord::StartCoverageIndex>(range);
            M.EachAsked(first, R.Get<RangeRecord::EndGlyph>(range),
                        [&](std::uint16_t Glyph) { markIfFormed(Glyph, start + (Glyph - first)); });
        }
    } else {
        R.Fail();
    }
}

// The coverage a lookup's subtable starts matching at: the glyph it changes or
// moves, the first of a pair, ligature or context. Other glyphs of a context
// are only ever changed when that first glyph is there too.
void markSubtable(Reader& R, bool Gpos, std::uint16_t Type, std::size_t At, Marks& M, bool InExtension)
{
    const auto is = [&](GsubType Sub, GposType Pos) {
        return Type == (Gpos ? static_cast<std::uint16_t>(Pos) : static_cast<std::uint16_t>(Sub));
    };
    if (!R.FirstVisit(At, visitSubtable + Type))
        return;
    const std::uint32_t format = R.Get<SubtableHead::Format>(At);
    if (is(GsubType::Extension, GposType::Extension)) {
        if (InExtension || format != 1)
            return R.Fail();
        const auto type = static_cast<std::uint16_t>(R.Get<ExtensionSubtable::ExtensionLookupType>(At));
        return markSubtable(R, Gpos, type, At + R.Get<ExtensionSubtable::Extension>(At), M, true);
    }
    const bool context = is(GsubType::Context, GposType::Context);
    std::size_t coverage = 0;
    if (context || is(GsubType::ChainedContext, GposType::ChainedContext)) {
        if (format == 1 || format == 2) {
            coverage = R.Get<SubtableHead::Coverage>(At);
        } else if (format == 3) {
            // The input's coverages follow the glyph count (and, chained, the backtrack's).
            if (context) {
                if (R.Get<ContextFormat3::GlyphCount>(At) == 0)
                    return R.Fail();
                coverage = R.Get<ContextFormat3::FirstCoverage>(At);
            } else {
                const std::size_t input = At + ChainedContextFormat3::BacktrackCoverages +
                    2 * std::size_t{R.Get<ChainedContextFormat3::BacktrackCount>(At)};
                if (R.Get<ChainedContextFormat3::InputCount>(input) == 0)
                    return R.Fail();
                coverage = R.Get<ChainedContextFormat3::FirstInputCoverage>(input);
            }
        } else {
            return R.Fail();
        }
    } else {
        // GSUB: single, multiple, alternate, ligature, reverse chained; GPOS:
        // single, pair, cursive, and the three mark attachments, whose first
        // coverage holds the marks they move.
        const auto sub = [&](GsubType T) { return static_cast<std::uint16_t>(T); };
        const auto pos = [&](GposType T) { return static_cast<std::uint16_t>(T); };
        const bool known = Gpos ? Type >= pos(GposType::Single) && Type <= pos(GposType::MarkToMark) &&
                (format == 1 || (format == 2 && Type <= pos(GposType::Pair)))
                                : (Type >= sub(GsubType::Single) && Type <= sub(GsubType::Ligature) &&
                                   (format == 1 || (format == 2 && Type == sub(GsubType::Single)))) ||
                (Type == sub(GsubType::ReverseChainedSingle) && format == 1);
        if (!known)
            return R.Fail();
        coverage = R.Get<SubtableHead::Coverage>(At);
        if (!Gpos && Type == sub(GsubType::Ligature))
            return markLigatures(R, At, At + coverage, M);
    }
    markCoverage(R, At + coverage, M);
}

void markLayoutTable(std::span<const std::uint8_t> Table, bool Gpos, Marks& M, bool& Ok, LayoutWork& Work)
{
    Reader r(Table, Work);
    if (r.Empty())
        return;
    const std::uint32_t major = r.Get<LayoutHeader::MajorVersion>(0), minor = r.Get<LayoutHeader::MinorVersion>(0);
    const std::size_t scripts = r.Get<LayoutHeader::ScriptList>(0), features = r.Get<LayoutHeader::FeatureList>(0),
                      lookups = r.Get<LayoutHeader::LookupList>(0);
    // Feature variations swap lookups in by the font's axes: not followed.
    if (major != 1 || minor > 1 || (minor == 1 && r.Get<LayoutHeader::FeatureVariations>(0) != 0)) {
        Ok = false;
        return;
    }
    const std::size_t featureCount = features == 0 ? 0 : r.Get<FeatureList::Count>(features);
    const auto featureRecord = [&](std::size_t I) { return features + FeatureList::Records + FeatureRecord::Size * I; };
    std::vector<bool> featureOn(featureCount);
    for (std::size_t i = 0; i < featureCount && r.Ok(); ++i)
        featureOn[i] = !featureOffByDefault(r.Get<FeatureRecord::Tag>(featureRecord(i)));

    // A language system's required feature applies whatever its tag.
    const std::size_t scriptCount = scripts == 0 ? 0 : r.Get<ScriptList::Count>(scripts);
    for (std::size_t i = 0; i < scriptCount && r.Ok(); ++i) {
        const std::size_t script =
            scripts + r.Get<ScriptRecord::Offset>(scripts + ScriptList::Records + ScriptRecord::Size * i);
        if (!r.FirstVisit(script, visitScript))
            continue;
        const std::size_t defaultSystem = r.Get<Script::DefaultLangSys>(script);
        const std::size_t systemCount = r.Get<Script::LangSysCount>(script);
        for (std::size_t k = 0; k <= systemCount && r.Ok(); ++k) {
            const std::size_t offset = k == systemCount
                ? defaultSystem
                : r.Get<LangSysRecord::Offset>(script + Script::Records + LangSysRecord::Size * k);
            if (offset == 0 || !r.FirstVisit(script + offset, visitLanguage))
                continue;
            const std::uint32_t required = r.Get<LangSys::RequiredFeatureIndex>(script + offset);
            if (required == LangSys::NoRequiredFeature)
                continue;
            if (required >= featureCount)
                r.Fail();
            else
                featureOn[required] = true;
        }
    }

    const std::size_t lookupCount = lookups == 0 ? 0 : r.Get<LookupList::Count>(lookups);
    std::vector<bool> lookupOn(lookupCount);
    for (std::size_t i = 0; i < featureCount && r.Ok(); ++i) {
        if (!featureOn[i])
            continue;
        const std::size_t feature = features + r.Get<FeatureRecord::Offset>(featureRecord(i));
        if (!r.FirstVisit(feature, visitFeature))
            continue;
        const std::size_t indexCount = r.Get<Feature::LookupIndexCount>(feature);
        for (std::size_t k = 0; k < indexCount && r.Ok(); ++k) {
            const std::uint16_t index = r.U16(feature + Feature::LookupIndices + 2 * k);
            if (index >= lookupCount)
                r.Fail();
            else
                lookupOn[index] = true;
        }
    }
    for (std::size_t i = 0; i < lookupCount && r.Ok(); ++i) {
        if (!lookupOn[i])
            continue;
        const std::size_t lookup = lookups + r.U16(lookups + LookupList::Records + 2 * i);
        if (!r.FirstVisit(lookup, visitLookup))
            continue;
        const auto type = static_cast<std::uint16_t>(r.Get<Lookup::Type>(lookup));
        const std::size_t subtableCount = r.Get<Lookup::SubtableCount>(lookup);
        for (std::size_t k = 0; k < subtableCount && r.Ok(); ++k)
            markSubtable(r, Gpos, type, lookup + r.U16(lookup + Lookup::Subtables + 2 * k), M, false);
    }
    Ok = Ok && r.Ok();
}

void markGdefMarks(std::span<const std::uint8_t> Table, Marks& M, bool& Ok, LayoutWork& Work)
{
    Reader r(Table, Work);
    if (r.Empty())
        return;
    if (r.Get<GdefHeader::MajorVersion>(0) != 1) {
        Ok = false;
        return;
    }
    const std::size_t classes = r.Get<GdefHeader::GlyphClassDef>(0);
    if (classes == 0)
        return;
    const std::uint32_t format = r.U16(classes);
    if (format == 1) {
        const std::uint32_t first = r.Get<ClassDefFormat1::StartGlyph>(classes);
        const std::uint32_t count = r.Get<ClassDefFormat1::GlyphCount>(classes);
        for (std::uint32_t i = 0; i < count && r.Ok(); ++i)
            if (r.U16(classes + ClassDefFormat1::Classes + 2 * std::size_t{i}) == markGlyphClass)
                M.Range(first + i, first + i);
    } else if (format == 2) {
        const std::size_t count = r.Get<ClassDefFormat2::RangeCount>(classes);
        for (std::size_t i = 0; i < count && r.Ok(); ++i) {
            const std::size_t range = classes + ClassDefFormat2::Records + ClassRangeRecord::Size * i;
            if (r.Get<ClassRangeRecord::Class>(range) == markGlyphClass)
                M.Range(r.Get<ClassRangeRecord::StartGlyph>(range), r.Get<ClassRangeRecord::EndGlyph>(range));
        }
    } else {
        r.Fail();
    }
    Ok = Ok && r.Ok();
}

} // namespace

std::vector<bool> LayoutMayChange(const LayoutTables& Tables, std::span<const std::uint16_t> Glyphs, LayoutWork* Work)
{
    LayoutWork work;
    work.Budget = LayoutReadBudget(Tables);
    Marks marks(Glyphs);
    bool ok = true;
    markLayoutTable(Tables.Gsub, false, marks, ok, work);
    markLayoutTable(Tables.Gpos, true, marks, ok, work);
    markGdefMarks(Tables.Gdef, marks, ok, work);
    if (Work)
        *Work = work;
    return marks.Result(!ok);
}

std::size_t LayoutReadBudget(const LayoutTables& Tables)
{
    // Read once each, a table's structures take about one read per two
    // bytes; structures that overlap may take more, up to twice that here.
    return Tables.Gsub.size() + Tables.Gpos.size() + Tables.Gdef.size() + 1024;
}

} // namespace kvt::backend
