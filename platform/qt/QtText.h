#pragma once
// Fonts as the backend's text code sees them. Included only inside this folder.

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <memory>
#include <string>
#include <vector>

#include "Win32.h"
#include "backend/Backend.h"

class QGlyphRun;

namespace kvt::backend {

// Glyphs of single characters whose runs need no shaping (see QtFonts.cpp).
struct SimpleGlyphs;

// A font description matched to a Qt font, with the integer metrics that
// measuring and drawing share. Rotation is no part of it.
struct KVT_PLATFORM_INTERNAL ResolvedFont {
    QFont Font;
    QFontMetricsF Metrics;
    int Ascent = 0;     // whole pixels from the cell's top to the baseline
    int CellHeight = 0; // ascent + descent, whole pixels
    // Italic asked of an upright face: the font engine slants the glyphs
    // along the device's x axis after turning them, not along the text.
    bool SlantedOnDevice = false;
    std::shared_ptr<SimpleGlyphs> Simple; // filled as characters are met; shared by copies
    // The string's advance along its baseline, whole pixels.
    int Advance(const QString& Text) const;
    // The string's ink, as QFontMetricsF::boundingRect gives it.
    QRectF Ink(const QString& Text) const;
    // Advance() and Ink() of a string of plain characters (see PlainGlyphs)
    // whose glyph boxes sum as Ink() sums them; false, untouched, otherwise.
    bool PlainExtents(const std::string& Text, int& Advance, QRectF& Ink) const;
    // The glyphs QPainter::drawText draws for the string, each at its pen
    // position from the baseline's start, when they follow from the
    // characters alone; false (Run untouched) when the string needs shaping.
    bool PlainGlyphs(const QString& Text, QGlyphRun& Run) const;
    // The same glyphs in buffers the caller keeps, so that a run drawn paint
    // after paint allocates nothing once they have grown; on false their
    // contents are undefined.
    struct PlainRun {
        QRawFont Face;
        std::vector<quint32> Indexes;
        std::vector<QPointF> Positions;
    };
    bool PlainGlyphs(const QString& Text, PlainRun& Run) const;
};

// Resolves through a small cache; needs (and makes) the application object.
KVT_PLATFORM_INTERNAL ResolvedFont ResolveFont(const win32::LOGFONTA& Font);
// The same, the cache's own entry: it outlives the cache's dropping it.
KVT_PLATFORM_INTERNAL std::shared_ptr<const ResolvedFont> SharedFont(const win32::LOGFONTA& Font);

// A string's extents in a font, unturned: its advance and cell height and,
// when asked for, its ink (as ResolvedFont::Ink gives it, from the baseline).
struct TextExtents {
    int Advance = 0;
    int CellHeight = 0;
    bool HasInk = false;
    QRectF Ink;
};
// Through one cache of recent strings, keyed like the font cache: a bar
// measures and draws the same text in the same font paint after paint, and
// finding the extents may mean shaping the string.
TextExtents MeasureRun(const win32::LOGFONTA& Font, const std::string& Text, bool WithInk);

// Whether runs of plain glyphs are drawn (and measured) from per-character
// glyphs without shaping; the build's KVT_GLYPH_RUNS sets the default. The
// other path shapes every string through Qt, to the same pixels. Switching
// empties the font and text caches.
KVT_PLATFORM_INTERNAL bool PlainGlyphRuns();
KVT_PLATFORM_INTERNAL void SetPlainGlyphRuns(bool On);

// Cell space (the cell's top-left at the origin, y down) to device pixels,
// as DrawText draws the run: turned by the escapement, placed, scaled.
KVT_PLATFORM_INTERNAL QTransform RunTransform(const win32::LOGFONTA& Font, const TextRun& Run, qreal Scale);

} // namespace kvt::backend
