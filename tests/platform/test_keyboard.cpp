// Keyboard use of a dialog through the real widgets: Tab follows TabOrder
// and enters a radio group at its checked item, arrow keys move within a
// one-column group, and a focused scroll bar shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "qt/QtWidgets.h"

namespace {

QWidget* widgetOf(TWinControl* Control) { return kvt::backend::WidgetOf(Control->Native()); }

std::vector<QRadioButton*> buttonsOf(TRadioGroup* Group)
{
    const QList<QRadioButton*> list = widgetOf(Group)->findChildren<QRadioButton*>();
    return {list.begin(), list.end()};
}

// Made in an order other than their TabOrder.
constexpr const char* dialog = R"(object Dialog: TForm
  ClientWidth = 320
  ClientHeight = 240
  object Value: TScrollBar
    Left = 8
    Top = 8
    Width = 200
    Height = 16
    TabOrder = 2
  end
  object Mode: TRadioGroup
    Left = 8
    Top = 30
    Width = 145
    Height = 89
    Caption = ' Mode '
    ItemIndex = 1
    Items.Strings = (
      'first'
      'second'
      'third')
    TabOrder = 0
  end
  object Box: TCheckBox
    Left = 160
    Top = 30
    Caption = 'Box'
    TabOrder = 1
  end
  object Frames: TRadioGroup
    Left = 8
    Top = 124
    Width = 193
    Height = 73
    Caption = ' Frames '
    Columns = 2
    Items.Strings = (
      'a'
      'b'
      'c'
      'd')
    TabOrder = 4
  end
  object Button: TBitBtn
    Left = 210
    Top = 60
    Caption = 'Go'
    TabOrder = 3
  end
end)";

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        ReadComponentText(dialog, form.get());
        mode = dynamic_cast<TRadioGroup*>(form->FindComponent("Mode"));
        frames = dynamic_cast<TRadioGroup*>(form->FindComponent("Frames"));
        value = dynamic_cast<TScrollBar*>(form->FindComponent("Value"));
        ASSERT_TRUE(mode && frames && value);
        mode->SetOnClick([this](TObject*) { clicks.push_back(mode->ItemIndex()); });
        form->Show();
        window = widgetOf(form.get());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // What has the focus, by control name and item.
    std::string focused() const
    {
        QWidget* w = QApplication::focusWidget();
        for (int i = 0; i < form->ControlCount(); ++i) {
            auto* c = dynamic_cast<TWinControl*>(form->Controls(i));
            if (c == nullptr)
                continue;
            if (widgetOf(c) == w)
                return c->Name();
            if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
                const auto buttons = buttonsOf(group);
                for (std::size_t b = 0; b < buttons.size(); ++b)
                    if (buttons[b] == w)
                        return c->Name() + "." + std::to_string(b);
            }
        }
        return w == nullptr ? "nothing" : "another widget";
    }
    void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Key, Modifiers);
    }

    std::unique_ptr<TForm> form;
    TRadioGroup *mode = nullptr, *frames = nullptr;
    TScrollBar* value = nullptr;
    QWidget* window = nullptr;
    std::vector<int> clicks;
};

TEST_F(Keyboard, TabFollowsTabOrderAndEntersAGroupAtItsCheckedItem)
{
    widgetOf(value)->setFocus(Qt::TabFocusReason);
    std::vector<std::string> order{focused()};
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        order.push_back(focused());
    }
    // A group with nothing checked is entered at its first item.
    EXPECT_EQ(order, (std::vector<std::string>{"Value", "Button", "Frames.0", "Mode.1", "Box", "Value"}));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "Mode.1");

    // The checked item moves, and Tab follows it.
    frames->SetItemIndex(3);
    mode->SetItemIndex(2);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "Frames.3");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Mode.2");
    EXPECT_EQ(clicks, std::vector<int>{2}); // the program's own assignment, not the Tab key
}

TEST_F(Keyboard, ArrowKeysMoveAndSelectWithinAOneColumnGroup)
{
    buttonsOf(mode)[1]->setFocus(Qt::TabFocusReason);
    clicks.clear();
    struct Step {
        Qt::Key key;
        const char* focus;
        int itemIndex;
    } steps[] = {
        {Qt::Key_Down, "Mode.2", 2},  {Qt::Key_Down, "Mode.0", 0}, // round the end
        {Qt::Key_Up, "Mode.2", 2},    {Qt::Key_Left, "Mode.1", 1},
        {Qt::Key_Right, "Mode.2", 2}, {Qt::Key_Right, "Mode.0", 0},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focused(), s.focus) << s.key;
        EXPECT_EQ(mode->ItemIndex(), s.itemIndex) << s.key;
    }
    EXPECT_EQ(clicks, (std::vector<int>{2, 0, 2, 1, 2, 0})); // each move is a user's selection
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Box"); // the other items are no tab stops
}

// The scroll bar's own pixels with and without the focus: a frame appears.
TEST_F(Keyboard, FocusedScrollBarShowsAFrame)
{
    QWidget* bar = widgetOf(value);
    auto* button = dynamic_cast<TWinControl*>(form->FindComponent("Button"));
    ASSERT_NE(button, nullptr);
    widgetOf(button)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage plain = bar->grab().toImage();
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    const QImage focusedImage = bar->grab().toImage();
    ASSERT_EQ(plain.size(), focusedImage.size());
    int changedEdge = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const bool edge = x < 2 || y < 2 || x >= plain.width() - 2 || y >= plain.height() - 2;
            changedEdge += edge && plain.pixel(x, y) != focusedImage.pixel(x, y);
        }
    // Most of the outline changes all round.
    EXPECT_GT(changedEdge, plain.width() + plain.height());
}

} // namespace
