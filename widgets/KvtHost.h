#pragma once
// The one place the widgets reach into the framework's Qt backend: the
// QWidget behind a windowed control. Private to this folder.

#include <QWidget>

#include <Controls.h>

#include "QtComboBox.h"
#include "QtWidgets.h"

namespace kvt::widgets {

// Takes Control's native widget into Parent: it becomes an ordinary child
// that fills Parent, never a window of its own.
inline QWidget* embedNative(TWinControl* Control, QWidget* Parent)
{
    QWidget* native = kvt::backend::WidgetOf(Control->Native());
    native->setParent(Parent);
    native->move(0, 0);
    native->show();
    return native;
}

// A maker for a combo box control that takes Combo, a widget of ours whose
// model List shows the items, as its native widget; Events is set to what
// Combo hands its events to.
inline kvt::backend::ComboBoxMaker adoptComboBox(QComboBox* Combo, kvt::backend::ComboBoxHost* List,
                                                 kvt::backend::ComboBoxEvents*& Events)
{
    return kvt::backend::AdoptComboBox(Combo, List, Events);
}

// Colours cross as plain RGB; a system colour is resolved first.
QColor toQColor(TColor Color);
TColor toTColor(const QColor& Color);

// Gives Font the face, pixel size and style of From (its colour stays).
// Each change is one write of the font and so one repaint of its users.
inline constexpr int MaxFontPixelSize = 4096;
void followWidgetFont(TFont* Font, const QFont& From);

// Installs the widgets' accessible interfaces (once per process).
void installAccessibility();

} // namespace kvt::widgets
