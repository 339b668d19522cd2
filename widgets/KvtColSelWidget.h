#pragma once

#include <QColor>
#include <QComboBox>
#include <QList>

#include <memory>

#include "KvtWidgetsExport.h"

class TColSel;
class KvtColSelWidgetPrivate;

/// The pack's colour selector as a Qt combo box, as KDE's KColorCombo is:
/// each item a colour swatch beside the colour's name, its list filled from
/// the start with the selector's first 20 colours.
///
/// The selector draws on this very widget, so every QComboBox call works on
/// it (count(), currentIndex(), setCurrentIndex(), model(),
/// setMaxVisibleItems() ...). The items are the offered colours: change them
/// with setColors() or colorCount, not with QComboBox's item editing calls.
/// Each item's text is the name drawn beside its swatch.
class KVT_WIDGETS_EXPORT KvtColSelWidget : public QComboBox {
    Q_OBJECT
    // Declared in the order a form applies them: the colours offered first.
    /// How many of the selector's 255 colour slots are offered, 1 to 255.
    Q_PROPERTY(int colorCount READ colorCount WRITE setColorCount NOTIFY colorCountChanged)
    /// The offered colours, first item first.
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged DESIGNABLE false)
    /// Width of the swatch column in pixels; 0 shows names only.
    Q_PROPERTY(int colorBarWidth READ colorBarWidth WRITE setColorBarWidth NOTIFY colorBarWidthChanged)
    /// The background of the items' names.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    /// The selected colour, as RGB; the property an item delegate or a
    /// QDataWidgetMapper edits.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)

public:
    /// Makes a selector offering the first 20 colours, black selected.
    explicit KvtColSelWidget(QWidget* parent = nullptr);
    ~KvtColSelWidget() override;

    /// The framework's selector that draws this widget, for its own
    /// properties and events.
    TColSel* selector() const;

    /// The selected colour as RGB.
    QColor color() const;
    /// The offered colours as RGB, first item first.
    QList<QColor> colors() const;
    /// Makes Colors the offered ones: at most 255 (the rest are left out),
    /// invalid colours left out, each named as the selector names a colour.
    /// The selected colour stays selected when it is among them; else the
    /// first is selected. An empty list offers the standard colours again.
    void setColors(const QList<QColor>& Colors);
    /// The number of offered colours.
    int colorCount() const;
    /// Offers the first Count of the selector's slots; values outside 1..255
    /// are ignored. The selected item stays selected when it is still
    /// offered; else the first is selected.
    void setColorCount(int Count);
    /// Width of the swatch column in pixels.
    int colorBarWidth() const;
    /// Sets the swatch column's width; negative widths are ignored.
    void setColorBarWidth(int Width);
    /// The background of the items' names, as RGB.
    QColor backgroundColor() const;
    /// Sets the background of the items' names; invalid colours are ignored.
    void setBackgroundColor(const QColor& Color);

    /// Room for the widest offered name beside its swatch.
    QSize sizeHint() const override;
    /// Raises the selector's OnDropDown, then opens the list.
    void showPopup() override;

public Q_SLOTS:
    /// Selects the first offered item of Color's RGB value; when none has it,
    /// the selected item takes the colour and its name. Invalid colours are
    /// ignored.
    void setColor(const QColor& Color);

Q_SIGNALS:
    /// The selected colour changed, by a user or a program.
    void colorChanged(const QColor& color);
    /// A user chose an item: its colour.
    void activated(const QColor& color);
    /// A user moved the list's highlight to an item: its colour.
    void highlighted(const QColor& color);
    /// The offered colours changed.
    void colorsChanged();
    /// The number of offered colours changed.
    void colorCountChanged(int count);
    /// The swatch column's width changed.
    void colorBarWidthChanged(int width);
    /// The names' background changed.
    void backgroundColorChanged(const QColor& color);
    /// The selector raised an error while it painted or while it ran one of
    /// its event handlers for a user's action. It goes here and, once per
    /// distinct message, to qWarning; never to a message box.
    void paintError(const QString& message);

protected:
    /// Draws the face as the selector draws its chosen item.
    void paintEvent(QPaintEvent* event) override;
    /// Keeps the selector's size the widget's.
    void resizeEvent(QResizeEvent* event) override;
    /// Follows the enabled state into the selector, which greys its swatches.
    void changeEvent(QEvent* event) override;
    /// Raises the selector's OnEnter.
    void focusInEvent(QFocusEvent* event) override;
    /// Raises the selector's OnExit.
    void focusOutEvent(QFocusEvent* event) override;
    /// Shows the selector's hint as the tooltip when it shows hints.
    bool event(QEvent* event) override;

private:
    std::unique_ptr<KvtColSelWidgetPrivate> const d;
};
