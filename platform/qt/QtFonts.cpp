#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "MruList.h"
#include "OpenTypeLayout.h"
#include "QtText.h"
#include "QtWidgets.h"

namespace kvt::backend {
namespace {

// Faces the framework's forms name that Linux does not have, and the
// metric-compatible (or at least same-kind) face drawn instead. Qt's
// fontconfig matching takes every other name as it is.
struct FaceSubstitute {
    const char* Requested;
    const char* Installed;
    QFont::StyleHint Hint;
};

constexpr std::array<FaceSubstitute, 9> faceSubstitutes{{
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"Microsoft Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"MS Shell Dlg", "Liberation Sans", QFont::SansSerif},
    {"MS Shell Dlg 2", "Liberation Sans", QFont::SansSerif},
    {"Arial", "Liberation Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
    {"MS Serif", "Liberation Serif", QFont::Serif},
    {"Courier New", "Liberation Mono", QFont::Monospace},
    {"Courier", "Liberation Mono", QFont::Monospace},
}};

// The em height drawn for lfHeight 0 (the framework's default font).
constexpr int defaultPixelSize = 11;
// Larger requests are drawn at this em height, which no form asks for and which
// keeps glyph sizes and layout well inside what Qt's fixed-point code holds.
constexpr int maxPixelSize = 4096;
constexpr std::size_t cacheCapacity = 32;

QFont baseFont(const win32::LOGFONTA& Font)
{
    const std::size_t nameLength = static_cast<std::size_t>(
        std::find(Font.lfFaceName, Font.lfFaceName + win32::LF_FACESIZE, '\0') - Font.lfFaceName);
    const QString requested = QString::fromUtf8(Font.lfFaceName, static_cast<qsizetype>(nameLength));
    const bool fixedPitch = (Font.lfPitchAndFamily & 0x03) == win32::FIXED_PITCH;

    QString family = requested;
    QFont::StyleHint hint = fixedPitch ? QFont::Monospace : QFont::AnyStyle;
    for (const FaceSubstitute& s : faceSubstitutes)
        if (requested.compare(QLatin1String(s.Requested), Qt::CaseInsensitive) == 0) {
            family = QLatin1String(s.Installed);
            hint = s.Hint;
            break;
        }

    QFont f;
    if (!family.isEmpty())
        f.setFamilies({family});
    // Grey antialiasing and no hinting: the same pixels offscreen and on any screen.
    f.setStyleHint(hint, QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false); // advances add up the way a cell-by-cell layout expects
    f.setFixedPitch(fixedPitch);
    f.setWeight(Font.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(Font.lfItalic != 0);
    f.setUnderline(Font.lfUnderline != 0);
    f.setStrikeOut(Font.lfStrikeOut != 0);
    return f;
}

// Whole pixels that hold the fractional extent: no antialiased edge of a
// glyph that keeps to its advance and the font's ascent and descent falls
// outside the cell. The slack absorbs Qt's 1/64 pixel steps.
int wholePixels(qreal Extent)
{
    if (!(Extent > 0))
        return 0;
    const qreal whole = std::ceil(Extent - 1.0 / 64);
    return whole < INT_MAX ? static_cast<int>(whole) : INT_MAX;
}

struct CellMetrics {
    int Ascent;
    int Height;
};

CellMetrics cellMetrics(const QFont& Font)
{
    const QFontMetricsF m(Font);
    const int ascent = wholePixels(m.ascent());
    return {ascent, ascent + wholePixels(m.descent())};
}

int cellHeightAt(QFont& Font, int PixelSize)
{
    Font.setPixelSize(PixelSize);
    return cellMetrics(Font).Height;
}

// Negative lfHeight is the em height; positive is the cell height, met by the
// largest em height whose cell is no taller (at least 1 pixel).
// FIXME: lfWidth (a forced average character width) is not honoured.
QFont matchFont(const win32::LOGFONTA& Font)
{
    QFont f = baseFont(Font);
    const long long requested = Font.lfHeight;
    if (requested <= 0) {
        const long long em = requested == 0 ? defaultPixelSize : -requested;
        f.setPixelSize(static_cast<int>(std::min<long long>(em, maxPixelSize)));
        return f;
    }
    const int cell = static_cast<int>(std::min<long long>(requested, maxPixelSize));
    f.setPixelSize(cell);
    const QFontMetricsF probe(f);
    const qreal probeCell = probe.ascent() + probe.descent();
    int size = probeCell > 0 ? std::clamp(qRound(cell * cell / probeCell), 1, maxPixelSize) : cell;
    // Whole-pixel metrics can be a pixel off the estimate either way.
    for (int step = 0; step < 4 && size > 1 && cellHeightAt(f, size) > cell; ++step)
        --size;
    for (int step = 0; step < 4 && size < maxPixelSize && cellHeightAt(f, size + 1) <= cell; ++step)
        ++size;
    f.setPixelSize(size);
    return f;
}

struct CacheEntry {
    win32::LOGFONTA Key;
    std::shared_ptr<const ResolvedFont> Value; // held apart: a paint keeps it without copying its QFont
};

// Most recently used first. Cleared when the application object goes, since
// Qt's font engines go with it. Never destroyed: an application object that
// outlives static destruction still runs that clean-up.
MruList<CacheEntry, cacheCapacity>& cache()
{
    static auto* entries = new MruList<CacheEntry, cacheCapacity>;
    return *entries;
}

// Measured strings, found by their hash: a table of fixed size, probed
// from the hash's slot onwards, that starts over empty when half full. A
// hit moves nothing, and many bars with many different texts each find
// theirs (a list of the most recent ones missed once they outnumbered it).
struct TextEntry {
    std::size_t Hash = 0;
    bool Used = false;
    win32::LOGFONTA Key{};
    std::string Text;
    TextExtents Extents;
};
constexpr std::size_t textMaxLength = 256; // longer strings are measured every time

class TextTable {
public:
    // The entry of this text in this font, or the empty slot it would take.
    TextEntry& Slot(std::size_t Hash, const win32::LOGFONTA& Key, const std::string& Text)
    {
        if (FEntries.empty())
            FEntries.resize(slotCount);
        for (std::size_t i = Hash % slotCount, probes = 0; probes < slotCount; i = (i + 1) % slotCount, ++probes) {
            TextEntry& e = FEntries[i];
            if (!e.Used || (e.Hash == Hash && e.Text == Text && std::memcmp(&e.Key, &Key, sizeof Key) == 0))
                return e;
        }
        return FEntries[Hash % slotCount]; // unreachable: the table is never full
    }
    void Fill(TextEntry& Slot, std::size_t Hash, const win32::LOGFONTA& Key, const std::string& Text,
              const TextExtents& Extents)
    {
        Slot.Hash = Hash;
        Slot.Used = true;
        Slot.Key = Key;
        Slot.Text = Text;
        Slot.Extents = Extents;
        if (++FUsed >= slotCount / 2)
            Clear();
    }
    void Clear()
    {
        for (TextEntry& e : FEntries)
            e.Used = false;
        FUsed = 0;
    }

private:
    static constexpr std::size_t slotCount = 512;
    std::vector<TextEntry> FEntries;
    std::size_t FUsed = 0;
};

TextTable& textCache()
{
    static auto* entries = new TextTable;
    return *entries;
}

#ifndef KVT_GLYPH_RUNS
#define KVT_GLYPH_RUNS 1
#endif
bool plainGlyphRuns = KVT_GLYPH_RUNS != 0;

bool cleanupRegistered = false;

void clearCache()
{
    cache().Clear();
    textCache().Clear();
    cleanupRegistered = false;
}

// The fields that select a Qt font, with everything else zeroed so that
// equal descriptions compare equal byte for byte.
win32::LOGFONTA cacheKey(const win32::LOGFONTA& Font)
{
    win32::LOGFONTA key{};
    key.lfHeight = Font.lfHeight;
    key.lfWeight = Font.lfWeight >= 600 ? win32::FW_BOLD : win32::FW_NORMAL;
    key.lfItalic = Font.lfItalic != 0;
    key.lfUnderline = Font.lfUnderline != 0;
    key.lfStrikeOut = Font.lfStrikeOut != 0;
    key.lfPitchAndFamily = (Font.lfPitchAndFamily & 0x03) == win32::FIXED_PITCH ? win32::FIXED_PITCH : 0;
    const char* end = std::find(Font.lfFaceName, Font.lfFaceName + win32::LF_FACESIZE - 1, '\0');
    std::copy(Font.lfFaceName, end, key.lfFaceName);
    return key;
}

// Whether the face has italic glyphs of its own, by its 'head' table's
// macStyle (offset 44, bit 1) or its OS/2 fsSelection (offset 62: italic,
// bit 0; oblique, bit 9).
bool faceIsItalic(const QRawFont& Face)
{
    const auto bit = [](const QByteArray& Table, int Offset, int Bit) {
        if (Table.size() < Offset + 2)
            return false;
        const unsigned word =
            (static_cast<unsigned char>(Table[Offset]) << 8) | static_cast<unsigned char>(Table[Offset + 1]);
        return ((word >> Bit) & 1U) != 0;
    };
    const QByteArray os2 = Face.fontTable("OS/2");
    return bit(Face.fontTable("head"), 44, 1) || bit(os2, 62, 0) || bit(os2, 62, 9);
}

} // namespace

// Printable ASCII characters whose glyph the font's layout leaves alone (see
// OpenTypeLayout.h): with kerning off, a run of them is laid out glyph after
// glyph, each with the glyph, advance and ink it has alone, all from the
// font's primary face. Their run metrics and glyph positions then follow
// from per-character ones without shaping the string, which would otherwise
// happen on every new value text (three times: its advance, its ink, and
// drawing it). Over sweeps of strings and faces, tests/platform/ holds the
// sums against Qt's measurement (test_fonts_text.cpp) and the drawn pixels
// against drawText's (test_text_glyph_runs.cpp).
struct SimpleGlyphs {
    static constexpr char16_t First = 0x20, Last = 0x7E;
    static constexpr std::size_t Count = Last - First + 1;
    struct Glyph {
        bool Known = false; // Plain is settled, and the rest filled where it holds
        bool Plain = false; // untouched by layout, from the primary face
        quint32 Index = 0;
        qreal Advance = 0;
        QRectF Box;            // as QFontMetricsF::boundingRect gives it for the character alone
        bool WholeBox = false; // left edge and width in whole pixels, as the sums below take them
    };
    bool LayoutRead = false;
    QRawFont Face; // the primary face, which drawText takes these glyphs from
    std::array<bool, Count> Untouched{};
    std::array<quint32, Count> Indexes{};
    std::array<Glyph, Count> Glyphs;

    const Glyph& Of(const ResolvedFont& Font, QChar C)
    {
        if (!LayoutRead)
            readLayout(Font.Font);
        const std::size_t at = C.unicode() - First;
        Glyph& g = Glyphs[at];
        if (!g.Known) {
            g.Known = true;
            if (Untouched[at]) {
                const QString one{C};
                g = {true, true, Indexes[at], Font.Metrics.horizontalAdvance(one), Font.Metrics.boundingRect(one),
                     false};
                g.WholeBox = g.Box.left() == std::floor(g.Box.left()) && g.Box.width() == std::floor(g.Box.width());
            }
        }
        return g;
    }
    // Whether every character of Text is a plain one.
    bool Covers(const ResolvedFont& Font, const QString& Text)
    {
        for (QChar c : Text)
            if (c.unicode() < First || c.unicode() > Last || !Of(Font, c).Plain)
                return false;
        return true;
    }

private:
    void readLayout(const QFont& Font)
    {
        LayoutRead = true;
        Face = QRawFont::fromFont(Font);
        if (!Face.isValid())
            return;
        // Layout that HarfBuzz takes from other tables (Apple's, Graphite's, tracking) is not read here.
        for (const char* other : {"morx", "mort", "kerx", "trak", "Silf"})
            if (!Face.fontTable(other).isEmpty())
                return;
        QString chars;
        for (char16_t c = First; c <= Last; ++c)
            chars += QChar(c);
        const QList<quint32> indexes = Face.glyphIndexesForString(chars);
        if (indexes.size() != static_cast<qsizetype>(Count))
            return;
        std::vector<std::uint16_t> glyphs(Count);
        for (std::size_t i = 0; i < Count; ++i)
            glyphs[i] = static_cast<std::uint16_t>(std::min<quint32>(indexes[static_cast<qsizetype>(i)], 0xFFFF));
        const QByteArray gsub = Face.fontTable("GSUB"), gpos = Face.fontTable("GPOS"), gdef = Face.fontTable("GDEF");
        const auto bytes = [](const QByteArray& Table) {
            return std::span(reinterpret_cast<const std::uint8_t*>(Table.constData()),
                             static_cast<std::size_t>(Table.size()));
        };
        const std::vector<bool> touched = LayoutMayChange({bytes(gsub), bytes(gpos), bytes(gdef)}, glyphs);
        for (std::size_t i = 0; i < Count; ++i) {
            // Glyph 0 is the missing glyph: Qt takes such a character from a fallback face.
            Indexes[i] = indexes[static_cast<qsizetype>(i)];
            Untouched[i] = Indexes[i] != 0 && Indexes[i] <= 0xFFFF && !touched[i];
        }
    }
};

int ResolvedFont::Advance(const QString& Text) const
{
    if (Text.isEmpty())
        return 0;
    if (Simple && Simple->Covers(*this, Text)) {
        qreal advance = 0; // sums of multiples of 1/64: exact
        for (QChar c : Text)
            advance += Simple->Of(*this, c).Advance;
        return wholePixels(advance);
    }
    return wholePixels(Metrics.horizontalAdvance(Text));
}

namespace {
// A run's box the way the font engine unites glyph boxes: the lowest left
// and top edges; right and bottom edges no less than the origin's, each
// glyph's whole-pixel box placed at its pen position rounded up.
struct RunInk {
    qreal Left = 0, Top = 0, Right = 0, Bottom = 0, Pen = 0;
    bool First = true;
    void Add(const SimpleGlyphs::Glyph& G)
    {
        Left = First ? Pen + G.Box.left() : std::min(Left, Pen + G.Box.left());
        Top = First ? G.Box.top() : std::min(Top, G.Box.top());
        Right = std::max(Right, std::ceil(Pen + G.Box.left()) + G.Box.width());
        Bottom = std::max(Bottom, G.Box.bottom());
        Pen += G.Advance;
        First = false;
    }
    QRectF Box() const { return QRectF(Left, Top, Right - Left, Bottom - Top); }
};
} // namespace

QRectF ResolvedFont::Ink(const QString& Text) const
{
    if (Text.isEmpty() || !Simple || !Simple->Covers(*this, Text))
        return Metrics.boundingRect(Text);
    RunInk ink;
    for (QChar c : Text) {
        const SimpleGlyphs::Glyph& g = Simple->Of(*this, c);
        if (!g.WholeBox)
            return Metrics.boundingRect(Text);
        ink.Add(g);
    }
    return ink.Box();
}

bool ResolvedFont::PlainExtents(const std::string& Text, int& Advance, QRectF& Ink) const
{
    if (Text.empty() || !Simple)
        return false;
    // Ink() and Advance() summed in one pass, from the bytes.
    RunInk ink;
    for (const char byte : Text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < SimpleGlyphs::First || c > SimpleGlyphs::Last)
            return false;
        const SimpleGlyphs::Glyph& g = Simple->Of(*this, QChar(c));
        if (!g.Plain || !g.WholeBox)
            return false;
        ink.Add(g);
    }
    Advance = wholePixels(ink.Pen);
    Ink = ink.Box();
    return true;
}

bool ResolvedFont::PlainGlyphs(const QString& Text, PlainRun& Run) const
{
    if (Text.isEmpty() || !Simple)
        return false;
    const auto length = static_cast<std::size_t>(Text.size());
    Run.Indexes.resize(length);
    Run.Positions.resize(length);
    qreal pen = 0; // as drawText's sum of 1/64 pixel advances
    for (std::size_t i = 0; i < length; ++i) {
        const QChar c = Text[static_cast<qsizetype>(i)];
        if (c.unicode() < SimpleGlyphs::First || c.unicode() > SimpleGlyphs::Last)
            return false;
        const SimpleGlyphs::Glyph& g = Simple->Of(*this, c);
        if (!g.Plain)
            return false;
        Run.Indexes[i] = g.Index;
        Run.Positions[i] = QPointF(pen, 0);
        pen += g.Advance;
    }
    Run.Face = Simple->Face;
    return true;
}

bool ResolvedFont::PlainGlyphs(const QString& Text, QGlyphRun& Run) const
{
    PlainRun plain;
    if (!PlainGlyphs(Text, plain))
        return false;
    Run.setRawFont(plain.Face);
    Run.setGlyphIndexes(QList<quint32>(plain.Indexes.begin(), plain.Indexes.end()));
    Run.setPositions(QList<QPointF>(plain.Positions.begin(), plain.Positions.end()));
    return true;
}

ResolvedFont ResolveFont(const win32::LOGFONTA& Font) { return *SharedFont(Font); }

std::shared_ptr<const ResolvedFont> SharedFont(const win32::LOGFONTA& Font)
{
    EnsureApplication();
    if (!cleanupRegistered) {
        qAddPostRoutine(clearCache);
        cleanupRegistered = true;
    }
    const win32::LOGFONTA key = cacheKey(Font);
    if (const CacheEntry* hit =
            cache().Find([&](const CacheEntry& e) { return std::memcmp(&e.Key, &key, sizeof key) == 0; }))
        return hit->Value;
    const QFont font = matchFont(key);
    const CellMetrics cell = cellMetrics(font);
    const bool slanted = font.italic() && !faceIsItalic(QRawFont::fromFont(font));
    return cache()
        .Insert(CacheEntry{key,
                           std::make_shared<const ResolvedFont>(
                               ResolvedFont{font, QFontMetricsF(font), cell.Ascent, cell.Height, slanted,
                                            plainGlyphRuns ? std::make_shared<SimpleGlyphs>() : nullptr})})
        .Value;
}

TextExtents MeasureRun(const win32::LOGFONTA& Font, const std::string& Text, bool WithInk)
{
    EnsureApplication();
    const win32::LOGFONTA key = cacheKey(Font);
    const std::size_t hash = std::hash<std::string>{}(Text);
    TextEntry& slot = textCache().Slot(hash, key, Text);
    if (slot.Used && (slot.Extents.HasInk || !WithInk))
        return slot.Extents;
    const std::shared_ptr<const ResolvedFont> font = SharedFont(Font); // registers the clean-up, too
    if (TextExtents plain{0, font->CellHeight, true, {}};
        !slot.Used && font->PlainExtents(Text, plain.Advance, plain.Ink)) {
        // Plain characters' ink costs next to nothing: kept with the advance.
        if (Text.size() <= textMaxLength)
            textCache().Fill(slot, hash, key, Text, plain);
        return plain;
    }
    const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    TextExtents extents = slot.Used ? slot.Extents : TextExtents{font->Advance(text), font->CellHeight, false, {}};
    if (WithInk) {
        extents.Ink = font->Ink(text);
        extents.HasInk = true;
    }
    if (slot.Used)
        slot.Extents = extents;
    else if (Text.size() <= textMaxLength)
        textCache().Fill(slot, hash, key, Text, extents);
    return extents;
}

TextCell MeasureText(const win32::LOGFONTA& Font, const std::string& Text)
{
    const TextExtents extents = MeasureRun(Font, Text, false);
    return {extents.Advance, extents.CellHeight};
}

bool PlainGlyphRuns() { return plainGlyphRuns; }

void SetPlainGlyphRuns(bool On)
{
    plainGlyphRuns = On;
    cache().Clear();
    textCache().Clear();
}

QFont QtFontFor(const ::TFont& Font)
{
    const win32::LOGFONTA key = cacheKey(Font.LogFont());
    if (const CacheEntry* hit =
            cache().Find([&](const CacheEntry& e) { return std::memcmp(&e.Key, &key, sizeof key) == 0; }))
        return hit->Value->Font;
    // A widget's font of a given em height needs no metrics, so no font
    // engine: a form's first font, replaced before it shows, costs none.
    if (key.lfHeight <= 0)
        return matchFont(key);
    return SharedFont(Font.LogFont())->Font;
}

QColor QtColor(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace kvt::backend
