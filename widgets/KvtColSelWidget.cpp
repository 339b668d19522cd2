#include "KvtColSelWidget.h"

#include <QEvent>
#include <QHelpEvent>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <algorithm>

#include <KVT_Colsel.h>

#include "KvtColSelRules.h"
#include "KvtHost.h"

namespace {

// The swatch starts this far right of the item's left edge and the name as far right of the swatch.
constexpr int SwatchInset = 3;

} // namespace

class KvtColSelWidgetPrivate final : public kvt::widgets::ColSelRules<KvtColSelWidget> {
public:
    using ColSelRules::ColSelRules;

    void geometryChanged() override { q->updateGeometry(); }

    // A program's or the list's change of the current index: the selector
    // follows; an index it does not offer is taken back.
    void currentIndexChanged(int Index)
    {
        if (Index >= 0 && Index < selector->NumColors())
            selector->SetSelSlot(Index + 1);
        else
            selector->SetItemIndex(selector->SelSlot() - 1);
        colorMayHaveChanged();
    }

    kvt::backend::ComboBoxEvents* events = nullptr; // the selector's native side, while it lives
};

KvtColSelWidget::KvtColSelWidget(QWidget* parent) : QComboBox(parent), d(std::make_unique<KvtColSelWidgetPrivate>(this))
{
    kvt::widgets::installAccessibility();
    // Items take the names the selector draws; none exist while it is made.
    KvtColSelWidgetPrivate* p = d.get();
    const auto itemText = [p](int Index) {
        return p->selector ? QString::fromStdString(p->selector->SlotName(Index + 1)) : QString();
    };
    d->selector = std::make_unique<TColSel>(nullptr, kvt::widgets::adoptComboBox(this, itemText, d->events));
    // Written once so the list holds the offered colours from the start.
    d->selector->SetNumColors(d->selector->NumColors());
    d->lastColor = color();
    // After the selector's own handler of activated, which has recorded the choice.
    connect(this, &QComboBox::currentIndexChanged, this, [p](int Index) { p->currentIndexChanged(Index); });
    connect(this, &QComboBox::activated, this, [this](int) { emit activated(color()); });
    connect(this, &QComboBox::highlighted, this, [this](int Index) {
        if (Index >= 0 && Index < d->selector->NumColors())
            emit highlighted(d->slotColor(Index));
    });
    resize(sizeHint());
    d->selector->SetBounds(0, 0, width(), height());
}

KvtColSelWidget::~KvtColSelWidget()
{
    // The selector goes while this widget is still whole.
    d->events = nullptr;
    d->selector.reset();
}

TColSel* KvtColSelWidget::selector() const { return d->selector.get(); }

QColor KvtColSelWidget::color() const { return d->color(); }
void KvtColSelWidget::setColor(const QColor& Color) { d->setColor(Color); }
QList<QColor> KvtColSelWidget::colors() const { return d->colors(); }
void KvtColSelWidget::setColors(const QList<QColor>& Colors) { d->setColors(Colors); }
int KvtColSelWidget::colorCount() const { return d->colorCount(); }
void KvtColSelWidget::setColorCount(int Count) { d->setColorCount(Count); }
int KvtColSelWidget::colorBarWidth() const { return d->colorBarWidth(); }
void KvtColSelWidget::setColorBarWidth(int Width) { d->setColorBarWidth(Width); }
QColor KvtColSelWidget::backgroundColor() const { return d->backgroundColor(); }
void KvtColSelWidget::setBackgroundColor(const QColor& Color) { d->setBackgroundColor(Color); }

QSize KvtColSelWidget::sizeHint() const
{
    // QComboBox measures the names alone; the swatch column stands before them.
    const int swatch = std::min(colorBarWidth(), QWIDGETSIZE_MAX / 2) + 2 * SwatchInset;
    const QSize names = QComboBox::sizeHint();
    return {std::min(names.width() + swatch, QWIDGETSIZE_MAX), names.height()};
}

QSize KvtColSelWidget::minimumSizeHint() const { return QComboBox::minimumSizeHint(); }

void KvtColSelWidget::showPopup()
{
    if (d->events != nullptr)
        d->events->ShowPopup();
    QComboBox::showPopup();
}

void KvtColSelWidget::paintEvent(QPaintEvent* event)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (d->events == nullptr || !d->events->PaintFace(event, option))
        QComboBox::paintEvent(event);
}

void KvtColSelWidget::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    if (d->selector)
        d->selector->SetBounds(0, 0, width(), height());
}

void KvtColSelWidget::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // The selector greys its swatches itself: it must know.
    if (event->type() == QEvent::EnabledChange && d->selector && d->selector->Enabled() != isEnabled())
        d->selector->SetEnabled(isEnabled());
}

void KvtColSelWidget::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (d->events != nullptr)
        d->events->FocusIn(event);
}

void KvtColSelWidget::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (d->events != nullptr)
        d->events->FocusOut(event);
}

bool KvtColSelWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && d->selector) {
        // Shown when the selector would show its hint: ShowHint, or
        // ParentShowHint, which here stands for an application that shows hints.
        const bool show = d->selector->ShowHint() || d->selector->ParentShowHint();
        const QString hint = show ? QString::fromStdString(d->selector->Hint()) : QString();
        // Without one the widget's own tooltip shows, if any.
        if (!hint.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, this);
            return true;
        }
    }
    return QComboBox::event(event);
}
