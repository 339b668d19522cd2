#include "KvtProgBarWidget.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include <ComponentHost.h>
#include <KVT_ProgBar.h>
#include <SafeInt.h>

#include "KvtHost.h"
#include "QtHost.h"
#include "QtWidgets.h"

static_assert(KvtProgBarWidget::Upward == int(dirUpward) && KvtProgBarWidget::Downward == int(dirDownward) &&
              KvtProgBarWidget::Leftward == int(dirLeftward) && KvtProgBarWidget::Rightward == int(dirRightward));
static_assert(KvtProgBarWidget::NoFrame == int(fsNone) && KvtProgBarWidget::Simple == int(fsSimple) &&
              KvtProgBarWidget::Lowered == int(fsLowered) && KvtProgBarWidget::Raised == int(fsRaised) &&
              KvtProgBarWidget::Embossed == int(fsEmbossed) && KvtProgBarWidget::Engraved == int(fsEngraved));
static_assert(KvtProgBarWidget::Cover == int(cgmCover) && KvtProgBarWidget::Stretch == int(cgmStretch) &&
              KvtProgBarWidget::Move == int(cgmMove));
static_assert(KvtProgBarWidget::BlackWhiteGray == int(csBWG) && KvtProgBarWidget::SystemColors == int(csSystem));

namespace {

// Sizes from the font: the text's room around it and the bar's length in digits.
enum LayoutMetrics { TextPadding = 2, LengthInDigits = 28 };
// Distinct messages warned about before the widget stops warning.
constexpr std::size_t MaxWarnedMessages = 32;

using kvt::widgets::toQColor;
using kvt::widgets::toTColor;

bool isVertical(TDirection Direction) { return Direction == dirUpward || Direction == dirDownward; }

// Pixels a frame of Style takes inside the margin.
int frameWidth(TFrameStyle Style) { return Style == fsNone ? 0 : Style == fsSimple ? 1 : 2; }

} // namespace

class KvtProgBarWidgetPrivate {
public:
    explicit KvtProgBarWidgetPrivate(KvtProgBarWidget* Q) : q(Q) {}

    // Runs a write of the bar; what the bar raises goes to paintError. False
    // when a handler deleted the widget meanwhile: the caller stops at once,
    // touching nothing of it.
    template <typename F>
    bool run(F&& Action);
    // Each in turn while the widget lives.
    template <typename... F>
    bool steps(F&&... Actions)
    {
        return (run(std::forward<F>(Actions)) && ...);
    }
    void report(const QString& Message);

    // Reads, writes, and emits Notify with what it reads back when that changed.
    template <typename Read, typename Write, typename Notify>
    void change(Read&& Get, Write&& Set, Notify&& Changed)
    {
        const auto before = Get();
        if (!run(std::forward<Write>(Set)))
            return;
        const auto after = Get();
        if (!(after == before))
            Changed(after);
    }

    // The bar's value text and visibility, and its range, as the widget's state asks.
    void applyRange(double Minimum, double Maximum);
    void applyTextVisible();
    void applyBusy();
    bool placeText(); // false when a handler deleted the widget
    bool busyRange() const { return emptyRange && emptyAt == 0; }

    KvtProgBarWidget* q;
    std::unique_ptr<TComponentHost> host;
    std::unique_ptr<kvt::backend::WidgetSurface> surface;
    TProgBar* bar = nullptr; // owned by host

    // Minimum equal to maximum, which the bar cannot draw: it holds a range
    // just above emptyAt with its value at the start, an empty bar.
    bool emptyRange = false;
    double emptyAt = 0;
    double heldValue = 0; // the value while the range is empty
    bool noValue = false; // reset: no progress, no text
    bool textVisible = true;
    bool busyAsked = false;
    bool pushing = false; // the widget is writing the bar's value: it reports itself
    Qt::Alignment alignment = Qt::AlignCenter;
    bool textPlaced = false; // textPosition was written: alignment does not place the text
    std::set<QString> warned;
};

template <typename F>
bool KvtProgBarWidgetPrivate::run(F&& Action)
{
    const QPointer<KvtProgBarWidget> alive(q);
    try {
        std::forward<F>(Action)();
    } catch (const std::exception& e) {
        if (alive)
            report(QString::fromUtf8(e.what()));
    } catch (...) {
        if (alive)
            report(QStringLiteral("Unknown exception"));
    }
    return !alive.isNull();
}

void KvtProgBarWidgetPrivate::report(const QString& Message)
{
    if (warned.size() < MaxWarnedMessages && warned.insert(Message).second)
        qWarning("KvtProgBarWidget: %s", qUtf8Printable(Message));
    emit q->paintError(Message);
}

// Writes the range in an order that never holds minimum equal to maximum,
// which the bar could not paint in between.
void KvtProgBarWidgetPrivate::applyRange(double Minimum, double Maximum)
{
    emptyRange = Minimum == Maximum;
    emptyAt = Minimum;
    if (emptyRange) {
        const double above = std::nextafter(Minimum, std::numeric_limits<double>::infinity());
        if (std::isfinite(above)) {
            Maximum = above;
        } else {
            Maximum = Minimum;
            Minimum = std::nextafter(Minimum, -std::numeric_limits<double>::infinity());
        }
    }
    const TComponentGuard alive(bar); // each write paints, and a handler may free the bar
    if (Minimum < bar->Max()) {
        bar->SetMin(Minimum);
        if (alive)
            bar->SetMax(Maximum);
    } else {
        bar->SetMax(Maximum);
        if (alive)
            bar->SetMin(Minimum);
    }
}

// Written only when it changes: the bar repaints at every write of it.
void KvtProgBarWidgetPrivate::applyTextVisible()
{
    if (bar->TextVisible() != (textVisible && !noValue))
        bar->SetTextVisible(textVisible && !noValue);
}

void KvtProgBarWidgetPrivate::applyBusy()
{
    if (bar->Busy() != (busyAsked || busyRange()))
        bar->SetBusy(busyAsked || busyRange());
}

// Along the bar by the alignment (a vertical bar reads from the bottom, as
// Qt's do), centred across it; the anchor is the text's middle across.
bool KvtProgBarWidgetPrivate::placeText()
{
    const Qt::Alignment along = alignment & Qt::AlignHorizontal_Mask;
    const TAlignment justify = along & Qt::AlignRight ? taRightJustify
        : along & Qt::AlignLeft                       ? taLeftJustify
                                                      : taCenter;
    if (!run([&] { bar->SetTextAlignment(justify); }))
        return false;
    if (textPlaced)
        return true;
    using kvt::SatAdd;
    using kvt::SatSub;
    const int w = bar->Width(), h = bar->Height();
    const int inset = frameWidth(bar->FrameStyleInner()) + TextPadding;
    int x = w / 2, y = h / 2;
    if (isVertical(bar->Direction())) {
        const int half = QFontMetrics(kvt::backend::QtFontFor(*bar->Font())).height() / 2;
        if (!run([&] { bar->SetTextAlignment(taCenter); }))
            return false;
        if (justify == taLeftJustify)
            y = SatSub(h, SatAdd(SatAdd(bar->MarginBottom(), inset), half));
        else if (justify == taRightJustify)
            y = SatAdd(SatAdd(bar->MarginTop(), inset), half);
    } else if (justify == taLeftJustify) {
        x = SatAdd(bar->MarginLeft(), inset);
    } else if (justify == taRightJustify) {
        x = SatSub(w, SatAdd(bar->MarginRight(), inset));
    }
    const QPoint before = q->textPosition();
    if (!steps([&] { bar->SetTextPosX(x); }, [&] { bar->SetTextPosY(y); }))
        return false;
    const QPointer<KvtProgBarWidget> alive(q);
    if (q->textPosition() != before)
        emit q->textPositionChanged(q->textPosition());
    return !alive.isNull();
}

// ---------------------------------------------------------------- life

KvtProgBarWidget::KvtProgBarWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<KvtProgBarWidgetPrivate>(this))
{
    kvt::widgets::installAccessibility();
    d->host = std::make_unique<TComponentHost>(nullptr);
    d->bar = new TProgBar(d->host.get());
    d->host->SetBounds(0, 0, d->bar->Width(), d->bar->Height());
    d->bar->SetParent(d->host.get());
    d->surface = std::make_unique<kvt::backend::WidgetSurface>(this, d->host.get());
    d->bar->SetOnValueChange([this](TObject*) {
        if (d->pushing)
            return;
        // A write through the bar itself, or an automatic step.
        const QPointer<KvtProgBarWidget> alive(this);
        d->noValue = false;
        d->applyTextVisible();
        if (!alive)
            return;
        const double now = d->bar->Value();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, now);
            QAccessible::updateAccessibility(&event);
        }
        emit valueChanged(now);
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    const QSize size = sizeHint();
    resize(size);
    if (d->steps([&] { d->host->SetBounds(0, 0, size.width(), size.height()); },
                 [&] { d->bar->SetBounds(0, 0, size.width(), size.height()); }))
        d->placeText();
}

KvtProgBarWidget::~KvtProgBarWidget()
{
    d->bar->SetOnValueChange(nullptr);
    d->surface.reset();
    d->host.reset();
}

TProgBar* KvtProgBarWidget::bar() const { return d->bar; }

// ---------------------------------------------------------------- range and value

double KvtProgBarWidget::minimum() const { return d->emptyRange ? d->emptyAt : d->bar->Min(); }
double KvtProgBarWidget::maximum() const { return d->emptyRange ? d->emptyAt : d->bar->Max(); }

double KvtProgBarWidget::value() const
{
    if (d->noValue)
        return minimum() - 1;
    return d->emptyRange ? d->heldValue : d->bar->Value();
}

void KvtProgBarWidget::setRange(double minimum, double maximum)
{
    if (std::isnan(minimum) || std::isnan(maximum))
        return;
    maximum = std::max(minimum, maximum);
    const double oldMinimum = this->minimum(), oldMaximum = this->maximum();
    if (minimum == oldMinimum && maximum == oldMaximum)
        return;
    const double current = value();
    const bool wasBusy = busy();
    const bool outside = !d->noValue && (current < minimum || current > maximum);
    d->pushing = true;
    const bool alive = d->steps([&] { d->applyRange(minimum, maximum); },
                                [&] {
                                    d->noValue = d->noValue || outside;
                                    d->heldValue = current;
                                    // An empty range or no value draws an empty bar.
                                    d->bar->SetValue(d->emptyRange || d->noValue ? d->bar->Min() : current);
                                },
                                [&] { d->applyTextVisible(); }, [&] { d->applyBusy(); });
    if (!alive)
        return;
    d->pushing = false;
    // A slot may delete the widget: each signal only while it lives.
    const QPointer<KvtProgBarWidget> self(this);
    if (this->minimum() != oldMinimum)
        emit minimumChanged(this->minimum());
    if (self && this->maximum() != oldMaximum)
        emit maximumChanged(this->maximum());
    if (self && busy() != wasBusy)
        emit busyChanged(busy());
}

void KvtProgBarWidget::setMinimum(double minimum) { setRange(minimum, std::max(minimum, maximum())); }

void KvtProgBarWidget::setMaximum(double maximum) { setRange(std::min(minimum(), maximum), maximum); }

void KvtProgBarWidget::setValue(double value)
{
    if (std::isnan(value) || (!d->noValue && value == this->value()))
        return;
    if (!d->busyRange() && (value < minimum() || value > maximum()))
        return;
    const double before = this->value();
    d->pushing = true;
    const bool alive = d->steps(
        [&] {
            d->noValue = false;
            if (d->emptyRange) {
                d->heldValue = value;
                d->bar->SetValue(d->bar->Min());
            } else {
                d->bar->SetValue(value);
            }
        },
        [&] { d->applyTextVisible(); });
    if (!alive)
        return;
    d->pushing = false;
    const double now = this->value();
    if (now != before) {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, now);
            QAccessible::updateAccessibility(&event);
        }
        emit valueChanged(now);
    }
}

void KvtProgBarWidget::reset()
{
    d->pushing = true;
    const bool alive = d->steps(
        [&] {
            d->noValue = true;
            d->bar->SetValue(d->bar->Min());
        },
        [&] { d->applyTextVisible(); });
    if (alive)
        d->pushing = false;
}

QString KvtProgBarWidget::text() const
{
    if (d->noValue || d->bar->Busy())
        return {};
    // The last paint's text: reading it runs no handler.
    return QString::fromStdString(d->bar->ValueText());
}

// ---------------------------------------------------------------- direction

Qt::Orientation KvtProgBarWidget::orientation() const
{
    return isVertical(d->bar->Direction()) ? Qt::Vertical : Qt::Horizontal;
}

bool KvtProgBarWidget::invertedAppearance() const
{
    return d->bar->Direction() == dirLeftward || d->bar->Direction() == dirDownward;
}

KvtProgBarWidget::Direction KvtProgBarWidget::direction() const { return static_cast<Direction>(d->bar->Direction()); }

void KvtProgBarWidget::setDirection(Direction direction)
{
    if (direction < Upward || direction > Rightward || direction == this->direction())
        return;
    const Qt::Orientation oldOrientation = orientation();
    const bool oldInverted = invertedAppearance();
    if (!d->run([&] { d->bar->SetDirection(static_cast<TDirection>(direction)); }))
        return;
    if (orientation() != oldOrientation) {
        // As QProgressBar: a policy nobody set turns with the bar.
        if (!testAttribute(Qt::WA_WState_OwnSizePolicy)) {
            setSizePolicy(sizePolicy().transposed());
            setAttribute(Qt::WA_WState_OwnSizePolicy, false);
        }
        updateGeometry();
    }
    if (!d->placeText())
        return;
    const QPointer<KvtProgBarWidget> self(this);
    emit directionChanged(this->direction());
    if (self && orientation() != oldOrientation)
        emit orientationChanged(orientation());
    if (self && invertedAppearance() != oldInverted)
        emit invertedAppearanceChanged(invertedAppearance());
}

void KvtProgBarWidget::setOrientation(Qt::Orientation orientation)
{
    const bool inverted = invertedAppearance();
    if (orientation == Qt::Vertical)
        setDirection(inverted ? Downward : Upward);
    else if (orientation == Qt::Horizontal)
        setDirection(inverted ? Leftward : Rightward);
}

void KvtProgBarWidget::setInvertedAppearance(bool inverted)
{
    if (orientation() == Qt::Vertical)
        setDirection(inverted ? Downward : Upward);
    else
        setDirection(inverted ? Leftward : Rightward);
}

// ---------------------------------------------------------------- the value text

Qt::Alignment KvtProgBarWidget::alignment() const { return d->alignment; }

void KvtProgBarWidget::setAlignment(Qt::Alignment alignment)
{
    const bool changed = alignment != d->alignment;
    d->alignment = alignment;
    d->textPlaced = false;
    if (d->placeText() && changed)
        emit alignmentChanged(alignment);
}

bool KvtProgBarWidget::isTextVisible() const { return d->noValue ? d->textVisible : d->bar->TextVisible(); }

void KvtProgBarWidget::setTextVisible(bool visible)
{
    d->change([&] { return isTextVisible(); },
              [&] {
                  d->textVisible = visible;
                  d->applyTextVisible();
              },
              [&](bool v) { emit textVisibleChanged(v); });
}

QPoint KvtProgBarWidget::textPosition() const { return {d->bar->TextPosX(), d->bar->TextPosY()}; }

void KvtProgBarWidget::setTextPosition(const QPoint& position)
{
    d->textPlaced = true;
    d->change([&] { return textPosition(); },
              [&] {
                  const TComponentGuard alive(d->bar); // each write paints
                  d->bar->SetTextPosX(position.x());
                  if (alive)
                      d->bar->SetTextPosY(position.y());
              },
              [&](const QPoint& p) { emit textPositionChanged(p); });
}

void KvtProgBarWidget::resetTextPosition()
{
    d->textPlaced = false;
    d->placeText();
}

// ---------------------------------------------------------------- the other looks

namespace {
template <typename E>
bool named(E Value, E First, E Last)
{
    return Value >= First && Value <= Last;
}
} // namespace

#define KVT_BAR_LOOK(Type, getter, setter, Signal, read, write)                                                        \
    Type KvtProgBarWidget::getter() const { return read; }                                                             \
    void KvtProgBarWidget::setter(Type value)                                                                          \
    {                                                                                                                  \
        d->change([&] { return getter(); }, [&] { write; }, [&](Type v) { emit Signal(v); });                          \
    }

KVT_BAR_LOOK(bool, showGradient, setShowGradient, showGradientChanged, d->bar->ShowColorGradient(),
             d->bar->SetShowColorGradient(value))
KVT_BAR_LOOK(int, gridDistance, setGridDistance, gridDistanceChanged, d->bar->GridDist(), d->bar->SetGridDist(value))
KVT_BAR_LOOK(int, textAngle, setTextAngle, textAngleChanged, d->bar->TextAngle(), d->bar->SetTextAngle(value))
KVT_BAR_LOOK(int, textDecimals, setTextDecimals, textDecimalsChanged, d->bar->TextDecPlaces(),
             d->bar->SetTextDecPlaces(value))
KVT_BAR_LOOK(bool, autoIncrement, setAutoIncrement, autoIncrementChanged, d->bar->AutoInc(), d->bar->SetAutoInc(value))
KVT_BAR_LOOK(double, autoIncrementStep, setAutoIncrementStep, autoIncrementStepChanged, d->bar->AutoIncStep(),
             d->bar->SetAutoIncStep(value))
KVT_BAR_LOOK(int, startInterval, setStartInterval, startIntervalChanged, d->bar->StartInterval(),
             d->bar->SetStartInterval(value))
KVT_BAR_LOOK(int, repeatInterval, setRepeatInterval, repeatIntervalChanged, d->bar->RepeatInterval(),
             d->bar->SetRepeatInterval(value))
#undef KVT_BAR_LOOK

#define KVT_BAR_COLOR(getter, setter, Signal, Property)                                                                \
    QColor KvtProgBarWidget::getter() const { return toQColor(d->bar->Property()); }                                   \
    void KvtProgBarWidget::setter(const QColor& color)                                                                 \
    {                                                                                                                  \
        d->change([&] { return d->bar->Property(); }, [&] { d->bar->Set##Property(toTColor(color)); },                 \
                  [&](TColor) { emit Signal(getter()); });                                                             \
    }

KVT_BAR_COLOR(colorMin, setColorMin, colorMinChanged, ColorMin)
KVT_BAR_COLOR(colorMax, setColorMax, colorMaxChanged, ColorMax)
KVT_BAR_COLOR(backgroundColor, setBackgroundColor, backgroundColorChanged, ColorBackGnd)
KVT_BAR_COLOR(marginColor, setMarginColor, marginColorChanged, ColorMargin)
KVT_BAR_COLOR(gridColor, setGridColor, gridColorChanged, ColorGrid)
#undef KVT_BAR_COLOR

// Enumerators outside the names change nothing; a frame moves the aligned text.
#define KVT_BAR_ENUM(Type, getter, setter, Signal, Property, Framework, First, Last)                                   \
    KvtProgBarWidget::Type KvtProgBarWidget::getter() const { return static_cast<Type>(d->bar->Property()); }          \
    void KvtProgBarWidget::setter(Type value)                                                                          \
    {                                                                                                                  \
        if (!named(value, First, Last))                                                                                \
            return;                                                                                                    \
        d->change([&] { return getter(); }, [&] { d->bar->Set##Property(static_cast<Framework>(value)); },             \
                  [&](Type v) {                                                                                        \
                      if (d->placeText())                                                                              \
                          emit Signal(v);                                                                              \
                  });                                                                                                  \
    }

KVT_BAR_ENUM(FrameStyle, frameStyleOuter, setFrameStyleOuter, frameStyleOuterChanged, FrameStyleOuter, TFrameStyle,
             NoFrame, Engraved)
KVT_BAR_ENUM(FrameStyle, frameStyleInner, setFrameStyleInner, frameStyleInnerChanged, FrameStyleInner, TFrameStyle,
             NoFrame, Engraved)
KVT_BAR_ENUM(ColorMapping, colorMapping, setColorMapping, colorMappingChanged, ColorMapMode, TColorMapping, Cover, Move)
KVT_BAR_ENUM(ColorScheme, colorScheme, setColorScheme, colorSchemeChanged, ColorScheme, TColorScheme, BlackWhiteGray,
             SystemColors)
#undef KVT_BAR_ENUM

// Margins move the aligned text and change the size hints.
#define KVT_BAR_MARGIN(getter, setter, Signal, Property)                                                               \
    int KvtProgBarWidget::getter() const { return d->bar->Property(); }                                                \
    void KvtProgBarWidget::setter(int margin)                                                                          \
    {                                                                                                                  \
        d->change([&] { return getter(); }, [&] { d->bar->Set##Property(margin); },                                    \
                  [&](int v) {                                                                                         \
                      if (!d->placeText())                                                                             \
                          return;                                                                                      \
                      updateGeometry();                                                                                \
                      emit Signal(v);                                                                                  \
                  });                                                                                                  \
    }

KVT_BAR_MARGIN(marginLeft, setMarginLeft, marginLeftChanged, MarginLeft)
KVT_BAR_MARGIN(marginTop, setMarginTop, marginTopChanged, MarginTop)
KVT_BAR_MARGIN(marginRight, setMarginRight, marginRightChanged, MarginRight)
KVT_BAR_MARGIN(marginBottom, setMarginBottom, marginBottomChanged, MarginBottom)
#undef KVT_BAR_MARGIN

QString KvtProgBarWidget::backgroundImage() const { return QString::fromStdString(d->bar->BackGroundImg()); }

void KvtProgBarWidget::setBackgroundImage(const QString& fileName)
{
    d->change([&] { return backgroundImage(); }, [&] { d->bar->SetBackGroundImg(fileName.toStdString()); },
              [&](const QString& v) { emit backgroundImageChanged(v); });
}

QString KvtProgBarWidget::textFormat() const { return QString::fromStdString(d->bar->TextFormat()); }

void KvtProgBarWidget::setTextFormat(const QString& format)
{
    d->change([&] { return textFormat(); }, [&] { d->bar->SetTextFormat(format.toStdString()); },
              [&](const QString& v) { emit textFormatChanged(v); });
}

bool KvtProgBarWidget::busy() const { return d->bar->Busy(); }

void KvtProgBarWidget::setBusy(bool busy)
{
    d->change([&] { return this->busy(); },
              [&] {
                  d->busyAsked = busy;
                  d->applyBusy();
              },
              [&](bool v) { emit busyChanged(v); });
}

// ---------------------------------------------------------------- size and events

QSize KvtProgBarWidget::sizeHint() const
{
    using kvt::SatAdd;
    const QFontMetrics fm = fontMetrics();
    const int length = kvt::SatMul(fm.horizontalAdvance(QLatin1Char('0')), static_cast<int>(LengthInDigits));
    const int thickness = SatAdd(fm.height(), 2 * TextPadding);
    const int acrossHorizontal = SatAdd(SatAdd(d->bar->MarginTop(), d->bar->MarginBottom()), thickness);
    const int alongHorizontal = SatAdd(SatAdd(d->bar->MarginLeft(), d->bar->MarginRight()), length);
    if (orientation() == Qt::Vertical)
        return {SatAdd(SatAdd(d->bar->MarginLeft(), d->bar->MarginRight()), thickness),
                SatAdd(SatAdd(d->bar->MarginTop(), d->bar->MarginBottom()), length)};
    return {alongHorizontal, acrossHorizontal};
}

QSize KvtProgBarWidget::minimumSizeHint() const
{
    using kvt::SatAdd;
    const int text = fontMetrics().height();
    const int horizontal = SatAdd(d->bar->MarginLeft(), d->bar->MarginRight());
    const int vertical = SatAdd(d->bar->MarginTop(), d->bar->MarginBottom());
    if (orientation() == Qt::Vertical)
        return {SatAdd(horizontal, text / 2), SatAdd(vertical, text)};
    return {SatAdd(horizontal, text), SatAdd(vertical, text / 2)};
}

void KvtProgBarWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = kvt::backend::QtSize(this);
    if (d->steps([&] { d->host->SetBounds(0, 0, size.width(), size.height()); },
                 [&] { d->bar->SetBounds(0, 0, size.width(), size.height()); }))
        d->placeText();
}

void KvtProgBarWidget::paintEvent(QPaintEvent* event)
{
    if (!d->run([&] { d->host->Update(); }))
        return;
    QPainter painter(this);
    d->surface->Draw(painter, event->rect());
    // The backing store keeps what was drawn: the surface waits in the pool.
    if (!d->host->PaintPending())
        d->host->ReleaseSurface();
}

void KvtProgBarWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
