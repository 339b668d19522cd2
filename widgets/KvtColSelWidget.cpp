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

#include "KvtColSelRules.h"
#include "KvtHost.h"

using kvt::widgets::toQColor;

namespace {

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

class KvtColSelWidgetPrivate final : public kvt::backend::ComboBoxHost,
                                     public kvt::widgets::ColSelRules<KvtColSelWidget> {
public:
    explicit KvtColSelWidgetPrivate(KvtColSelWidget* Widget) : ColSelRules(Widget), model(new ColorListModel(Widget)) {}

    void geometryChanged() override { q->updateGeometry(); }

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

    // A colour as this widget shows it: system colours in its palette.
    QColor rgb(TColor Color) const override
    {
        const kvt::backend::PaletteColors colors(q->palette(), kvt::backend::ColorGroupOf(q));
        const TSysColorScope scope(&colors);
        return toQColor(Color);
    }

    // The names are drawn in the widget's font until a program sets one on
    // the selector, which the widget then takes for its own.
    void followFont()
    {
        if (!followsFont || !selector)
            return;
        pushingFont = true;
        kvt::backend::guarded(selector.get(), [&] { kvt::widgets::followWidgetFont(selector->Font(), q->font()); });
        pushingFont = false;
    }
    bool FontChanged(const QFont& Font) override
    {
        // None is set while the selector is made; the widget's own comes after.
        if (!selector || pushingFont)
            return true;
        followsFont = false;
        q->setFont(Font);
        return true;
    }

    ColorListModel* model;                          // a child of the widget
    kvt::backend::ComboBoxEvents* events = nullptr; // the selector's native side, while it lives
    QSet<QString> warned;
    bool followsFont = true;
    bool pushingFont = false;
};

KvtColSelWidget::KvtColSelWidget(QWidget* parent) : QComboBox(parent), d(std::make_unique<KvtColSelWidgetPrivate>(this))
{
    kvt::widgets::installAccessibility();
    setModel(d->model);
    d->selector = std::make_unique<TColSel>(nullptr, kvt::widgets::adoptComboBox(this, d.get(), d->events));
    d->model->setSelector(d->selector.get());
    // Drawn in the palette's colours, the widget's font and its layout direction.
    d->selector->SetSystemLook(true);
    d->selector->SetRightToLeft(layoutDirection() == Qt::RightToLeft);
    d->followFont();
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
    if (event->type() == QEvent::FontChange)
        d->followFont();
    if (event->type() == QEvent::LayoutDirectionChange && d->selector)
        d->selector->SetRightToLeft(layoutDirection() == Qt::RightToLeft);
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
