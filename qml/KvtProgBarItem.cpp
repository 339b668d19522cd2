#include "KvtProgBarItem.h"

#include <cmath>

#include <QFontMetrics>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>

#include <KVT_ProgBar.h>

#include "KvtProgBarRules.h"
#include "KvtQuick.h"
#include "QtHost.h"

class KvtProgBarItemPrivate final : public kvt::widgets::ProgBarRules<KvtProgBarItem> {
public:
    using ProgBarRules::ProgBarRules;

    // The implicit size is the widget's size hint.
    void geometryChanged(bool) override
    {
        const QSize hint = sizeHint();
        q->setImplicitSize(hint.width(), hint.height());
    }

    // The window's font and palette, read again; the bar follows them.
    void followWindow()
    {
        palette = kvt::quick::itemPalette(q);
        fontChanged(kvt::quick::itemFont(q));
        host->Invalidate();
    }

    QImage frame; // the surface as last painted, for the scene graph
    bool frameChanged = false;
    QPalette palette; // the window's, for the system colours
    kvt::quick::WindowWatch windowWatch;
};

KvtProgBarItem::KvtProgBarItem(QQuickItem* parent)
    : QQuickItem(parent), d(std::make_unique<KvtProgBarItemPrivate>(this))
{
    setFlag(ItemHasContents);
    d->host = std::make_unique<TComponentHost>(nullptr);
    d->bar = new TProgBar(d->host.get());
    d->host->SetBounds(0, 0, d->bar->Width(), d->bar->Height());
    d->bar->SetParent(d->host.get());
    d->host->SetSink(this);
    d->bar->SetOnValueChange([this](TObject*) { d->barValueChanged(); });
    d->palette = kvt::quick::itemPalette(this);
    d->applyTheme(false, kvt::quick::itemFont(this));
    d->geometryChanged(false);
    d->placeText();
    kvt::quick::registerAccessible(this);
}

void KvtProgBarItem::componentComplete()
{
    QQuickItem::componentComplete();
    // The accessibility cache knows an object by its class, which a QML
    // type has only now.
    if (metaObject() != &staticMetaObject)
        kvt::quick::registerAccessible(this);
}

KvtProgBarItem::~KvtProgBarItem()
{
    *d->alive = false;
    d->bar->SetOnValueChange(nullptr);
    d->host->SetSink(nullptr);
    d->host.reset();
}

TProgBar* KvtProgBarItem::bar() const { return d->bar; }

KVT_PROGBAR_LOOKS(KvtProgBarItem)

void KvtProgBarItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        d->setBounds(kvt::quick::pixels(newGeometry.width()), kvt::quick::pixels(newGeometry.height()));
    else if (newGeometry.topLeft() != oldGeometry.topLeft())
        update(); // onto whole device pixels again
}

void KvtProgBarItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    // A new screen or window may change the device scale: the host follows it at its next paint.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        polish();
    if (change == ItemSceneChange) {
        d->windowWatch.follow(this, data.window, [this] { d->host->Invalidate(); });
        d->followWindow();
    }
    if (change == ItemEnabledHasChanged)
        d->host->Invalidate();
}

void KvtProgBarItem::ShowSurfaceRect(const TRect&) { polish(); }

int KvtProgBarItem::SurfaceDeviceScale() const { return kvt::quick::deviceScale(window()); }

int KvtProgBarItem::SurfaceDeviceEighths() const { return kvt::quick::deviceEighths(window()); }

// System colours as the window's palette shows them, in the group the item draws in.
bool KvtProgBarItem::SurfaceSysColor(int Index, TColor& Color) const
{
    const auto c = kvt::backend::PaletteSysColor(d->palette, kvt::quick::colorGroup(this), Index);
    if (c)
        Color = *c;
    return c.has_value();
}

bool KvtProgBarItem::mirrored() const { return d->rightToLeft; }

void KvtProgBarItem::setMirrored(bool Mirrored)
{
    if (Mirrored == d->rightToLeft)
        return;
    d->setRightToLeft(Mirrored);
    emit mirroredChanged(Mirrored);
}

void KvtProgBarItem::followWindow() { d->followWindow(); }

// On the GUI thread, before the scene graph syncs: the bar's paint may run
// handlers and raise errors, which belong there.
void KvtProgBarItem::updatePolish()
{
    if (!d->resolveDefaultEnds() || !d->run([&] { d->host->Update(); }))
        return;
    d->frame = kvt::backend::SurfaceImage(d->host->Surface()).copy();
    d->frameChanged = true;
    update();
    d->describe();
}

QSGNode* KvtProgBarItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (d->frame.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        // One device pixel of the surface to one of the screen.
        node->setFiltering(QSGTexture::Nearest);
        d->frameChanged = true;
    }
    if (d->frameChanged) {
        node->setTexture(window()->createTextureFromImage(d->frame));
        d->frameChanged = false;
    }
    // Each texel on one device pixel: at a fractional ratio the item may lie
    // between device pixels, and the quad is moved onto the nearest ones,
    // or sampling at texel edges would take a column one way in one of its
    // triangles and the other way in the other.
    QPointF corner(0, 0);
    if (d->frame.devicePixelRatio() != std::floor(d->frame.devicePixelRatio())) {
        const qreal ratio = d->frame.devicePixelRatio();
        const QPointF device = mapToScene(QPointF(0, 0)) * ratio;
        corner = QPointF((std::round(device.x()) - device.x()) / ratio, (std::round(device.y()) - device.y()) / ratio);
    }
    node->setRect(QRectF(corner, d->frame.deviceIndependentSize()));
    return node;
}
