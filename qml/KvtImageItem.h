#pragma once
// A painted item whose picture is drawn on the GUI thread before each frame,
// where the framework's drawing belongs (its fonts, its handlers, its
// errors), and only shown on the scene graph's thread.

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class KvtImageItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit KvtImageItem(QQuickItem* parent = nullptr);

    // Draws the picture again before the next frame.
    void refresh() { polish(); }

    void paint(QPainter* painter) final;

protected:
    // Draws the item on Painter, in item coordinates at the window's device ratio.
    virtual void render(QPainter& Painter) = 0;

    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    QImage FPicture;
};
