#include "KvtColSelWidget.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHelpEvent>
#include <QResizeEvent>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <algorithm>

#include <KVT_Colsel.h>
#include <KVT_kvtcolors.h>

#include "KvtHost.h"

using kvt::widgets::toQColor;
using kvt::widgets::toTColor;

namespace {

// The selector's standard offer, as it is made.
constexpr int StandardColorCount = 20;
// The swatch starts this far right of the item's left edge and the name as far right of the swatch.
constexpr int SwatchInset = 3;
// Distinct messages warned of; later ones go to the signal only.
constexpr int MaxWarnedMessages = 64;

} // namespace

// The list's items: the selector's, each its slot's drawn name and its colour
// (Qt::UserRole). Read-only, so QComboBox's item editing calls change nothing.
class ColorListModel final : public QAbstractListModel {
public:
    explicit ColorListModel(QObject* Parent) : QAbstractListModel(Parent) {}

    void setSelector(const TColSel* Selector) { FSelector = Selector; }

    int rowCount(const QModelIndex& Parent) const override
    {
        return Parent.isValid() ? 0 : static_cast<int>(FNames.size());
    }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (!Index.isValid() || Index.row() >= FNames.size())
            return {};
        if (Role == Qt::DisplayRole || Role == Qt::EditRole || Role == Qt::AccessibleTextRole)
            return FNames[Index.row()];
        if (Role == Qt::UserRole && FSelector != nullptr)
            return toQColor(FSelector->SlotColor(Index.row() + 1));
        return {};
    }

    // The selector's items, read again.
    void reset()
    {
        beginResetModel();
        FNames = names();
        endResetModel();
    }

    // Announces each item whose name is no longer the one shown.
    void rename()
    {
        const QStringList now = names();
        if (now.size() != FNames.size()) {
            reset();
            return;
        }
        for (int row = 0; row < now.size(); ++row)
            if (now[row] != FNames[row]) {
                FNames[row] = now[row];
                emit dataChanged(index(row), index(row));
            }
    }

private:
    QStringList names() const
    {
        QStringList out;
        if (FSelector == nullptr)
            return out;
        // Items beyond the slots can only come from a program's own Items.Add.
        const int count = FSelector->Items()->Count();
        for (int i = 0; i < count; ++i)
            out << QString::fromStdString(i < TColSel::MaxSlots ? FSelector->SlotName(i + 1)
                                                                : FSelector->Items()->Strings(i));
        return out;
    }

    const TColSel* FSelector = nullptr;
    QStringList FNames;
};

class KvtColSelWidgetPrivate final : public kvt::backend::ComboBoxHost {
public:
    explicit KvtColSelWidgetPrivate(KvtColSelWidget* Widget) : q(Widget), model(new ColorListModel(Widget)) {}

    void ItemsChanged() override { model->reset(); }
    void TextsMayHaveChanged() override { model->rename(); }
    // Once a warning per distinct message (a bounded number of them), a signal each time.
    void Error(const QString& Message) override
    {
        if (warned.size() < MaxWarnedMessages && !warned.contains(Message)) {
            warned.insert(Message);
            qWarning("KvtColSelWidget: %s", qUtf8Printable(Message));
        }
        emit q->paintError(Message);
    }

    // Emits colorChanged when the selected colour's RGB value moved.
    void colorMayHaveChanged()
    {
        const QColor now = q->color();
        if (now == lastColor)
            return;
        lastColor = now;
        emit q->colorChanged(now);
    }

    // A program's or the list's change of the current index: the selector
    // follows; an index it does not offer is taken back. The selector's own
    // changes, shown, need nothing.
    void currentIndexChanged(int Index)
    {
        if (Index == selector->ItemIndex())
            return;
        if (Index >= 0 && Index < selector->NumColors())
            selector->SetSelSlot(Index + 1);
        else
            selector->SetItemIndex(selector->SelSlot() - 1);
        colorMayHaveChanged();
    }

    QColor slotColor(int Index) const { return toQColor(selector->SlotColor(Index + 1)); }

    KvtColSelWidget* q;
    ColorListModel* model; // a child of the widget
    std::unique_ptr<TColSel> selector;
    kvt::backend::ComboBoxEvents* events = nullptr; // the selector's native side, while it lives
    QColor lastColor;
    QSet<QString> warned;
};

KvtColSelWidget::KvtColSelWidget(QWidget* parent) : QComboBox(parent), d(std::make_unique<KvtColSelWidgetPrivate>(this))
{
    kvt::widgets::installAccessibility();
    setModel(d->model);
    d->selector = std::make_unique<TColSel>(nullptr, kvt::widgets::adoptComboBox(this, d.get(), d->events));
    d->model->setSelector(d->selector.get());
    // Written once so the list holds the offered colours from the start.
    d->selector->SetNumColors(d->selector->NumColors());
    d->lastColor = color();
    KvtColSelWidgetPrivate* p = d.get();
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
    d->model->setSelector(nullptr);
    d->selector.reset();
}

TColSel* KvtColSelWidget::selector() const { return d->selector.get(); }

QColor KvtColSelWidget::color() const { return toQColor(d->selector->SelColor()); }

void KvtColSelWidget::setColor(const QColor& Color)
{
    if (!Color.isValid())
        return;
    // A colour none offers goes into the selected slot: the offer changes.
    const QList<QColor> before = colors();
    d->selector->SetSelColor(toTColor(Color));
    if (colors() != before)
        emit colorsChanged();
    d->colorMayHaveChanged();
}

QList<QColor> KvtColSelWidget::colors() const
{
    QList<QColor> out;
    for (int i = 0; i < d->selector->NumColors(); ++i)
        out.append(d->slotColor(i));
    return out;
}

void KvtColSelWidget::setColors(const QList<QColor>& Colors)
{
    TColSel* sel = d->selector.get();
    const QColor selected = color();
    const int countBefore = sel->NumColors();
    QList<QColor> offered;
    for (const QColor& c : Colors)
        if (c.isValid() && offered.size() < TColSel::MaxSlots)
            offered.append(c.toRgb());
    if (offered.isEmpty()) {
        for (int slot = 1; slot <= TColSel::MaxSlots; ++slot) {
            const std::size_t table = static_cast<std::size_t>(slot - 1);
            sel->SetSlotColor(slot, table < PredefinedColors.size() ? PredefinedColors[table] : clBlack);
        }
        sel->SetNumColors(StandardColorCount);
    } else {
        for (int i = 0; i < offered.size(); ++i)
            sel->SetSlotColor(i + 1, toTColor(offered[i]));
        sel->SetNumColors(static_cast<int>(offered.size()));
    }
    const QList<QColor> now = colors();
    if (const auto kept = now.indexOf(selected); kept >= 0)
        sel->SetSelSlot(static_cast<int>(kept) + 1);
    emit colorsChanged();
    if (sel->NumColors() != countBefore)
        emit colorCountChanged(sel->NumColors());
    d->colorMayHaveChanged();
}

int KvtColSelWidget::colorCount() const { return d->selector->NumColors(); }

void KvtColSelWidget::setColorCount(int Count)
{
    if (Count == colorCount() || Count < 1 || Count > TColSel::MaxSlots)
        return;
    const int selected = d->selector->SelSlot();
    d->selector->SetNumColors(Count);
    d->selector->SetSelSlot(selected);
    emit colorCountChanged(Count);
    emit colorsChanged();
    d->colorMayHaveChanged();
}

int KvtColSelWidget::colorBarWidth() const { return d->selector->ColorBarWidth(); }

void KvtColSelWidget::setColorBarWidth(int Width)
{
    if (Width == colorBarWidth() || Width < 0)
        return;
    d->selector->SetColorBarWidth(Width);
    updateGeometry();
    emit colorBarWidthChanged(Width);
}

QColor KvtColSelWidget::backgroundColor() const { return toQColor(d->selector->Color()); }

void KvtColSelWidget::setBackgroundColor(const QColor& Color)
{
    if (!Color.isValid() || Color.toRgb() == backgroundColor())
        return;
    d->selector->SetColor(toTColor(Color));
    emit backgroundColorChanged(backgroundColor());
}

QSize KvtColSelWidget::sizeHint() const
{
    // QComboBox measures the names alone; the swatch column stands before them.
    const int swatch = std::min(colorBarWidth(), QWIDGETSIZE_MAX / 2) + 2 * SwatchInset;
    const QSize names = QComboBox::sizeHint();
    return {std::min(names.width() + swatch, QWIDGETSIZE_MAX), names.height()};
}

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
    if (d->selector) {
        const QSize size = kvt::backend::QtSize(this);
        d->selector->SetBounds(0, 0, size.width(), size.height());
    }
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
