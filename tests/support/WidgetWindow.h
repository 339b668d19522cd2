#pragma once
// A shown, exposed window holding one widget in a layout without margins,
// the widget taking the whole window; at Size when one is given.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace kvt::test {

template <typename Widget>
struct WidgetWindow {
    explicit WidgetWindow(QSize Size = QSize())
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new Widget;
        layout->addWidget(bar);
        if (Size.isValid())
            window.resize(Size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    QWidget window;
    Widget* bar; // owned by the window
};

} // namespace kvt::test
