#include "KvtColSelWidget.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QResizeEvent>

#include <Forms.h>
#include <KVT_Colsel.h>

#include "KvtHost.h"

KvtColSelWidget::KvtColSelWidget(QWidget* parent) : QWidget(parent)
{
    kvt::widgets::installAccessibility();
    FSelector = std::make_unique<TColSel>(nullptr);
    // Written once so the list holds the offered colours from the start.
    FSelector->SetNumColors(FSelector->NumColors());
    FCombo = kvt::widgets::embedNative(FSelector.get(), this);
    FCombo->installEventFilter(this);
    setFocusProxy(FCombo);
    setFocusPolicy(FCombo->focusPolicy());
    setSizePolicy(FCombo->sizePolicy());
    if (auto* combo = qobject_cast<QComboBox*>(FCombo))
        // After the backend's own handler, which has recorded the choice.
        connect(combo, &QComboBox::activated, this, [this] { colorMayHaveChanged(); });
    FLastColor = color();
    nameItems();
    resize(sizeHint());
}

KvtColSelWidget::~KvtColSelWidget()
{
    // The combo box is our child: it goes with the selector, first.
    FCombo->removeEventFilter(this);
    FSelector.reset();
}

QColor KvtColSelWidget::color() const { return kvt::widgets::toQColor(FSelector->SelColor()); }

void KvtColSelWidget::setColor(const QColor& Color)
{
    FSelector->SetSelColor(kvt::widgets::toTColor(Color));
    nameItems();
    colorMayHaveChanged();
}

QSize KvtColSelWidget::sizeHint() const { return FCombo->sizeHint().expandedTo({FSelector->Width(), 0}); }

QSize KvtColSelWidget::minimumSizeHint() const { return FCombo->minimumSizeHint(); }

void KvtColSelWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = kvt::backend::QtSize(this);
    FSelector->SetBounds(0, 0, size.width(), size.height());
}

void KvtColSelWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The selector greys its swatches itself: it must know.
    if (event->type() == QEvent::EnabledChange && FSelector->Enabled() != isEnabled())
        FSelector->SetEnabled(isEnabled());
}

bool KvtColSelWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCombo) {
        if (event->type() == QEvent::ToolTip) {
            // Shown when the selector would show its hint: ShowHint, or
            // ParentShowHint, which here stands for an application that shows hints.
            const bool show = FSelector->ShowHint() || FSelector->ParentShowHint();
            const QString hint = show ? QString::fromStdString(FSelector->Hint()) : QString();
            // Without one the event goes on to this widget's own tooltip, if any.
            FCombo->setToolTip(hint);
        } else if (event->type() == QEvent::Paint) {
            nameItems();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KvtColSelWidget::colorMayHaveChanged()
{
    const QColor now = color();
    if (now == FLastColor)
        return;
    FLastColor = now;
    emit colorChanged(now);
}

void KvtColSelWidget::nameItems()
{
    auto* combo = qobject_cast<QComboBox*>(FCombo);
    if (combo == nullptr)
        return;
    const int count = std::min(combo->count(), TColSel::MaxSlots);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromStdString(FSelector->SlotName(i + 1));
        if (combo->itemData(i, Qt::AccessibleTextRole).toString() != name)
            combo->setItemData(i, name, Qt::AccessibleTextRole);
    }
}
