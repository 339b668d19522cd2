// The widgets as a screen reader meets them: it walks the window's tree,
// reads names, descriptions, values and relations, follows the focus and
// hears the events the widgets send. Qt sends events only while assistive
// technology listens: these run on an X display with an accessibility bus
// (tests/widgets/screen_reader.sh).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

namespace {

struct Heard {
    QAccessible::Event Type;
    QObject* Object;
};

std::vector<Heard>* listening = nullptr;

void hear(QAccessibleEvent* Event)
{
    if (listening != nullptr)
        listening->push_back({Event->type(), Event->object()});
}

// Every interface below Root, depth first, as a reader walks a window.
void walk(QAccessibleInterface* Root, std::vector<QAccessibleInterface*>& Out, int Depth = 0)
{
    if (Root == nullptr || Depth > 12)
        return;
    Out.push_back(Root);
    for (int i = 0; i < Root->childCount(); ++i)
        walk(Root->child(i), Out, Depth + 1);
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bridge to the bus comes up on the event loop.
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            GTEST_SKIP() << "no assistive technology bus";
        listening = &heard;
        QAccessible::installUpdateHandler(hear);
        auto* form = new QFormLayout(&window);
        progressLabel = new QLabel(QStringLiteral("&Download"));
        progressLabel->setBuddy(download);
        form->addRow(progressLabel, download);
        upload->setAccessibleName(QStringLiteral("Upload"));
        form->addRow(QStringLiteral("Up"), upload);
        colourLabel = new QLabel(QStringLiteral("Top &colour"));
        colourLabel->setBuddy(colour);
        form->addRow(colourLabel, colour);
        download->setValue(40);
        plain->addItem(QStringLiteral("clBlack"));
        plainLabel->setBuddy(plain);
        form->addRow(plainLabel, plain);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        listening = nullptr;
    }

    QAccessibleInterface* find(QObject* Object)
    {
        std::vector<QAccessibleInterface*> all;
        walk(QAccessible::queryAccessibleInterface(&window), all);
        for (QAccessibleInterface* a : all)
            if (a->object() == Object)
                return a;
        return nullptr;
    }
    int count(QAccessible::Event Type, QObject* Object) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.Type == Type && h.Object == Object;
        return n;
    }

    std::vector<Heard> heard;
    QWidget window;
    KvtProgBarWidget* download = new KvtProgBarWidget;
    KvtProgBarWidget* upload = new KvtProgBarWidget;
    KvtColSelWidget* colour = new KvtColSelWidget;
    QLabel* progressLabel = nullptr;
    QLabel* colourLabel = nullptr;
    // Qt's own combo box beside it, labelled the same way, to hold it against.
    QComboBox* plain = new QComboBox;
    QLabel* plainLabel = new QLabel(QStringLiteral("Other colour"));
};

TEST_F(ScreenReader, WalksNamesDescriptionsAndValues)
{
    // One interface a widget; each bar and the selector found by walking.
    std::vector<QAccessibleInterface*> all;
    walk(QAccessible::queryAccessibleInterface(&window), all);
    int bars = 0, combos = 0;
    for (QAccessibleInterface* a : all) {
        bars += a->role() == QAccessible::ProgressBar;
        combos += a->role() == QAccessible::ComboBox;
    }
    EXPECT_EQ(bars, 2);
    EXPECT_EQ(combos, 2);

    struct Row {
        QObject* Object;
        QAccessible::Role Role;
        const char* Name;
        const char* Description;
    };
    const Row rows[] = {
        {download, QAccessible::ProgressBar, "Download", "40"},
        {upload, QAccessible::ProgressBar, "Upload", "10"},
    };
    for (const Row& r : rows) {
        QAccessibleInterface* a = find(r.Object);
        ASSERT_NE(a, nullptr) << r.Name;
        EXPECT_EQ(a->role(), r.Role) << r.Name;
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), r.Name);
        EXPECT_EQ(a->text(QAccessible::Description).toStdString(), r.Description) << r.Name;
    }
    QAccessibleValueInterface* value = find(download)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 40.0);
    EXPECT_EQ(value->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100.0);
    // The name stays while the value moves; the description is what is shown.
    download->setValue(70);
    download->repaint();
    EXPECT_EQ(find(download)->text(QAccessible::Name), QStringLiteral("Download"));
    EXPECT_EQ(find(download)->text(QAccessible::Description), QStringLiteral("70"));
    // The selector reads as Qt's own combo box in its place does (on this
    // platform its name is the chosen item and the label is its relation);
    // the value is the drawn name of the chosen colour.
    QAccessibleInterface* selector = find(colour);
    QAccessibleInterface* qtCombo = find(plain);
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(qtCombo, nullptr);
    EXPECT_EQ(selector->role(), QAccessible::ComboBox);
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        EXPECT_EQ(selector->text(t), qtCombo->text(t)) << t;
    colour->setColor(Qt::red);
    EXPECT_EQ(selector->text(QAccessible::Value), QStringLiteral("clRed"));
    // A name given by the program is the widget's own, read where Qt's is.
    plain->addItem(QStringLiteral("clRed"));
    plain->setCurrentIndex(1);
    colour->setAccessibleName(QStringLiteral("Top"));
    plain->setAccessibleName(QStringLiteral("Top"));
    EXPECT_EQ(selector->text(QAccessible::Name), qtCombo->text(QAccessible::Name));
}

TEST_F(ScreenReader, LabelsAreRelatedToWhatTheyName)
{
    for (QWidget* labelled : std::vector<QWidget*>{download, colour}) {
        QAccessibleInterface* a = find(labelled);
        ASSERT_NE(a, nullptr);
        const auto relations = a->relations(QAccessible::Label);
        ASSERT_EQ(relations.size(), 1) << labelled->metaObject()->className();
        QObject* label = relations.first().first->object();
        EXPECT_EQ(label, labelled == download ? static_cast<QObject*>(progressLabel) : colourLabel);
    }
}

TEST_F(ScreenReader, FocusLandsOnTheSelectorItself)
{
    colour->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return colour->hasFocus(); }, 5000));
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    QAccessibleInterface* focused = root->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object(), colour);
    EXPECT_EQ(focused->role(), QAccessible::ComboBox);
    EXPECT_TRUE(focused->state().focused);
    ASSERT_EQ(focused->relations(QAccessible::Label).size(), 1);
    EXPECT_EQ(focused->relations(QAccessible::Label).first().first->text(QAccessible::Name),
              QStringLiteral("Top colour"));
    EXPECT_GE(count(QAccessible::Focus, colour), 1);
}

TEST_F(ScreenReader, HearsValueDescriptionAndNameChanges)
{
    QCoreApplication::processEvents();
    heard.clear();
    download->setValue(55);
    EXPECT_EQ(count(QAccessible::ValueChanged, download), 1);
    // The text shown changes with the paint that shows it.
    download->repaint();
    EXPECT_EQ(count(QAccessible::DescriptionChanged, download), 1);
    download->repaint();
    EXPECT_EQ(count(QAccessible::DescriptionChanged, download), 1);
    download->setTextFormat(QStringLiteral("%v of %m"));
    download->repaint();
    EXPECT_EQ(count(QAccessible::DescriptionChanged, download), 2);
    EXPECT_EQ(find(download)->text(QAccessible::Description), QStringLiteral("55 of 100"));
    upload->setAccessibleName(QStringLiteral("Upload speed"));
    EXPECT_EQ(count(QAccessible::NameChanged, upload), 1);
    // A write that changes nothing tells nothing.
    download->setValue(55);
    download->repaint();
    EXPECT_EQ(count(QAccessible::ValueChanged, download), 1);
    EXPECT_EQ(count(QAccessible::DescriptionChanged, download), 2);
}

} // namespace
