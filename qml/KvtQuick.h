#pragma once
// What the Qt Quick items share: their window's font and palette, sizes in
// whole pixels and the device scale of their surfaces.

#include <QFont>
#include <QMetaObject>
#include <QPalette>
#include <QQuickItem>

#include <functional>

class KvtProgBarItem;
class QQuickWindow;

namespace kvt::quick {

// An item size in whole pixels, 0 to int's largest (NaN is 0).
int pixels(qreal Size);

// Device pixels a side of each item pixel on Window's screen: the ratio's
// whole part, 1 to TBitmap::MaxScale; 1 without a window.
int deviceScale(const QQuickWindow* Window);
// The same in eighths (1.5 is 12), fractions kept to the nearest eighth.
int deviceEighths(const QQuickWindow* Window);

// The font of Item's window (an ApplicationWindow's font), else the application's.
QFont itemFont(const QQuickItem* Item);

// The palette of Item's window (a Window's or ApplicationWindow's palette),
// else the application's.
QPalette itemPalette(const QQuickItem* Item);

// The colour group Item draws in: disabled, inactive (its window is not the
// active one) or active.
QPalette::ColorGroup colorGroup(const QQuickItem* Item);

// What an item watches of its window: an ApplicationWindow's font and a
// Window's palette, when they change, call Item's slot followWindow(); the
// window's activation calls OnActive.
class WindowWatch {
public:
    // Drops the old window's connections and makes Window's (none for null).
    void follow(QQuickItem* Item, QQuickWindow* Window, const std::function<void()>& OnActive);

private:
    QMetaObject::Connection FFont, FPalette, FActive;
};

// Registers the bar's accessible interface, which the cache answers with.
void registerAccessible(KvtProgBarItem* Item);

} // namespace kvt::quick
