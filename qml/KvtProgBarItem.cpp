#include "KvtProgBarItem.h"

#include <QFontMetrics>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>

#include <KVT_ProgBar.h>

#include "KvtProgBarRules.h"
#include "KvtQuick.h"
#include "QtHost.h"

static_assert(KvtProgBarItem::Upward == int(dirUpward) && KvtProgBarItem::Downward == int(dirDownward) &&
              KvtProgBarItem::Leftward == int(dirLeftward) && KvtProgBarItem::Rightward == int(dirRightward));
static_assert(KvtProgBarItem::NoFrame == int(fsNone) && KvtProgBarItem::Simple == int(fsSimple) &&
              KvtProgBarItem::Lowered == int(fsLowered) && KvtProgBarItem::Raised == int(fsRaised) &&
              KvtProgBarItem::Embossed == int(fsEmbossed) && KvtProgBarItem::Engraved == int(fsEngraved));
static_assert(KvtProgBarItem::Cover == int(cgmCover) && KvtProgBarItem::Stretch == int(cgmStretch) &&
              KvtProgBarItem::Move == int(cgmMove));
static_assert(KvtProgBarItem::BlackWhiteGray == int(csBWG) && KvtProgBarItem::SystemColors == int(csSystem));

class KvtProgBarItemPrivate final : public kvt::widgets::ProgBarRules<KvtProgBarItem> {
public:
    using ProgBarRules::ProgBarRules;

    // The implicit size is the widget's size hint.
    void geometryChanged(bool) override
    {
        const QSize hint = sizeHint(QFontMetrics(kvt::quick::itemFont(q)));
        q->setImplicitSize(hint.width(), hint.height());
    }

    std::unique_ptr<TComponentHost> host; // holds the bar
    QImage frame;                         // the surface as last painted, for the scene graph
    bool frameChanged = false;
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
        d->setBounds(kvt::quick::pixels(newGeometry.width()), kvt::quick::pixels(newGeometry.height()), d->host.get());
}

void KvtProgBarItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    // A new screen or window may change the device scale: the host follows it at its next paint.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        polish();
}

void KvtProgBarItem::ShowSurfaceRect(const TRect&) { polish(); }

int KvtProgBarItem::SurfaceDeviceScale() const { return kvt::quick::deviceScale(window()); }

// On the GUI thread, before the scene graph syncs: the bar's paint may run
// handlers and raise errors, which belong there.
void KvtProgBarItem::updatePolish()
{
    d->run([&] { d->host->Update(); });
    d->frame = kvt::backend::SurfaceImage(d->host->Surface()).copy();
    d->frameChanged = true;
    update();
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
    node->setRect(0, 0, d->frame.deviceIndependentSize().width(), d->frame.deviceIndependentSize().height());
    return node;
}
