#include "OpenTypeLayout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>
#include <utility>

namespace kvt::backend {
namespace {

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
    const std::uint16_t format = R.U16(At);
    const std::uint16_t count = R.U16(At + 2);
    if (format == 1) {
        for (std::size_t i = 0; i < count && R.Ok(); ++i) {
            const std::uint16_t glyph = R.U16(At + 4 + 2 * i);
            M.Range(glyph, glyph);
        }
    } else if (format == 2) {
        for (std::size_t i = 0; i < count && R.Ok(); ++i)
            M.Range(R.U16(At + 4 + 6 * i), R.U16(At + 6 + 6 * i));
    } else {
        R.Fail();
    }
}

// The coverage a lookup's subtable starts matching at: the glyph it changes or
// moves, the first of a pair, ligature or context. Other glyphs of a context
// are only ever changed when that first glyph is there too.
void markSubtable(Reader& R, bool Gpos, std::uint16_t Type, std::size_t At, Marks& M, bool InExtension)
{
    const std::uint16_t extension = Gpos ? 9 : 7, context = Gpos ? 7 : 5, chained = Gpos ? 8 : 6;
    if (!R.FirstVisit(At, visitSubtable + Type))
        return;
    const std::uint16_t format = R.U16(At);
    if (Type == extension) {
        if (InExtension || format != 1)
            return R.Fail();
        return markSubtable(R, Gpos, R.U16(At + 2), At + R.U32(At + 4), M, true);
    }
    std::size_t coverage = 0;
    if (Type == context || Type == chained) {
        if (format == 1 || format == 2) {
            coverage = R.U16(At + 2);
        } else if (format == 3) {
            // The input's coverages follow the glyph count (and, chained, the backtrack's).
            const std::size_t input = Type == context ? At + 2 : At + 4 + 2 * std::size_t{R.U16(At + 2)};
            if (R.U16(input) == 0)
                return R.Fail();
            coverage = R.U16(Type == context ? At + 6 : input + 2);
        } else {
            return R.Fail();
        }
    } else {
        // GSUB: single, multiple, alternate, ligature, reverse chained; GPOS:
        // single, pair, cursive, and the three mark attachments, whose first
        // coverage holds the marks they move.
        const bool known = Gpos
            ? Type >= 1 && Type <= 6 && (format == 1 || (format == 2 && Type <= 2))
            : (Type >= 1 && Type <= 4 && (format == 1 || (format == 2 && Type == 1))) || (Type == 8 && format == 1);
        if (!known)
            return R.Fail();
        coverage = R.U16(At + 2);
    }
    markCoverage(R, At + coverage, M);
}

void markLayoutTable(std::span<const std::uint8_t> Table, bool Gpos, Marks& M, bool& Ok, LayoutWork& Work)
{
    Reader r(Table, Work);
    if (r.Empty())
        return;
    const std::uint16_t major = r.U16(0), minor = r.U16(2);
    const std::size_t scripts = r.U16(4), features = r.U16(6), lookups = r.U16(8);
    // Feature variations swap lookups in by the font's axes: not followed.
    if (major != 1 || minor > 1 || (minor == 1 && r.U32(10) != 0)) {
        Ok = false;
        return;
    }
    const std::size_t featureCount = features == 0 ? 0 : r.U16(features);
    std::vector<bool> featureOn(featureCount);
    for (std::size_t i = 0; i < featureCount && r.Ok(); ++i)
        featureOn[i] = !featureOffByDefault(r.U32(features + 2 + 6 * i));

    // A language system's required feature applies whatever its tag.
    const std::size_t scriptCount = scripts == 0 ? 0 : r.U16(scripts);
    for (std::size_t i = 0; i < scriptCount && r.Ok(); ++i) {
        const std::size_t script = scripts + r.U16(scripts + 6 + 6 * i);
        if (!r.FirstVisit(script, visitScript))
            continue;
        const std::size_t defaultSystem = r.U16(script), systemCount = r.U16(script + 2);
        for (std::size_t k = 0; k <= systemCount && r.Ok(); ++k) {
            const std::size_t offset = k == systemCount ? defaultSystem : r.U16(script + 8 + 6 * k);
            if (offset == 0 || !r.FirstVisit(script + offset, visitLanguage))
                continue;
            const std::uint16_t required = r.U16(script + offset + 2);
            if (required == 0xFFFF)
                continue;
            if (required >= featureCount)
                r.Fail();
            else
                featureOn[required] = true;
        }
    }

    const std::size_t lookupCount = lookups == 0 ? 0 : r.U16(lookups);
    std::vector<bool> lookupOn(lookupCount);
    for (std::size_t i = 0; i < featureCount && r.Ok(); ++i) {
        if (!featureOn[i])
            continue;
        const std::size_t feature = features + r.U16(features + 6 + 6 * i);
        if (!r.FirstVisit(feature, visitFeature))
            continue;
        const std::size_t indexCount = r.U16(feature + 2);
        for (std::size_t k = 0; k < indexCount && r.Ok(); ++k) {
            const std::uint16_t index = r.U16(feature + 4 + 2 * k);
            if (index >= lookupCount)
                r.Fail();
            else
                lookupOn[index] = true;
        }
    }
    for (std::size_t i = 0; i < lookupCount && r.Ok(); ++i) {
        if (!lookupOn[i])
            continue;
        const std::size_t lookup = lookups + r.U16(lookups + 2 + 2 * i);
        if (!r.FirstVisit(lookup, visitLookup))
            continue;
        const std::uint16_t type = r.U16(lookup);
        const std::size_t subtableCount = r.U16(lookup + 4);
        for (std::size_t k = 0; k < subtableCount && r.Ok(); ++k)
            markSubtable(r, Gpos, type, lookup + r.U16(lookup + 6 + 2 * k), M, false);
    }
    Ok = Ok && r.Ok();
}

void markGdefMarks(std::span<const std::uint8_t> Table, Marks& M, bool& Ok, LayoutWork& Work)
{
    Reader r(Table, Work);
    if (r.Empty())
        return;
    if (r.U16(0) != 1) {
        Ok = false;
        return;
    }
    const std::size_t classes = r.U16(4);
    if (classes == 0)
        return;
    constexpr std::uint16_t markClass = 3;
    const std::uint16_t format = r.U16(classes);
    if (format == 1) {
        const std::uint32_t first = r.U16(classes + 2), count = r.U16(classes + 4);
        for (std::uint32_t i = 0; i < count && r.Ok(); ++i)
            if (r.U16(classes + 6 + 2 * std::size_t{i}) == markClass)
                M.Range(first + i, first + i);
    } else if (format == 2) {
        const std::size_t count = r.U16(classes + 2);
        for (std::size_t i = 0; i < count && r.Ok(); ++i)
            if (r.U16(classes + 8 + 6 * i) == markClass)
                M.Range(r.U16(classes + 4 + 6 * i), r.U16(classes + 6 + 6 * i));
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
