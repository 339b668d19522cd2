#include <QCoreApplication>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "GlyphStamps.h"
#include "MruList.h"
#include "QtText.h"
#include "backend/Backend.h"

namespace kvt::backend {
namespace {

// Runs whose cell reaches this far are not drawn: Qt's rasteriser works in
// 26.6 fixed point and such text cannot land on a buffer of ours anyway.
constexpr qreal maxRunExtent = 1 << 23;

// Text space (cell top-left at the origin, y down) to the anchor pixel's
// neighbourhood. Turning about the anchor pixel's centre rather than its
// corner keeps that pixel the cell's first one at every angle, the way a
// pixel grid turns: at 90 degrees, cell pixel (i, j) lands on (j, -i).
QTransform cellToAnchor(const win32::LOGFONTA& Font)
{
    // Right angles are exact, so turned cells keep to whole pixels.
    const int tenths = (Font.lfEscapement % 3600 + 3600) % 3600;
    qreal c = 1, s = 0;
    if (tenths == 0)
        return {}; // the turns below cancel out exactly
    switch (tenths) {
    case 900: c = 0, s = 1; break;
    case 1800: c = -1, s = 0; break;
    case 2700: c = 0, s = -1; break;
    default: {
        const qreal radians = tenths * (std::numbers::pi / 1800);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    }
    // Counter-clockwise on a y-down grid: the baseline runs along (c, -s), "down" along (s, c).
    const QTransform turn(c, -s, s, c, 0, 0);
    return QTransform::fromTranslate(-0.5, -0.5) * turn * QTransform::fromTranslate(0.5, 0.5);
}

// Whether Qt's raster engine draws the font's glyphs at this scale from its
// glyph cache, as it does below QT_MAX_CACHED_GLYPH_SIZE (64 pixels unless
// set); a quarter's margin leaves room for the engine's own idea of the size.
// Larger glyphs it fills as outlines, on paths where a glyph run and drawText
// may come out a pixel apart.
bool drawsCachedGlyphs(const QFont& Font, long long Eighths)
{
    static const long long limit = [] {
        const long long set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set != 0 ? std::abs(set) : 64;
    }();
    return Font.pixelSize() > 0 && 4 * Font.pixelSize() * Eighths <= 3 * limit * 8;
}

long long floorToLong(qreal Value) { return static_cast<long long>(std::floor(Value)); }
long long ceilToLong(qreal Value) { return static_cast<long long>(std::ceil(Value)); }

// The cell and the ink of a string, unturned.
struct RunExtents {
    QRectF Cell;
    QRectF Ink;
};

// Wrappers of the buffers text was last drawn into, most recent first, each
// with a painter kept active on it: the paint engine and the painter's
// begin and end cost more than drawing a short text, and pooled bitmaps
// bring the same buffer back paint after paint. A wrapper is only used again
// when a caller hands in the same buffer, which is then alive; the painter
// keeps no pixels, so a stale one over a buffer that went does no harm.
struct SurfaceImage {
    std::uint32_t* Bits;
    int Width, Height;
    std::unique_ptr<QImage> Image;     // held apart: the painter points at it
    std::unique_ptr<QPainter> Painter; // ends before the image goes
};
constexpr std::size_t surfaceCapacity = 4;

// Runs this short draw through kept buffers; longer ones, rare, through their own.
constexpr qsizetype keptRunLength = 256;

struct TextCaches {
    MruList<SurfaceImage, surfaceCapacity> Surfaces;
    QString Text;                 // the run's characters
    ResolvedFont::PlainRun Plain; // and its glyphs: no allocation per paint
    bool CleanupRegistered = false;
};

// Never destroyed: the wrappers' paint engines must go while Qt is still
// whole, which the clean-up at the application object's end sees to.
TextCaches& caches()
{
    static TextCaches* c = new TextCaches;
    return *c;
}

void clearCaches()
{
    ClearGlyphStamps();
    caches().Surfaces.Clear();
    caches().Text = {};
    caches().Plain = {}; // holds a face, which must go with Qt
    caches().CleanupRegistered = false;
}

void registerCleanup()
{
    if (!caches().CleanupRegistered) {
        qAddPostRoutine(clearCaches);
        caches().CleanupRegistered = true;
    }
}

RunExtents runExtents(const ResolvedFont& Font, const win32::LOGFONTA& Description, const std::string& Text)
{
    const TextExtents measured = MeasureRun(Description, Text, true);
    // Ink may overhang the cell (italics, accents); antialiasing adds a pixel.
    return {QRectF(0, 0, measured.Advance, measured.CellHeight),
            measured.Ink.translated(0, Font.Ascent).adjusted(-1, -1, 1, 1)};
}

// An active painter on the buffer, in the state a new one starts in but for
// what every draw through it sets anew (transform, clip, hints, font, pen).
// Format RGB32 is the buffer's 0xFFRRGGBB.
QPainter& surfacePainter(const TextSurface& Surface)
{
    auto& surfaces = caches().Surfaces;
    SurfaceImage* surface = surfaces.Find([&](const SurfaceImage& s) {
        return s.Bits == Surface.Bits && s.Width == Surface.Width && s.Height == Surface.Height;
    });
    if (surface == nullptr) {
        auto image = std::make_unique<QImage>(reinterpret_cast<uchar*>(Surface.Bits), Surface.Width, Surface.Height,
                                              static_cast<qsizetype>(Surface.Width) * 4, QImage::Format_RGB32);
        auto painter = std::make_unique<QPainter>(image.get());
        surface = &surfaces.Insert(
            SurfaceImage{Surface.Bits, Surface.Width, Surface.Height, std::move(image), std::move(painter)});
    }
    return *surface->Painter;
}

// Whether a run of these extents is drawn at all.
bool drawable(const RunExtents& Extents)
{
    return Extents.Cell.width() <= maxRunExtent && Extents.Cell.height() <= maxRunExtent;
}

// The box a run with its first cell at (X, Y) may change: its cell and
// ink, turned about the anchor pixel. Turned glyphs land on the pixel grid
// with their own rounding, which can put an antialiased edge one pixel past
// the unturned ink's margin; glyphs slanted on the device (see ResolvedFont)
// lean by up to a fifth of their height along the device's x axis.
TextBox runBox(const RunExtents& Extents, const ResolvedFont& Resolved, const win32::LOGFONTA& Font, long long X,
               long long Y)
{
    const bool turned = Font.lfEscapement % 3600 != 0;
    const QRectF ink = turned ? Extents.Ink.adjusted(-1, -1, 1, 1) : Extents.Ink;
    QRectF reach = cellToAnchor(Font).mapRect(Extents.Cell.united(ink));
    if (turned && Resolved.SlantedOnDevice) {
        const qreal lean = 0.25 * reach.height();
        reach.adjust(-lean, 0, lean, 0);
    }
    return {X + floorToLong(reach.left()), Y + floorToLong(reach.top()), X + ceilToLong(reach.right()),
            Y + ceilToLong(reach.bottom())};
}

// A run's font and extents; nothing when it would draw nothing.
struct PreparedRun {
    std::shared_ptr<const ResolvedFont> Font;
    RunExtents Extents;
};
std::optional<PreparedRun> prepareRun(const win32::LOGFONTA& Font, const std::string& Text)
{
    if (Text.empty())
        return std::nullopt;
    PreparedRun run{SharedFont(Font), {}};
    registerCleanup();
    run.Extents = runExtents(*run.Font, Font, Text);
    if (!drawable(run.Extents))
        return std::nullopt;
    return run;
}

// The text as UTF-16: a short one in the kept string (ASCII copied as it
// stands, which is what decoding it gives), a long one in Own.
const QString& runText(const std::string& Text, QString& Own)
{
    const auto length = static_cast<qsizetype>(Text.size());
    const bool ascii =
        std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (length > keptRunLength || !ascii) {
        Own = QString::fromUtf8(Text.data(), length);
        return Own;
    }
    QString& kept = caches().Text;
    kept.resize(length);
    QChar* out = kept.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(static_cast<char16_t>(Text[static_cast<std::size_t>(i)]));
    return kept;
}

} // namespace

QTransform RunTransform(const win32::LOGFONTA& Font, const TextRun& Run, qreal Scale)
{
    // Glyphs are rasterised through the scale, so at the device's resolution.
    return cellToAnchor(Font) * QTransform::fromTranslate(static_cast<qreal>(Run.X), static_cast<qreal>(Run.Y)) *
        QTransform::fromScale(Scale, Scale);
}

TextBox TextReach(const win32::LOGFONTA& Font, const std::string& Text, long long X, long long Y)
{
    const std::optional<PreparedRun> run = prepareRun(Font, Text);
    return run ? runBox(run->Extents, *run->Font, Font, X, Y) : TextBox{};
}

bool TextCutByPixel(const TextSurface& Surface, const win32::LOGFONTA& Font, const std::string& Text)
{
    // A run too large to be drawn draws nothing either way: its font alone
    // decides, without measuring the run.
    if (Text.empty())
        return true;
    const std::shared_ptr<const ResolvedFont> resolved = SharedFont(Font);
    const ResolvedFont& font = *resolved;
    const long long eighths = Surface.Eighths > 0 ? Surface.Eighths : Surface.Scale * 8LL;
    if (!drawsCachedGlyphs(font.Font, eighths) || font.Font.underline() || font.Font.strikeOut())
        return false;
    // DrawText's glyph run, on this surface's painter and on a new one.
    if (QGuiApplication::layoutDirection() == Qt::RightToLeft ||
        (Surface.Bits != nullptr && surfacePainter(Surface).layoutDirection() == Qt::RightToLeft))
        return false;
    QString ownText;
    const QString& text = runText(Text, ownText);
    std::optional<ResolvedFont::PlainRun> ownPlain;
    ResolvedFont::PlainRun& plain = text.size() > keptRunLength ? ownPlain.emplace() : caches().Plain;
    return font.PlainGlyphs(text, plain);
}

TextBox DrawText(const TextSurface& Surface, const win32::LOGFONTA& Font, const std::string& Text, const TextRun& Run)
{
    const std::optional<PreparedRun> run = prepareRun(Font, Text);
    if (!run)
        return {};
    const ResolvedFont& font = *run->Font;
    const RunExtents& extents = run->Extents;
    const QRectF& cell = extents.Cell;
    const TextBox box = runBox(extents, font, Font, Run.X, Run.Y);

    // The clip is in device pixels, the box in surface coordinates (at a
    // fractional scale its device pixels are those it reaches into).
    const long long eighths = Surface.Eighths > 0 ? Surface.Eighths : Surface.Scale * 8LL;
    const long long left = std::max<long long>(box.Left * eighths >> 3, Surface.ClipLeft);
    const long long top = std::max<long long>(box.Top * eighths >> 3, Surface.ClipTop);
    const long long right = std::min<long long>((box.Right * eighths + 7) >> 3, Surface.ClipRight);
    const long long bottom = std::min<long long>((box.Bottom * eighths + 7) >> 3, Surface.ClipBottom);
    if (Surface.Bits == nullptr || left >= right || top >= bottom)
        return box;
    // Past this point the anchor lies within one run's reach of the clip, so
    // its coordinates are small enough for Qt.
    const QRect clip(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top));
    QString ownText;
    const QString& text = runText(Text, ownText);
    std::optional<ResolvedFont::PlainRun> ownPlain;
    ResolvedFont::PlainRun& plain = text.size() > keptRunLength ? ownPlain.emplace() : caches().Plain;

    // Draws on the buffer in place.
    QPainter& painter = surfacePainter(Surface);
    const QTransform toDevice = RunTransform(Font, Run, static_cast<qreal>(eighths) / 8);
    // A run of plain glyphs (see ResolvedFont::PlainGlyphs) comes out as
    // drawText draws it, without the shaping. Left to drawText: glyphs it
    // fills as outlines, right-to-left painters (a direction found from the
    // text is left to right for printable ASCII), and the lines of underlined
    // and struck-out fonts, which it places its own way.
    const bool glyphRun = drawsCachedGlyphs(font.Font, eighths) && painter.layoutDirection() != Qt::RightToLeft &&
        !font.Font.underline() && !font.Font.strikeOut() && font.PlainGlyphs(text, plain);
    // drawText's own placing: the transform moved to the baseline's start,
    // each pen position mapped through it, to the same bits.
    const QTransform baseline = glyphRun ? QTransform(toDevice).translate(0, font.Ascent) : QTransform();
    const std::uint32_t color = Run.Color | 0xFF000000u;
    // A transparent run blended from kept coverage needs nothing of the
    // painter, whose set-up costs more than the blend of a short text.
    if (glyphRun && !Run.Opaque && BlendGlyphRun(Surface, clip, run->Font, text, plain, baseline, color))
        return box;

    // The clip is set in the painter's coordinates, so the transform goes first.
    painter.resetTransform();
    painter.setClipRect(clip);
    painter.setTransform(toDevice);
    // Cell edges fall on pixel edges at right angles; no antialiasing keeps them crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (Run.Opaque) {
        painter.fillRect(cell, QColor::fromRgb(Run.Background));
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font.Font);
    painter.setPen(QColor::fromRgb(Run.Color));
    if (!glyphRun) {
        painter.drawText(QPointF(0, font.Ascent), text);
    } else if (!Run.Opaque || !BlendGlyphRun(Surface, clip, run->Font, text, plain, baseline, color)) {
        // A transparent run's blend was tried above: each run counts once
        // towards its font's stamps.
        QGlyphRun glyphs;
        glyphs.setRawFont(plain.Face);
        glyphs.setGlyphIndexes(QList<quint32>(plain.Indexes.begin(), plain.Indexes.end()));
        glyphs.setPositions(QList<QPointF>(plain.Positions.begin(), plain.Positions.end()));
        painter.setTransform(baseline);
        painter.drawGlyphRun(QPointF(0, 0), glyphs);
    }
    return box;
}

} // namespace kvt::backend
