// Both widgets in a shown window with a running automatic increment, then the
// window and the application object destroyed in the order given:
// "widgets-first" or "application-first". Returns 0 when nothing crashed.
#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool applicationFirst = argc > 1 && std::strcmp(argv[1], "application-first") == 0;
    auto app = std::make_unique<QApplication>(argc, argv);
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* bar = new KvtProgBarWidget;
    layout->addWidget(bar);
    layout->addWidget(new KvtColSelWidget);
    bar->bar()->SetStartInterval(10);
    bar->bar()->SetRepeatInterval(10);
    bar->bar()->SetAutoInc(true);
    window->show();
    (void)QAccessible::queryAccessibleInterface(bar);
    QTimer::singleShot(100, app.get(), &QCoreApplication::quit);
    QApplication::exec();
    if (bar->value() <= 10) {
        std::fprintf(stderr, "the bar never stepped\n");
        return 1;
    }
    if (applicationFirst) {
        app.reset();
        window.reset();
    } else {
        window.reset();
        app.reset();
    }
    std::puts("clean exit");
    return 0;
}
