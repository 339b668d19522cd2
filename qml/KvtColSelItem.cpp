/*
 * Puts a colour selector control (TColSel) into a Qt Quick scene: one item draws the closed face
 * and takes keys, mouse and focus, and a second item draws one row of the open list. The private
 * class poses as the selector's native combo box, so whatever the control pushes (items,
 * selection, font, repaint) arrives there, is compared with the values last announced and leaves
 * as Qt signals. In the other direction the item hands size, enabled state, font and user choices
 * to the selector. The selector keeps the colours and draws the items, while the item keeps
 * whether the list is open and which row is highlighted. Rows redraw on the item's itemsRepainted
 * signal.
 */
#include "KvtColSelItem.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>

#include <KVT_Colsel.h>
#include <SafeInt.h>

#include "KvtColSelRules.h"
#include "KvtQuick.h"
#include "QtComboBox.h"
#include "QtWidgets.h"

namespace {

// The face: a frame, the chosen item inside it and an arrow box at the end.
// Distinct messages warned of; later ones go to the signal only.
constexpr int MaxWarnedMessages = 64;

// FaceFrame is the margin on each side, so it counts twice in widths and heights; SwatchInset
// likewise counts on both sides of the swatch. sizeToNames() and render() share these values and
// must stay in agreement.
enum FaceMetrics { FaceFrame = 2, ArrowMinWidth = 14, SwatchInset = 3, NamePadding = 8 };
// Half the arrow's width; it is half as tall.
constexpr qreal ArrowSize = 4;

} // namespace

// Both the rules behind the item's properties and the native side the selector talks to. The
// selector can call in while it is being built or destroyed, when the inherited selector pointer
// is null, so the callbacks that read from it test it first.
class KvtColSelItemPrivate final : public kvt::widgets::ColSelRules<KvtColSelItem>,
                                   public kvt::backend::NativeControl,
                                   public kvt::backend::NativeComboBox {
public:
    using ColSelRules::ColSelRules;

    void geometryChanged() override { sizeToNames(); }

    // A colour as this item shows it: system colours in its window's palette.
    QColor rgb(TColor Color) const override
    {
        // The scope holds a pointer to colors, so colors is declared first and is destroyed last.
        // The conversion must happen inside the scope for system colours to come from this
        // window's palette.
        const kvt::backend::PaletteColors colors(kvt::quick::itemPalette(q), kvt::quick::colorGroup(q));
        const TSysColorScope scope(&colors);
        return kvt::widgets::toQColor(Color);
    }

    // The selector pushes its state here as into a combo box widget.
    void SetParent(kvt::backend::NativeControl*) override {}
    // Empty because size flows the other way: geometryChange() gives the item's size to the
    // selector, and the layout decides the item's geometry.
    void SetBounds(int, int, int, int) override {}
    void SetVisible(bool) override {}
    // Just a redraw: the item's own enabled flag is the source, and itemChange() passes it to the
    // selector.
    void SetEnabled(bool) override { q->refresh(); }
    void SetFontFrom(const ::TFont&) override
    {
        // Null while the selector's constructor still runs. Returning here also keeps a font set
        // during construction from ending followsFont.
        if (!selector)
            return;
        // A font arriving outside followFont() was set by a program, and from then on the window's
        // font is no longer pushed over it.
        if (!pushingFont)
            followsFont = false;
        sizeToNames();
        emit q->itemHeightChanged(q->itemHeight());
    }
    void SetColor(std::int32_t) override { repainted(); }
    void Update() override { repainted(); }
    void Repaint() override { repainted(); }
    // Names go first, so that a renamed current item is announced even though its index stays the
    // same. The size comes last, from the new names.
    void ItemsChanged() override
    {
        namesMayHaveChanged();
        selectionMayHaveChanged();
        sizeToNames();
    }
    void SelectionChanged() override { selectionMayHaveChanged(); }
    // Both signals go out without comparing, since no last value is kept for either property.
    void StyleChanged() override
    {
        if (!selector)
            return;
        emit q->maxVisibleItemsChanged(q->maxVisibleItems());
        emit q->itemHeightChanged(q->itemHeight());
    }

    // Also the path by which list rows learn that they must redraw: each row connects to
    // itemsRepainted. The names are compared here too, so a change that reaches the item merely as
    // a repaint is still announced.
    void repainted()
    {
        namesMayHaveChanged();
        q->refresh();
        emit q->itemsRepainted();
    }

    void namesMayHaveChanged()
    {
        if (!selector)
            return;
        const QStringList now = q->names();
        if (now == lastNames)
            return;
        // Stored before the signal, so a handler that leads back here finds the names up to date
        // and the signal does not repeat.
        lastNames = now;
        emit q->namesChanged();
        textMayHaveChanged();
    }

    void selectionMayHaveChanged()
    {
        if (!selector)
            return;
        if (const int now = q->currentIndex(); now != lastIndex) {
            lastIndex = now;
            emit q->currentIndexChanged(now);
        }
        // Checked even when the index stood still: the same slot can have been given another name
        // or colour.
        textMayHaveChanged();
        colorMayHaveChanged();
        q->refresh();
    }

    void textMayHaveChanged()
    {
        if (const QString now = q->currentText(); now != lastText) {
            lastText = now;
            emit q->currentTextChanged(now);
        }
    }

    // Room for the widest name beside its swatch, and the arrow.
    void sizeToNames()
    {
        if (!selector)
            return;
        // Measured in the selector's font, not the window's, as a program may have set one of its
        // own. With a widest name of 50, a colour bar of 20 and an item height of 16, the height
        // is 16 + 4 = 20, the swatch takes 20 + 6 = 26 and the arrow 14, so the implicit width is
        // 50 + 26 + 8 + 4 + 14 = 102.
        const QFontMetrics metrics(kvt::backend::QtFontFor(*selector->Font()));
        int widest = 0;
        for (const QString& name : q->names())
            widest = std::max(widest, metrics.horizontalAdvance(name));
        using kvt::SatAdd;
        const int swatch = SatAdd(std::min(selector->ColorBarWidth(), TBitmap::MaxDimension), 2 * SwatchInset);
        const int height = SatAdd(selector->EffectiveItemHeight(), 2 * FaceFrame);
        q->setImplicitSize(SatAdd(SatAdd(widest, swatch), SatAdd(NamePadding + 2 * FaceFrame, arrowWidth(height))),
                           height);
    }

    // Two thirds of the height, but at least ArrowMinWidth: a height of 30 gives 20, a height of
    // 20 gives 13 and so 14. Shared by sizeToNames() and render(), so the room reserved matches
    // the box drawn at the implicit height.
    static int arrowWidth(int Height) { return std::max<int>(ArrowMinWidth, Height * 2 / 3); }

    void moveHighlight(int Index)
    {
        // With no colours the upper bound below would be -1, under the lower one, which std::clamp
        // does not allow.
        if (selector->NumColors() < 1)
            return;
        // Steps past an end stop at that end. From no highlight (-1), Down asks for 0 and Up for
        // -2, and both land on row 0.
        q->highlight(std::clamp(Index, 0, selector->NumColors() - 1));
    }

    void open()
    {
        if (popup)
            return;
        // Run before the list counts as open, so changes its handlers make to the colours are in
        // place when the highlight is chosen. If it throws, the error is reported and the list
        // opens all the same.
        kvt::backend::guarded(selector.get(), report, [&] { selector->DropDown(); });
        // Must be set before highlight() below, which ignores calls while the list is closed.
        // Resetting highlighted to -1 makes the current row count as a change, so its signals go
        // out on each opening; with no current item the highlight stays -1.
        popup = true;
        highlighted = -1;
        emit q->popupVisibleChanged(true);
        q->highlight(q->currentIndex());
        q->refresh();
    }

    void close()
    {
        if (!popup)
            return;
        // Both fields are reset before the first signal, so handlers see a closed list without a
        // highlight.
        popup = false;
        highlighted = -1;
        emit q->highlightedIndexChanged(-1);
        emit q->popupVisibleChanged(false);
        q->refresh();
    }

    // Once a warning per distinct message (a bounded number of them), a signal each time.
    void error(const std::string& What)
    {
        const QString message = QString::fromStdString(What);
        if (warned.size() < MaxWarnedMessages && !warned.contains(message)) {
            warned.insert(message);
            qWarning("KvtColSel: %s", qUtf8Printable(message));
        }
        emit q->paintError(message);
    }

    // The names are drawn in the window's font until a program sets one on the selector.
    void followFont()
    {
        if (!followsFont)
            return;
        // Tells SetFontFrom() that this push is the item's own; without it the first push would
        // end the following. guarded() catches what the push throws, so the flag is still cleared
        // afterwards.
        pushingFont = true;
        kvt::backend::guarded(selector.get(), report,
                              [&] { kvt::widgets::followWidgetFont(selector->Font(), kvt::quick::itemFont(q)); });
        pushingFont = false;
    }

    // The values last announced; the MayHaveChanged methods compare against them to signal real
    // changes.
    QStringList lastNames;
    QString lastText;
    int lastIndex = -1;
    bool popup = false;
    // Zero-based row under the highlight, -1 for none; it is -1 whenever the list is closed.
    int highlighted = -1;
    bool isMirrored = false;
    bool followsFont = true;
    bool pushingFont = false;
    kvt::quick::WindowWatch windowWatch;
    QSet<QString> warned;
    // What the selector raises goes here, never to the application's handler.
    kvt::backend::ErrorReport report = [this](const std::string& What) { error(What); };
};

// The private object must exist before the selector, whose factory captures it. The selector must
// be stored before followFont(), which reads its font. The last-announced values are taken after
// the setup, so later comparisons start from the finished state.
KvtColSelItem::KvtColSelItem(QQuickItem* parent) : KvtImageItem(parent), d(std::make_unique<KvtColSelItemPrivate>(this))
{
    setFlag(ItemIsFocusScope, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    KvtColSelItemPrivate* p = d.get();
    d->selector = std::make_unique<TColSel>(nullptr, [p](TCustomComboBox*, kvt::backend::NativeComboBox*& Widget) {
        // A plain pointer, not owned by the selector. It stays valid because the destructor drops
        // the selector before the private object.
        Widget = p;
        // The control owns its native side; this one is the item's own, so the
        // control gets a stand-in that forwards to it.
        struct Forward final : kvt::backend::NativeControl {
            explicit Forward(KvtColSelItemPrivate* Target) : target(Target) {}
            void SetParent(NativeControl* Parent) override { target->SetParent(Parent); }
            void SetBounds(int L, int T, int W, int H) override { target->SetBounds(L, T, W, H); }
            void SetVisible(bool V) override { target->SetVisible(V); }
            void SetEnabled(bool E) override { target->SetEnabled(E); }
            void SetFontFrom(const ::TFont& F) override { target->SetFontFrom(F); }
            void SetColor(std::int32_t C) override { target->SetColor(C); }
            void Update() override { target->Update(); }
            void Repaint() override { target->Repaint(); }
            KvtColSelItemPrivate* target;
        };
        return std::unique_ptr<kvt::backend::NativeControl>(std::make_unique<Forward>(p));
    });
    // Drawn in the palette's colours, the window's font and the layout's direction.
    d->selector->SetSystemLook(true);
    d->followFont();
    // Written once so the list holds the offered colours from the start.
    d->selector->SetNumColors(d->selector->NumColors());
    d->lastColor = color();
    d->lastNames = names();
    d->lastText = currentText();
    d->lastIndex = currentIndex();
    d->sizeToNames();
}

KvtColSelItem::~KvtColSelItem() { d->selector.reset(); }

TColSel* KvtColSelItem::selector() const { return d->selector.get(); }

QColor KvtColSelItem::color() const { return d->color(); }
void KvtColSelItem::setColor(const QColor& Color)
{
    d->setColor(Color);
    d->repainted();
}
QList<QColor> KvtColSelItem::colors() const { return d->colors(); }
void KvtColSelItem::setColors(const QList<QColor>& Colors) { d->setColors(Colors); }
int KvtColSelItem::colorCount() const { return d->colorCount(); }
void KvtColSelItem::setColorCount(int Count) { d->setColorCount(Count); }
int KvtColSelItem::colorBarWidth() const { return d->colorBarWidth(); }
void KvtColSelItem::setColorBarWidth(int Width) { d->setColorBarWidth(Width); }
QColor KvtColSelItem::backgroundColor() const { return d->backgroundColor(); }
void KvtColSelItem::setBackgroundColor(const QColor& Color) { d->setBackgroundColor(Color); }

int KvtColSelItem::currentIndex() const { return d->selector->ItemIndex(); }

void KvtColSelItem::setCurrentIndex(int Index)
{
    // Items count from 0 and slots from 1, so index 0 is slot 1. An index out of range, -1
    // included, leaves the selection as it is. Unlike choose(), this emits no activated signal.
    if (Index >= 0 && Index < d->selector->NumColors())
        d->selector->SetSelSlot(Index + 1);
    d->selectionMayHaveChanged();
}

QString KvtColSelItem::currentText() const
{
    const int index = currentIndex();
    return index >= 0 ? QString::fromStdString(d->selector->SlotName(index + 1)) : QString();
}

QStringList KvtColSelItem::names() const
{
    QStringList out;
    for (int i = 0; i < d->selector->NumColors(); ++i)
        out.append(QString::fromStdString(d->selector->SlotName(i + 1)));
    return out;
}

bool KvtColSelItem::popupVisible() const { return d->popup; }

void KvtColSelItem::setPopupVisible(bool Visible)
{
    if (Visible)
        d->open();
    else
        d->close();
}

int KvtColSelItem::highlightedIndex() const { return d->highlighted; }

int KvtColSelItem::maxVisibleItems() const { return d->selector->DropDownCount(); }

void KvtColSelItem::setMaxVisibleItems(int Count)
{
    // A count below 1 is ignored, not raised to 1.
    if (Count >= 1)
        d->selector->SetDropDownCount(Count);
}

int KvtColSelItem::itemHeight() const
{
    return std::clamp(d->selector->EffectiveItemHeight(), 1, TBitmap::MaxDimension);
}

bool KvtColSelItem::mirrored() const { return d->isMirrored; }

void KvtColSelItem::setMirrored(bool Mirrored)
{
    if (Mirrored == d->isMirrored)
        return;
    d->isMirrored = Mirrored;
    // The flag alone moves the arrow box in render(); the selector draws the item and has to be
    // told separately.
    d->selector->SetRightToLeft(Mirrored);
    refresh();
    emit mirroredChanged(Mirrored);
}

// The path of a user's choice, from keys or from a row. An index out of range is ignored and
// leaves an open list open, so Return without a highlight does nothing.
void KvtColSelItem::choose(int Index)
{
    if (Index < 0 || Index >= d->selector->NumColors())
        return;
    kvt::backend::guarded(d->selector.get(), d->report, [&] { d->selector->UserSelect(Index); });
    // Closed before the selection is announced, so handlers of the change and of activated find
    // the list shut. activated also goes out when the current item is chosen again.
    d->close();
    d->selectionMayHaveChanged();
    emit activated(color());
}

void KvtColSelItem::highlight(int Index)
{
    // The repeated-index test keeps a pointer moving within one row from signalling again and
    // again.
    if (!d->popup || Index < 0 || Index >= d->selector->NumColors() || Index == d->highlighted)
        return;
    d->highlighted = Index;
    emit highlightedIndexChanged(Index);
    emit highlighted(d->slotColor(Index));
}

// As a combo box: the arrows choose the next item while the list is closed
// and move the highlight while it is open; Alt+Down, F4 or Space opens it,
// Return or Enter chooses the highlighted item, Escape closes it.
void KvtColSelItem::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    const int count = d->selector->NumColors();
    if (!d->popup) {
        // Tested before the plain arrows, since otherwise Alt+Down would choose the next item
        // instead of opening the list. Alt+Up opens it as well.
        if ((alt && (key == Qt::Key_Down || key == Qt::Key_Up)) || key == Qt::Key_F4 || key == Qt::Key_Space) {
            d->open();
        } else if (key == Qt::Key_Up || key == Qt::Key_Left) {
            // No wrapping at the ends. With nothing chosen (-1), Up does nothing, while Down takes
            // -1 + 1 = 0, the first item.
            if (currentIndex() > 0)
                choose(currentIndex() - 1);
        } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
            if (currentIndex() + 1 < count)
                choose(currentIndex() + 1);
        } else if (key == Qt::Key_Home) {
            // Already being on the first item is no new choice, so activated is not sent again;
            // End does the same for the last.
            if (count > 0 && currentIndex() != 0)
                choose(0);
        } else if (key == Qt::Key_End) {
            if (count > 0 && currentIndex() != count - 1)
                choose(count - 1);
        } else {
            // Lets the key travel on to the parent items. Escape lands here while the list is
            // closed, so an enclosing dialog can still use it.
            event->ignore();
        }
        return;
    }
    // The keys that open the list also close it, except Space, which chooses here as Return does.
    // Page keys move by the visible row count and rely on moveHighlight() to stop at the ends:
    // with 10 colours and 8 visible rows, Page Down from row 6 asks for 14 and lands on 9.
    if ((alt && (key == Qt::Key_Down || key == Qt::Key_Up)) || key == Qt::Key_F4 || key == Qt::Key_Escape)
        d->close();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        choose(d->highlighted);
    else if (key == Qt::Key_Up)
        d->moveHighlight(d->highlighted - 1);
    else if (key == Qt::Key_Down)
        d->moveHighlight(d->highlighted + 1);
    else if (key == Qt::Key_PageUp)
        d->moveHighlight(d->highlighted - maxVisibleItems());
    else if (key == Qt::Key_PageDown)
        d->moveHighlight(d->highlighted + maxVisibleItems());
    else if (key == Qt::Key_Home)
        d->moveHighlight(0);
    else if (key == Qt::Key_End)
        d->moveHighlight(count - 1);
    else
        event->ignore();
}

void KvtColSelItem::mousePressEvent(QMouseEvent*)
{
    // Focus first, so that the selector's DoEnter comes before its DropDown when focus moves here
    // with the click.
    forceActiveFocus(Qt::MouseFocusReason);
    setPopupVisible(!d->popup);
}

void KvtColSelItem::focusInEvent(QFocusEvent* event)
{
    KvtImageItem::focusInEvent(event);
    kvt::backend::guarded(d->selector.get(), d->report, [&] { d->selector->DoEnter(); });
    refresh();
}

void KvtColSelItem::focusOutEvent(QFocusEvent* event)
{
    KvtImageItem::focusOutEvent(event);
    // Closed before DoExit, so the selector's exit handlers do not run with the list still open.
    d->close();
    kvt::backend::guarded(d->selector.get(), d->report, [&] { d->selector->DoExit(); });
    refresh();
}

void KvtColSelItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    KvtImageItem::geometryChange(newGeometry, oldGeometry);
    // The position is given as 0, 0 because the item places itself in the scene; the selector
    // needs just the size.
    d->selector->SetBounds(0, 0, kvt::quick::pixels(newGeometry.width()), kvt::quick::pixels(newGeometry.height()));
}

void KvtColSelItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    KvtImageItem::itemChange(change, data);
    // The selector greys its swatches itself: it must know.
    if (change == ItemEnabledHasChanged && d->selector->Enabled() != isEnabled())
        d->selector->SetEnabled(isEnabled());
    if (change == ItemSceneChange) {
        // A new scene can bring another palette and font: the watch moves to the new window first,
        // then followWindow() takes over its font and redraws.
        d->windowWatch.follow(this, data.window, [this] { d->repainted(); });
        followWindow();
    }
}

// The face in the window's palette; the chosen item drawn by the selector.
void KvtColSelItem::render(QPainter& Painter)
{
    const QPalette palette = kvt::quick::itemPalette(this);
    const QPalette::ColorGroup group = kvt::quick::colorGroup(this);
    const int w = kvt::quick::pixels(width()), h = kvt::quick::pixels(height());
    const QRect all(0, 0, w, h);
    Painter.fillRect(all, palette.color(group, QPalette::Button));
    Painter.setPen(hasActiveFocus() ? palette.color(group, QPalette::Highlight) : palette.color(group, QPalette::Mid));
    // An outline one pixel wide falls one pixel beyond the rectangle's right and bottom edges, so
    // the rectangle is shrunk by one to keep the frame inside the item.
    Painter.drawRect(all.adjusted(0, 0, -1, -1));

    const int arrow = KvtColSelItemPrivate::arrowWidth(h);
    const QRect arrowBox = d->isMirrored ? QRect(0, 0, arrow, h) : QRect(w - arrow, 0, arrow, h);
    const QPointF c = QRectF(arrowBox).center();
    // Smoothing is for the arrow's slanted sides alone and is switched off again before the item
    // is drawn.
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(palette.color(group, QPalette::ButtonText));
    Painter.drawPolygon(
        QPolygonF({QPointF(c.x() - ArrowSize, c.y() - ArrowSize / 2.0),
                   QPointF(c.x() + ArrowSize, c.y() - ArrowSize / 2.0), QPointF(c.x(), c.y() + ArrowSize / 2.0)}));
    Painter.setRenderHint(QPainter::Antialiasing, false);

    // The item gets what the arrow box leaves. At 100 by 20 the arrow is 14 wide and covers
    // columns 86 to 99, so the field runs from 2 to 85; mirrored, the arrow covers 0 to 13 and the
    // field 14 to 97.
    QRect field = all.adjusted(FaceFrame, FaceFrame, -FaceFrame, -FaceFrame);
    if (d->isMirrored)
        field.setLeft(arrowBox.right() + 1);
    else
        field.setRight(arrowBox.left() - 1);
    // Marks the item as drawn in the face rather than in the list. It shows as selected just while
    // the list is closed, since an open list shows the highlight in its rows.
    TOwnerDrawState state{odComboBoxEdit};
    if (hasActiveFocus() && !d->popup) {
        state.Include(odSelected);
        state.Include(odFocused);
    }
    if (!isEnabled()) {
        state.Include(odDisabled);
        state.Include(odGrayed);
    }
    const kvt::backend::PaletteColors colors(palette, group);
    kvt::backend::PaintItemImage(&Painter, d->selector.get(), d->report, currentIndex(), field, all, state, &colors);
}

void KvtColSelItem::followWindow()
{
    // The font goes first, so the names are measured and the face redrawn in the new one.
    d->followFont();
    d->repainted();
}

// ---------------------------------------------------------------- rows

KvtColSelRow::KvtColSelRow(QQuickItem* parent) : KvtImageItem(parent) {}

void KvtColSelRow::setSelector(KvtColSelItem* Selector)
{
    if (Selector == FSelector)
        return;
    // Drops the link to the previous selector, whose repaints would otherwise go on redrawing this
    // row. On the first call there is no connection yet and this does nothing.
    disconnect(FRepainted);
    FSelector = Selector;
    if (FSelector != nullptr)
        FRepainted = connect(FSelector, &KvtColSelItem::itemsRepainted, this, [this] { refresh(); });
    refresh();
    emit selectorChanged();
}

void KvtColSelRow::setRow(int Row)
{
    if (Row == FRow)
        return;
    FRow = Row;
    refresh();
    emit rowChanged();
}

void KvtColSelRow::setHighlighted(bool Highlighted)
{
    if (Highlighted == FHighlighted)
        return;
    FHighlighted = Highlighted;
    refresh();
    emit highlightedChanged();
}

void KvtColSelRow::render(QPainter& Painter)
{
    // A row can be without a selector, or have a number past the end after the colour count
    // shrank; it then paints nothing.
    if (FSelector == nullptr || FRow < 0 || FRow >= FSelector->colorCount())
        return;
    TOwnerDrawState state;
    // The highlighted row is the list's selection.
    if (FHighlighted) {
        state.Include(odSelected);
        state.Include(odFocused);
    }
    // The selector's enabled state counts, not the row's own, so the list greys together with the
    // face.
    if (!FSelector->isEnabled()) {
        state.Include(odDisabled);
        state.Include(odGrayed);
    }
    const QRect all(0, 0, kvt::quick::pixels(width()), kvt::quick::pixels(height()));
    // Palette and group come from the selector item, so the row matches the face even when it is
    // shown in another window.
    const kvt::backend::PaletteColors colors(kvt::quick::itemPalette(FSelector), kvt::quick::colorGroup(FSelector));
    // A row has no frame or arrow, so the item's field and the whole area are the same rectangle.
    // Errors go to the selector's report and come out as its paintError signal.
    kvt::backend::PaintItemImage(&Painter, FSelector->selector(), FSelector->d->report, FRow, all, all, state, &colors);
}
