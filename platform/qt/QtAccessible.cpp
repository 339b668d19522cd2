// Accessibility of a form: the graphic controls drawn on its surface appear
// as children of the form's widget, and a windowed control with no caption
// of its own is named by the label that stands beside it.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <map>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "QtWidgets.h"

namespace kvt::backend {

namespace {

// A label names a control when it ends at most this far to the left of it
// (on a shared row) or above it (over a shared column).
constexpr int labelReach = 12;

// The name a label rule gave a widget, so that a name set by anyone else is kept.
constexpr char labelNameProperty[] = "kvtLabelName";

TAccessibleInfo infoOf(const TControl* Control)
{
    TAccessibleInfo info;
    guarded(const_cast<TControl*>(Control), [&] { info = Control->AccessibleInfo(); });
    return info;
}

// The visible graphic controls on Parent that say what they are, bottom first.
std::vector<TControl*> describedGraphics(const TWinControl* Parent)
{
    std::vector<TControl*> out;
    if (Parent == nullptr)
        return out;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (dynamic_cast<TGraphicControl*>(c) && c->Visible() && infoOf(c).Role != arNone)
            out.push_back(c);
    }
    return out;
}

// The static text beside Control among its siblings: the nearest within
// reach, a label on its left before one above at the same distance.
std::string labelFor(const TControl* Control)
{
    const TWinControl* parent = Control->Parent();
    const TRect r = Control->BoundsRect();
    std::string best;
    long long bestGap = labelReach + 1;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* l = parent->Controls(i);
        if (l == Control || !l->Visible() || dynamic_cast<const TGraphicControl*>(l) == nullptr)
            continue;
        const TAccessibleInfo info = infoOf(l);
        if (info.Role != arStaticText || info.Name.empty())
            continue;
        const TRect b = l->BoundsRect();
        const bool sameRow = b.Top < r.Bottom && r.Top < b.Bottom;
        const bool sameColumn = b.Left < r.Right && r.Left < b.Right;
        // Gaps in 64 bits: bounds may lie anywhere in int's range.
        const long long gapLeft = static_cast<long long>(r.Left) - b.Right;
        const long long gapAbove = static_cast<long long>(r.Top) - b.Bottom;
        if (sameRow && gapLeft >= 0 && gapLeft < bestGap) {
            bestGap = gapLeft;
            best = info.Name;
        } else if (sameColumn && gapAbove >= 0 && gapAbove < bestGap) {
            bestGap = gapAbove;
            best = info.Name;
        }
    }
    return best;
}

// The control's own accessible name, else the label's beside it.
std::string nameOf(const TControl* Control)
{
    return Control->AccessibleName().empty() ? labelFor(Control) : Control->AccessibleName();
}

void nameTree(const TWinControl* Parent)
{
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
        if (control == nullptr)
            continue;
        if (QWidget* widget = WidgetOf(control->Native()); widget && control->Caption().empty()) {
            const QString given = widget->property(labelNameProperty).toString();
            if (widget->accessibleName().isEmpty() || widget->accessibleName() == given) {
                const QString name = QString::fromStdString(nameOf(control));
                widget->setProperty(labelNameProperty, name);
                widget->setAccessibleName(name);
            }
        }
        nameTree(control);
    }
}

// A graphic control on a form's widget. It holds no pointer it would follow
// once the control has left the form.
class GraphicAccessible final : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    GraphicAccessible(QWidget* FormWidget, TControl* Control) : FWidget(FormWidget), FControl(Control) {}

    bool isValid() const override
    {
        const TCustomForm* form = FWidget ? FormOfWidget(FWidget) : nullptr;
        if (form == nullptr)
            return false;
        for (int i = 0; i < form->ControlCount(); ++i)
            if (form->Controls(i) == FControl)
                return true;
        return false;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWidget ? FWidget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return FWidget ? QAccessible::queryAccessibleInterface(FWidget.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text Type) const override
    {
        if (!isValid())
            return {};
        // Named as a Qt widget is, by its label, never by what it shows:
        // that is its description (and a value's text).
        const TAccessibleInfo info = infoOf(FControl);
        if (Type == QAccessible::Name)
            return QString::fromStdString(info.Role == arStaticText ? info.Name : nameOf(FControl));
        if ((Type == QAccessible::Description || Type == QAccessible::Value) && info.HasValue)
            return QString::fromStdString(info.Name);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const TRect r = FControl->BoundsRect();
        return {FWidget->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height())};
    }
    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::NoRole;
        switch (infoOf(FControl).Role) {
        case arProgressBar: return QAccessible::ProgressBar;
        case arStaticText: return QAccessible::StaticText;
        default: return QAccessible::NoRole;
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !isValid() || !FControl->Visible();
        s.disabled = isValid() && !FControl->Enabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::ValueInterface && isValid() && infoOf(FControl).HasValue)
            return static_cast<QAccessibleValueInterface*>(this);
        return nullptr;
    }

    QVariant currentValue() const override { return isValid() ? infoOf(FControl).Value : QVariant(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return isValid() ? infoOf(FControl).Max : QVariant(); }
    QVariant minimumValue() const override { return isValid() ? infoOf(FControl).Min : QVariant(); }
    QVariant minimumStepSize() const override { return 0.0; }

    const TControl* control() const { return FControl; }

private:
    QPointer<QWidget> FWidget;
    TControl* FControl;
};

// A form's widget: its native children first, then its graphic controls.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* Widget)
        : QAccessibleWidget(Widget, Widget->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }
    ~FormAccessible() override
    {
        for (const auto& [control, id] : FIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        nameChildren();
        return QAccessibleWidget::childCount() + static_cast<int>(graphics().size());
    }
    QAccessibleInterface* child(int Index) const override
    {
        const int natives = QAccessibleWidget::childCount();
        if (Index < natives)
            return QAccessibleWidget::child(Index);
        const std::vector<TControl*> list = graphics();
        const std::size_t i = static_cast<std::size_t>(Index - natives);
        return Index >= 0 && i < list.size() ? interfaceFor(list[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        if (auto* graphic = dynamic_cast<const GraphicAccessible*>(Child)) {
            const std::vector<TControl*> list = graphics();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i] == graphic->control())
                    return QAccessibleWidget::childCount() + static_cast<int>(i);
            return -1;
        }
        return QAccessibleWidget::indexOfChild(Child);
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        if (QAccessibleInterface* native = QAccessibleWidget::childAt(X, Y))
            return native;
        const QPoint at = widget()->mapFromGlobal(QPoint(X, Y));
        const std::vector<TControl*> list = graphics();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const TRect r = (*it)->BoundsRect();
            if (at.x() >= r.Left && at.x() < r.Right && at.y() >= r.Top && at.y() < r.Bottom)
                return interfaceFor(*it);
        }
        return nullptr;
    }

private:
    std::vector<TControl*> graphics() const { return describedGraphics(FormOfWidget(widget())); }

    void nameChildren() const
    {
        if (const TCustomForm* form = FormOfWidget(widget()))
            nameTree(form);
    }

    QAccessibleInterface* interfaceFor(TControl* Control) const
    {
        auto it = FIds.find(Control);
        if (it != FIds.end()) {
            QAccessibleInterface* known = QAccessible::accessibleInterface(it->second);
            if (known != nullptr && known->isValid())
                return known;
            QAccessible::deleteAccessibleInterface(it->second);
            FIds.erase(it);
        }
        auto* created = new GraphicAccessible(widget(), Control);
        FIds[Control] = QAccessible::registerAccessibleInterface(created);
        return created;
    }

    mutable std::map<const TControl*, QAccessible::Id> FIds;
};

QAccessibleInterface* formFactory(const QString&, QObject* Object)
{
    if (!Object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(Object);
    return FormOfWidget(widget) != nullptr ? new FormAccessible(widget) : nullptr;
}

} // namespace

void InstallFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    (void)installed;
}

void NameByLabels(const TCustomForm* Form) { nameTree(Form); }

} // namespace kvt::backend
