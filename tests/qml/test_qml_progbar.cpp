#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <KvtProgBarWidget.h>

TEST(QmlProgBar, Probe)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(KVT_QML_IMPORT_DIR));
    engine.load(QUrl::fromLocalFile(QStringLiteral(KVT_SOURCE_DIR "/tests/qml/bars.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QImage shot = window->grabWindow();
    shot.save("/tmp/q25/probe.png");
    KvtProgBarWidget w;
    w.resize(200, 28);
    w.grab().save("/tmp/q25/probe_widget.png");
}
