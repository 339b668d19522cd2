// The pack's widgets in Qt Designer (and QUiLoader): one collection, two widgets.
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

namespace {

// What Designer needs to know of one widget class W.
template <typename W>
class WidgetEntry final : public QObject, public QDesignerCustomWidgetInterface {
public:
    // Name has to be the exact C++ class name of W: it is also the stem of the header name, and
    // the class attribute in DomXml must match it. The compiler checks none of this. Parent takes
    // ownership of the entry through QObject.
    WidgetEntry(QString Name, QString Tip, QString DomXml, QObject* Parent)
        : QObject(Parent), FName(std::move(Name)), FTip(std::move(Tip)), FDomXml(std::move(DomXml))
    {
    }

    QString name() const override { return FName; }
    QString group() const override { return QStringLiteral("KVT Pack"); }
    QString toolTip() const override { return FTip; }
    QString whatsThis() const override { return FTip; }
    // Goes into the code generated from a form, so each widget's header must be named after its
    // class: KvtProgBarWidget gives KvtProgBarWidget.h.
    QString includeFile() const override { return FName + QStringLiteral(".h"); }
    QIcon icon() const override { return {}; }
    bool isContainer() const override { return false; }
    // The new widget belongs to Parent; the entry keeps no pointer to it.
    QWidget* createWidget(QWidget* Parent) override { return new W(Parent); }
    bool isInitialized() const override { return FInitialized; }
    // Needs nothing from the form editor, so it only sets the flag that isInitialized() reports.
    void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
    QString domXml() const override { return FDomXml; }

private:
    QString FName, FTip, FDomXml;
    bool FInitialized = false;
};

// A Qt plugin exports a single root object, so this collection stands for both widgets. Its
// Q_OBJECT sits in a .cpp file, which is why the moc output is included at the end.
class KvtWidgetCollection final : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit KvtWidgetCollection(QObject* Parent = nullptr) : QObject(Parent)
    {
        // The template argument picks the class createWidget() builds, so it must agree with the
        // strings beside it.
        FWidgets.append(new WidgetEntry<KvtProgBarWidget>(
            QStringLiteral("KvtProgBarWidget"), QStringLiteral("A progress bar with a colour gradient"),
            // No geometry: a new bar takes its size hint, from the font.
            QStringLiteral("<ui language=\"c++\"><widget class=\"KvtProgBarWidget\" name=\"progBar\"/></ui>"), this));
        FWidgets.append(new WidgetEntry<KvtColSelWidget>(
            QStringLiteral("KvtColSelWidget"), QStringLiteral("A drop-down list of colours"),
            // A combo box to Designer; its items are its own, so Designer's item editor changes none.
            QStringLiteral("<ui language=\"c++\"><widget class=\"KvtColSelWidget\" name=\"colSel\"/>"
                           "<customwidgets><customwidget><class>KvtColSelWidget</class>"
                           "<extends>QComboBox</extends></customwidget></customwidgets></ui>"),
            this));
    }

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

private:
    // Filled once in the constructor; the pointers don't own, as the entries are children of this
    // object and die with it.
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};

} // namespace

#include "KvtDesignerPlugin.moc"
