// The combo box's widget: a QComboBox. In the owner-drawn styles every list
// item and the closed face are drawn by the control, into an image of the
// item's rectangle that is then put on the screen.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "Forms.h"
#include "QtWidgets.h"
#include "StdCtrlsCombo.h"
#include "backend/Backend.h"

namespace kvt::backend {

namespace {

// Has the control draw item Index, whose rectangle is Rect (widget or
// viewport coordinates, which are the control's canvas coordinates), into an
// image of the part of it that lies in Visible, and puts that there. The
// image never outgrows what can be seen, whatever the item's size.
void paintItemImage(QPainter* Painter, TCustomComboBox* Control, int Index, const QRect& Rect, const QRect& Visible,
                    TOwnerDrawState State)
{
    const QRect part = Rect & Visible;
    if (part.isEmpty())
        return;
    // At the device's whole pixel ratio, so that the item's text is as sharp as the widget's.
    const int scale = QtDeviceScale(Painter->device()->devicePixelRatioF());
    const int deviceW = kvt::SatMul(part.width(), scale), deviceH = kvt::SatMul(part.height(), scale);
    if (!FitsPaintLimit(deviceW, deviceH)) {
        guarded(Control, [&] { CheckPaintSize(Control->DisplayName(), deviceW, deviceH); });
        return;
    }
    QImage image(part.size() * scale, QImage::Format_RGB32);
    if (image.isNull())
        return; // Qt could not allocate it
    image.setDevicePixelRatio(scale);
    image.fill(QtColor(Control->Color()));
    TDrawTarget target;
    target.Bits = reinterpret_cast<std::uint32_t*>(image.bits()); // RGB32 rows are exactly Width * Scale pixels
    target.Width = part.width();
    target.Height = part.height();
    target.Scale = scale;
    target.Origin = {-part.left(), -part.top()};
    target.Clip = {0, 0, target.Width, target.Height};
    const TRect itemRect = Bounds(Rect.left(), Rect.top(), Rect.width(), Rect.height());
    guarded(Control, [&] { Control->PaintItem(target, Index, itemRect, State); });
    Painter->drawImage(part.topLeft(), image);
}

// What a painter on a widget or viewport can reach: the device, within the
// painter's clip when it has one.
QRect paintable(const QPainter* Painter)
{
    QRect area(0, 0, Painter->device()->width(), Painter->device()->height());
    if (Painter->hasClipping())
        area &= Painter->clipBoundingRect().toAlignedRect();
    return area;
}

// The open list's items, drawn by the control at its fixed item height.
class OwnerDrawDelegate final : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TCustomComboBox* Control, QObject* Parent) : QStyledItemDelegate(Parent), FControl(Control) {}

    void detach() { FControl = nullptr; }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        if (FControl == nullptr)
            return;
        // The item under the mouse or the keyboard is the list's selection.
        TOwnerDrawState state;
        if (Option.state & QStyle::State_Selected) {
            state.Include(odSelected);
            state.Include(odFocused);
        }
        if (!(Option.state & QStyle::State_Enabled)) {
            state.Include(odDisabled);
            state.Include(odGrayed);
        }
        paintItemImage(Painter, FControl, Index.row(), Option.rect, paintable(Painter), state);
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const QSize natural = QStyledItemDelegate::sizeHint(Option, Index);
        // Bounded so that the list's own sums of row heights stay within int.
        const int height = FControl ? FControl->EffectiveItemHeight() : natural.height();
        return {natural.width(), std::clamp(height, 0, TBitmap::MaxDimension)};
    }

private:
    TCustomComboBox* FControl;
};

// The application's style, except that a combo box's list drops below the
// face and shows DropDownCount rows: some styles would open a menu over the
// face that ignores the count. One for all combo boxes, made with the first:
// a style sheet would parse and polish anew for each.
class ListPopupStyle final : public QProxyStyle {
public:
    ListPopupStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        if (Hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

QStyle* listPopupStyle()
{
    // Lives with the application object, which outlives every widget.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new ListPopupStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

class ComboWidget final : public QComboBox {
public:
    explicit ComboWidget(TCustomComboBox* Control) : FControl(Control) { setStyle(listPopupStyle()); }

    void detach() { FControl = nullptr; }

    void showPopup() override
    {
        if (FControl != nullptr)
            guarded(FControl, [&] { FControl->DropDown(); });
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (FControl == nullptr || !FControl->OwnerDrawn() || isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect face = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState state{odComboBoxEdit};
        if (hasFocus() && !view()->isVisible()) {
            state.Include(odSelected);
            state.Include(odFocused);
        }
        if (!isEnabled()) {
            state.Include(odDisabled);
            state.Include(odGrayed);
        }
        paintItemImage(&painter, FControl, FControl->ItemIndex(), face, e->rect(), state);
    }

    // Opening and closing the list moves the focus to the popup and back;
    // neither is the control's focus changing.
    void focusInEvent(QFocusEvent* e) override
    {
        QComboBox::focusInEvent(e);
        if (FControl != nullptr && ownFocusChange(e))
            guarded(FControl, [&] { FControl->DoEnter(); });
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        if (FControl != nullptr && ownFocusChange(e))
            guarded(FControl, [&] { FControl->DoExit(); });
    }

private:
    static bool ownFocusChange(const QFocusEvent* e)
    {
        return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
    }

    TCustomComboBox* FControl;
};

class NativeComboBoxImpl final : public NativeWidget, public NativeComboBox {
public:
    NativeComboBoxImpl(TCustomComboBox* Control, ComboWidget* Combo)
        : NativeWidget(Combo, Control), FControl(Control), FCombo(Combo), FPlainDelegate(Combo->itemDelegate()),
          FOwnerDelegate(new OwnerDrawDelegate(Control, Combo))
    {
        // Only a user's choice arrives here: the framework's own pushes are blocked.
        QObject::connect(Combo, &QComboBox::activated, Combo,
                         [this](int Index) { guarded(FControl, [&] { FControl->UserSelect(Index); }); });
        StyleChanged();
        ItemsChanged();
    }
    ~NativeComboBoxImpl() override
    {
        FCombo->detach();
        FOwnerDelegate->detach();
    }

    void SetFontFrom(const ::TFont& Font) override
    {
        NativeWidget::SetFontFrom(Font);
        itemHeightChanged();
    }
    void SetColor(std::int32_t Color) override
    {
        QPalette palette = FCombo->palette();
        palette.setColor(QPalette::Base, QtColor(Color));
        FCombo->setPalette(palette);
        FCombo->update();
    }

    void ItemsChanged() override
    {
        const QSignalBlocker blocker(FCombo);
        const std::vector<std::string>& items = FControl->Items()->Items();
        // Filling a list item by item only appends: keep what the widget has.
        int kept = 0;
        if (FCombo->count() <= static_cast<int>(items.size()))
            while (kept < FCombo->count() && FCombo->itemText(kept) == QString::fromStdString(items[kept]))
                ++kept;
        if (kept < FCombo->count()) {
            FCombo->clear();
            kept = 0;
        }
        QStringList strings;
        for (std::size_t i = static_cast<std::size_t>(kept); i < items.size(); ++i)
            strings.append(QString::fromStdString(items[i]));
        FCombo->addItems(strings);
        showSelection();
    }

    void SelectionChanged() override
    {
        const QSignalBlocker blocker(FCombo);
        showSelection();
    }

    void StyleChanged() override
    {
        const QSignalBlocker blocker(FCombo);
        const TComboBoxStyle style = FControl->Style();
        const bool editable = style == csDropDown || style == csSimple;
        if (editable != FCombo->isEditable()) {
            FCombo->setEditable(editable);
            if (editable)
                QObject::connect(FCombo->lineEdit(), &QLineEdit::textEdited, FCombo, [this](const QString& Text) {
                    guarded(FControl, [&] { FControl->UserEdit(Text.toStdString()); });
                });
        }
        if (FControl->OwnerDrawn()) {
            FCombo->setItemDelegate(FOwnerDelegate);
            // Every row is the control's item height: the list need not ask each.
            if (auto* list = qobject_cast<QListView*>(FCombo->view()))
                list->setUniformItemSizes(true);
        } else {
            if (FPlainDelegate.isNull())
                FPlainDelegate = new QStyledItemDelegate(FCombo);
            FCombo->setItemDelegate(FPlainDelegate);
            if (auto* list = qobject_cast<QListView*>(FCombo->view()))
                list->setUniformItemSizes(false);
        }
        FCombo->setMaxVisibleItems(std::max(FControl->DropDownCount(), 1));
        itemHeightChanged();
        showSelection();
    }

private:
    void showSelection()
    {
        FCombo->setCurrentIndex(FControl->ItemIndex());
        if (FCombo->isEditable())
            FCombo->setEditText(QString::fromStdString(FControl->Text()));
        FCombo->update();
    }

    void itemHeightChanged()
    {
        emit FOwnerDelegate->sizeHintChanged(QModelIndex());
        FCombo->update();
    }

    TCustomComboBox* FControl;
    ComboWidget* FCombo;
    QPointer<QAbstractItemDelegate> FPlainDelegate; // the combo box's own, owned by it
    OwnerDrawDelegate* FOwnerDelegate;              // a child of the combo box
};

} // namespace

std::unique_ptr<NativeControl> CreateComboBox(TCustomComboBox* Control, NativeComboBox*& Widget)
{
    EnsureApplication();
    auto native = std::make_unique<NativeComboBoxImpl>(Control, new ComboWidget(Control));
    Widget = native.get();
    return native;
}

} // namespace kvt::backend
