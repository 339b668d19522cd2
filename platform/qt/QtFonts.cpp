// FIXME: faces are not substituted yet.
#include "QtWidgets.h"

namespace kvt::backend {

QFont QtFontFor(const ::TFont& Font)
{
    QFont f(QString::fromStdString(Font.Name()));
    f.setPixelSize(std::max(1, std::abs(Font.Height())));
    f.setBold(Font.Style().Contains(fsBold));
    f.setItalic(Font.Style().Contains(fsItalic));
    return f;
}

QColor QtColor(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace kvt::backend
