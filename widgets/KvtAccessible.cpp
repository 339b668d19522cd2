// Accessible interfaces of the widgets.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <KVT_ProgBar.h>

#include "KvtHost.h"
#include "KvtProgBarWidget.h"

namespace kvt::widgets {

namespace {

// The bar as a progress bar with a read-only value: the host inside is no
// part of the tree.
class ProgBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgBarAccessible(KvtProgBarWidget* Widget) : QAccessibleWidget(Widget, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // What the widget shows: its text(), the text the bar's last paint drew
    // (reading it runs no handler), empty while busy or reset.
    QString valueText() const { return view()->text(); }

    // Named as QProgressBar is, by accessibleName or the label that has it
    // as its buddy, never by the changing text: that is its description.
    QString text(QAccessible::Text Type) const override
    {
        // What the bar shows; with its text hidden it shows none.
        if (Type == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return view()->isTextVisible() ? valueText() : QString();
        // A busy bar shows no value text.
        if (Type == QAccessible::Value)
            return bar()->Busy() ? QString() : valueText();
        return QAccessibleWidget::text(Type);
    }

    // While busy the bar reads as QProgressBar's busy indicator does:
    // minimum = maximum = 0 and a value of 0, so that a screen reader says
    // "busy" rather than a percentage the bar no longer shows. Min, Max and
    // Value are kept, and read again once Busy is off.
    QVariant currentValue() const override { return bar()->Busy() ? 0.0 : view()->value(); }
    void setCurrentValue(const QVariant&) override {} // a progress bar is not set by its user
    QVariant maximumValue() const override { return bar()->Busy() ? 0.0 : view()->maximum(); }
    QVariant minimumValue() const override { return bar()->Busy() ? 0.0 : view()->minimum(); }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    KvtProgBarWidget* view() const { return static_cast<KvtProgBarWidget*>(widget()); }
    TProgBar* bar() const { return view()->bar(); }
};

QAccessibleInterface* widgetsFactory(const QString& Key, QObject* Object)
{
    // A copy of these classes in another module (a Designer plugin) answers
    // for its own objects: qobject_cast tells them apart.
    if (Key == QLatin1String("KvtProgBarWidget"))
        if (auto* bar = qobject_cast<KvtProgBarWidget*>(Object))
            return new ProgBarAccessible(bar);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(widgetsFactory);
        return true;
    }();
    (void)installed;
}

} // namespace kvt::widgets
