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

KvtProgBarItem::KvtProgBarItem(QQuickItem* parent)
    : QQuickItem(parent), d(std::make_unique<kvt::widgets::ProgBarRules<KvtProgBarItem>>(this))
{
    setFlag(ItemHasContents);
    FHost = std::make_unique<TComponentHost>(nullptr);
    d->bar = new TProgBar(FHost.get());
    FHost->SetBounds(0, 0, d->bar->Width(), d->bar->Height());
    d->bar->SetParent(FHost.get());
    FHost->SetSink(this);
    d->bar->SetOnValueChange([this](TObject*) { d->barValueChanged(); });
    barGeometryChanged(false);
    d->placeText();
}

KvtProgBarItem::~KvtProgBarItem()
{
    d->bar->SetOnValueChange(nullptr);
    FHost->SetSink(nullptr);
    FHost.reset();
}

TProgBar* KvtProgBarItem::bar() const { return d->bar; }

KVT_PROGBAR_LOOKS(KvtProgBarItem)

// The item's implicit size is the widget's size hint.
void KvtProgBarItem::barGeometryChanged(bool)
{
    const QSize hint = d->sizeHint(QFontMetrics(kvt::quick::itemFont(this)));
    setImplicitSize(hint.width(), hint.height());
}

void KvtProgBarItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        d->setBounds(kvt::quick::pixels(newGeometry.width()), kvt::quick::pixels(newGeometry.height()), FHost.get());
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
    d->run([&] { FHost->Update(); });
    FFrame = kvt::backend::SurfaceImage(FHost->Surface()).copy();
    FFrameChanged = true;
    update();
}

QSGNode* KvtProgBarItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (FFrame.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        // One device pixel of the surface to one of the screen.
        node->setFiltering(QSGTexture::Nearest);
        FFrameChanged = true;
    }
    if (FFrameChanged) {
        node->setTexture(window()->createTextureFromImage(FFrame));
        FFrameChanged = false;
    }
    node->setRect(0, 0, FFrame.deviceIndependentSize().width(), FFrame.deviceIndependentSize().height());
    return node;
}
