// Form files with the bar: compiled by uic (setMinimum before setMaximum, as
// uic writes them) and loaded at run time by QUiLoader through the plugin.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QUiLoader>

#include <memory>
#include <string>
#include <vector>

#include <Forms.h>
#include <KvtProgBarWidget.h>

#include "ui_ranges.h"

namespace {

// What reaches the framework's handler, where a message box would come from.
struct HandlerWatch {
    HandlerWatch()
    {
        Application->SetOnException([this](TObject*, const Exception& E) { Handled.push_back(E.Message()); });
    }
    ~HandlerWatch() { Application->SetOnException(nullptr); }
    std::vector<std::string> Handled;
};

// Columns of the middle row showing the bar's colour.
int blueColumns(QWidget* W)
{
    const QImage image = W->grab().toImage();
    const QColor bar = W->property("colorMin").value<QColor>();
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, image.height() / 2) == bar;
    return n;
}

} // namespace

TEST(ProgBarForms, UicFormWithRange100To200ShowsNoBox)
{
    HandlerWatch watch;
    QWidget form;
    Ui::RangesForm ui;
    ui.setupUi(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(watch.Handled.empty()) << watch.Handled.front();
    EXPECT_EQ(ui.ranged->minimum(), 100);
    EXPECT_EQ(ui.ranged->maximum(), 200);
    EXPECT_EQ(ui.ranged->value(), 150);
    EXPECT_EQ(ui.ranged->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(ui.ranged->gridDistance(), 5);
    EXPECT_EQ(ui.ranged->colorScheme(), KvtProgBarWidget::SystemColors);
    EXPECT_EQ(ui.vertical->direction(), KvtProgBarWidget::Downward);
    EXPECT_GT(ui.vertical->height(), 3 * ui.vertical->width());
    // Without the grid, half the bar's length is blue.
    ui.ranged->setGridDistance(0);
    const int inner = ui.ranged->width() - ui.ranged->marginLeft() - ui.ranged->marginRight();
    EXPECT_NEAR(blueColumns(ui.ranged), inner / 2, 6);

    ui.ranged->setRange(0, 0);
    EXPECT_TRUE(ui.ranged->busy());
    EXPECT_GT(blueColumns(ui.ranged), 0);
    EXPECT_LT(blueColumns(ui.ranged), inner / 2);
    EXPECT_TRUE(watch.Handled.empty());
}

TEST(ProgBarForms, UiLoaderFormWithRange100To200ShowsNoBox)
{
    HandlerWatch watch;
    QFile file(QStringLiteral(KVT_TEST_FORMS_DIR "/ranges.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QUiLoader loader;
    loader.addPluginPath(QStringLiteral(KVT_DESIGNER_PLUGIN_DIR));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The plugin may hold a copy of the classes of its own: by name, not by cast.
    QWidget* ranged = form->findChild<QWidget*>("ranged");
    QWidget* vertical = form->findChild<QWidget*>("vertical");
    ASSERT_NE(ranged, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(ranged->property("minimum").toDouble(), 100);
    EXPECT_EQ(ranged->property("maximum").toDouble(), 200);
    EXPECT_EQ(ranged->property("value").toDouble(), 150);
    EXPECT_EQ(vertical->property("orientation").value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_GT(vertical->height(), 3 * vertical->width());
    EXPECT_TRUE(watch.Handled.empty()) << watch.Handled.front();

    ASSERT_TRUE(QMetaObject::invokeMethod(ranged, "setRange", Q_ARG(double, 0), Q_ARG(double, 0)));
    EXPECT_TRUE(ranged->property("busy").toBool());
    EXPECT_GT(blueColumns(ranged), 0);
    // The block moves on the loop.
    const QImage first = ranged->grab().toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ranged->grab().toImage() != first; }, 5000));
    EXPECT_TRUE(watch.Handled.empty());
}
