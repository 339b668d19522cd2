// The bar as assistive technology reads it. Qt Quick reads a progress bar's
// role and name from Accessible but gives it no value, so the bar registers
// an interface of its own for its item, which the accessibility cache then
// answers with; the name still comes from Accessible.name.
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QQuickItem>
#include <QQuickWindow>

#include "KvtProgBarItem.h"
#include "KvtQuick.h"

namespace kvt::quick {

namespace {

// The QML Accessible attached to Item, if any: a child object of its own.
QObject* accessibleAttached(const QObject* Item)
{
    for (QObject* child : Item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

class ProgBarAccessible final : public QAccessibleObject, public QAccessibleValueInterface {
public:
    explicit ProgBarAccessible(KvtProgBarItem* Item) : QAccessibleObject(Item) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleObject::interface_cast(Type);
    }

    QAccessible::Role role() const override { return QAccessible::ProgressBar; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QQuickWindow* window = item()->window();
        if (window == nullptr || !window->isVisible() || !item()->isVisible())
            s.invisible = true;
        if (!item()->isEnabled())
            s.disabled = true;
        return s;
    }

    QRect rect() const override
    {
        const QQuickWindow* window = item()->window();
        if (window == nullptr)
            return {};
        const QPointF at = item()->mapToScene({0, 0});
        return {window->mapToGlobal(at.toPoint()), QSize(int(item()->width()), int(item()->height()))};
    }

    QAccessibleInterface* parent() const override
    {
        QQuickItem* parent = item()->parentItem();
        const QQuickWindow* window = item()->window();
        if (parent != nullptr && window != nullptr && parent == window->contentItem())
            return QAccessible::queryAccessibleInterface(item()->window());
        return parent != nullptr ? QAccessible::queryAccessibleInterface(parent) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The name is Accessible.name; without one, the text the bar shows.
    QString text(QAccessible::Text Type) const override
    {
        if (Type == QAccessible::Name || Type == QAccessible::Description) {
            if (const QObject* attached = accessibleAttached(item())) {
                const QString given = attached->property(Type == QAccessible::Name ? "name" : "description").toString();
                if (!given.isEmpty())
                    return given;
            }
            if (Type == QAccessible::Name)
                return item()->isTextVisible() ? item()->text() : QString();
            return {};
        }
        if (Type == QAccessible::Value)
            return item()->text();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    // While busy the bar reads as QProgressBar's busy indicator does:
    // minimum = maximum = 0 and a value of 0.
    QVariant currentValue() const override { return item()->busy() ? 0.0 : item()->value(); }
    void setCurrentValue(const QVariant&) override {} // a progress bar is not set by its user
    QVariant maximumValue() const override { return item()->busy() ? 0.0 : item()->maximum(); }
    QVariant minimumValue() const override { return item()->busy() ? 0.0 : item()->minimum(); }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    KvtProgBarItem* item() const { return static_cast<KvtProgBarItem*>(object()); }
};

} // namespace

void registerAccessible(KvtProgBarItem* Item)
{
    // The cache owns the interface and drops it with the item.
    QAccessible::registerAccessibleInterface(new ProgBarAccessible(Item));
}

} // namespace kvt::quick
