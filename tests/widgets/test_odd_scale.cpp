// Scale factors Qt should refuse but takes (QT_SCALE_FACTOR=0, nan, 1e-300):
// the screen's rectangles then end at INT_MAX and the ratio is 0 or NaN.
// What comes from Qt is clamped before use, so forms and widgets show,
// resize, paint and grab without an overflow (the sanitizer build is the
// judge). CTest runs these under each such factor; here they also run at 1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <limits>

#include <ComponentHost.h>
#include <Forms.h>
#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

#include "qt/QtWidgets.h"

namespace {

TEST(OddScale, WhatComesFromQtIsClamped)
{
    using kvt::backend::QtDeviceScale;
    using kvt::backend::QtSize;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double Ratio;
        int Scale;
    } ratios[] = {{0, 1},    {nan, 1}, {-2, 1}, {1e-300, 1}, {inf, 1},
                  {-inf, 1}, {1.5, 1}, {2, 2},  {2.99, 2},   {1e9, TBitmap::MaxScale}};
    for (const auto& r : ratios)
        EXPECT_EQ(QtDeviceScale(r.Ratio), r.Scale) << r.Ratio;
    EXPECT_EQ(QtSize(QRect(QPoint(0, 0), QPoint(INT_MAX, INT_MAX))), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(QtSize(QRect(QPoint(INT_MIN, 5), QPoint(INT_MAX, 4))), QSize(QWIDGETSIZE_MAX, 0));
    EXPECT_EQ(QtSize(QRect(3, 4, 30, 20)), QSize(30, 20));
}

TEST(OddScale, FormsAndWidgetsShowPaintAndGrab)
{
    TForm form(nullptr);
    form.SetClientWidth(240);
    form.SetClientHeight(80);
    auto* bar = new TProgBar(&form);
    bar->SetParent(&form);
    bar->SetTextVisible(true);
    bar->SetValue(40);
    auto* selector = new TColSel(&form);
    selector->SetParent(&form);
    selector->SetTop(40);
    form.Show();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* barWidget = new KvtProgBarWidget;
    auto* selectorWidget = new KvtColSelWidget;
    layout->addWidget(barWidget);
    layout->addWidget(selectorWidget);
    window.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    barWidget->setValue(60);
    window.resize(500, 120);
    barWidget->repaint();
    selectorWidget->repaint();
    QCoreApplication::processEvents();
    // Qt may have made the windows as large as it allows: a grab of them is
    // then empty, or refused as too large to paint.
    (void)window.grab();
    try {
        (void)form.GetFormImage();
    } catch (const EOutOfResources&) {
    }
    for (TSurfaceOwner* owner : {static_cast<TSurfaceOwner*>(&form), barWidget->bar()->ParentSurface()}) {
        const int scale = owner->Surface()->Scale();
        EXPECT_GE(scale, 1);
        EXPECT_LE(scale, TBitmap::MaxScale);
    }
    EXPECT_LE(barWidget->bar()->Width(), QWIDGETSIZE_MAX);
    EXPECT_GE(barWidget->bar()->Height(), 0);
    EXPECT_EQ(barWidget->value(), 60);
}

} // namespace
