#pragma once
// Fonts as the backend's text code sees them. Included only inside this folder.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "Win32.h"

namespace kvt::backend {

// A font description matched to a Qt font, with the integer metrics that
// measuring and drawing share. Rotation is no part of it.
struct ResolvedFont {
    QFont Font;
    QFontMetricsF Metrics;
    int Ascent = 0;     // whole pixels from the cell's top to the baseline
    int CellHeight = 0; // ascent + descent, whole pixels
    // The string's advance along its baseline, whole pixels.
    int Advance(const QString& Text) const;
};

// Resolves through a small cache; needs (and makes) the application object.
ResolvedFont ResolveFont(const win32::LOGFONTA& Font);

} // namespace kvt::backend
