// A form file naming the widgets, loaded through the Designer plugin.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QWidget>
#include <QUiLoader>

#include <memory>

namespace {

const char* const FormFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="KvtProgBarWidget" name="progBar">
     <property name="value"><double>42.5</double></property>
     <property name="direction"><enum>KvtProgBarWidget::Leftward</enum></property>
     <property name="colorMax"><color><red>255</red><green>0</green><blue>0</blue></color></property>
    </widget>
   </item>
   <item>
    <widget class="KvtColSelWidget" name="colSel"/>
   </item>
  </layout>
 </widget>
</ui>
)";

TEST(UiLoader, LoadsBothWidgetsAndTheirProperties)
{
    QUiLoader loader;
    loader.addPluginPath(QStringLiteral(KVT_DESIGNER_PLUGIN_DIR));
    const QStringList available = loader.availableWidgets();
    ASSERT_TRUE(available.contains("KvtProgBarWidget")) << available.join(' ').toStdString();
    ASSERT_TRUE(available.contains("KvtColSelWidget"));

    QByteArray bytes(FormFile);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    // The plugin holds its own copy of the classes: look them up by name.
    QWidget* bar = form->findChild<QWidget*>("progBar");
    QWidget* colors = form->findChild<QWidget*>("colSel");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(colors, nullptr);
    EXPECT_STREQ(bar->metaObject()->className(), "KvtProgBarWidget");
    EXPECT_STREQ(colors->metaObject()->className(), "KvtColSelWidget");
    EXPECT_EQ(bar->property("value").toDouble(), 42.5);
    EXPECT_EQ(bar->property("direction").toInt(), 2);
    EXPECT_EQ(bar->property("colorMax").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(Qt::black));
}

} // namespace
