// A Qt main window with the pack's bar showing its percentage, a busy bar
// beside it, a slider that drives the first and a colour selector for its top
// colour. --screenshot FILE saves the window once it is shown and quits;
// --dark shows it in a dark palette.
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <KVT_ProgBar.h>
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
    auto* layout = new QVBoxLayout(central);

    auto* bars = new QHBoxLayout;
    auto* bar = new KvtProgBarWidget;
    bar->setShowGradient(true);
    bar->setValue(65);
    bar->setColorMin(QColor(64, 160, 255));
    bar->setTextFormat(QStringLiteral("%p %"));
    // The text's anchor is a point of the bar: its left end sits 10 pixels in,
    // clear of the frames, halfway down the bar's 28 pixels.
    bar->bar()->SetTextAlignment(taLeftJustify);
    bar->bar()->SetTextPosX(10);
    bars->addWidget(bar, 3);
    // For work of unknown length: a block travels to and fro on the Qt loop.
    auto* busy = new KvtProgBarWidget;
    busy->setBusy(true);
    bars->addWidget(busy, 2);
    layout->addLayout(bars);

    auto* form = new QFormLayout;
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(65);
    form->addRow(QStringLiteral("Value"), slider);
    auto* colors = new KvtColSelWidget;
    colors->setColor(Qt::yellow);
    form->addRow(QStringLiteral("Top colour"), colors);
    layout->addLayout(form);
    layout->addStretch();

    QObject::connect(slider, &QSlider::valueChanged, bar, [bar](int v) { bar->setValue(v); });
    QObject::connect(colors, &KvtColSelWidget::colorChanged, bar, &KvtProgBarWidget::setColorMax);
    bar->setColorMax(colors->color());

    window.setCentralWidget(central);
    window.resize(520, 120);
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
