/*
 * Keeps an item's picture in an image: size, scale or scene changes request a polish,
 * updatePolish() has the subclass's render() fill a new image, and paint() only copies it out.
 */
#include "KvtImageItem.h"

#include <QPainter>
#include <QQuickWindow>

#include <Graphics.h>
#include <SafeInt.h>

#include "KvtQuick.h"

KvtImageItem::KvtImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void KvtImageItem::paint(QPainter* painter)
{
    if (!FPicture.isNull())
        painter->drawImage(QPointF(0, 0), FPicture);
}

void KvtImageItem::updatePolish()
{
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    const int w = kvt::quick::pixels(width()), h = kvt::quick::pixels(height());
    // The image is sized in device pixels: a width of 100 at ratio 1.5 needs 150.
    const int deviceW = kvt::quick::pixels(w * ratio), deviceH = kvt::quick::pixels(h * ratio);
    // No picture larger than a bitmap may be.
    if (w == 0 || h == 0 || deviceW > TBitmap::MaxDimension || deviceH > TBitmap::MaxDimension ||
        static_cast<long long>(deviceW) * deviceH > TBitmap::MaxPixels) {
        // A null picture makes paint() draw nothing, so an old one does not linger.
        FPicture = QImage();
    } else {
        QImage picture(deviceW, deviceH, QImage::Format_ARGB32_Premultiplied);
        if (!picture.isNull()) {
            // Set before the painter opens, so render() can draw in item coordinates.
            picture.setDevicePixelRatio(ratio);
            // A new QImage's pixels are uninitialised.
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            render(painter);
        }
        FPicture = picture;
    }
    // Polishing alone does not repaint the item.
    update();
}

void KvtImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

void KvtImageItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        refresh();
}
