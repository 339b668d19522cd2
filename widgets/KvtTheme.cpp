// What the widgets take from Qt's theme: the widget's font for the text the
// components draw.
#include <QFont>
#include <QFontInfo>

#include <algorithm>

#include <Graphics.h>

#include "KvtHost.h"

namespace kvt::widgets {

void followWidgetFont(TFont* Font, const QFont& From)
{
    // The face and the pixel size Qt resolved, so the component's text is
    // the size of the widget's own; the colour stays the component's.
    const QFontInfo info(From);
    TFontStyles style;
    if (From.weight() >= QFont::DemiBold)
        style.Include(fsBold);
    if (From.italic())
        style.Include(fsItalic);
    if (From.underline())
        style.Include(fsUnderline);
    if (From.strikeOut())
        style.Include(fsStrikeOut);
    const std::string name = info.family().toStdString();
    const int height = -std::clamp(info.pixelSize(), 1, MaxFontPixelSize);
    if (Font->Name() == name && Font->Height() == height && Font->Style() == style)
        return;
    TFont wanted;
    wanted.Assign(Font);
    wanted.SetName(name);
    wanted.SetHeight(height);
    wanted.SetStyle(style);
    Font->Assign(&wanted);
}

} // namespace kvt::widgets
