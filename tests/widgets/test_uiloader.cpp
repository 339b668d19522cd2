// A form file naming the widgets, loaded through the Designer plugin.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QBuffer>
#include <QColor>
#include <QTest>
#include <QUiLoader>
#include <QWidget>

#include <memory>

#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

namespace {

// Form descriptions held as strings are turned into live widgets by QUiLoader, which finds the
// widget classes in the Designer plugin's directory. Each test passes one description to loadForm,
// owns the form it gets back, looks up children by object name and compares their properties with
// what the description set or left out. Children are handled as plain QWidget through the
// meta-object system, so the checks also work when the plugin carries its own copy of the classes.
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

// A form file with a busy bar and a bar whose text is its percentage.
const char* const ExtensionsFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <layout class="QHBoxLayout" name="layout">
   <item>
    <widget class="KvtProgBarWidget" name="percentBar">
     <property name="maximum"><double>200</double></property>
     <property name="value"><double>80</double></property>
     <property name="textFormat"><string>%p %</string></property>
    </widget>
   </item>
   <item>
    <widget class="KvtProgBarWidget" name="busyBar">
     <property name="busy"><bool>true</bool></property>
    </widget>
   </item>
  </layout>
 </widget>
</ui>
)";

// File loaded through the built plugin; null (with a failure) otherwise.
std::unique_ptr<QWidget> loadForm(const char* File)
{
    QUiLoader loader;
    // The path must be added before availableWidgets() and load(), which know the custom classes
    // from the plugins found there.
    loader.addPluginPath(QStringLiteral(KVT_DESIGNER_PLUGIN_DIR));
    const QStringList available = loader.availableWidgets();
    // A missing class is a non-fatal failure, so loading still goes ahead and can add the loader's
    // own error text.
    EXPECT_TRUE(available.contains("KvtProgBarWidget")) << available.join(' ').toStdString();
    EXPECT_TRUE(available.contains("KvtColSelWidget"));

    QByteArray bytes(File);
    // QBuffer reads from bytes without copying it, so bytes has to outlive the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The form is loaded without a parent, so the caller owns it, and it outlives the local
    // loader.
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    EXPECT_NE(form, nullptr) << loader.errorString().toStdString();
    return form;
}

TEST(UiLoader, LoadsBothWidgetsAndTheirProperties)
{
    std::unique_ptr<QWidget> form = loadForm(FormFile);
    // loadForm can return null after recording its failure; stopping here keeps findChild off a
    // null pointer.
    ASSERT_NE(form, nullptr);
    QWidget* bar = form->findChild<QWidget*>("progBar");
    QWidget* colors = form->findChild<QWidget*>("colSel");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(colors, nullptr);
#ifdef KVT_SHARED_LIBRARIES
    // The plugin links the shared widgets library this program links: the
    // loaded widgets are of this program's classes.
    EXPECT_EQ(qobject_cast<KvtProgBarWidget*>(bar), bar);
    EXPECT_EQ(form->findChild<KvtColSelWidget*>("colSel"), colors);
#endif
    EXPECT_STREQ(bar->metaObject()->className(), "KvtProgBarWidget");
    EXPECT_STREQ(colors->metaObject()->className(), "KvtColSelWidget");
    EXPECT_EQ(bar->property("value").toDouble(), 42.5);
    // The form names the enumerator as text; read back as an int, Leftward is 2.
    EXPECT_EQ(bar->property("direction").toInt(), 2);
    EXPECT_EQ(bar->property("colorMax").value<QColor>(), QColor(Qt::red));
    // The form sets nothing on colSel, so this is the selector's default colour.
    EXPECT_EQ(colors->property("color").value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(bar->property("busy").toBool());
    EXPECT_TRUE(bar->property("textFormat").toString().isEmpty());
}

TEST(UiLoader, AppliesBusyAndTextFormat)
{
    std::unique_ptr<QWidget> form = loadForm(ExtensionsFile);
    ASSERT_NE(form, nullptr);
    QWidget* percent = form->findChild<QWidget*>("percentBar");
    QWidget* busy = form->findChild<QWidget*>("busyBar");
    ASSERT_NE(percent, nullptr);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(percent->property("textFormat").toString(), QStringLiteral("%p %"));
    EXPECT_FALSE(percent->property("busy").toBool());
    EXPECT_TRUE(busy->property("busy").toBool());

    // The plugin's copy of the bar reads what it shows: 80 of 200.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(percent);
    ASSERT_NE(a, nullptr);
    // The percentage replaces %p and the rest of the format stays: 80 / 200 gives 40, hence "40
    // %".
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("40 %"));

    // The loaded busy bar's block moves on the loop.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage first = busy->grab().toImage();
    // qWaitFor runs the event loop between grabs and returns at the first differing picture, so
    // 5000 ms is just the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy->grab().toImage() != first; }, 5000));
}

} // namespace
