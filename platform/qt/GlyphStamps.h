#pragma once
// Runs of plain glyphs blended straight onto a buffer from per-glyph coverage
// kept between paints. Included only inside this folder.

#include <QColor>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <memory>

#include "QtText.h"
#include "backend/Backend.h"

namespace kvt::backend {

// When runs are blended from kept coverage: never; once a font has been
// drawn through the same turn and scale before (the default: a one-off text
// costs no coverage probes); or always (tests).
enum class GlyphStampUse { Never, Repeated, Always };
KVT_PLATFORM_INTERNAL GlyphStampUse GlyphStamps();
// Switching empties the kept coverage.
KVT_PLATFORM_INTERNAL void SetGlyphStamps(GlyphStampUse Use);

// The most pixels one step of the blend takes: 8, 4 or 1, at most what the
// processor offers (the default). For tests of each width.
KVT_PLATFORM_INTERNAL int GlyphBlendWidth();
KVT_PLATFORM_INTERNAL void SetGlyphBlendWidth(int Pixels);

// Draws the glyph run (Text's plain glyphs, as ResolvedFont::PlainGlyphs
// gives them, at Baseline: cell space with the baseline's start at the
// origin, to device pixels) onto the RGB32 buffer inside Clip, in the opaque
// Color, to the pixels QPainter::drawGlyphRun gives when it draws the glyphs
// from Qt's glyph cache. False, with nothing drawn, where it cannot: the
// caller then draws the run through Qt.
bool BlendGlyphRun(const TextSurface& Surface, const QRect& Clip, const std::shared_ptr<const ResolvedFont>& Font,
                   const QString& Text, const ResolvedFont::PlainRun& Glyphs, const QTransform& Baseline,
                   std::uint32_t Color);

// Drops all kept coverage; the application object's end calls it.
void ClearGlyphStamps();

} // namespace kvt::backend
