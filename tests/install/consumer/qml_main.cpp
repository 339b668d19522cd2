// A Qt Quick program on the installed QML module, found on the import path
// given as its argument: both types made, written and read back.
#include <QColor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qml_consumer IMPORT_DIR\n");
        return 2;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Window
        import KvtPack 1.0
        Window {
            width: 240
            height: 80
            visible: true
            KvtProgBar { objectName: "bar"; width: 200; height: 28; value: 30; textFormat: "%p %" }
            KvtColSel { objectName: "colors"; y: 40; color: "yellow" }
        }
    )");
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "the module did not load\n");
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QQuickItem* bar = window->findChild<QQuickItem*>("bar");
    QQuickItem* colors = window->findChild<QQuickItem*>("colors");
    if (bar == nullptr || colors == nullptr || bar->property("value").toDouble() != 30 ||
        colors->property("currentText").toString() != QStringLiteral("clYellow")) {
        std::fprintf(stderr, "the items do not read back\n");
        return 1;
    }
    // The bar draws: its left end, 30 per cent along, is the bar's colour, not the background's.
    QEventLoop shown;
    QObject::connect(window, &QQuickWindow::frameSwapped, &shown, &QEventLoop::quit);
    QTimer::singleShot(5000, &shown, &QEventLoop::quit);
    shown.exec();
    const QImage shot = window->grabWindow().copy(0, 0, 200, 28);
    if (shot.pixel(20, 8) == shot.pixel(150, 8)) {
        std::fprintf(stderr, "the bar drew nothing\n");
        return 1;
    }
    std::printf("qml ok\n");
    return 0;
}
