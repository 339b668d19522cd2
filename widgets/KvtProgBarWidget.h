#pragma once
/// @file
/// KvtProgBarWidget: the pack's progress bar as an ordinary Qt widget.

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

#include "KvtWidgetsExport.h"

class TComponentHost;
class TProgBar;
namespace kvt::backend {
class WidgetSurface;
}

/// The pack's progress bar (TProgBar) as an ordinary Qt widget. The bar fills
/// the widget; every published property of the bar stays reachable through
/// bar().
class KVT_WIDGETS_EXPORT KvtProgBarWidget : public QWidget {
    Q_OBJECT
    /// The value shown (the bar's Value).
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    /// The value at which the bar is empty (the bar's Min).
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    /// The value at which the bar is full (the bar's Max).
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    /// Whether the value text is drawn.
    Q_PROPERTY(bool textVisible READ isTextVisible WRITE setTextVisible)
    /// A gradient from colorMin to colorMax (true) or a solid bar in colorMin.
    Q_PROPERTY(bool showGradient READ showGradient WRITE setShowGradient)
    /// The edge from which the bar grows.
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)
    /// Where the gradient starts.
    Q_PROPERTY(QColor colorMin READ colorMin WRITE setColorMin)
    /// Where the gradient ends.
    Q_PROPERTY(QColor colorMax READ colorMax WRITE setColorMax)
    /// The colour behind the bar.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    /// The frame along the widget's edge.
    Q_PROPERTY(FrameStyle frameStyleOuter READ frameStyleOuter WRITE setFrameStyleOuter)
    /// The frame around the inner rectangle.
    Q_PROPERTY(FrameStyle frameStyleInner READ frameStyleInner WRITE setFrameStyleInner)
    // The bar's opt-in extensions; false and empty leave it drawn as without them.
    /// A block travelling to and fro in place of the bar, on the Qt event loop.
    Q_PROPERTY(bool busy READ busy WRITE setBusy DESIGNABLE true)
    /// The value text as a pattern: %v the value, %p the percentage, %m the
    /// maximum, %n the minimum, %% a percent sign; empty shows the plain value.
    Q_PROPERTY(QString textFormat READ textFormat WRITE setTextFormat DESIGNABLE true)

public:
    // A fixed underlying type: a value written through the meta-object may lie
    // outside the names, and is then ignored.
    /// The edge from which the bar grows, in the order of the bar's TDirection.
    enum Direction : int {
        Upward,   ///< From the bottom edge up.
        Downward, ///< From the top edge down.
        Leftward, ///< From the right edge to the left.
        Rightward ///< From the left edge to the right.
    };
    Q_ENUM(Direction)
    /// The look of a frame, in the order of the bar's TFrameStyle.
    enum FrameStyle : int {
        NoFrame,  ///< No frame.
        Simple,   ///< One rectangle in the shadow colour.
        Lowered,  ///< Sunken.
        Raised,   ///< Raised.
        Embossed, ///< A ridge.
        Engraved  ///< A groove.
    };
    Q_ENUM(FrameStyle)

    /// Makes the widget and its bar, with the bar's defaults.
    explicit KvtProgBarWidget(QWidget* parent = nullptr);
    /// Frees the bar with the widget.
    ~KvtProgBarWidget() override;

    /// The bar itself, owned by the widget, for every published property.
    TProgBar* bar() const { return FBar; }

    /// The value property.
    double value() const;
    /// The minimum property.
    double minimum() const;
    /// The maximum property.
    double maximum() const;
    /// The textVisible property.
    bool isTextVisible() const;
    /// The showGradient property.
    bool showGradient() const;
    /// The direction property.
    Direction direction() const;
    /// The colorMin property.
    QColor colorMin() const;
    /// The colorMax property.
    QColor colorMax() const;
    /// The backgroundColor property.
    QColor backgroundColor() const;
    /// The frameStyleOuter property.
    FrameStyle frameStyleOuter() const;
    /// The frameStyleInner property.
    FrameStyle frameStyleInner() const;
    /// The busy property.
    bool busy() const;
    /// The textFormat property.
    QString textFormat() const;

    /// 300 x 28, the bar's size when made.
    QSize sizeHint() const override;
    /// Room for the margins, two frames on each side and a few pixels of bar.
    QSize minimumSizeHint() const override;

public slots:
    // The bar's writers: a value equal to the current one (or not a number)
    // changes nothing; Max equal to Min fails at the repaint.
    /// Writes value.
    void setValue(double Value);
    /// Writes minimum.
    void setMinimum(double Value);
    /// Writes maximum.
    void setMaximum(double Value);
    /// Writes textVisible.
    void setTextVisible(bool Visible);
    /// Writes showGradient.
    void setShowGradient(bool Show);
    /// Writes direction.
    void setDirection(Direction Value);
    /// Writes colorMin.
    void setColorMin(const QColor& Color);
    /// Writes colorMax.
    void setColorMax(const QColor& Color);
    /// Writes backgroundColor.
    void setBackgroundColor(const QColor& Color);
    /// Writes frameStyleOuter.
    void setFrameStyleOuter(FrameStyle Style);
    /// Writes frameStyleInner.
    void setFrameStyleInner(FrameStyle Style);
    /// Writes busy.
    void setBusy(bool Busy);
    /// Writes textFormat.
    void setTextFormat(const QString& Format);

signals:
    /// Raised once for each change of the bar's Value, however it came about
    /// (a write, an automatic step, a write through bar()).
    void valueChanged(double value);

protected:
    /// Gives the bar the widget's size.
    void resizeEvent(QResizeEvent* event) override;
    /// Draws the bar's surface.
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename F>
    void write(F&& Action);

    std::unique_ptr<TComponentHost> FHost; // its surface is this widget's
    std::unique_ptr<kvt::backend::WidgetSurface> FSurface;
    TProgBar* FBar = nullptr; // owned by FHost
};
