#pragma once
// A combo box control whose widget someone else makes and keeps: the
// widgets' own QComboBox subclass. Included inside this folder and, through
// widgets/KvtHost.h, by the widgets.

#include "StdCtrlsCombo.h"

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

// The list of an adopted widget whose model shows the control's items
// itself: it is told when to read them again instead of being filled.
class ComboBoxList {
public:
    // The items changed: all are to be read again.
    virtual void ItemsChanged() = 0;
    // The control repaints: the items' texts may have changed.
    virtual void TextsMayHaveChanged() = 0;

protected:
    ~ComboBoxList() = default;
};

// A maker for the control's constructor that takes Combo as its native
// widget: the control draws on it, hears its user and pushes its selection
// and looks into it, but leaves its parent, geometry, visibility and life to
// its maker. With a List, Combo's model shows the items and the control's
// strings are not pushed. Events is set to what Combo's class hands its
// events to; it lives as long as the control.
ComboBoxMaker AdoptComboBox(QComboBox* Combo, ComboBoxList* List, ComboBoxEvents*& Events);

} // namespace kvt::backend
