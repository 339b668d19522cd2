#pragma once
// KvtColSelWidget: the pack's colour selector as an ordinary Qt widget, its
// list filled from the start. The selector's combo box is the only child.

#include <QColor>
#include <QWidget>

#include <memory>

#include "KvtWidgetsExport.h"

class TColSel;

class KVT_WIDGETS_EXPORT KvtColSelWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit KvtColSelWidget(QWidget* parent = nullptr);
    ~KvtColSelWidget() override;

    TColSel* selector() const { return FSelector.get(); }

    // The selected slot's colour as RGB.
    QColor color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Through SelColor: the first offered slot of that colour is selected,
    // or else the selected slot takes the colour.
    void setColor(const QColor& Color);

signals:
    // When a user picks a different colour or a program sets one.
    void colorChanged(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colorMayHaveChanged();
    // The list's items are named for accessibility as they are drawn.
    void nameItems();

    std::unique_ptr<TColSel> FSelector;
    QWidget* FCombo = nullptr; // the selector's native widget, our child
    QColor FLastColor;
};
