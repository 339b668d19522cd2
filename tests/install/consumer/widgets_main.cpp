// A Qt program on the installed widgets: a window with both in a layout,
// driven through properties and signals, read through accessibility, and
// loaded again from a form file through the installed Designer plugin. With
// "one-copy" after the plugin folder, the loaded widgets must be of this
// program's classes (shared libraries: the plugin links the same ones).
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QUiLoader>
#include <QVBoxLayout>

#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Every check runs even after one fails; the exit status at the end of main depends only on this
// count.
int failures = 0;

// Does not stop the program, so callers test a pointer with && in the same expression before they
// use it.
void check(bool Ok, const char* What)
{
    if (!Ok) {
        std::fprintf(stderr, "failed: %s\n", What);
        ++failures;
    }
}

// Depth-first search that stops at the first match. Root is depth 0 and depth 8 is still examined,
// so at most nine levels are visited; a null interface, as root or child, counts as no match.
bool hasRole(QAccessibleInterface* Root, QAccessible::Role Role, int Depth = 0)
{
    if (Root == nullptr || Depth > 8)
        return false;
    if (Root->role() == Role)
        return true;
    for (int i = 0; i < Root->childCount(); ++i)
        if (hasRole(Root->child(i), Role, Depth + 1))
            return true;
    return false;
}

// The object names here are the ones findChild looks up after loading, and 64 is the value checked
// there; change both together.
const char* const FormFile = R"(<ui version="4.0"><widget class="QWidget" name="Form">
 <layout class="QVBoxLayout" name="layout">
  <item><widget class="KvtProgBarWidget" name="progBar"><property name="value"><double>64</double></property></widget></item>
  <item><widget class="KvtColSelWidget" name="colSel"/></item>
 </layout></widget></ui>)";

} // namespace

int main(int argc, char** argv)
{
    // Status 2 keeps wrong usage apart from failed checks, which give 1.
    if (argc < 2) {
        std::fprintf(stderr, "usage: widgets_consumer DESIGNER_PLUGIN_DIR [one-copy]\n");
        return 2;
    }
    // Must precede QApplication, which picks its platform when constructed. The final 0 keeps a
    // value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Made without a parent; addWidget hands both to the window, which deletes them at the end
        // of this block.
        auto* bar = new KvtProgBarWidget;
        auto* colors = new KvtColSelWidget;
        layout->addWidget(bar);
        layout->addWidget(colors);
        QObject::connect(colors, &KvtColSelWidget::colorChanged, bar, &KvtProgBarWidget::setColorMax);
        int changes = 0;
        QObject::connect(bar, &KvtProgBarWidget::valueChanged, [&](double) { ++changes; });
        window.resize(400, 80);
        window.show();
        QCoreApplication::processEvents();

        // Two writes of 30, one by property name and one by setter: the second changes nothing, so
        // the count must stay at 1.
        bar->setProperty("value", 30.0);
        bar->setValue(30);
        check(changes == 1 && bar->value() == 30, "valueChanged once for one change");
        // The connection runs directly within one thread, so ColorMax is already set when the next
        // line reads it.
        colors->setProperty("color", QColor(Qt::red));
        check(bar->colorMax() == QColor(Qt::red), "colorChanged drives ColorMax");
        bar->bar()->SetAutoIncStep(2.5);
        check(bar->bar()->AutoIncStep() == 2.5, "the component's own properties through bar()");
        check(bar->width() == window.width() - layout->contentsMargins().left() - layout->contentsMargins().right(),
              "the bar fills the layout's width");

        // Qt owns the returned interface; it is not deleted here.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
        check(a && a->role() == QAccessible::ProgressBar, "the bar's role is ProgressBar");
        check(a && a->valueInterface() && a->valueInterface()->currentValue().toDouble() == 30 &&
                  a->valueInterface()->maximumValue().toDouble() == 100,
              "the bar's accessible value");
        check(hasRole(QAccessible::queryAccessibleInterface(colors), QAccessible::ComboBox),
              "the selector is a combo box");

        // At device pixel ratio 2 every pixel rule is a 2 x 2 block; only
        // the value text, drawn at device resolution, splits blocks.
        if (window.devicePixelRatio() == 2) {
            bar->setTextVisible(true);
            // RGB32 has no varying alpha, so whole pixel values can be compared.
            const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
            check(image.size() == bar->size() * 2, "the bar's image has device pixels");
            int split = 0;
            for (int y = 0; y + 1 < image.height(); y += 2)
                for (int x = 0; x + 1 < image.width(); x += 2) {
                    const QRgb p = image.pixel(x, y);
                    // The comparison adds 0 or 1, so a block counts once however many of its other
                    // three pixels differ from the top left one.
                    split += p != image.pixel(x + 1, y) || p != image.pixel(x, y + 1) || p != image.pixel(x + 1, y + 1);
                }
            check(split > 10, "sharp text at device pixel ratio 2");
            std::printf("ratio 2: %d split blocks\n", split);
        }
    }
    {
        QUiLoader loader;
        loader.addPluginPath(QString::fromLocal8Bit(argv[1]));
        QByteArray bytes(FormFile);
        // The buffer reads from bytes without copying, so bytes must outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Loaded without a parent, the form belongs to the caller. Declared last, it is destroyed
        // before the buffer and the loader.
        std::unique_ptr<QWidget> form(loader.load(&buffer));
        check(form != nullptr, "the form file loads");
        // A class of Qt's own that this program names only here: its
        // meta-object is Qt's, not a copy of the program's.
        check(form && form->findChild<QVBoxLayout*>("layout") != nullptr, "the form's layout is a QVBoxLayout");
        // Looked up as plain QWidget and read by property name, which works even when the plugin
        // carries its own copy of the classes.
        QWidget* bar = form ? form->findChild<QWidget*>("progBar") : nullptr;
        QWidget* colors = form ? form->findChild<QWidget*>("colSel") : nullptr;
        check(bar && bar->property("value").toDouble() == 64, "the form file's value is applied");
        check(colors && colors->property("color").value<QColor>().isValid(), "the selector loads");
        if (argc > 2 && std::strcmp(argv[2], "one-copy") == 0) {
            // qobject_cast compares meta-objects by address, so a second copy of the class gives
            // null despite the same name.
            check(bar && qobject_cast<KvtProgBarWidget*>(bar) == bar, "the loaded bar is this program's class");
            // A non-null colors implies that form is non-null too.
            check(colors && form->findChild<KvtColSelWidget*>("colSel") == colors,
                  "the loaded selector is this program's class");
        }
    }
    std::printf("%d failures\n", failures);
    // The count itself is not returned: an exit status keeps only 8 bits, so 256 failures would
    // read as 0.
    return failures == 0 ? 0 : 1;
}
