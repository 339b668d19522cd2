// A Qt Quick window with the pack's bar showing its percentage, a busy bar
// beside it, a slider that drives the first and a colour selector for its top
// colour. --screenshot FILE saves the window once it is shown and quits.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString screenshot;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "--screenshot needs a file name\n");
            return 2;
        }
        screenshot = args[at + 1];
    }

    QQmlApplicationEngine engine;
    // The module as this build tree holds it; an installed one is found on
    // Qt's own import path or QML_IMPORT_PATH.
    engine.addImportPath(QStringLiteral(KVT_QML_IMPORT_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/qml-app/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window == nullptr)
        return 1;

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(300, window, [&] {
            if (!window->grabWindow().save(screenshot)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(screenshot));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
