#pragma once
// A combo box control whose widget someone else makes and keeps: the
// widgets' own QComboBox subclass. Included inside this folder and, through
// widgets/KvtHost.h, by the widgets.

#include <QString>

#include <functional>

#include "StdCtrlsCombo.h"

class QComboBox;
class QFont;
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

// The text item Index shows and assistive technology reads, when it is not
// the item's string; a null string means the string.
using ComboBoxItemText = std::function<QString(int Index)>;

// A maker for the control's constructor that takes Combo as its native
// widget: the control draws on it, hears its user and pushes its state into
// it, but leaves its parent, geometry, visibility and life to its maker.
// Events is set to what Combo's class hands its events to; it lives as long
// as the control. The control's font goes to FontFrom, when given, in place
// of Combo's setFont: the maker decides whether the widget takes it.
using ComboBoxFontFrom = std::function<void(const QFont& Font)>;
ComboBoxMaker AdoptComboBox(QComboBox* Combo, ComboBoxItemText ItemText, ComboBoxEvents*& Events,
                            ComboBoxFontFrom FontFrom = nullptr);

} // namespace kvt::backend
