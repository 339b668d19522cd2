#pragma once
// The pack's progress bar as a Qt Quick item, on a light host of its own:
// the bar paints on the host's surface, which the item shows as its texture
// at the window's device pixel ratio. Its properties, rules and signals are
// KvtProgBarWidget's. KvtProgBar (KvtProgBar.qml) adds its accessibility.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <ComponentHost.h>

class TProgBar;
class KvtProgBarItemPrivate;

class KvtProgBarItem : public QQuickItem, public TSurfaceSink {
    Q_OBJECT
    QML_ELEMENT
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

    /// Laid out right to left (KvtProgBar binds it to LayoutMirroring.enabled):
    /// a horizontal bar grows from the right, and the alignment's ends swap.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)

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
    explicit KvtProgBarItem(QQuickItem* parent = nullptr);
    ~KvtProgBarItem() override;

    /// The bar drawn; its writes follow the bar's own rules, not the widget's.
    TProgBar* bar() const;

    /// @name Property readers
    ///@{
    double minimum() const;
    double maximum() const;
    double value() const;
    Qt::Alignment alignment() const;
    bool isTextVisible() const;
    Qt::Orientation orientation() const;
    bool invertedAppearance() const;
    Direction direction() const;
    bool showGradient() const;
    QColor colorMin() const;
    QColor colorMax() const;
    ColorMapping colorMapping() const;
    ColorScheme colorScheme() const;
    QColor backgroundColor() const;
    QString backgroundImage() const;
    QColor marginColor() const;
    QColor gridColor() const;
    int gridDistance() const;
    FrameStyle frameStyleOuter() const;
    FrameStyle frameStyleInner() const;
    int marginLeft() const;
    int marginTop() const;
    int marginRight() const;
    int marginBottom() const;
    int textAngle() const;
    int textDecimals() const;
    QPoint textPosition() const;
    QString textFormat() const;
    bool busy() const;
    bool autoIncrement() const;
    double autoIncrementStep() const;
    int startInterval() const;
    int repeatInterval() const;
    ///@}

    /// The value text as drawn (after textFormat and the bar's OnShowValue);
    /// empty while the bar is busy or reset.
    QString text() const;

    bool mirrored() const;
    void setMirrored(bool Mirrored);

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
    /// @name Property writers
    /// Each emits its NOTIFY signal when what it reads back changed.
    ///@{
    void setAlignment(Qt::Alignment alignment);
    void setTextVisible(bool visible);
    void setOrientation(Qt::Orientation orientation);
    void setInvertedAppearance(bool inverted);
    void setDirection(Direction direction);
    void setShowGradient(bool show);
    void setColorMin(const QColor& color);
    void setColorMax(const QColor& color);
    void setColorMapping(ColorMapping mapping);
    void setColorScheme(ColorScheme scheme);
    void setBackgroundColor(const QColor& color);
    void setBackgroundImage(const QString& fileName);
    void setMarginColor(const QColor& color);
    void setGridColor(const QColor& color);
    void setGridDistance(int distance);
    void setFrameStyleOuter(FrameStyle style);
    void setFrameStyleInner(FrameStyle style);
    void setMarginLeft(int margin);
    void setMarginTop(int margin);
    void setMarginRight(int margin);
    void setMarginBottom(int margin);
    void setTextAngle(int angle);
    void setTextDecimals(int decimals);
    void setTextPosition(const QPoint& position);
    void resetTextPosition();
    void setTextFormat(const QString& format);
    void setBusy(bool busy);
    void setAutoIncrement(bool on);
    void setAutoIncrementStep(double step);
    void setStartInterval(int milliseconds);
    void setRepeatInterval(int milliseconds);
    ///@}

signals:
    /// Once for each change of the value set (through the widget, the bar or
    /// its automatic steps); reset() and a range change that resets emit none.
    void valueChanged(double value);
    /// An error the bar raised while the widget wrote, resized or painted it.
    void paintError(const QString& message);
    /// @name NOTIFY signals, each with the new value
    ///@{
    void minimumChanged(double minimum);
    void maximumChanged(double maximum);
    void alignmentChanged(Qt::Alignment alignment);
    void textVisibleChanged(bool visible);
    void orientationChanged(Qt::Orientation orientation);
    void invertedAppearanceChanged(bool inverted);
    void directionChanged(KvtProgBarItem::Direction direction);
    void showGradientChanged(bool show);
    void colorMinChanged(const QColor& color);
    void colorMaxChanged(const QColor& color);
    void colorMappingChanged(KvtProgBarItem::ColorMapping mapping);
    void colorSchemeChanged(KvtProgBarItem::ColorScheme scheme);
    void backgroundColorChanged(const QColor& color);
    void backgroundImageChanged(const QString& fileName);
    void marginColorChanged(const QColor& color);
    void gridColorChanged(const QColor& color);
    void gridDistanceChanged(int distance);
    void frameStyleOuterChanged(KvtProgBarItem::FrameStyle style);
    void frameStyleInnerChanged(KvtProgBarItem::FrameStyle style);
    void marginLeftChanged(int margin);
    void marginTopChanged(int margin);
    void marginRightChanged(int margin);
    void marginBottomChanged(int margin);
    void textAngleChanged(int angle);
    void textDecimalsChanged(int decimals);
    void textPositionChanged(const QPoint& position);
    void textFormatChanged(const QString& format);
    void busyChanged(bool busy);
    void autoIncrementChanged(bool on);
    void autoIncrementStepChanged(double step);
    void startIntervalChanged(int milliseconds);
    void repeatIntervalChanged(int milliseconds);
    void mirroredChanged(bool mirrored);
    ///@}

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

    void ShowSurfaceRect(const TRect& R) override;
    int SurfaceDeviceScale() const override;
    int SurfaceDeviceEighths() const override;
    bool SurfaceSysColor(int Index, TColor& Color) const override;

private slots:
    // Reads the window's font and palette again.
    void followWindow();

private:
    friend class KvtProgBarItemPrivate;
    std::unique_ptr<KvtProgBarItemPrivate> d;
};
