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
#include "QtComboBox.h"
#include "QtWidgets.h"
#include "StdCtrlsCombo.h"
#include "backend/Backend.h"

namespace kvt::backend {

// Has the control draw item Index, whose rectangle is Rect (widget or
// viewport coordinates, which are the control's canvas coordinates), into an
// image of the part of it that lies in Visible, and puts that there. The
// image never outgrows what can be seen, whatever the item's size. System
// colours resolve through Colors when it is given.
void PaintItemImage(QPainter* Painter, TCustomComboBox* Control, const ErrorReport& Report, int Index,
                    const QRect& Rect, const QRect& Visible, TOwnerDrawState State, const TSysColorSource* Colors)
{
    const QRect part = Rect & Visible;
    if (part.isEmpty())
        return;
    const TSysColorScope colors(Colors);
    // At the device's pixel ratio, so that the item's text is as sharp as the
    // widget's: a form's combo box takes its whole part, as its form does; a
    // themed one (the widgets layer's) its fraction too, to the nearest eighth.
    const qreal ratio = Painter->device()->devicePixelRatioF();
    const int eighths = Colors != nullptr ? QtDeviceEighths(ratio) : QtDeviceScale(ratio) * ScaleEighthsOne;
    // At a fractional scale the image starts on a pixel whose edge is a
    // device pixel's (every eighth), so that its grid is the painter's and
    // the item lands one device pixel for one; only the part is shown.
    const bool fractional = eighths % ScaleEighthsOne != 0;
    auto gridStart = [&](int V) {
        return fractional ? V - ((V % ScaleEighthsOne) + ScaleEighthsOne) % ScaleEighthsOne : V;
    };
    const QRect grid(QPoint(gridStart(part.left()), gridStart(part.top())), part.bottomRight());
    const long long wideW = DeviceEdge(grid.width(), eighths), wideH = DeviceEdge(grid.height(), eighths);
    const int deviceW = kvt::SatInt(wideW), deviceH = kvt::SatInt(wideH);
    if (!FitsPaintLimit(deviceW, deviceH)) {
        guarded(Control, Report, [&] { CheckPaintSize(Control->DisplayName(), deviceW, deviceH); });
        return;
    }
    QImage image(deviceW, deviceH, QImage::Format_RGB32);
    if (image.isNull())
        return; // Qt could not allocate it
    const qreal scale = static_cast<qreal>(eighths) / ScaleEighthsOne;
    image.setDevicePixelRatio(scale);
    image.fill(QtColor(Control->Color()));
    TDrawTarget target;
    target.Bits = reinterpret_cast<std::uint32_t*>(image.bits()); // RGB32 rows are exactly the device width
    target.Width = grid.width();
    target.Height = grid.height();
    target.Scale = eighths / ScaleEighthsOne;
    target.Eighths = eighths;
    target.Origin = {-grid.left(), -grid.top()};
    target.Clip = {part.left() - grid.left(), part.top() - grid.top(), target.Width, target.Height};
    const TRect itemRect = Bounds(Rect.left(), Rect.top(), Rect.width(), Rect.height());
    guarded(Control, Report, [&] { Control->PaintItem(target, Index, itemRect, State); });
    if (!fractional) {
        Painter->drawImage(part.topLeft(), image);
        return;
    }
    const long long left = DeviceEdge(part.left() - grid.left(), eighths);
    const long long top = DeviceEdge(part.top() - grid.top(), eighths);
    const qreal gridLeft = grid.left(), gridTop = grid.top();
    Painter->drawImage(QPointF(gridLeft + static_cast<qreal>(left) / scale, gridTop + static_cast<qreal>(top) / scale),
                       image,
                       QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(wideW - left),
                             static_cast<int>(wideH - top)));
}

namespace {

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
    // Themed: the items' system colours are the list's palette's.
    OwnerDrawDelegate(TCustomComboBox* Control, ErrorReport Report, bool Themed, QObject* Parent)
        : QStyledItemDelegate(Parent), FControl(Control), FReport(std::move(Report)), FThemed(Themed)
    {
    }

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
        const QPalette::ColorGroup group = !(Option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (Option.state & QStyle::State_Active)                                ? QPalette::Active
                                                                                   : QPalette::Inactive;
        const PaletteColors colors(Option.palette, group);
        PaintItemImage(Painter, FControl, FReport, Index.row(), Option.rect, paintable(Painter), state,
                       FThemed ? &colors : nullptr);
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
    ErrorReport FReport;
    bool FThemed;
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

// Opening and closing the list moves the focus to the popup and back;
// neither is the control's focus changing.
bool ownFocusChange(const QFocusEvent* e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// The face of an owner-drawn combo box: the style's frame and arrow from
// Option, the chosen item drawn by the control in the edit field.
void paintOwnerDrawnFace(QComboBox* Combo, TCustomComboBox* Control, const ErrorReport& Report,
                         QStyleOptionComboBox& Option, QPaintEvent* e, bool Themed)
{
    QStylePainter painter(Combo);
    Option.currentText.clear();
    Option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, Option);
    const QRect face =
        Combo->style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, Combo);
    TOwnerDrawState state{odComboBoxEdit};
    if (Combo->hasFocus() && !Combo->view()->isVisible()) {
        state.Include(odSelected);
        state.Include(odFocused);
    }
    if (!Combo->isEnabled()) {
        state.Include(odDisabled);
        state.Include(odGrayed);
    }
    const PaletteColors colors(Combo->palette(), ColorGroupOf(Combo));
    PaintItemImage(&painter, Control, Report, Control->ItemIndex(), face, e->rect(), state, Themed ? &colors : nullptr);
}

// The backend's own widget: it hands its events to the native control.
class ComboWidget final : public QComboBox {
public:
    ComboWidget() { setStyle(listPopupStyle()); }

    void attach(ComboBoxEvents* Events) { FEvents = Events; }

    void showPopup() override
    {
        if (FEvents != nullptr)
            FEvents->ShowPopup();
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (FEvents == nullptr || !FEvents->PaintFace(e, option))
            QComboBox::paintEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QComboBox::focusInEvent(e);
        if (FEvents != nullptr)
            FEvents->FocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        if (FEvents != nullptr)
            FEvents->FocusOut(e);
    }

private:
    ComboBoxEvents* FEvents = nullptr;
};

class NativeComboBoxImpl final : public NativeWidget, public NativeComboBox, public ComboBoxEvents {
public:
    // Own is the backend's own widget, or null when Combo is adopted.
    NativeComboBoxImpl(TCustomComboBox* Control, QComboBox* Combo, ComboWidget* Own, ComboBoxHost* List)
        : NativeWidget(Combo, Control, Own != nullptr ? Ownership::Owned : Ownership::Adopted, reportTo(List)),
          FControl(Control), FCombo(Combo), FOwn(Own), FList(List), FReport(reportTo(List)),
          FPlainDelegate(Combo->itemDelegate()),
          FOwnerDelegate(new OwnerDrawDelegate(Control, FReport, Own == nullptr, Combo))
    {
        if (FOwn != nullptr)
            FOwn->attach(this);
        else
            Combo->setStyle(listPopupStyle());
        // Only a user's choice arrives here: the framework's own pushes are blocked.
        FActivated = QObject::connect(Combo, &QComboBox::activated, Combo, [this](int Index) {
            guarded(FControl, FReport, [&] { FControl->UserSelect(Index); });
        });
        StyleChanged();
        ItemsChanged();
    }
    ~NativeComboBoxImpl() override
    {
        // An adopted widget outlives this: it must no longer call back.
        QObject::disconnect(FActivated);
        QObject::disconnect(FEdited);
        if (FOwn != nullptr)
            FOwn->attach(nullptr);
        FOwnerDelegate->detach();
    }

    void SetFontFrom(const ::TFont& Font) override
    {
        if (FList == nullptr || !FList->FontChanged(QtFontFor(Font)))
            NativeWidget::SetFontFrom(Font);
        itemHeightChanged();
    }
    void SetColor(std::int32_t Color) override
    {
        // An adopted widget keeps its maker's palette: the items paint their own background.
        if (FOwn == nullptr) {
            FCombo->update();
            return;
        }
        QPalette palette = FCombo->palette();
        palette.setColor(QPalette::Base, QtColor(Color));
        FCombo->setPalette(palette);
        FCombo->update();
    }
    // A repaint may show items renamed without a change of the list.
    void Update() override
    {
        textsMayHaveChanged();
        NativeWidget::Update();
    }
    void Repaint() override
    {
        textsMayHaveChanged();
        NativeWidget::Repaint();
    }

    void ItemsChanged() override
    {
        const Push push(this);
        if (FList != nullptr) {
            FList->ItemsChanged();
            showSelection();
            return;
        }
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
        const Push push(this);
        showSelection();
    }

    void StyleChanged() override
    {
        const Push push(this);
        const TComboBoxStyle style = FControl->Style();
        const bool editable = style == csDropDown || style == csSimple;
        if (editable != FCombo->isEditable()) {
            FCombo->setEditable(editable);
            if (editable)
                FEdited =
                    QObject::connect(FCombo->lineEdit(), &QLineEdit::textEdited, FCombo, [this](const QString& Text) {
                        guarded(FControl, FReport, [&] { FControl->UserEdit(Text.toStdString()); });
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
        // Pushed when it changes, so that a maker's own setMaxVisibleItems holds.
        if (FControl->DropDownCount() != FPushedDropDownCount) {
            FPushedDropDownCount = FControl->DropDownCount();
            FCombo->setMaxVisibleItems(std::max(FPushedDropDownCount, 1));
        }
        itemHeightChanged();
        showSelection();
    }

    bool PaintFace(QPaintEvent* e, QStyleOptionComboBox& Option) override
    {
        if (!FControl->OwnerDrawn() || FCombo->isEditable())
            return false;
        paintOwnerDrawnFace(FCombo, FControl, FReport, Option, e, FOwn == nullptr);
        return true;
    }
    void ShowPopup() override
    {
        guarded(FControl, FReport, [&] { FControl->DropDown(); });
    }
    void FocusIn(QFocusEvent* e) override
    {
        if (ownFocusChange(e))
            guarded(FControl, FReport, [&] { FControl->DoEnter(); });
    }
    void FocusOut(QFocusEvent* e) override
    {
        if (ownFocusChange(e))
            guarded(FControl, FReport, [&] { FControl->DoExit(); });
    }

private:
    // A push of the control's state into the widget, its signals blocked. An
    // adopted widget then announces a new current item as QComboBox does for
    // a program's change; its user's activated stays silent.
    class Push {
    public:
        explicit Push(NativeComboBoxImpl* Native)
            : FNative(Native), FIndex(Native->FCombo->currentIndex()), FText(Native->FCombo->currentText()),
              FBlocker(Native->FCombo)
        {
        }
        ~Push()
        {
            FBlocker.unblock();
            QComboBox* combo = FNative->FCombo;
            if (FNative->FList == nullptr || combo->signalsBlocked())
                return;
            if (combo->currentIndex() != FIndex)
                emit combo->currentIndexChanged(combo->currentIndex());
            if (combo->currentText() != FText)
                emit combo->currentTextChanged(combo->currentText());
        }
        Push(const Push&) = delete;
        Push& operator=(const Push&) = delete;

    private:
        NativeComboBoxImpl* FNative;
        int FIndex;
        QString FText;
        QSignalBlocker FBlocker;
    };

    static ErrorReport reportTo(ComboBoxHost* List)
    {
        if (List == nullptr)
            return nullptr;
        return [List](const std::string& Message) { List->Error(QString::fromStdString(Message)); };
    }

    void textsMayHaveChanged()
    {
        // Not blocked: a renamed current item is Qt's currentTextChanged.
        if (FList != nullptr)
            FList->TextsMayHaveChanged();
    }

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
    QComboBox* FCombo;
    ComboWidget* FOwn;                              // null when adopted
    ComboBoxHost* FList;                            // null when the strings are pushed
    ErrorReport FReport;                            // empty: errors go to the application
    QPointer<QAbstractItemDelegate> FPlainDelegate; // the combo box's own, owned by it
    OwnerDrawDelegate* FOwnerDelegate;              // a child of the combo box
    QMetaObject::Connection FActivated, FEdited;
    int FPushedDropDownCount = -1;
};

} // namespace

std::unique_ptr<NativeControl> CreateComboBox(TCustomComboBox* Control, NativeComboBox*& Widget)
{
    EnsureApplication();
    auto* combo = new ComboWidget;
    auto native = std::make_unique<NativeComboBoxImpl>(Control, combo, combo, nullptr);
    Widget = native.get();
    return native;
}

ComboBoxMaker AdoptComboBox(QComboBox* Combo, ComboBoxHost* List, ComboBoxEvents*& Events)
{
    return [Combo, List, &Events](TCustomComboBox* Control, NativeComboBox*& Widget) {
        auto native = std::make_unique<NativeComboBoxImpl>(Control, Combo, nullptr, List);
        Widget = native.get();
        Events = native.get();
        return std::unique_ptr<NativeControl>(std::move(native));
    };
}

} // namespace kvt::backend
