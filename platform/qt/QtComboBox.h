#pragma once
// A combo box control whose widget someone else makes and keeps: the
// widgets' own QComboBox subclass. Included inside this folder and, through
// widgets/KvtHost.h, by the widgets.

#include "KvtPlatformExport.h"
#include "QtWidgets.h"
#include "StdCtrlsCombo.h"

#include <QString>

class QComboBox;
class QFont;
class QFocusEvent;
class QPaintEvent;
class QPainter;
class QRect;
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
    // The control's font changed: true when the maker takes care of the
    // widget's font, false to have the widget take Font with setFont.
    virtual bool FontChanged(const QFont& Font)
    {
        (void)Font;
        return false;
    }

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

// Has Control draw item Index (-1: the face with nothing chosen), whose
// rectangle is Rect in Painter's coordinates (the control's canvas
// coordinates), at the device's pixel ratio (its whole part unless Colors is
// given), and puts the part within
// Visible there. What the control raises goes to Report (empty: the
// application's handler); system colours resolve through Colors when given.
KVT_PLATFORM_INTERNAL void PaintItemImage(QPainter* Painter, TCustomComboBox* Control, const ErrorReport& Report,
                                          int Index, const QRect& Rect, const QRect& Visible, TOwnerDrawState State,
                                          const TSysColorSource* Colors);

} // namespace kvt::backend
