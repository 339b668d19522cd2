#pragma once
// The one place the widgets reach into the framework's Qt backend: a
// control's native side around a widget of ours. Private to this folder.

#include <QWidget>

#include <Controls.h>

#include "QtComboBox.h"
#include "QtWidgets.h"

namespace kvt::widgets {

// A maker for a combo box control that takes Combo, a widget of ours whose
// model List shows the items, as its native widget; Events is set to what
// Combo hands its events to.
inline kvt::backend::ComboBoxMaker adoptComboBox(QComboBox* Combo, kvt::backend::ComboBoxHost* List,
                                                 kvt::backend::ComboBoxEvents*& Events)
{
    return kvt::backend::AdoptComboBox(Combo, List, Events);
}

// Colours cross as plain RGB; a system colour is resolved first.
inline QColor toQColor(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

inline TColor toTColor(const QColor& Color)
{
    const QColor rgb = Color.toRgb();
    return static_cast<TColor>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

// Gives Font the face, pixel size and style of From (its colour stays).
// Each change is one write of the font and so one repaint of its users.
inline constexpr int MaxFontPixelSize = 4096;
void followWidgetFont(TFont* Font, const QFont& From);

// Installs the widgets' accessible interfaces (once per process).
void installAccessibility();

} // namespace kvt::widgets
