#pragma once
// The rules a Qt-facing progress bar follows over the pack's TProgBar,
// shared by the widget and the Qt Quick item so that both read and write
// alike: QProgressBar's range rules, the value text's alignment, NOTIFY
// signals with what reads back, errors as a signal and a warning. Not
// installed. Q is the public class: it declares the properties, signals and
// enums these rules emit and convert; its private part derives from the rules.

#include <QAccessible>
#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <ComponentHost.h>
#include <KVT_ProgBar.h>
#include <SafeInt.h>

#include "KvtHost.h"
#include "QtWidgets.h"

namespace kvt::widgets {

// Sizes from the font: the text's room around it and the bar's length in digits.
enum ProgBarLayoutMetrics { TextPadding = 2, LengthInDigits = 28 };
// Distinct messages warned about before a bar stops warning.
constexpr std::size_t MaxWarnedMessages = 32;

inline bool isVertical(TDirection Direction) { return Direction == dirUpward || Direction == dirDownward; }

// Rightward and leftward exchanged, the vertical directions kept.
inline TDirection mirrored(TDirection Direction)
{
    return Direction == dirRightward ? dirLeftward : Direction == dirLeftward ? dirRightward : Direction;
}

// Pixels a frame of Style takes inside the margin.
inline int frameWidth(TFrameStyle Style) { return Style == fsNone ? 0 : Style == fsSimple ? 1 : 2; }

template <typename E>
bool named(E Value, E First, E Last)
{
    return Value >= First && Value <= Last;
}

template <class Q>
class ProgBarRules {
public:
    using Direction = typename Q::Direction;
    using FrameStyle = typename Q::FrameStyle;
    using ColorMapping = typename Q::ColorMapping;
    using ColorScheme = typename Q::ColorScheme;

    // The public enums are the bar's own, value for value.
    static_assert(Q::Upward == int(dirUpward) && Q::Downward == int(dirDownward) && Q::Leftward == int(dirLeftward) &&
                  Q::Rightward == int(dirRightward));
    static_assert(Q::NoFrame == int(fsNone) && Q::Simple == int(fsSimple) && Q::Lowered == int(fsLowered) &&
                  Q::Raised == int(fsRaised) && Q::Embossed == int(fsEmbossed) && Q::Engraved == int(fsEngraved));
    static_assert(Q::Cover == int(cgmCover) && Q::Stretch == int(cgmStretch) && Q::Move == int(cgmMove));
    static_assert(Q::BlackWhiteGray == int(csBWG) && Q::SystemColors == int(csSystem));

    explicit ProgBarRules(Q* Public) : q(Public) {}
    virtual ~ProgBarRules() = default;
    ProgBarRules(const ProgBarRules&) = delete;
    ProgBarRules& operator=(const ProgBarRules&) = delete;

    // The size hints moved; Turned: with the orientation.
    virtual void geometryChanged(bool Turned) = 0;

    // Runs a write of the bar; what the bar raises goes to paintError. False
    // when the public object went during it (a handler of the bar's may
    // delete it): the caller then touches nothing of it.
    template <typename F>
    bool run(F&& Action)
    {
        const std::shared_ptr<bool> stays = alive;
        // A write paints at once, in the public class's colours.
        const TSysColorScope colors(host.get());
        try {
            std::forward<F>(Action)();
        } catch (const std::exception& e) {
            if (*stays)
                report(QString::fromUtf8(e.what()));
        } catch (...) {
            if (*stays)
                report(QStringLiteral("Unknown exception"));
        }
        return *stays;
    }

    // Each in turn while the public object lives.
    template <typename... F>
    bool steps(F&&... Actions)
    {
        return (run(std::forward<F>(Actions)) && ...);
    }

    void report(const QString& Message)
    {
        if (warned.size() < MaxWarnedMessages && warned.insert(Message).second)
            qWarning("%s: %s", Q::staticMetaObject.className(), qUtf8Printable(Message));
        emit q->paintError(Message);
    }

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

    // The bar's own change of value (a write through bar(), an automatic step).
    void barValueChanged()
    {
        if (pushing)
            return;
        // A write through the bar itself, or an automatic step.
        const std::shared_ptr<bool> stays = alive;
        noValue = false;
        applyTextVisible();
        if (!*stays)
            return;
        valueNotify(bar->Value());
    }

    void valueNotify(double Now)
    {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(q, Now);
            QAccessible::updateAccessibility(&event);
        }
        emit q->valueChanged(Now);
    }

    // ---------------------------------------------------------------- range and value

    double minimum() const { return emptyRange ? emptyAt : bar->Min(); }
    double maximum() const { return emptyRange ? emptyAt : bar->Max(); }
    double value() const
    {
        if (noValue)
            return minimum() - 1;
        return emptyRange ? heldValue : bar->Value();
    }

    void setRange(double Minimum, double Maximum)
    {
        if (std::isnan(Minimum) || std::isnan(Maximum))
            return;
        Maximum = std::max(Minimum, Maximum);
        const double oldMinimum = minimum(), oldMaximum = maximum();
        if (Minimum == oldMinimum && Maximum == oldMaximum)
            return;
        const double current = value();
        const bool wasBusy = busy();
        const bool outside = !noValue && (current < Minimum || current > Maximum);
        pushing = true;
        if (!steps([&] { applyRange(Minimum, Maximum); },
                   [&] {
                       noValue = noValue || outside;
                       heldValue = current;
                       // An empty range or no value draws an empty bar.
                       bar->SetValue(emptyRange || noValue ? bar->Min() : current);
                   },
                   [&] { applyTextVisible(); }, [&] { applyBusy(); }))
            return;
        pushing = false;
        // A slot may delete the public object: each signal only while it lives.
        const std::shared_ptr<bool> stays = alive;
        if (minimum() != oldMinimum)
            emit q->minimumChanged(minimum());
        if (*stays && maximum() != oldMaximum)
            emit q->maximumChanged(maximum());
        if (*stays && busy() != wasBusy)
            emit q->busyChanged(busy());
    }

    void setMinimum(double Minimum) { setRange(Minimum, std::max(Minimum, maximum())); }
    void setMaximum(double Maximum) { setRange(std::min(minimum(), Maximum), Maximum); }

    void setValue(double Value)
    {
        if (std::isnan(Value) || (!noValue && Value == value()))
            return;
        if (!busyRange() && (Value < minimum() || Value > maximum()))
            return;
        const double before = value();
        pushing = true;
        if (!steps(
                [&] {
                    noValue = false;
                    if (emptyRange) {
                        heldValue = Value;
                        bar->SetValue(bar->Min());
                    } else {
                        bar->SetValue(Value);
                    }
                },
                [&] { applyTextVisible(); }))
            return;
        pushing = false;
        if (const double now = value(); now != before)
            valueNotify(now);
    }

    void reset()
    {
        pushing = true;
        if (steps(
                [&] {
                    noValue = true;
                    bar->SetValue(bar->Min());
                },
                [&] { applyTextVisible(); }))
            pushing = false;
    }

    QString text()
    {
        if (noValue || bar->Busy())
            return {};
        // The last paint's text: reading it runs no handler.
        return QString::fromStdString(bar->ValueText());
    }

    // ---------------------------------------------------------------- direction

    Qt::Orientation orientation() const { return isVertical(bar->Direction()) ? Qt::Vertical : Qt::Horizontal; }
    bool invertedAppearance() const { return logical() == dirLeftward || logical() == dirDownward; }
    Direction direction() const { return static_cast<Direction>(logical()); }

    // The direction a program asks for and the one drawn: a horizontal bar
    // is mirrored in a right-to-left layout, as QProgressBar is.
    TDirection visual(TDirection Logical) const { return rightToLeft ? mirrored(Logical) : Logical; }
    TDirection logical() const { return visual(bar->Direction()); }

    void setDirection(Direction Value)
    {
        if (Value < Q::Upward || Value > Q::Rightward || Value == direction())
            return;
        const Qt::Orientation oldOrientation = orientation();
        const bool oldInverted = invertedAppearance();
        if (!run([&] { bar->SetDirection(visual(static_cast<TDirection>(Value))); }))
            return;
        const bool turned = orientation() != oldOrientation;
        if (turned)
            geometryChanged(true);
        if (!placeText())
            return;
        const std::shared_ptr<bool> stays = alive;
        emit q->directionChanged(direction());
        if (*stays && turned)
            emit q->orientationChanged(orientation());
        if (*stays && invertedAppearance() != oldInverted)
            emit q->invertedAppearanceChanged(invertedAppearance());
    }

    void setOrientation(Qt::Orientation Value)
    {
        const bool inverted = invertedAppearance();
        if (Value == Qt::Vertical)
            setDirection(inverted ? Q::Downward : Q::Upward);
        else if (Value == Qt::Horizontal)
            setDirection(inverted ? Q::Leftward : Q::Rightward);
    }

    void setInvertedAppearance(bool Inverted)
    {
        if (orientation() == Qt::Vertical)
            setDirection(Inverted ? Q::Downward : Q::Upward);
        else
            setDirection(Inverted ? Q::Leftward : Q::Rightward);
    }

    // ---------------------------------------------------------------- the value text

    void setAlignment(Qt::Alignment Value)
    {
        const bool changed = Value != alignment;
        alignment = Value;
        textPlaced = false;
        if (placeText() && changed)
            emit q->alignmentChanged(Value);
    }

    bool isTextVisible() const { return noValue ? textVisible : bar->TextVisible(); }
    void setTextVisible(bool Visible)
    {
        change([&] { return isTextVisible(); },
               [&] {
                   textVisible = Visible;
                   applyTextVisible();
               },
               [&](bool v) { emit q->textVisibleChanged(v); });
    }

    QPoint textPosition() const { return {bar->TextPosX(), bar->TextPosY()}; }
    void setTextPosition(const QPoint& Position)
    {
        textPlaced = true;
        change([&] { return textPosition(); },
               [&] {
                   const TComponentGuard stays(bar); // each write paints
                   bar->SetTextPosX(Position.x());
                   if (stays)
                       bar->SetTextPosY(Position.y());
               },
               [&](const QPoint& p) { emit q->textPositionChanged(p); });
    }
    void resetTextPosition()
    {
        textPlaced = false;
        placeText();
    }

    bool busy() const { return bar->Busy(); }
    void setBusy(bool Busy)
    {
        change([&] { return busy(); },
               [&] {
                   busyAsked = Busy;
                   applyBusy();
               },
               [&](bool v) { emit q->busyChanged(v); });
    }

    // ---------------------------------------------------------------- sizes

    // Bounds move the bar, and the text placed by the alignment with it.
    void setBounds(int Width, int Height)
    {
        if (steps([&] { host->SetBounds(0, 0, Width, Height); }, [&] { bar->SetBounds(0, 0, Width, Height); }))
            placeText();
    }

    // ---------------------------------------------------------------- theme

    // The default looks are the palette's, and the text Font.
    void applyTheme(bool RightToLeft, const QFont& Font)
    {
        run([&] {
            bar->SetColorScheme(csSystem);
            bar->SetColorMargin(clBtnFace);
            bar->SetColorBackGnd(clWindow);
            bar->SetColorMin(clHighlight);
            rightToLeft = RightToLeft;
            bar->SetDirection(visual(dirRightward));
            kvt::widgets::followWidgetFont(host->Font(), Font);
        });
    }

    // Before each paint cycle. The bar blends its gradient's two ends as
    // values, as a form's bar must, and a system colour's value is no colour:
    // so while the gradient shows, the default end (clHighlight) is given to
    // the bar as the colour the palette shows now, again whenever that
    // changes, and taken back when the gradient goes (a solid bar follows the
    // palette by itself). An end a program sets is drawn as set. False when
    // the public object went (see run).
    bool resolveDefaultEnds()
    {
        const TColor now = bar->ColorMin();
        if (now != clHighlight && now != resolvedMin)
            return true;
        TColor wanted = clHighlight;
        if (bar->ShowColorGradient()) {
            const TSysColorScope colors(host.get());
            wanted = ColorToRGB(clHighlight);
        }
        if (now == wanted)
            return true;
        resolvedMin = wanted;
        return run([&] { bar->SetColorMin(wanted); });
    }

    void fontChanged(const QFont& Font)
    {
        if (run([&] { kvt::widgets::followWidgetFont(host->Font(), Font); }) && placeText())
            geometryChanged(false);
    }

    // The drawn direction follows; the asked-for one stays.
    void setRightToLeft(bool RightToLeft)
    {
        if (rightToLeft == RightToLeft)
            return;
        rightToLeft = RightToLeft;
        if (!run([&] { bar->SetDirection(mirrored(bar->Direction())); }))
            return;
        placeText();
    }

    // The description is the value text: a change of what a paint shows is told.
    void describe()
    {
        if (!QAccessible::isActive())
            return;
        const QString now = text();
        if (describedOnce && now == described)
            return;
        const bool tell = describedOnce;
        described = now;
        describedOnce = true;
        if (tell) {
            QAccessibleEvent event(q, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }

    // Long along the bar, as tall as the font's text with the margins across
    // it; transposed for a vertical bar.
    QSize sizeHint() const
    {
        using kvt::SatAdd;
        // The font the text is drawn in: the public class's, unless one was set on the bar.
        const QFontMetrics Metrics(kvt::backend::QtFontFor(*bar->Font()));
        const int length = kvt::SatMul(Metrics.horizontalAdvance(QLatin1Char('0')), static_cast<int>(LengthInDigits));
        const int thickness = SatAdd(Metrics.height(), 2 * TextPadding);
        const int horizontal = SatAdd(bar->MarginLeft(), bar->MarginRight());
        const int vertical = SatAdd(bar->MarginTop(), bar->MarginBottom());
        if (orientation() == Qt::Vertical)
            return {SatAdd(horizontal, thickness), SatAdd(vertical, length)};
        return {SatAdd(horizontal, length), SatAdd(vertical, thickness)};
    }

    // Room for the margins and a little of the bar.
    QSize minimumSizeHint() const
    {
        using kvt::SatAdd;
        const int text = QFontMetrics(kvt::backend::QtFontFor(*bar->Font())).height();
        const int horizontal = SatAdd(bar->MarginLeft(), bar->MarginRight());
        const int vertical = SatAdd(bar->MarginTop(), bar->MarginBottom());
        if (orientation() == Qt::Vertical)
            return {SatAdd(horizontal, text / 2), SatAdd(vertical, text)};
        return {SatAdd(horizontal, text), SatAdd(vertical, text / 2)};
    }

    // ---------------------------------------------------------------- helpers

    // Writes the range in an order that never holds minimum equal to maximum,
    // which the bar could not paint in between.
    void applyRange(double Minimum, double Maximum)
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
        const TComponentGuard stays(bar); // each write paints, and a handler may free the bar
        if (Minimum < bar->Max()) {
            bar->SetMin(Minimum);
            if (stays)
                bar->SetMax(Maximum);
        } else {
            bar->SetMax(Maximum);
            if (stays)
                bar->SetMin(Minimum);
        }
    }

    // Written only when it changes: the bar repaints at every write of it.
    void applyTextVisible()
    {
        if (bar->TextVisible() != (textVisible && !noValue))
            bar->SetTextVisible(textVisible && !noValue);
    }
    void applyBusy()
    {
        if (bar->Busy() != (busyAsked || busyRange()))
            bar->SetBusy(busyAsked || busyRange());
    }
    bool busyRange() const { return emptyRange && emptyAt == 0; }

    // Along the bar by the alignment (a vertical bar reads from the bottom, as
    // Qt's do), centred across it; the anchor is the text's middle across.
    // False when a handler deleted the public object.
    bool placeText()
    {
        // Leading and trailing swap sides in a right-to-left layout, along a horizontal bar.
        const Qt::Alignment along =
            (isVertical(bar->Direction())
                 ? alignment
                 : QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment)) &
            Qt::AlignHorizontal_Mask;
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
        const QPoint before = textPosition();
        if (!steps([&] { bar->SetTextPosX(x); }, [&] { bar->SetTextPosY(y); }))
            return false;
        const std::shared_ptr<bool> stays = alive;
        if (textPosition() != before)
            emit q->textPositionChanged(textPosition());
        return *stays;
    }

    Q* q;
    std::unique_ptr<TComponentHost> host; // holds the bar
    TProgBar* bar = nullptr;              // owned by host

    // Minimum equal to maximum, which the bar cannot draw: it holds a range
    // just above emptyAt with its value at the start, an empty bar.
    bool emptyRange = false;
    double emptyAt = 0;
    double heldValue = 0; // the value while the range is empty
    bool noValue = false; // reset: no progress, no text
    bool textVisible = true;
    bool busyAsked = false;
    bool rightToLeft = false; // the layout the bar is drawn for
    bool pushing = false;     // the rules are writing the bar's value: they report it themselves
    Qt::Alignment alignment = Qt::AlignCenter;
    bool textPlaced = false; // textPosition was written: alignment does not place the text
    std::set<QString> warned;
    // Set false as the public object goes; a call that runs the bar's
    // handlers holds a copy and stops when it reads false.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The text assistive technology was last told of, once painted.
    QString described;
    bool describedOnce = false;
    TColor resolvedMin = clHighlight; // the palette's colour last given for the default end
};

} // namespace kvt::widgets

// Defines Class's readers and writers of the bar's looks from Class's rules
// member d (a pointer), each a read and a write through change().
#define KVT_PROGBAR_LOOKS(Class)                                                                                       \
    KVT_PROGBAR_LOOK(Class, bool, showGradient, setShowGradient, showGradientChanged, ShowColorGradient,               \
                     SetShowColorGradient)                                                                             \
    KVT_PROGBAR_LOOK(Class, int, gridDistance, setGridDistance, gridDistanceChanged, GridDist, SetGridDist)            \
    KVT_PROGBAR_LOOK(Class, int, textAngle, setTextAngle, textAngleChanged, TextAngle, SetTextAngle)                   \
    KVT_PROGBAR_LOOK(Class, int, textDecimals, setTextDecimals, textDecimalsChanged, TextDecPlaces, SetTextDecPlaces)  \
    KVT_PROGBAR_LOOK(Class, bool, autoIncrement, setAutoIncrement, autoIncrementChanged, AutoInc, SetAutoInc)          \
    KVT_PROGBAR_LOOK(Class, double, autoIncrementStep, setAutoIncrementStep, autoIncrementStepChanged, AutoIncStep,    \
                     SetAutoIncStep)                                                                                   \
    KVT_PROGBAR_LOOK(Class, int, startInterval, setStartInterval, startIntervalChanged, StartInterval,                 \
                     SetStartInterval)                                                                                 \
    KVT_PROGBAR_LOOK(Class, int, repeatInterval, setRepeatInterval, repeatIntervalChanged, RepeatInterval,             \
                     SetRepeatInterval)                                                                                \
    KVT_PROGBAR_COLOR(Class, colorMin, setColorMin, colorMinChanged, ColorMin)                                         \
    KVT_PROGBAR_COLOR(Class, colorMax, setColorMax, colorMaxChanged, ColorMax)                                         \
    KVT_PROGBAR_COLOR(Class, backgroundColor, setBackgroundColor, backgroundColorChanged, ColorBackGnd)                \
    KVT_PROGBAR_COLOR(Class, marginColor, setMarginColor, marginColorChanged, ColorMargin)                             \
    KVT_PROGBAR_COLOR(Class, gridColor, setGridColor, gridColorChanged, ColorGrid)                                     \
    KVT_PROGBAR_ENUM(Class, FrameStyle, frameStyleOuter, setFrameStyleOuter, frameStyleOuterChanged, FrameStyleOuter,  \
                     TFrameStyle, NoFrame, Engraved)                                                                   \
    KVT_PROGBAR_ENUM(Class, FrameStyle, frameStyleInner, setFrameStyleInner, frameStyleInnerChanged, FrameStyleInner,  \
                     TFrameStyle, NoFrame, Engraved)                                                                   \
    KVT_PROGBAR_ENUM(Class, ColorMapping, colorMapping, setColorMapping, colorMappingChanged, ColorMapMode,            \
                     TColorMapping, Cover, Move)                                                                       \
    KVT_PROGBAR_ENUM(Class, ColorScheme, colorScheme, setColorScheme, colorSchemeChanged, ColorScheme, TColorScheme,   \
                     BlackWhiteGray, SystemColors)                                                                     \
    KVT_PROGBAR_MARGIN(Class, marginLeft, setMarginLeft, marginLeftChanged, MarginLeft)                                \
    KVT_PROGBAR_MARGIN(Class, marginTop, setMarginTop, marginTopChanged, MarginTop)                                    \
    KVT_PROGBAR_MARGIN(Class, marginRight, setMarginRight, marginRightChanged, MarginRight)                            \
    KVT_PROGBAR_MARGIN(Class, marginBottom, setMarginBottom, marginBottomChanged, MarginBottom)                        \
    QString Class::backgroundImage() const { return QString::fromStdString(d->bar->BackGroundImg()); }                 \
    void Class::setBackgroundImage(const QString& fileName)                                                            \
    {                                                                                                                  \
        d->change([&] { return backgroundImage(); }, [&] { d->bar->SetBackGroundImg(fileName.toStdString()); },        \
                  [&](const QString& v) { emit backgroundImageChanged(v); });                                          \
    }                                                                                                                  \
    QString Class::textFormat() const { return QString::fromStdString(d->bar->TextFormat()); }                         \
    void Class::setTextFormat(const QString& format)                                                                   \
    {                                                                                                                  \
        d->change([&] { return textFormat(); }, [&] { d->bar->SetTextFormat(format.toStdString()); },                  \
                  [&](const QString& v) { emit textFormatChanged(v); });                                               \
    }                                                                                                                  \
    double Class::minimum() const { return d->minimum(); }                                                             \
    double Class::maximum() const { return d->maximum(); }                                                             \
    double Class::value() const { return d->value(); }                                                                 \
    void Class::setRange(double minimum, double maximum) { d->setRange(minimum, maximum); }                            \
    void Class::setMinimum(double minimum) { d->setMinimum(minimum); }                                                 \
    void Class::setMaximum(double maximum) { d->setMaximum(maximum); }                                                 \
    void Class::setValue(double value) { d->setValue(value); }                                                         \
    void Class::reset() { d->reset(); }                                                                                \
    QString Class::text() const { return d->text(); }                                                                  \
    Qt::Orientation Class::orientation() const { return d->orientation(); }                                            \
    bool Class::invertedAppearance() const { return d->invertedAppearance(); }                                         \
    Class::Direction Class::direction() const { return d->direction(); }                                               \
    void Class::setDirection(Direction direction) { d->setDirection(direction); }                                      \
    void Class::setOrientation(Qt::Orientation orientation) { d->setOrientation(orientation); }                        \
    void Class::setInvertedAppearance(bool inverted) { d->setInvertedAppearance(inverted); }                           \
    Qt::Alignment Class::alignment() const { return d->alignment; }                                                    \
    void Class::setAlignment(Qt::Alignment alignment) { d->setAlignment(alignment); }                                  \
    bool Class::isTextVisible() const { return d->isTextVisible(); }                                                   \
    void Class::setTextVisible(bool visible) { d->setTextVisible(visible); }                                           \
    QPoint Class::textPosition() const { return d->textPosition(); }                                                   \
    void Class::setTextPosition(const QPoint& position) { d->setTextPosition(position); }                              \
    void Class::resetTextPosition() { d->resetTextPosition(); }                                                        \
    bool Class::busy() const { return d->busy(); }                                                                     \
    void Class::setBusy(bool busy) { d->setBusy(busy); }

#define KVT_PROGBAR_LOOK(Class, Type, getter, setter, Signal, Read, Write)                                             \
    Type Class::getter() const { return d->bar->Read(); }                                                              \
    void Class::setter(Type value)                                                                                     \
    {                                                                                                                  \
        d->change([&] { return getter(); }, [&] { d->bar->Write(value); }, [&](Type v) { emit Signal(v); });           \
    }

#define KVT_PROGBAR_COLOR(Class, getter, setter, Signal, Property)                                                     \
    QColor Class::getter() const                                                                                       \
    {                                                                                                                  \
        const TSysColorScope colors(d->host.get());                                                                    \
        return kvt::widgets::toQColor(d->bar->Property());                                                             \
    }                                                                                                                  \
    void Class::setter(const QColor& color)                                                                            \
    {                                                                                                                  \
        d->change([&] { return d->bar->Property(); }, [&] { d->bar->Set##Property(kvt::widgets::toTColor(color)); },   \
                  [&](TColor) { emit Signal(getter()); });                                                             \
    }

// Enumerators outside the names change nothing; a frame moves the aligned text.
#define KVT_PROGBAR_ENUM(Class, Type, getter, setter, Signal, Property, Framework, First, Last)                        \
    Class::Type Class::getter() const { return static_cast<Type>(d->bar->Property()); }                                \
    void Class::setter(Type value)                                                                                     \
    {                                                                                                                  \
        if (!kvt::widgets::named(value, First, Last))                                                                  \
            return;                                                                                                    \
        d->change([&] { return getter(); }, [&] { d->bar->Set##Property(static_cast<Framework>(value)); },             \
                  [&](Type v) {                                                                                        \
                      if (d->placeText())                                                                              \
                          emit Signal(v);                                                                              \
                  });                                                                                                  \
    }

// Margins move the aligned text and change the size hints.
#define KVT_PROGBAR_MARGIN(Class, getter, setter, Signal, Property)                                                    \
    int Class::getter() const { return d->bar->Property(); }                                                           \
    void Class::setter(int margin)                                                                                     \
    {                                                                                                                  \
        d->change([&] { return getter(); }, [&] { d->bar->Set##Property(margin); },                                    \
                  [&](int v) {                                                                                         \
                      if (!d->placeText())                                                                             \
                          return;                                                                                      \
                      d->geometryChanged(false);                                                                       \
                      emit Signal(v);                                                                                  \
                  });                                                                                                  \
    }
