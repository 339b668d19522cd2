// KvtColSelWidget: the selector's own QComboBox, filled from the start; the
// colour, the offered colours and the looks as properties; KColorCombo's
// signals; item texts that are the drawn names; the keyboard and the hint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFile>
#include <QHelpEvent>
#include <QListView>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolTip>
#include <QUiLoader>
#include <QVBoxLayout>

#include <Forms.h>
#include <KVT_Colsel.h>
#include <KVT_kvtcolors.h>
#include <KvtColSelWidget.h>

#include <functional>
#include <memory>

#include "ui_colsel_form.h"

namespace {

QColor rgb(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QStringList itemTexts(const QComboBox& Combo)
{
    QStringList out;
    for (int i = 0; i < Combo.count(); ++i)
        out << Combo.itemText(i);
    return out;
}

QStringList slotNames(const TColSel& Sel)
{
    QStringList out;
    for (int slot = 1; slot <= Sel.NumColors(); ++slot)
        out << QString::fromStdString(Sel.SlotName(slot));
    return out;
}

TEST(ColSelWidget, IsTheSelectorsOwnComboFilledFromTheStart)
{
    KvtColSelWidget w;
    QComboBox* combo = qobject_cast<QComboBox*>(&w);
    ASSERT_EQ(combo, &w);
    // One widget: whatever else it holds is the open list's popup.
    QWidget* popup = combo->view()->window();
    ASSERT_NE(popup, &w);
    for (QWidget* child : w.findChildren<QWidget*>())
        EXPECT_TRUE(child == popup || popup->isAncestorOf(child)) << child->metaObject()->className();
    EXPECT_TRUE(w.findChildren<QComboBox*>().isEmpty());

    EXPECT_EQ(combo->count(), 20);
    EXPECT_EQ(combo->model()->rowCount(), 20);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QString("clBlack"));
    EXPECT_EQ(itemTexts(*combo), slotNames(*w.selector()));
    EXPECT_EQ(w.color(), QColor(Qt::black));
    EXPECT_EQ(combo->itemData(9).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(combo->findData(QColor(Qt::blue)), 12);

    // The items are the selector's: QComboBox's editing calls change none.
    combo->addItem("extra");
    combo->insertItem(0, "first");
    combo->removeItem(3);
    combo->setItemText(0, "renamed");
    combo->clear();
    EXPECT_EQ(itemTexts(*combo), slotNames(*w.selector()));
    EXPECT_EQ(combo->currentIndex(), 0);

    // The hint leaves room for the widest name beside its swatch.
    int widest = 0;
    for (const QString& name : itemTexts(*combo))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(name));
    EXPECT_GE(w.sizeHint().width(), widest + w.colorBarWidth() + 6);
    EXPECT_EQ(w.sizePolicy().verticalPolicy(), QComboBox().sizePolicy().verticalPolicy());

    // A program's own setMaxVisibleItems holds while the selector changes its looks.
    combo->setMaxVisibleItems(5);
    w.setColorBarWidth(12);
    w.selector()->SetItemHeight(18);
    EXPECT_EQ(combo->maxVisibleItems(), 5);
    w.selector()->SetDropDownCount(11);
    EXPECT_EQ(combo->maxVisibleItems(), 11);
}

TEST(ColSelWidget, EnabledFollowsQtAndTheSelector)
{
    QWidget parent;
    auto* w = new KvtColSelWidget(&parent);
    w->setEnabled(false);
    EXPECT_FALSE(w->selector()->Enabled());
    w->setEnabled(true);
    EXPECT_TRUE(w->selector()->Enabled());
    // Disabled with its parent, it is enabled again with it.
    parent.setEnabled(false);
    EXPECT_FALSE(w->selector()->Enabled());
    parent.setEnabled(true);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->selector()->Enabled());
    // The selector disabled by a program disables the widget.
    w->selector()->SetEnabled(false);
    EXPECT_FALSE(w->isEnabled());
}

// Parent, geometry, visibility and life are Qt's: the selector's own writes
// of them leave the widget where its layout put it.
TEST(ColSelWidget, GeometryAndLifeAreQts)
{
    auto parent = std::make_unique<QWidget>();
    auto* w = new KvtColSelWidget(parent.get());
    w->setGeometry(30, 40, 150, 24);
    parent->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    w->selector()->SetBounds(0, 0, 60, 10);
    w->selector()->SetVisible(false);
    EXPECT_EQ(w->geometry(), QRect(30, 40, 150, 24));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), parent.get());
    // Resizing the widget resizes the selector.
    w->resize(170, 26);
    EXPECT_EQ(w->selector()->Width(), 170);
    EXPECT_EQ(w->selector()->Height(), 26);
    // The parent deletes it, selector and all.
    QPointer<KvtColSelWidget> watch(w);
    parent.reset();
    EXPECT_TRUE(watch.isNull());
}

// setColor from black selected: an offered colour selects its first item, one
// not offered goes into the selected item under the name drawn for it.
TEST(ColSelWidget, ColorGoesThroughSelColorAndTheItemTextIsTheDrawnName)
{
    struct Case {
        const char* what;
        QColor write;
        int index;
        const char* text;
        bool colorSignal;
        bool offerSignal;
    };
    const Case cases[] = {
        {"offered colour", QColor(255, 0, 0), 9, "clRed", true, false},
        {"same colour again", QColor(Qt::red), 9, "clRed", false, false},
        {"offered lower down", QColor(0, 255, 0), 10, "clLime", true, false},
        {"not offered: into the selected item", QColor(0x12, 0x34, 0x56), 10, "$00563412", true, true},
        {"now offered there", QColor(0x12, 0x34, 0x56), 10, "$00563412", false, false},
        {"invalid colour is ignored", QColor(), 10, "$00563412", false, false},
        {"first of two black items", QColor(Qt::black), 0, "clBlack", true, false},
    };
    KvtColSelWidget w;
    QSignalSpy changed(&w, &KvtColSelWidget::colorChanged);
    QSignalSpy offered(&w, &KvtColSelWidget::colorsChanged);
    QSignalSpy user(&w, qOverload<int>(&QComboBox::activated));
    QSignalSpy texts(&w, &QComboBox::currentTextChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changed.clear();
        offered.clear();
        if (c.write.isValid())
            w.setProperty("color", c.write);
        else
            w.setColor(c.write);
        EXPECT_EQ(w.currentIndex(), c.index);
        EXPECT_EQ(w.selector()->ItemIndex(), c.index);
        EXPECT_EQ(w.currentText(), QString(c.text));
        EXPECT_EQ(w.itemText(c.index), QString(c.text));
        EXPECT_EQ(QString::fromStdString(w.selector()->SlotName(c.index + 1)), QString(c.text));
        EXPECT_EQ(changed.count(), c.colorSignal ? 1 : 0);
        if (c.colorSignal) {
            EXPECT_EQ(changed[0][0].value<QColor>(), w.color());
        }
        EXPECT_EQ(offered.count(), c.offerSignal ? 1 : 0);
    }
    EXPECT_EQ(w.color(), QColor(Qt::black));
    EXPECT_EQ(w.colors()[10], QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(user.count(), 0); // a program's writes are no user's
    // The selected item renamed is a new current text.
    EXPECT_TRUE(texts.contains(QVariantList{QString("$00563412")}));
}

// The face's swatch centre, on the widget's own pixels.
QColor swatchCentre(KvtColSelWidget& W)
{
    QStyleOptionComboBox option;
    option.initFrom(&W);
    const QRect face = W.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &W);
    const QImage image = W.grab().toImage();
    return image.pixelColor(face.left() + 3 + W.colorBarWidth() / 2, face.center().y());
}

TEST(ColSelWidget, FaceDrawsTheSelectedSwatch)
{
    KvtColSelWidget w;
    w.resize(160, w.sizeHint().height());
    EXPECT_EQ(swatchCentre(w), QColor(Qt::black));
    w.setColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(swatchCentre(w), QColor(0x12, 0x34, 0x56));
    w.setCurrentIndex(9);
    EXPECT_EQ(swatchCentre(w), QColor(Qt::red));
    // Disabled, the swatch is a blank in the disabled group's button colour.
    w.setEnabled(false);
    EXPECT_EQ(swatchCentre(w), w.palette().color(QPalette::Disabled, QPalette::Button));
}

// QComboBox's own signals announce every new current item, as they do for a
// program's setCurrentIndex; activated stays a user's.
TEST(ColSelWidget, NewCurrentItemsAreAnnouncedAsQComboBoxDoes)
{
    struct Case {
        const char* what;
        std::function<void(KvtColSelWidget&)> act;
        int index; // the last index announced; -2: none
        const char* text;
    };
    const Case cases[] = {
        {"offered colour", [](KvtColSelWidget& w) { w.setColor(QColor(Qt::red)); }, 9, "clRed"},
        {"same colour", [](KvtColSelWidget& w) { w.setColor(QColor(Qt::red)); }, -2, nullptr},
        {"colour of its own renames", [](KvtColSelWidget& w) { w.setColor(QColor(1, 2, 3)); }, -2, "$00030201"},
        {"fewer colours", [](KvtColSelWidget& w) { w.setColorCount(5); }, 0, "clBlack"},
        {"other colours",
         [](KvtColSelWidget& w) {
             w.setColors({QColor(Qt::white), QColor(Qt::red)});
         },
         0, "clWhite"},
        {"by the selector", [](KvtColSelWidget& w) { w.selector()->SetSelColor(clRed); }, 1, "clRed"},
        {"by index", [](KvtColSelWidget& w) { w.setCurrentIndex(0); }, 0, "clWhite"},
    };
    KvtColSelWidget w;
    QSignalSpy indexes(&w, &QComboBox::currentIndexChanged);
    QSignalSpy texts(&w, &QComboBox::currentTextChanged);
    QSignalSpy user(&w, qOverload<int>(&QComboBox::activated));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        indexes.clear();
        texts.clear();
        c.act(w);
        if (c.index == -2) {
            EXPECT_TRUE(indexes.isEmpty());
        } else {
            ASSERT_FALSE(indexes.isEmpty());
            EXPECT_EQ(indexes.last()[0].toInt(), c.index);
            EXPECT_EQ(w.currentIndex(), c.index);
        }
        if (c.text == nullptr) {
            EXPECT_TRUE(texts.isEmpty());
        } else {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.last()[0].toString(), QString(c.text));
        }
    }
    EXPECT_TRUE(user.isEmpty());
}

TEST(ColSelWidget, SetCurrentIndexSelectsAsAProgramDoes)
{
    KvtColSelWidget w;
    int clicks = 0, changes = 0;
    w.selector()->SetOnClick([&](TObject*) { ++clicks; });
    w.selector()->SetOnChange([&](TObject*) { ++changes; });
    QSignalSpy changed(&w, &KvtColSelWidget::colorChanged);
    w.setCurrentIndex(10);
    EXPECT_EQ(w.selector()->SelColor(), clLime);
    EXPECT_EQ(w.color(), QColor(0, 255, 0));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QColor>(), QColor(0, 255, 0));
    // An index the selector does not offer is taken back.
    w.setCurrentIndex(-1);
    EXPECT_EQ(w.currentIndex(), 10);
    EXPECT_EQ(w.currentText(), QString("clLime"));
    EXPECT_EQ(w.selector()->SelColor(), clLime);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clicks + changes, 0);
}

TEST(ColSelWidget, ColorIsTheUserPropertyForMappersAndDelegates)
{
    KvtColSelWidget w;
    EXPECT_STREQ(w.metaObject()->userProperty().name(), "color");
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QColor(Qt::blue));
    model.setData(model.index(1, 0), QColor(0x80, 0x00, 0x80));
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.addMapping(&w, 0);
    mapper.toFirst();
    EXPECT_EQ(w.currentText(), QString("clBlue"));
    mapper.toNext();
    EXPECT_EQ(w.currentText(), QString("clPurple"));
    w.setCurrentIndex(2);
    mapper.submit();
    EXPECT_EQ(model.data(model.index(1, 0)).value<QColor>(), QColor(0, 0x80, 0));
}

TEST(ColSelWidget, ActivatedAndHighlightedCarryTheColours)
{
    KvtColSelWidget w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy activated(&w, qOverload<const QColor&>(&KvtColSelWidget::activated));
    QSignalSpy activatedIndex(&w, qOverload<int>(&QComboBox::activated));
    QSignalSpy highlighted(&w, qOverload<const QColor&>(&KvtColSelWidget::highlighted));
    QTest::keyClick(&w, Qt::Key_Down);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].value<QColor>(), QColor(0x80, 0, 0)); // slot 2, clMaroon
    ASSERT_EQ(activatedIndex.count(), 1);
    EXPECT_EQ(activatedIndex[0][0].toInt(), 1);

    w.showPopup();
    w.view()->setCurrentIndex(w.model()->index(9, 0));
    ASSERT_GE(highlighted.count(), 1);
    EXPECT_EQ(highlighted.last()[0].value<QColor>(), QColor(Qt::red));
    w.hidePopup();
    EXPECT_EQ(w.color(), QColor(0x80, 0, 0)); // highlighting chooses nothing
}

TEST(ColSelWidget, ColorsReadAndWriteTheOfferedSlots)
{
    KvtColSelWidget w;
    QList<QColor> standard;
    for (int i = 0; i < 20; ++i)
        standard << rgb(PredefinedColors[static_cast<std::size_t>(i)]);
    EXPECT_EQ(w.colors(), standard);

    QSignalSpy offered(&w, &KvtColSelWidget::colorsChanged);
    QSignalSpy counted(&w, &KvtColSelWidget::colorCountChanged);
    QSignalSpy changed(&w, &KvtColSelWidget::colorChanged);
    w.setColor(QColor(Qt::blue));
    changed.clear();

    // Invalid colours are left out; the selected colour stays selected.
    const QList<QColor> mine{QColor(0x12, 0x34, 0x56), QColor(), QColor(Qt::blue), QColor(0, 255, 0)};
    w.setColors(mine);
    const QList<QColor> kept{QColor(0x12, 0x34, 0x56), QColor(Qt::blue), QColor(0, 255, 0)};
    EXPECT_EQ(w.colors(), kept);
    EXPECT_EQ(itemTexts(w), (QStringList{"$00563412", "clBlue", "clLime"}));
    EXPECT_EQ(w.currentIndex(), 1);
    EXPECT_EQ(w.color(), QColor(Qt::blue));
    EXPECT_EQ(w.colorCount(), 3);
    EXPECT_EQ(offered.count(), 1);
    ASSERT_EQ(counted.count(), 1);
    EXPECT_EQ(counted[0][0].toInt(), 3);
    EXPECT_EQ(changed.count(), 0);

    // One not among them: the first is selected.
    w.setColors({QColor(Qt::white), QColor(Qt::yellow)});
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_EQ(w.color(), QColor(Qt::white));
    EXPECT_EQ(changed.count(), 1);

    // More than the 255 slots: the first 255 are offered.
    QList<QColor> many;
    for (int i = 0; i < 300; ++i)
        many << QColor(i % 256, i / 256, 7);
    w.setColors(many);
    EXPECT_EQ(w.colorCount(), 255);
    EXPECT_EQ(w.count(), 255);
    EXPECT_EQ(w.colors(), many.mid(0, 255));
    EXPECT_EQ(w.itemText(254), QString("$000700FE"));

    // An empty list offers the standard colours again, slots past them black.
    w.setColors({});
    EXPECT_EQ(w.colors(), standard);
    EXPECT_EQ(itemTexts(w).first(), QString("clBlack"));
    EXPECT_EQ(itemTexts(w).last(), QString("clMedGray"));
    w.setColorCount(50);
    EXPECT_EQ(w.itemText(47), QString("clBlack"));
    EXPECT_EQ(w.colors()[49], QColor(Qt::black));
}

// Each look a form designer shows: read back, announced once, unchanged and
// unannounced for the same value and for values the selector ignores.
TEST(ColSelWidget, LooksAreNotifyingProperties)
{
    struct Case {
        const char* property;
        QVariant write;
        QVariant ignored;
    };
    const Case cases[] = {
        {"colorCount", 30, 256},
        {"colorCount", 255, 0},
        {"colorBarWidth", 0, -1},
        {"colorBarWidth", 44, -5},
        {"backgroundColor", QColor(Qt::yellow), QColor()},
    };
    KvtColSelWidget w;
    const QMetaObject* meta = w.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_TRUE(meta->property(i).hasNotifySignal()) << meta->property(i).name();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
        ASSERT_TRUE(property.isValid());
        QSignalSpy spy(&w, property.notifySignal());
        ASSERT_TRUE(w.setProperty(c.property, c.write));
        EXPECT_EQ(w.property(c.property), c.write);
        EXPECT_EQ(spy.count(), 1);
        w.setProperty(c.property, c.write);
        w.setProperty(c.property, c.ignored);
        EXPECT_EQ(w.property(c.property), c.write);
        EXPECT_EQ(spy.count(), 1);
    }
    EXPECT_EQ(w.selector()->NumColors(), 255);
    EXPECT_EQ(w.selector()->ColorBarWidth(), 44);
    EXPECT_EQ(ColorToRGB(w.selector()->Color()), 0x00FFFF);
}

QStringList* capturedWarnings = nullptr;

void captureWarning(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtWarningMsg && capturedWarnings != nullptr && Message.startsWith("KvtColSelWidget"))
        capturedWarnings->append(Message);
}

// What the selector raises goes to paintError and, once per message, to
// qWarning: never to the application's handler, which shows a message box.
TEST(ColSelWidget, ErrorsAreASignalAndAWarning)
{
    int handled = 0;
    Application->SetOnException([&](TObject*, const Exception&) { ++handled; });
    KvtColSelWidget w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy errors(&w, &KvtColSelWidget::paintError);
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    w.selector()->SetOnChange([](TObject*) { throw EKVTError("Handler failed"); });
    QTest::keyClick(&w, Qt::Key_Down);
    QTest::keyClick(&w, Qt::Key_Down);
    EXPECT_EQ(errors.count(), 2);
    for (const QList<QVariant>& error : errors)
        EXPECT_EQ(error[0].toString(), QString("Handler failed"));
    EXPECT_EQ(warnings, QStringList{"KvtColSelWidget: Handler failed"});
    // Too wide to paint: refused, and said so.
    w.resize(TBitmap::MaxDimension + 1, w.height());
    (void)w.grab();
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last()[0].toString().contains(QString::number(TBitmap::MaxDimension + 1)))
        << errors.last()[0].toString().toStdString();
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(handled, 0);
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    Application->SetOnException(nullptr);
}

TEST(ColSelWidget, KeyboardAndFocusAsACombo)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QWidget;
    first->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(first);
    auto* w = new KvtColSelWidget;
    layout->addWidget(w);
    int enters = 0;
    w->selector()->SetOnEnter([&](TObject*) { ++enters; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w);
    EXPECT_EQ(enters, 1);

    int changes = 0;
    w->selector()->SetOnChange([&](TObject*) { ++changes; });
    QSignalSpy spy(w, &KvtColSelWidget::colorChanged);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(w->selector()->ItemIndex(), 1);
    EXPECT_EQ(w->selector()->SelColor(), w->selector()->SlotColor(2));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(spy.count(), 1);
    QTest::keyClick(w, Qt::Key_End);
    EXPECT_EQ(w->selector()->ItemIndex(), 19);
    EXPECT_EQ(w->currentText(), QString("clMedGray"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(changes, 2);
}

TEST(ColSelWidget, HintIsTheTooltip)
{
    KvtColSelWidget w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.selector()->SetHint("Pick the bar's colour");
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &help);
    EXPECT_EQ(QToolTip::text(), QString("Pick the bar's colour"));
    QToolTip::hideText();

    // No hint without ShowHint when hints do not come from the parent.
    // The widget's own tooltip then shows, and is kept.
    w.selector()->SetParentShowHint(false);
    w.setToolTip("Colours");
    QApplication::sendEvent(&w, &help);
    EXPECT_EQ(QToolTip::text(), QString("Colours"));
    w.selector()->SetShowHint(true);
    QApplication::sendEvent(&w, &help);
    EXPECT_EQ(QToolTip::text(), QString("Pick the bar's colour"));
    EXPECT_EQ(w.toolTip(), QString("Colours"));
    QToolTip::hideText();
}

QFile* openForm()
{
    auto* file = new QFile(QStringLiteral(KVT_SOURCE_DIR "/tests/widgets/colsel_form.ui"));
    EXPECT_TRUE(file->open(QIODevice::ReadOnly));
    return file;
}

// What the form sets, read by property name: the same for any copy of the class.
void expectFormValues(QComboBox* W)
{
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->property("colorCount").toInt(), 30);
    EXPECT_EQ(W->property("colorBarWidth").toInt(), 16);
    EXPECT_EQ(W->maxVisibleItems(), 12);
    EXPECT_EQ(W->property("color").value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(W->currentText(), QString("clYellow"));
    // The items the form lists, as Designer saves a combo box's, add none.
    EXPECT_EQ(W->count(), 30);
    EXPECT_EQ(W->itemText(0), QString("clBlack"));
}

TEST(ColSelWidget, FormLoadedThroughTheDesignerPlugin)
{
    QUiLoader loader;
    loader.addPluginPath(QStringLiteral(KVT_DESIGNER_PLUGIN_DIR));
    const std::unique_ptr<QFile> file(openForm());
    const std::unique_ptr<QWidget> form(loader.load(file.get()));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    // The plugin may hold its own copy of the class: reach it as a QComboBox.
    auto* w = form->findChild<QComboBox*>("colSel");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), "KvtColSelWidget");
    expectFormValues(w);
}

// A loader that makes this program's own selector, as an application does
// when it loads forms without the plugin.
class OwnWidgetsLoader final : public QUiLoader {
public:
    QWidget* createWidget(const QString& ClassName, QWidget* Parent, const QString& Name) override
    {
        if (ClassName != QLatin1String("KvtColSelWidget"))
            return QUiLoader::createWidget(ClassName, Parent, Name);
        auto* w = new KvtColSelWidget(Parent);
        w->setObjectName(Name);
        return w;
    }
};

TEST(ColSelWidget, FormLoadedWithTheProgramsOwnClass)
{
    OwnWidgetsLoader loader;
    const std::unique_ptr<QFile> file(openForm());
    const std::unique_ptr<QWidget> form(loader.load(file.get()));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    auto* w = form->findChild<KvtColSelWidget*>("colSel");
    ASSERT_NE(w, nullptr);
    expectFormValues(w);
}

TEST(ColSelWidget, UicFormSetsTheProperties)
{
    QWidget form;
    Ui::ColSelForm ui;
    ui.setupUi(&form);
    KvtColSelWidget* w = ui.colSel;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(form.findChild<KvtColSelWidget*>("colSel"), w);
    expectFormValues(w);
}

} // namespace
