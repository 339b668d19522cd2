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
QColor toQColor(TColor Color);
TColor toTColor(const QColor& Color);

// Installs the widgets' accessible interfaces (once per process).
void installAccessibility();

} // namespace kvt::widgets
