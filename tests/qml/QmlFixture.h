#pragma once
// Loads a QML file of this folder in a QQmlApplicationEngine that finds the
// pack's module in the build tree, and shows its window.

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

class QmlScene {
public:
    explicit QmlScene(const char* File)
    {
        engine.addImportPath(QStringLiteral(KVT_QML_IMPORT_DIR));
        engine.load(QUrl::fromLocalFile(QStringLiteral(KVT_SOURCE_DIR "/tests/qml/") + QLatin1String(File)));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }

    // Shown and able to take keys.
    bool show()
    {
        if (window == nullptr || !QTest::qWaitForWindowExposed(window))
            return false;
        window->requestActivate();
        return QTest::qWaitForWindowActive(window);
    }

    QQuickItem* item(const char* Name) const { return window->findChild<QQuickItem*>(QLatin1String(Name)); }

    // What the window shows of Item now.
    QImage grab(const QQuickItem* Item) const
    {
        const QPointF at = Item->mapToScene({0, 0});
        return window->grabWindow()
            .copy(QRect(at.toPoint(), QSize(int(Item->width()), int(Item->height()))))
            .convertToFormat(QImage::Format_RGB32);
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};
