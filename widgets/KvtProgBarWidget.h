#pragma once
/// @file
/// KvtProgBarWidget: the pack's progress bar as an ordinary Qt widget.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

#include "KvtWidgetsExport.h"

class TProgBar;
class KvtProgBarWidgetPrivate;

/// The pack's progress bar (a colour gradient, two frames, a grid, a value
/// text) as a Qt widget that follows QProgressBar's rules: minimum never
/// exceeds maximum, a value outside the range is ignored, a range change that
/// leaves the value outside resets the bar, an empty range draws an empty bar
/// and the range 0..0 a busy block. Errors the bar raises while the widget
/// writes, resizes or paints it go to paintError(), never to a message box.
/// The bar itself stays reachable through bar().
class KVT_WIDGETS_EXPORT KvtProgBarWidget : public QWidget {
    Q_OBJECT
    /// The lower end of the range; raising it above maximum raises maximum too.
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    /// The upper end of the range; lowering it below minimum lowers minimum too.
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    /// The value shown, minimum() - 1 after reset().
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    /// Where the value text sits along the bar (left, centre or right; a
    /// vertical bar reads from the bottom); it is centred across the bar.
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    /// Whether the value text is drawn.
    Q_PROPERTY(bool textVisible READ isTextVisible WRITE setTextVisible NOTIFY textVisibleChanged)
    /// Horizontal bars grow to the right, vertical ones upwards...
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    /// ...unless inverted: then to the left, or downwards.
    Q_PROPERTY(
        bool invertedAppearance READ invertedAppearance WRITE setInvertedAppearance NOTIFY invertedAppearanceChanged)
    /// Orientation and inverted appearance as one of the bar's four directions.
    Q_PROPERTY(
        Direction direction READ direction WRITE setDirection NOTIFY directionChanged DESIGNABLE false STORED false)
    /// Whether the bar is drawn as a gradient from colorMin to colorMax.
    Q_PROPERTY(bool showGradient READ showGradient WRITE setShowGradient NOTIFY showGradientChanged)
    /// The bar's colour at the minimum (the whole bar's without a gradient).
    Q_PROPERTY(QColor colorMin READ colorMin WRITE setColorMin NOTIFY colorMinChanged)
    /// The bar's colour at the maximum.
    Q_PROPERTY(QColor colorMax READ colorMax WRITE setColorMax NOTIFY colorMaxChanged)
    /// How the gradient is laid over the bar.
    Q_PROPERTY(ColorMapping colorMapping READ colorMapping WRITE setColorMapping NOTIFY colorMappingChanged)
    /// The colours of the frames: black, white and grey, or the system's.
    Q_PROPERTY(ColorScheme colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    /// The colour behind the bar, where it has not grown yet.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    /// A picture file stretched behind the bar in place of backgroundColor; empty for none.
    Q_PROPERTY(QString backgroundImage READ backgroundImage WRITE setBackgroundImage NOTIFY backgroundImageChanged)
    /// The colour of the margin around the frames.
    Q_PROPERTY(QColor marginColor READ marginColor WRITE setMarginColor NOTIFY marginColorChanged)
    /// The colour of the grid lines.
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    /// Pixels between grid lines; 0 draws no grid.
    Q_PROPERTY(int gridDistance READ gridDistance WRITE setGridDistance NOTIFY gridDistanceChanged)
    /// The frame at the widget's edge.
    Q_PROPERTY(FrameStyle frameStyleOuter READ frameStyleOuter WRITE setFrameStyleOuter NOTIFY frameStyleOuterChanged)
    /// The frame around the bar.
    Q_PROPERTY(FrameStyle frameStyleInner READ frameStyleInner WRITE setFrameStyleInner NOTIFY frameStyleInnerChanged)
    /// Pixels between the left edge and the bar.
    Q_PROPERTY(int marginLeft READ marginLeft WRITE setMarginLeft NOTIFY marginLeftChanged)
    /// Pixels between the top edge and the bar.
    Q_PROPERTY(int marginTop READ marginTop WRITE setMarginTop NOTIFY marginTopChanged)
    /// Pixels between the right edge and the bar.
    Q_PROPERTY(int marginRight READ marginRight WRITE setMarginRight NOTIFY marginRightChanged)
    /// Pixels between the bottom edge and the bar.
    Q_PROPERTY(int marginBottom READ marginBottom WRITE setMarginBottom NOTIFY marginBottomChanged)
    /// The value text's angle in degrees, counter-clockwise.
    Q_PROPERTY(int textAngle READ textAngle WRITE setTextAngle NOTIFY textAngleChanged)
    /// Decimals of the value text (negative: exponent forms).
    Q_PROPERTY(int textDecimals READ textDecimals WRITE setTextDecimals NOTIFY textDecimalsChanged)
    /// The value text's anchor; writing it fixes the text there, alignment
    /// then only says which end of the text the anchor is (until alignment
    /// is written or the position reset).
    Q_PROPERTY(
        QPoint textPosition READ textPosition WRITE setTextPosition RESET resetTextPosition NOTIFY textPositionChanged)
    /// %v value, %p percentage, %m maximum, %n minimum, %% a percent sign;
    /// empty keeps the bar's own number.
    Q_PROPERTY(QString textFormat READ textFormat WRITE setTextFormat NOTIFY textFormatChanged)
    /// A block travels in place of the bar, and no value text is drawn.
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    /// Whether the value counts up on its own, on a timer.
    Q_PROPERTY(bool autoIncrement READ autoIncrement WRITE setAutoIncrement NOTIFY autoIncrementChanged)
    /// What each automatic step adds.
    Q_PROPERTY(
        double autoIncrementStep READ autoIncrementStep WRITE setAutoIncrementStep NOTIFY autoIncrementStepChanged)
    /// Milliseconds before the first automatic step.
    Q_PROPERTY(int startInterval READ startInterval WRITE setStartInterval NOTIFY startIntervalChanged)
    /// Milliseconds between automatic steps.
    Q_PROPERTY(int repeatInterval READ repeatInterval WRITE setRepeatInterval NOTIFY repeatIntervalChanged)

public:
    /// The bar's four directions, in the order of its own.
    /// A fixed underlying type: a value written through the meta-object may
    /// lie outside the names, and is then ignored (so for every enum here).
    enum Direction : int { Upward, Downward, Leftward, Rightward };
    Q_ENUM(Direction)
    /// The bar's frame styles, in the order of its own.
    enum FrameStyle : int { NoFrame, Simple, Lowered, Raised, Embossed, Engraved };
    Q_ENUM(FrameStyle)
    /// How the gradient lies over the bar, in the order of the bar's own
    /// mappings (cgmCover, cgmStretch, cgmMove).
    enum ColorMapping : int { Cover, Stretch, Move };
    Q_ENUM(ColorMapping)
    /// The frames' colours: black, white and grey, or the system's.
    enum ColorScheme : int { BlackWhiteGray, SystemColors };
    Q_ENUM(ColorScheme)

    /// A bar of the range 0..100 at 10, its value text centred.
    explicit KvtProgBarWidget(QWidget* parent = nullptr);
    ~KvtProgBarWidget() override;

    /// The bar drawn; its writes follow the bar's own rules, not the widget's.
    TProgBar* bar() const;

    /// The \c minimum property.
    double minimum() const;
    /// The \c maximum property.
    double maximum() const;
    /// The \c value property.
    double value() const;
    /// The \c alignment property.
    Qt::Alignment alignment() const;
    /// The \c textVisible property.
    bool isTextVisible() const;
    /// The \c orientation property.
    Qt::Orientation orientation() const;
    /// The \c invertedAppearance property.
    bool invertedAppearance() const;
    /// The \c direction property.
    Direction direction() const;
    /// The \c showGradient property.
    bool showGradient() const;
    /// The \c colorMin property.
    QColor colorMin() const;
    /// The \c colorMax property.
    QColor colorMax() const;
    /// The \c colorMapping property.
    ColorMapping colorMapping() const;
    /// The \c colorScheme property.
    ColorScheme colorScheme() const;
    /// The \c backgroundColor property.
    QColor backgroundColor() const;
    /// The \c backgroundImage property.
    QString backgroundImage() const;
    /// The \c marginColor property.
    QColor marginColor() const;
    /// The \c gridColor property.
    QColor gridColor() const;
    /// The \c gridDistance property.
    int gridDistance() const;
    /// The \c frameStyleOuter property.
    FrameStyle frameStyleOuter() const;
    /// The \c frameStyleInner property.
    FrameStyle frameStyleInner() const;
    /// The \c marginLeft property.
    int marginLeft() const;
    /// The \c marginTop property.
    int marginTop() const;
    /// The \c marginRight property.
    int marginRight() const;
    /// The \c marginBottom property.
    int marginBottom() const;
    /// The \c textAngle property.
    int textAngle() const;
    /// The \c textDecimals property.
    int textDecimals() const;
    /// The \c textPosition property.
    QPoint textPosition() const;
    /// The \c textFormat property.
    QString textFormat() const;
    /// The \c busy property.
    bool busy() const;
    /// The \c autoIncrement property.
    bool autoIncrement() const;
    /// The \c autoIncrementStep property.
    double autoIncrementStep() const;
    /// The \c startInterval property.
    int startInterval() const;
    /// The \c repeatInterval property.
    int repeatInterval() const;

    /// The value text as the bar's last paint drew it (after textFormat and
    /// the bar's OnShowValue); reading it runs no handler. Empty while the
    /// bar is busy or reset.
    QString text() const;

    /// Long along the bar, as tall as the font's text with the margins
    /// across it; transposed for a vertical bar.
    QSize sizeHint() const override;
    /// Room for the margins and a little of the bar.
    QSize minimumSizeHint() const override;

public slots:
    /// Sets both ends; a maximum below minimum becomes minimum. A value
    /// left outside the new range resets the bar. (0, 0) shows the busy block.
    void setRange(double minimum, double maximum);
    /// setRange(minimum, max(minimum, maximum())).
    void setMinimum(double minimum);
    /// setRange(min(minimum(), maximum), maximum).
    void setMaximum(double maximum);
    /// A value outside the range (or not a number) is ignored, except in the
    /// busy range 0..0, which takes any.
    void setValue(double value);
    /// Shows no progress and no text; value() reads minimum() - 1.
    void reset();
    /// Writes \c alignment (and lets it place the text again); alignmentChanged() follows when it changed.
    void setAlignment(Qt::Alignment alignment);
    /// Writes \c textVisible; textVisibleChanged() follows when what it reads changed.
    void setTextVisible(bool visible);
    /// Writes \c orientation; orientationChanged() follows when what it reads changed.
    void setOrientation(Qt::Orientation orientation);
    /// Writes \c invertedAppearance; invertedAppearanceChanged() follows when it changed.
    void setInvertedAppearance(bool inverted);
    /// Writes \c direction, and so orientation and inverted appearance; each changed one notifies.
    void setDirection(Direction direction);
    /// Writes \c showGradient; showGradientChanged() follows when what it reads changed.
    void setShowGradient(bool show);
    /// Writes \c colorMin; colorMinChanged() follows when what it reads changed.
    void setColorMin(const QColor& color);
    /// Writes \c colorMax; colorMaxChanged() follows when what it reads changed.
    void setColorMax(const QColor& color);
    /// Writes \c colorMapping; colorMappingChanged() follows when what it reads changed.
    void setColorMapping(ColorMapping mapping);
    /// Writes \c colorScheme; colorSchemeChanged() follows when what it reads changed.
    void setColorScheme(ColorScheme scheme);
    /// Writes \c backgroundColor; backgroundColorChanged() follows when what it reads changed.
    void setBackgroundColor(const QColor& color);
    /// Writes \c backgroundImage; backgroundImageChanged() follows when what it reads changed.
    void setBackgroundImage(const QString& fileName);
    /// Writes \c marginColor; marginColorChanged() follows when what it reads changed.
    void setMarginColor(const QColor& color);
    /// Writes \c gridColor; gridColorChanged() follows when what it reads changed.
    void setGridColor(const QColor& color);
    /// Writes \c gridDistance; gridDistanceChanged() follows when what it reads changed.
    void setGridDistance(int distance);
    /// Writes \c frameStyleOuter; frameStyleOuterChanged() follows when what it reads changed.
    void setFrameStyleOuter(FrameStyle style);
    /// Writes \c frameStyleInner; frameStyleInnerChanged() follows when what it reads changed.
    void setFrameStyleInner(FrameStyle style);
    /// Writes \c marginLeft; marginLeftChanged() follows when what it reads changed.
    void setMarginLeft(int margin);
    /// Writes \c marginTop; marginTopChanged() follows when what it reads changed.
    void setMarginTop(int margin);
    /// Writes \c marginRight; marginRightChanged() follows when what it reads changed.
    void setMarginRight(int margin);
    /// Writes \c marginBottom; marginBottomChanged() follows when what it reads changed.
    void setMarginBottom(int margin);
    /// Writes \c textAngle; textAngleChanged() follows when what it reads changed.
    void setTextAngle(int angle);
    /// Writes \c textDecimals; textDecimalsChanged() follows when what it reads changed.
    void setTextDecimals(int decimals);
    /// Writes \c textPosition and fixes the text there; textPositionChanged() follows when it changed.
    void setTextPosition(const QPoint& position);
    /// Lets alignment place the value text again.
    void resetTextPosition();
    /// Writes \c textFormat; textFormatChanged() follows when what it reads changed.
    void setTextFormat(const QString& format);
    /// Writes \c busy; busyChanged() follows when what it reads changed.
    void setBusy(bool busy);
    /// Writes \c autoIncrement; autoIncrementChanged() follows when what it reads changed.
    void setAutoIncrement(bool on);
    /// Writes \c autoIncrementStep; autoIncrementStepChanged() follows when it changed.
    void setAutoIncrementStep(double step);
    /// Writes \c startInterval; startIntervalChanged() follows when what it reads changed.
    void setStartInterval(int milliseconds);
    /// Writes \c repeatInterval; repeatIntervalChanged() follows when what it reads changed.
    void setRepeatInterval(int milliseconds);

signals:
    /// Once for each change of the value set (through the widget, the bar or
    /// its automatic steps); reset() and a range change that resets emit none.
    void valueChanged(double value);
    /// An error the bar raised while the widget wrote, resized or painted it.
    void paintError(const QString& message);
    /// \c minimum changed to the value given.
    void minimumChanged(double minimum);
    /// \c maximum changed to the value given.
    void maximumChanged(double maximum);
    /// \c alignment changed to the value given.
    void alignmentChanged(Qt::Alignment alignment);
    /// \c textVisible changed to the value given.
    void textVisibleChanged(bool visible);
    /// \c orientation changed to the value given.
    void orientationChanged(Qt::Orientation orientation);
    /// \c invertedAppearance changed to the value given.
    void invertedAppearanceChanged(bool inverted);
    /// \c direction changed to the value given.
    void directionChanged(KvtProgBarWidget::Direction direction);
    /// \c showGradient changed to the value given.
    void showGradientChanged(bool show);
    /// \c colorMin changed to the value given.
    void colorMinChanged(const QColor& color);
    /// \c colorMax changed to the value given.
    void colorMaxChanged(const QColor& color);
    /// \c colorMapping changed to the value given.
    void colorMappingChanged(KvtProgBarWidget::ColorMapping mapping);
    /// \c colorScheme changed to the value given.
    void colorSchemeChanged(KvtProgBarWidget::ColorScheme scheme);
    /// \c backgroundColor changed to the value given.
    void backgroundColorChanged(const QColor& color);
    /// \c backgroundImage changed to the value given.
    void backgroundImageChanged(const QString& fileName);
    /// \c marginColor changed to the value given.
    void marginColorChanged(const QColor& color);
    /// \c gridColor changed to the value given.
    void gridColorChanged(const QColor& color);
    /// \c gridDistance changed to the value given.
    void gridDistanceChanged(int distance);
    /// \c frameStyleOuter changed to the value given.
    void frameStyleOuterChanged(KvtProgBarWidget::FrameStyle style);
    /// \c frameStyleInner changed to the value given.
    void frameStyleInnerChanged(KvtProgBarWidget::FrameStyle style);
    /// \c marginLeft changed to the value given.
    void marginLeftChanged(int margin);
    /// \c marginTop changed to the value given.
    void marginTopChanged(int margin);
    /// \c marginRight changed to the value given.
    void marginRightChanged(int margin);
    /// \c marginBottom changed to the value given.
    void marginBottomChanged(int margin);
    /// \c textAngle changed to the value given.
    void textAngleChanged(int angle);
    /// \c textDecimals changed to the value given.
    void textDecimalsChanged(int decimals);
    /// \c textPosition changed to the value given.
    void textPositionChanged(const QPoint& position);
    /// \c textFormat changed to the value given.
    void textFormatChanged(const QString& format);
    /// \c busy changed to the value given.
    void busyChanged(bool busy);
    /// \c autoIncrement changed to the value given.
    void autoIncrementChanged(bool on);
    /// \c autoIncrementStep changed to the value given.
    void autoIncrementStepChanged(double step);
    /// \c startInterval changed to the value given.
    void startIntervalChanged(int milliseconds);
    /// \c repeatInterval changed to the value given.
    void repeatIntervalChanged(int milliseconds);

protected:
    /// Sizes the bar to the widget and places its value text again.
    void resizeEvent(QResizeEvent* event) override;
    /// Paints what the bar marked, then shows it.
    void paintEvent(QPaintEvent* event) override;
    /// Follows a change of font: the size hints.
    void changeEvent(QEvent* event) override;

private:
    friend class KvtProgBarWidgetPrivate;
    std::unique_ptr<KvtProgBarWidgetPrivate> d;
};
