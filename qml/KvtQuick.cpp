/*
 * Turns what a Qt Quick window offers, its pixel ratio, font, palette and activation, into the
 * plain values an item draws with. The reading functions keep nothing between calls: they ask the
 * window afresh and fall back to the application's font and palette, or a ratio of 1, without one.
 * WindowWatch alone holds state, three connections that it replaces together when an item changes
 * windows. Font and palette are found by property name, so the same path serves windows that lack
 * them.
 */
#include "KvtQuick.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>

#include <Graphics.h>

namespace kvt::quick {

int pixels(qreal Size)
{
    // Written as a negated comparison because NaN compares false with everything and must end up
    // here too.
    if (!(Size > 0))
        return 0;
    const qreal top = std::numeric_limits<int>::max();
    // The limit is tested before the cast, since converting a qreal beyond int's range is
    // undefined; 10.9 gives 10.
    return Size >= top ? std::numeric_limits<int>::max() : static_cast<int>(std::floor(Size));
}

int deviceScale(const QQuickWindow* Window)
{
    // Fractional ratios round down; the scene graph scales what is left over.
    const qreal ratio = Window != nullptr ? Window->effectiveDevicePixelRatio() : 1.0;
    // A ratio of 1.75 gives 1, and 0.5 truncates to 0 and is raised to 1.
    return ratio >= TBitmap::MaxScale ? TBitmap::MaxScale : std::max(1, static_cast<int>(ratio));
}

int deviceEighths(const QQuickWindow* Window)
{
    // The nearest eighth: the surface is drawn at the window's own ratio.
    const qreal ratio = Window != nullptr ? Window->effectiveDevicePixelRatio() : 1.0;
    if (!(ratio > 1))
        return ScaleEighthsOne;
    // For example 1.3 * 8 = 10.4 rounds to 10, and 1.75 gives 14 where deviceScale() gives 1.
    return static_cast<int>(std::min<qreal>(std::round(ratio * ScaleEighthsOne), TBitmap::MaxScale * ScaleEighthsOne));
}

QFont itemFont(const QQuickItem* Item)
{
    const QQuickWindow* window = Item->window();
    if (window != nullptr) {
        const QVariant font = window->property("font");
        // A window without the property returns an invalid QVariant, which cannot convert, so the
        // application's font is used.
        if (font.canConvert<QFont>())
            return font.value<QFont>();
    }
    return QGuiApplication::font();
}

namespace {

// A QML palette's colour groups and roles are properties: read by name, so
// that no private header is needed. A role the palette leaves unset reads as
// the application's.
void readGroup(const QObject* Group, QPalette::ColorGroup Which, QPalette& Out)
{
    if (Group == nullptr)
        return;
    static const struct {
        const char* name;
        QPalette::ColorRole role;
    } roles[] = {{"alternateBase", QPalette::AlternateBase},
                 {"base", QPalette::Base},
                 {"brightText", QPalette::BrightText},
                 {"button", QPalette::Button},
                 {"buttonText", QPalette::ButtonText},
                 {"dark", QPalette::Dark},
                 {"highlight", QPalette::Highlight},
                 {"highlightedText", QPalette::HighlightedText},
                 {"light", QPalette::Light},
                 {"link", QPalette::Link},
                 {"linkVisited", QPalette::LinkVisited},
                 {"mid", QPalette::Mid},
                 {"midlight", QPalette::Midlight},
                 {"shadow", QPalette::Shadow},
                 {"text", QPalette::Text},
                 {"toolTipBase", QPalette::ToolTipBase},
                 {"toolTipText", QPalette::ToolTipText},
                 {"window", QPalette::Window},
                 {"windowText", QPalette::WindowText},
                 {"placeholderText", QPalette::PlaceholderText}};
    for (const auto& r : roles) {
        // A missing property converts to an invalid colour, and Out then keeps what it held.
        const QColor color = Group->property(r.name).value<QColor>();
        if (color.isValid())
            Out.setColor(Which, r.role, color);
    }
}

} // namespace

QPalette::ColorGroup colorGroup(const QQuickItem* Item)
{
    // Tested before the window, so a disabled item draws as disabled in an active window too.
    if (!Item->isEnabled())
        return QPalette::Disabled;
    return Item->window() == nullptr || Item->window()->isActive() ? QPalette::Active : QPalette::Inactive;
}

QPalette itemPalette(const QQuickItem* Item)
{
    QPalette out = QGuiApplication::palette();
    const QQuickWindow* window = Item->window();
    if (window == nullptr)
        return out;
    const QObject* palette = window->property("palette").value<QObject*>();
    if (palette == nullptr)
        return out;
    readGroup(palette->property("active").value<QObject*>(), QPalette::Active, out);
    readGroup(palette->property("inactive").value<QObject*>(), QPalette::Inactive, out);
    readGroup(palette->property("disabled").value<QObject*>(), QPalette::Disabled, out);
    return out;
}

void WindowWatch::follow(QQuickItem* Item, QQuickWindow* Window, const std::function<void()>& OnActive)
{
    // Dropped first, so following the same window again does not double the calls; disconnecting
    // an empty handle does nothing.
    QObject::disconnect(FFont);
    QObject::disconnect(FPalette);
    QObject::disconnect(FActive);
    if (!Window)
        return;
    // By name: a plain Window has no font, an ApplicationWindow has both.
    const auto watch = [&](const char* Signal) {
        // Item's class must declare followWindow() as a slot or invokable, because it is looked up
        // at run time.
        const int index = Window->metaObject()->indexOfSignal(Signal);
        return index < 0
            ? QMetaObject::Connection()
            : QObject::connect(Window, Window->metaObject()->method(index), Item,
                               Item->metaObject()->method(Item->metaObject()->indexOfMethod("followWindow()")));
    };
    FFont = watch("fontChanged()");
    FPalette = watch("paletteChanged()");
    FActive = QObject::connect(Window, &QQuickWindow::activeChanged, Item, OnActive);
}

} // namespace kvt::quick
