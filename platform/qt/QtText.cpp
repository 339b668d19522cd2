#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Backend.h"
#include "QtText.h"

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
    switch (tenths) {
    case 0: break;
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

long long floorToLong(qreal Value) { return static_cast<long long>(std::floor(Value)); }
long long ceilToLong(qreal Value) { return static_cast<long long>(std::ceil(Value)); }

} // namespace

TextBox DrawText(const TextSurface& Surface, const win32::LOGFONTA& Font, const std::string& Text, const TextRun& Run)
{
    if (Text.empty())
        return {};
    const ResolvedFont font = ResolveFont(Font);
    const QString text = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    const QRectF cell(0, 0, font.Advance(text), font.CellHeight);
    if (cell.width() > maxRunExtent || cell.height() > maxRunExtent)
        return {};

    // Ink may overhang the cell (italics, accents); antialiasing adds a pixel.
    const QRectF ink = font.Metrics.boundingRect(text).translated(0, font.Ascent).adjusted(-1, -1, 1, 1);
    const QTransform toAnchor = cellToAnchor(Font);
    const QRectF reach = toAnchor.mapRect(cell.united(ink));
    const TextBox box{Run.X + floorToLong(reach.left()), Run.Y + floorToLong(reach.top()),
                      Run.X + ceilToLong(reach.right()), Run.Y + ceilToLong(reach.bottom())};

    const long long left = std::max<long long>(box.Left, Surface.ClipLeft);
    const long long top = std::max<long long>(box.Top, Surface.ClipTop);
    const long long right = std::min<long long>(box.Right, Surface.ClipRight);
    const long long bottom = std::min<long long>(box.Bottom, Surface.ClipBottom);
    if (Surface.Bits == nullptr || left >= right || top >= bottom)
        return box;
    // Past this point the anchor lies within one run's reach of the clip, so
    // its coordinates are small enough for Qt.

    // Wraps the buffer in place; format RGB32 is the buffer's 0xFFRRGGBB.
    QImage image(reinterpret_cast<uchar*>(Surface.Bits), Surface.Width, Surface.Height,
                 static_cast<qsizetype>(Surface.Width) * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setClipRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                              static_cast<int>(bottom - top)));
    painter.setTransform(toAnchor * QTransform::fromTranslate(static_cast<qreal>(Run.X), static_cast<qreal>(Run.Y)));
    if (Run.Opaque) {
        // Cell edges fall on pixel edges at right angles; no antialiasing keeps them crisp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(cell, QColor::fromRgb(Run.Background));
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font.Font);
    painter.setPen(QColor::fromRgb(Run.Color));
    painter.drawText(QPointF(0, font.Ascent), text);
    return box;
}

} // namespace kvt::backend
