// What assistive technology finds in the demo window: its five bars, and its
// scroll bars named by the labels beside them or by the margin each sets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include <Forms.h>
#include <KVT_ProgBar.h>

#include "mainfrm.h"
#include "qt/QtWidgets.h"

namespace {

namespace fs = std::filesystem;

class MainFormAccessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kvt_a11y_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::copy_file(fs::path(KVT_SOURCE_DIR) / "app" / "bakgnd.bmp", folder / "bakgnd.bmp",
                      fs::copy_options::overwrite_existing);
        previous = fs::current_path();
        fs::current_path(folder);
        Application->CreateForm(Form1);
        Form1->Show();
        QApplication::processEvents();
        root = QAccessible::queryAccessibleInterface(kvt::backend::WidgetOf(Form1->Native()));
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    fs::path folder, previous;
    QAccessibleInterface* root = nullptr;
};

TEST_F(MainFormAccessibility, FiveBarsInTheTree)
{
    std::vector<QAccessibleInterface*> bars;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), root);
        EXPECT_EQ(root->indexOfChild(child), i);
        if (child->role() == QAccessible::ProgressBar)
            bars.push_back(child);
    }
    ASSERT_EQ(bars.size(), 5u);
    // Each bar as it stands: its bounds, its value and range, its shown text.
    const TProgBar* pbar1 = Form1->PBar1;
    QAccessibleInterface* first =
        root->childAt(root->rect().left() + pbar1->Left() + 10, root->rect().top() + pbar1->Top() + 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ProgressBar);
    EXPECT_EQ(first->rect().size(), QSize(pbar1->Width(), pbar1->Height()));
    ASSERT_NE(first->valueInterface(), nullptr);
    EXPECT_EQ(first->valueInterface()->currentValue().toDouble(), pbar1->Value());
    EXPECT_EQ(first->valueInterface()->minimumValue().toDouble(), pbar1->Min());
    EXPECT_EQ(first->valueInterface()->maximumValue().toDouble(), pbar1->Max());
    // Named as a Qt widget is (no label stands beside it), described by its text.
    EXPECT_EQ(first->text(QAccessible::Description).toStdString(), pbar1->ValueText());
    EXPECT_TRUE(first->text(QAccessible::Name).isEmpty());
    // A label is named by its caption and describes nothing more.
    const TLabel* label = Form1->Label2;
    QAccessibleInterface* caption =
        root->childAt(root->rect().left() + label->Left() + 2, root->rect().top() + label->Top() + 2);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->role(), QAccessible::StaticText);
    EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("Progress Bar Value"));
    EXPECT_TRUE(caption->text(QAccessible::Description).isEmpty());

    // The same interface answers until the bar goes, then it is no longer valid.
    EXPECT_EQ(root->childAt(root->rect().left() + pbar1->Left() + 10, root->rect().top() + pbar1->Top() + 10), first);
    Form1->PBar1->SetValue(33);
    EXPECT_EQ(first->valueInterface()->currentValue().toDouble(), 33.0);
    const QAccessible::Id id = QAccessible::uniqueId(first);
    delete Form1->PBar1;
    Form1->PBar1 = nullptr;
    QAccessibleInterface* gone = QAccessible::accessibleInterface(id);
    EXPECT_TRUE(gone == nullptr || !gone->isValid());
    int left = 0;
    for (int i = 0; i < root->childCount(); ++i)
        left += root->child(i)->role() == QAccessible::ProgressBar;
    EXPECT_EQ(left, 4);
}

// A screen reader walking the window, reading every name and value, runs
// no bar's OnShowValue: each bar is named by the text its last paint drew.
TEST_F(MainFormAccessibility, WalkingTheTreeRunsNoHandler)
{
    TProgBar* pbar1 = Form1->PBar1;
    int calls = 0;
    const TBeforeShowValueEvent shown = pbar1->OnShowValue();
    ASSERT_TRUE(shown);
    pbar1->SetOnShowValue([&](TObject* Sender, std::string& Text) {
        ++calls;
        shown(Sender, Text);
    });
    pbar1->SetValue(57);
    ASSERT_EQ(calls, 1);
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* A, int Depth) {
        if (A == nullptr || Depth > 8)
            return;
        (void)A->text(QAccessible::Name);
        (void)A->text(QAccessible::Value);
        (void)A->text(QAccessible::Description);
        if (QAccessibleValueInterface* value = A->valueInterface())
            (void)value->currentValue();
        for (int i = 0; i < A->childCount(); ++i)
            walk(A->child(i), Depth + 1);
    };
    for (int round = 0; round < 5; ++round)
        walk(root, 0);
    EXPECT_EQ(calls, 1);
    QAccessibleInterface* first =
        root->childAt(root->rect().left() + pbar1->Left() + 10, root->rect().top() + pbar1->Top() + 10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Description).toStdString(), pbar1->ValueText());
    EXPECT_NE(pbar1->ValueText().find("57"), std::string::npos);
}

TEST_F(MainFormAccessibility, ScrollBarsNamedByTheirLabels)
{
    std::map<TScrollBar*, std::string> expected = {
        {Form1->ScrollBar1, "Progress Bar Value"}, {Form1->SBarTextAngle, "Rotation Angle"},
        {Form1->SBarMarginTop, "Top margin"},      {Form1->SBarMarginBottom, "Bottom margin"},
        {Form1->SBarMarginLeft, "Left margin"},    {Form1->SBarMarginRight, "Right margin"},
    };
    (void)root->childCount();
    for (const auto& [bar, name] : expected) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(kvt::backend::WidgetOf(bar->Native()));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::ScrollBar);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), name) << bar->Name();
    }
    // A name given by the program is kept; a label's new caption follows.
    QWidget* angle = kvt::backend::WidgetOf(Form1->SBarTextAngle->Native());
    angle->setAccessibleName("Angle of the text");
    Form1->Label2->SetCaption("Value");
    (void)root->childCount();
    EXPECT_EQ(angle->accessibleName(), QString("Angle of the text"));
    EXPECT_EQ(kvt::backend::WidgetOf(Form1->ScrollBar1->Native())->accessibleName(), QString("Value"));
}

} // namespace
