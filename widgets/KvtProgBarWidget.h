#pragma once
// KvtProgBarWidget: the pack's progress bar as an ordinary Qt widget. The bar
// fills the widget; every published property stays reachable through bar().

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

class KVT_WIDGETS_EXPORT KvtProgBarWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(bool textVisible READ isTextVisible WRITE setTextVisible)
    Q_PROPERTY(bool showGradient READ showGradient WRITE setShowGradient)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)
    Q_PROPERTY(QColor colorMin READ colorMin WRITE setColorMin)
    Q_PROPERTY(QColor colorMax READ colorMax WRITE setColorMax)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(FrameStyle frameStyleOuter READ frameStyleOuter WRITE setFrameStyleOuter)
    Q_PROPERTY(FrameStyle frameStyleInner READ frameStyleInner WRITE setFrameStyleInner)
    // The bar's opt-in extensions; false and empty leave it drawn as without them.
    Q_PROPERTY(bool busy READ busy WRITE setBusy DESIGNABLE true)
    Q_PROPERTY(QString textFormat READ textFormat WRITE setTextFormat DESIGNABLE true)

public:
    // In the order of the bar's own TDirection and TFrameStyle.
    // A fixed underlying type: a value written through the meta-object may lie
    // outside the names, and is then ignored.
    enum Direction : int { Upward, Downward, Leftward, Rightward };
    Q_ENUM(Direction)
    enum FrameStyle : int { NoFrame, Simple, Lowered, Raised, Embossed, Engraved };
    Q_ENUM(FrameStyle)

    explicit KvtProgBarWidget(QWidget* parent = nullptr);
    ~KvtProgBarWidget() override;

    TProgBar* bar() const { return FBar; }

    double value() const;
    double minimum() const;
    double maximum() const;
    bool isTextVisible() const;
    bool showGradient() const;
    Direction direction() const;
    QColor colorMin() const;
    QColor colorMax() const;
    QColor backgroundColor() const;
    FrameStyle frameStyleOuter() const;
    FrameStyle frameStyleInner() const;
    bool busy() const;
    QString textFormat() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The bar's writers: a value equal to the current one (or not a number)
    // changes nothing; Max equal to Min fails at the repaint.
    void setValue(double Value);
    void setMinimum(double Value);
    void setMaximum(double Value);
    void setTextVisible(bool Visible);
    void setShowGradient(bool Show);
    void setDirection(Direction Value);
    void setColorMin(const QColor& Color);
    void setColorMax(const QColor& Color);
    void setBackgroundColor(const QColor& Color);
    void setFrameStyleOuter(FrameStyle Style);
    void setFrameStyleInner(FrameStyle Style);
    // A block travels in place of the bar, on the Qt loop; no value text.
    void setBusy(bool Busy);
    // %v value, %p percentage, %m Max, %n Min, %% a percent sign; empty
    // keeps the bar's own number.
    void setTextFormat(const QString& Format);

signals:
    // Once for each change of the bar's Value, however it came about.
    void valueChanged(double value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename F>
    void write(F&& Action);

    std::unique_ptr<TComponentHost> FHost; // its surface is this widget's
    std::unique_ptr<kvt::backend::WidgetSurface> FSurface;
    TProgBar* FBar = nullptr; // owned by FHost
};
