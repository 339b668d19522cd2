/*
 * Hosts a TProgBar inside a QWidget by giving it a TComponentHost and a WidgetSurface that carries
 * its pixels to Qt. The constructor builds host, bar and surface in that order, and the destructor
 * takes them down in reverse. Qt's resize, font and direction events are passed inwards through
 * the private object, while value changes come back through the bar's callback. Painting updates
 * the host between BeginPaint and EndPaint, then copies the result out.
 */
#include "KvtProgBarWidget.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <ComponentHost.h>
#include <KVT_ProgBar.h>

#include "KvtHost.h"
#include "KvtProgBarRules.h"
#include "QtHost.h"
#include "QtWidgets.h"

class KvtProgBarWidgetPrivate final : public kvt::widgets::ProgBarRules<KvtProgBarWidget> {
public:
    using ProgBarRules::ProgBarRules;

    void geometryChanged(bool Turned) override
    {
        // As QProgressBar: a policy nobody set turns with the bar.
        if (Turned && !q->testAttribute(Qt::WA_WState_OwnSizePolicy)) {
            q->setSizePolicy(q->sizePolicy().transposed());
            // setSizePolicy() sets this attribute itself, so it is cleared again; otherwise the
            // next turn would take the policy for a caller's own and no longer transpose it.
            q->setAttribute(Qt::WA_WState_OwnSizePolicy, false);
        }
        q->updateGeometry();
    }

    std::unique_ptr<kvt::backend::WidgetSurface> surface;
};

// ---------------------------------------------------------------- life

KvtProgBarWidget::KvtProgBarWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<KvtProgBarWidgetPrivate>(this))
{
    kvt::widgets::installAccessibility();
    d->host = std::make_unique<TComponentHost>(nullptr);
    d->bar = new TProgBar(d->host.get());
    d->host->SetBounds(0, 0, d->bar->Width(), d->bar->Height());
    d->bar->SetParent(d->host.get());
    d->surface = std::make_unique<kvt::backend::WidgetSurface>(this, d->host.get());
    d->bar->SetOnValueChange([this](TObject*) { d->barValueChanged(); });
    d->applyTheme(layoutDirection() == Qt::RightToLeft, font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Marks the policy above as a default, which lets geometryChanged() transpose it.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    const QSize size = sizeHint();
    resize(size);
    // Qt holds back the resize event of a hidden widget until it is shown, so the bounds are set
    // here directly.
    d->setBounds(size.width(), size.height());
}

KvtProgBarWidget::~KvtProgBarWidget()
{
    *d->alive = false;
    // The handler captures this, so it is detached before anything it reaches is torn down.
    d->bar->SetOnValueChange(nullptr);
    // The surface was built on the host pointer and must go first.
    d->surface.reset();
    d->host.reset();
}

TProgBar* KvtProgBarWidget::bar() const { return d->bar; }

KVT_PROGBAR_LOOKS(KvtProgBarWidget)

// ---------------------------------------------------------------- size and events

QSize KvtProgBarWidget::sizeHint() const { return d->sizeHint(); }

QSize KvtProgBarWidget::minimumSizeHint() const { return d->minimumSizeHint(); }

void KvtProgBarWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = kvt::backend::QtSize(this);
    d->setBounds(size.width(), size.height());
}

void KvtProgBarWidget::paintEvent(QPaintEvent* event)
{
    if (!d->resolveDefaultEnds())
        return;
    d->surface->BeginPaint();
    if (!d->run([&] { d->host->Update(); }))
        return;
    d->surface->EndPaint();
    // Straight into the backing store where it takes the surface's pixels as
    // they are; through a painter where Qt has to place or blend them.
    QPoint offset;
    if (!d->surface->Copy(sharedPainter() == nullptr ? redirected(&offset) : nullptr, offset)) {
        QPainter painter(this);
        d->surface->Draw(painter, event->rect());
    }
    d->describe();
    // The backing store keeps what was drawn: the surface waits in the pool.
    if (!d->host->PaintPending())
        d->host->ReleaseSurface();
}

void KvtProgBarWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    d->surface->WidgetChanged(event);
    switch (event->type()) {
    case QEvent::FontChange: d->fontChanged(font()); break;
    case QEvent::LayoutDirectionChange: d->setRightToLeft(layoutDirection() == Qt::RightToLeft); break;
    default: break;
    }
}
