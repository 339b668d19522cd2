#pragma once
// The pack's colour selector as a Qt Quick item: the selector draws its
// chosen item on the face and each row of the list (KvtColSelRow), and the
// item is the selector's native combo box. KvtColSel (KvtColSel.qml) adds
// the list's popup and the accessibility.

#include <QColor>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "KvtImageItem.h"

class TColSel;
class KvtColSelItemPrivate;

class KvtColSelItem : public KvtImageItem {
    Q_OBJECT
    QML_ELEMENT
    // As KvtColSelWidget's, in the order a form applies them.
    /// How many of the selector's 255 colour slots are offered, 1 to 255.
    Q_PROPERTY(int colorCount READ colorCount WRITE setColorCount NOTIFY colorCountChanged)
    /// The offered colours, first item first.
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    /// Width of the swatch column in pixels; 0 shows names only.
    Q_PROPERTY(int colorBarWidth READ colorBarWidth WRITE setColorBarWidth NOTIFY colorBarWidthChanged)
    /// The background of the items' names.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    /// The selected colour, as RGB.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
    // As QComboBox's and Qt Quick's ComboBox's.
    /// The selected item.
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    /// The selected item's name, as drawn.
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentTextChanged)
    /// The items' names, as drawn.
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    /// Whether the list is open.
    Q_PROPERTY(bool popupVisible READ popupVisible WRITE setPopupVisible NOTIFY popupVisibleChanged)
    /// The item the list's highlight is on, -1 while it is closed.
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY highlightedIndexChanged)
    /// Rows the open list shows before it scrolls.
    Q_PROPERTY(int maxVisibleItems READ maxVisibleItems WRITE setMaxVisibleItems NOTIFY maxVisibleItemsChanged)
    /// Height of a row of the list and of the face's item.
    Q_PROPERTY(int itemHeight READ itemHeight NOTIFY itemHeightChanged)
    /// Laid out right to left: the arrow on the left, the list under the right edge.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)

public:
    explicit KvtColSelItem(QQuickItem* parent = nullptr);
    ~KvtColSelItem() override;

    /// The framework's selector, for its own properties and events.
    TColSel* selector() const;

    QColor color() const;
    QList<QColor> colors() const;
    void setColors(const QList<QColor>& Colors);
    int colorCount() const;
    void setColorCount(int Count);
    int colorBarWidth() const;
    void setColorBarWidth(int Width);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& Color);
    int currentIndex() const;
    void setCurrentIndex(int Index);
    QString currentText() const;
    QStringList names() const;
    bool popupVisible() const;
    void setPopupVisible(bool Visible);
    int highlightedIndex() const;
    int maxVisibleItems() const;
    void setMaxVisibleItems(int Count);
    int itemHeight() const;
    bool mirrored() const;
    void setMirrored(bool Mirrored);

    /// A user chose item Index: it is selected and activated is emitted; the list closes.
    Q_INVOKABLE void choose(int Index);
    /// A user moved the list's highlight to item Index: highlighted is emitted.
    Q_INVOKABLE void highlight(int Index);

public slots:
    /// Selects the first offered item of Color's RGB value; when none has it,
    /// the selected item takes the colour and its name. Invalid colours are ignored.
    void setColor(const QColor& Color);

signals:
    void colorChanged(const QColor& color);
    /// A user chose an item: its colour.
    void activated(const QColor& color);
    /// A user moved the list's highlight to an item: its colour.
    void highlighted(const QColor& color);
    void colorsChanged();
    void colorCountChanged(int count);
    void colorBarWidthChanged(int width);
    void backgroundColorChanged(const QColor& color);
    void currentIndexChanged(int index);
    void currentTextChanged(const QString& text);
    void namesChanged();
    void popupVisibleChanged(bool visible);
    void highlightedIndexChanged(int index);
    void maxVisibleItemsChanged(int count);
    void itemHeightChanged(int height);
    /// What the selector raised while it drew or handled a user's action.
    void paintError(const QString& message);
    void mirroredChanged(bool mirrored);
    /// The selector drew anew: the rows follow.
    void itemsRepainted();

protected:
    void render(QPainter& Painter) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private slots:
    // Reads the window's font and palette again.
    void followWindow();

private:
    friend class KvtColSelItemPrivate;
    friend class KvtColSelRow;
    std::unique_ptr<KvtColSelItemPrivate> d;
};

// One row of the list: item `row` of `selector`, drawn by the selector.
class KvtColSelRow : public KvtImageItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KvtColSelItem* selector READ selector WRITE setSelector NOTIFY selectorChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(bool highlighted READ isHighlighted WRITE setHighlighted NOTIFY highlightedChanged)

public:
    explicit KvtColSelRow(QQuickItem* parent = nullptr);

    KvtColSelItem* selector() const { return FSelector; }
    void setSelector(KvtColSelItem* Selector);
    int row() const { return FRow; }
    void setRow(int Row);
    bool isHighlighted() const { return FHighlighted; }
    void setHighlighted(bool Highlighted);

signals:
    void selectorChanged();
    void rowChanged();
    void highlightedChanged();

protected:
    void render(QPainter& Painter) override;

private:
    KvtColSelItem* FSelector = nullptr;
    int FRow = 0;
    bool FHighlighted = false;
    QMetaObject::Connection FRepainted;
};
