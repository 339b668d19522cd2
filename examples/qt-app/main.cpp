// A Qt main window with the pack's bar showing its percentage of a range, a
// busy bar beside it, a vertical bar at the side, a slider that drives the
// first and a colour selector for its top colour. --screenshot FILE saves the
// window once it is shown and quits; --dark shows it in a dark palette.
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    if (args.contains(QStringLiteral("--dark"))) {
        // Fusion's own palette built from a dark window colour.
        app.setStyle(QStringLiteral("Fusion"));
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::Base, QColor(35, 35, 35));
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        app.setPalette(dark);
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KVT widgets in a Qt window"));
    auto* central = new QWidget;

    auto* columns = new QHBoxLayout(central);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 1);
    // As a QProgressBar: a vertical bar is tall and narrow in its layout.
    auto* level = new KvtProgBarWidget;
    level->setOrientation(Qt::Vertical);
    level->setRange(0, 10);
    level->setValue(7);
    level->setShowGradient(true);
    level->setColorMin(QColor(40, 160, 80));
    level->setColorMax(QColor(230, 200, 40));
    columns->addWidget(level);

    auto* bars = new QHBoxLayout;
    auto* bar = new KvtProgBarWidget;
    bar->setRange(200, 400);
    bar->setValue(330);
    bar->setShowGradient(true);
    bar->setColorMin(QColor(64, 160, 255));
    bar->setTextFormat(QStringLiteral("%p %"));
    // The text keeps to the left end, clear of the frames, at every width.
    bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bars->addWidget(bar, 3);
    // For work of unknown length: the range 0..0 shows a block that travels
    // to and fro on the Qt loop.
    auto* busy = new KvtProgBarWidget;
    busy->setRange(0, 0);
    bars->addWidget(busy, 2);
    layout->addLayout(bars);

    auto* form = new QFormLayout;
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(200, 400);
    slider->setValue(330);
    form->addRow(QStringLiteral("Value"), slider);
    auto* colors = new KvtColSelWidget;
    colors->setColor(Qt::yellow);
    form->addRow(QStringLiteral("Top colour"), colors);
    layout->addLayout(form);
    layout->addStretch();

    QObject::connect(slider, &QSlider::valueChanged, bar, &KvtProgBarWidget::setValue);
    QObject::connect(colors, &KvtColSelWidget::colorChanged, bar, &KvtProgBarWidget::setColorMax);
    bar->setColorMax(colors->color());

    window.setCentralWidget(central);
    window.resize(560, 160);
    window.show();

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(300, &window, [&] {
            if (!window.grab().save(screenshot)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(screenshot));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
