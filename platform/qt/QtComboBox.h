#pragma once
// A combo box control whose widget someone else makes and keeps: the
// widgets' own QComboBox subclass. Included inside this folder and, through
// widgets/KvtHost.h, by the widgets.

#include "KvtPlatformExport.h"
#include "StdCtrlsCombo.h"

#include <QString>

class QComboBox;
class QFocusEvent;
class QPaintEvent;
class QStyleOptionComboBox;

namespace kvt::backend {

// What a QComboBox shares through no signal; the adopted widget's class
// hands these on from its overrides of the same names.
class ComboBoxEvents {
public:
    // Draws the owner-drawn face from Option, the widget's own style option.
    // False when the widget is to draw itself (not owner-drawn, editable).
    virtual bool PaintFace(QPaintEvent* Event, QStyleOptionComboBox& Option) = 0;
    // Before QComboBox::showPopup.
    virtual void ShowPopup() = 0;
    // After QComboBox's own focus handlers.
    virtual void FocusIn(QFocusEvent* Event) = 0;
    virtual void FocusOut(QFocusEvent* Event) = 0;

protected:
    ~ComboBoxEvents() = default;
};

// The maker's side of an adopted widget. Its model shows the control's items
// itself: it is told when to read them again instead of being filled.
class ComboBoxHost {
public:
    // The items changed: all are to be read again.
    virtual void ItemsChanged() = 0;
    // The control repaints: the items' texts may have changed.
    virtual void TextsMayHaveChanged() = 0;
    // What the control raised while it painted or handled the widget's
    // events, which would otherwise go to the application's handler.
    virtual void Error(const QString& Message) = 0;

protected:
    ~ComboBoxHost() = default;
};

// A maker for the control's constructor that takes Combo as its native
// widget: the control draws on it, hears its user and pushes its selection
// and looks into it, but leaves its parent, geometry, visibility and life to
// its maker. Combo's model shows the items, List is told when to read them
// and takes the control's errors. Events is set to what Combo's class hands its
// events to; it lives as long as the control.
KVT_PLATFORM_INTERNAL ComboBoxMaker AdoptComboBox(QComboBox* Combo, ComboBoxHost* List, ComboBoxEvents*& Events);

} // namespace kvt::backend
