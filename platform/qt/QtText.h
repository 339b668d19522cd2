#pragma once
// Fonts as the backend's text code sees them. Included only inside this folder.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>

#include "Win32.h"

namespace kvt::backend {

// Metrics of single characters whose run metrics add up (see QtFonts.cpp).
struct SimpleGlyphs;

// A font description matched to a Qt font, with the integer metrics that
// measuring and drawing share. Rotation is no part of it.
struct ResolvedFont {
    QFont Font;
    QFontMetricsF Metrics;
    int Ascent = 0;                       // whole pixels from the cell's top to the baseline
    int CellHeight = 0;                   // ascent + descent, whole pixels
    std::shared_ptr<SimpleGlyphs> Simple; // filled as characters are met; shared by copies
    // The string's advance along its baseline, whole pixels.
    int Advance(const QString& Text) const;
    // The string's ink, as QFontMetricsF::boundingRect gives it.
    QRectF Ink(const QString& Text) const;
};

// Resolves through a small cache; needs (and makes) the application object.
ResolvedFont ResolveFont(const win32::LOGFONTA& Font);

} // namespace kvt::backend
