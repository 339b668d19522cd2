// The standard controls: when they raise their events (program assignments,
// user actions through the real widgets, stored definitions), the radio
// group's button layout, the open dialog's seam, and the label's size and
// painting on its form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ControlHost.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "qt/QtWidgets.h"

namespace {

// The cell of Text in Font, measured on a canvas of its own.
TSize textExtent(TFont* Font, const std::string& Text)
{
    // The bitmap gets no size because measuring needs only a canvas with the font set. Label tests
    // compare against this result, so their expected sizes follow whatever font the machine
    // resolves instead of fixed numbers.
    TBitmap bitmap;
    bitmap.Canvas()->SetFont(Font);
    return bitmap.Canvas()->TextExtent(Text);
}

// ---------------------------------------------------------------- scroll bar

// Records the position a handler sees at each OnChange.
struct ScrollRecorder {
    // Positions in the order the events came. An empty list therefore proves that no event was
    // raised at all.
    std::vector<int> Seen;
    // The handler keeps the recorder's address, so a recorder must not be copied or moved, and no
    // event may be raised after it is gone. Tests create it after their starting values are set,
    // which keeps the events of that setup out of Seen.
    explicit ScrollRecorder(TScrollBar* Bar)
    {
        Bar->SetOnChange([this, Bar](TObject* Sender) {
            EXPECT_EQ(Sender, Bar);
            Seen.push_back(Bar->Position());
        });
    }
};

// One table row. PageSize and Start are applied before recording begins, Assign is the single step
// under test, and Position and Seen are what must hold afterwards.
struct ScrollAssignCase {
    const char* Name;
    int PageSize;
    int Start;
    std::function<void(TScrollBar*)> Assign;
    int Position;
    std::vector<int> Seen;
};

TEST(ScrollBarEvents, ProgramAssignmentsRaiseOnChangeOnlyWhenPositionMoves)
{
    // The last reachable position is Max - PageSize + 1 when there is a page: with 0..100 and a
    // page of 10 it is 91, and with a page of 21 it is 80. SetParams takes position, minimum and
    // maximum together. Applied one by one, a maximum of 10 would first drag 50 to 10 and raise an
    // extra event before the 7.
    const std::vector<ScrollAssignCase> cases = {
        {"new position", 0, 0, [](TScrollBar* b) { b->SetPosition(30); }, 30, {30}},
        {"same position", 0, 40, [](TScrollBar* b) { b->SetPosition(40); }, 40, {}},
        {"above Max is clamped", 0, 0, [](TScrollBar* b) { b->SetPosition(500); }, 100, {100}},
        {"below Min at Min stays", 0, 0, [](TScrollBar* b) { b->SetPosition(-5); }, 0, {}},
        {"page caps the last position", 10, 0, [](TScrollBar* b) { b->SetPosition(100); }, 91, {91}},
        {"shrinking Max drags the position", 0, 80, [](TScrollBar* b) { b->SetMax(50); }, 50, {50}},
        {"raising Min drags the position", 0, 5, [](TScrollBar* b) { b->SetMin(20); }, 20, {20}},
        {"growing page drags the position", 0, 100, [](TScrollBar* b) { b->SetPageSize(21); }, 80, {80}},
        {"range change that keeps it", 0, 50, [](TScrollBar* b) { b->SetMax(500); }, 50, {}},
        {"SetParams moves it once", 0, 50, [](TScrollBar* b) { b->SetParams(7, 5, 10); }, 7, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new host for each row, so that no range, page or handler is carried over from the row
        // before.
        Host host;
        auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
        // The page goes in before the position because it limits which positions can be reached.
        bar->SetPageSize(c.PageSize);
        bar->SetPosition(c.Start);
        ScrollRecorder rec(bar);
        c.Assign(bar);
        EXPECT_EQ(bar->Position(), c.Position);
        EXPECT_EQ(rec.Seen, c.Seen);
        auto* qt = widgetOf<QScrollBar>(bar);
        EXPECT_EQ(qt->value(), bar->Position());
        EXPECT_EQ(qt->minimum(), bar->Min());
        // Qt's maximum is the last position the thumb can take, while Max also counts the page. A
        // page of 10 in 0..100 gives 91. Without a page the two are equal, and the + 1 must not be
        // applied or the widget would reach 101.
        EXPECT_EQ(qt->maximum(), bar->PageSize() > 0 ? bar->Max() - bar->PageSize() + 1 : bar->Max());
    }
}

TEST(ScrollBarEvents, RangeThatCannotHoldThePageIsRefused)
{
    Host host;
    auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
    bar->SetPosition(40);
    ScrollRecorder rec(bar);
    // Each call breaks the range in its own way: a maximum below Min 0, a minimum above Max 100, a
    // page of 102 where 0..100 has only 101 positions, and a minimum of 10 over a maximum of 5.
    EXPECT_THROW(bar->SetMax(-1), EInvalidOperation);
    EXPECT_THROW(bar->SetMin(101), EInvalidOperation);
    EXPECT_THROW(bar->SetPageSize(102), EInvalidOperation);
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
    // A refused call must leave all values as they were. This matters most for SetParams, which
    // has to check its three values before it stores the first of them.
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->PageSize(), 0);
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_TRUE(rec.Seen.empty());
}

// One row of user input: Start is assigned before recording, Act drives the Qt widget directly,
// and Seen lists the positions that the control's handler must report.
struct ScrollUserCase {
    const char* Name;
    int Start;
    std::function<void(QScrollBar*)> Act;
    std::vector<int> Seen;
};

TEST(ScrollBarEvents, EveryUserScrollRaisesOnChangeWithTheNewPosition)
{
    // A 200 x 16 horizontal bar over 0..100: arrows at both ends, the thumb near the middle at 50.
    const std::vector<ScrollUserCase> cases = {
        {"right arrow click",
         50,
         [](QScrollBar* q) {
             // Four pixels from the right end hits the arrow, and 8 is the middle of the 16 pixel
             // height.
             QTest::mouseClick(q, Qt::LeftButton, {}, {q->width() - 4, 8});
         },
         {51}},
        {"left arrow click",
         50,
         [](QScrollBar* q) {
             QTest::mouseClick(q, Qt::LeftButton, {}, {4, 8});
         },
         {49}},
        {"track click right of the thumb",
         50,
         [](QScrollBar* q) {
             // At a width of 200 this is x = 175, past the thumb but short of the arrow. The
             // result is 51 because the test sets no LargeChange and a page step here moves by
             // one, as the page key row also shows.
             QTest::mouseClick(q, Qt::LeftButton, {}, {q->width() * 7 / 8, 8});
         },
         {51}},
        {"track click left of the thumb",
         50,
         [](QScrollBar* q) {
             QTest::mouseClick(q, Qt::LeftButton, {}, {q->width() / 8, 8});
         },
         {49}},
        {"arrow key", 50, [](QScrollBar* q) { QTest::keyClick(q, Qt::Key_Right); }, {51}},
        {"page key", 50, [](QScrollBar* q) { QTest::keyClick(q, Qt::Key_PageDown); }, {51}},
        {"End key", 50, [](QScrollBar* q) { QTest::keyClick(q, Qt::Key_End); }, {100}},
        {"arrow key at the end", 100, [](QScrollBar* q) { QTest::keyClick(q, Qt::Key_Right); }, {}},
        {"action to the minimum", 50, [](QScrollBar* q) { q->triggerAction(QAbstractSlider::SliderToMinimum); }, {0}},
        {"thumb drag is followed step by step",
         50,
         [](QScrollBar* q) {
             // While the slider is held down, each new slider position counts as a step of the
             // drag. The repeated 60 moves nothing and so raises no event, and letting go at 70
             // adds none either, which leaves 55, 60, 70.
             q->setSliderDown(true);
             for (int p : {55, 60, 60, 70})
                 q->setSliderPosition(p);
             q->setSliderDown(false);
         },
         {55, 60, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Host host;
        auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
        bar->SetPosition(c.Start);
        ScrollRecorder rec(bar);
        auto* qt = widgetOf<QScrollBar>(bar);
        c.Act(qt);
        EXPECT_EQ(rec.Seen, c.Seen);
        // Input reaches the widget first, so this checks that the control took over the widget's
        // value, including in the row where nothing moved.
        EXPECT_EQ(bar->Position(), qt->value());
    }
}

TEST(ScrollBarEvents, HandlerAssignmentIsNotEchoedAndItsExceptionReachesTheApplication)
{
    Host host;
    auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
    auto* qt = widgetOf<QScrollBar>(bar);
    std::vector<int> seen;
    // A handler that snaps odd positions to the next even one.
    bar->SetOnChange([&](TObject*) {
        // Recording comes before the snap, so the list shows the nesting. The key moves 0 to 1,
        // the handler notes 1 and assigns 2, and that assignment runs the handler again, which
        // notes 2.
        seen.push_back(bar->Position());
        // The test for odd values also ends the recursion: the nested call sees an even position
        // and assigns nothing.
        if (bar->Position() % 2 != 0)
            bar->SetPosition(bar->Position() + 1);
    });
    QTest::keyClick(qt, Qt::Key_Right);
    // Exactly two entries show that writing the snapped value back to the widget does not return
    // as a further change.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(qt->value(), 2);

    std::vector<std::string> reported;
    // The exception is thrown inside Qt's event delivery. It must be caught there and handed to
    // Application with the bar as Sender, not travel on through Qt's code.
    Application->SetOnException([&](TObject* Sender, const Exception& E) {
        EXPECT_EQ(Sender, bar);
        reported.push_back(E.Message());
    });
    bar->SetOnChange([](TObject*) { throw EInvalidOperation("handler failed"); });
    QTest::keyClick(qt, Qt::Key_Right);
    // Application outlives this test, while the handler refers to local variables, so it has to be
    // removed before the test returns.
    Application->SetOnException(nullptr);
    EXPECT_EQ(reported, (std::vector<std::string>{"handler failed"}));
    // The move itself stands although the handler threw. The position goes from 2 to 3 and stays
    // odd, since the snapping handler has been replaced.
    EXPECT_EQ(bar->Position(), 3);
}

TEST(ScrollBarKind, VerticalTurnsTheWidgetAndSwapsTheSize)
{
    Host host;
    auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
    // Turning the bar exchanges width and height, 200 x 16 becoming 16 x 200, while Left and Top
    // stay at 10. The widget must receive the swapped geometry too.
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->Width(), 16);
    EXPECT_EQ(bar->Height(), 200);
    auto* qt = widgetOf<QScrollBar>(bar);
    EXPECT_EQ(qt->orientation(), Qt::Vertical);
    EXPECT_EQ(qt->geometry(), QRect(10, 10, 16, 200));
}

// ---------------------------------------------------------------- radio group

std::vector<QRadioButton*> buttonsOf(TRadioGroup* Group)
{
    // Callers take a button's place in this list as its item index. The pointers describe the
    // buttons as they are now, so the list is fetched again after the items change.
    const QList<QRadioButton*> list = widgetOf<QGroupBox>(Group)->findChildren<QRadioButton*>();
    return {list.begin(), list.end()};
}

// The checked buttons' indexes.
std::vector<int> checkedButtons(TRadioGroup* Group)
{
    // Collecting all checked buttons, not just the first, lets a comparison with a single index
    // also prove that no second button is checked.
    std::vector<int> checked;
    const auto buttons = buttonsOf(Group);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            checked.push_back(static_cast<int>(i));
    return checked;
}

// Records the ItemIndex a handler sees at each OnClick.
struct ClickRecorder {
    std::vector<int> Seen;
    // ItemIndex is read inside the handler, so the tests also show that the new index is already
    // in place when OnClick is raised. As with ScrollRecorder, the object must stay where it is
    // while events can come.
    explicit ClickRecorder(TRadioGroup* Group)
    {
        Group->SetOnClick([this, Group](TObject* Sender) {
            EXPECT_EQ(Sender, Group);
            Seen.push_back(Group->ItemIndex());
        });
    }
};

TRadioGroup* fourItemGroup(Host& H)
{
    // The index tests count on exactly four items: 3 is the last valid index, and larger ones are
    // expected to end there.
    auto* group = H.Add<TRadioGroup>(10, 10, 145, 89);
    group->SetCaption(" Direction ");
    group->Items()->SetItems({"upward", "downward", "leftward", "rightward"});
    return group;
}

// The group's frame and caption are the style's, as on a plain QGroupBox of
// the same size, font and title (its first paint included).
TEST(RadioGroupLook, FrameAndCaptionAsAPlainGroupBox)
{
    Host host;
    auto* qt = widgetOf<QGroupBox>(fourItemGroup(host));
    // The plain box takes over what affects the drawing: title, style, font, palette, alignment
    // and size. A property left out could make the pictures differ for a reason that has nothing
    // to do with the group.
    QGroupBox plain(qt->title());
    plain.setStyle(qt->style());
    plain.setFont(qt->font());
    plain.setPalette(qt->palette());
    plain.setAlignment(qt->alignment());
    plain.resize(qt->size());
    const auto alone = [](QWidget& W) { // without the buttons
        // The render flags leave out DrawChildren, which keeps the radio buttons out of the
        // picture. The transparent fill gives both images the same starting pixels.
        QImage image(W.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        W.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    const QImage ours = alone(*qt);
    const QImage expected = alone(plain);
    // Two empty pictures would compare equal, so the reference is first shown to contain
    // something.
    QImage blank(expected.size(), expected.format());
    blank.fill(Qt::transparent);
    EXPECT_NE(expected, blank) << "the plain group box drew nothing";
    EXPECT_EQ(ours, expected);
}

struct LayoutCase {
    int Items;
    int Columns;
    std::vector<std::pair<int, int>> Cells; // column and row of each item
};

TEST(RadioGroupLayout, ItemsFillTheFirstColumnTopToBottomFirst)
{
    // The number of rows is the item count divided by the columns, rounded up, and only the later
    // columns run short. Five items in two columns make three rows and leave two items for the
    // second column; seven in three leave one for the third.
    const std::vector<LayoutCase> cases = {
        {6, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        {5, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {4, 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {7, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Items) + " items in " + std::to_string(c.Columns) + " columns");
        Host host;
        // The height grows with the item count, from 113 for four items to 143 for seven, so that
        // even a single column has room.
        auto* group = host.Add<TRadioGroup>(10, 10, 193, 73 + 10 * c.Items);
        for (int i = 0; i < c.Items; ++i)
            group->Items()->Add("Item" + std::to_string(i));
        group->SetColumns(c.Columns);
        const auto buttons = buttonsOf(group);
        ASSERT_EQ(buttons.size(), c.Cells.size());
        // Column lefts and row tops as the items of the first row and column show them.
        std::vector<int> lefts(static_cast<std::size_t>(c.Columns), -1), tops(c.Cells.size(), -1);
        // A button's geometry is relative to the group box, so the box's own rect, which starts at
        // 0,0, is the one to compare with.
        const QRect inside = widgetOf<QGroupBox>(group)->rect();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const QRect r = buttons[i]->geometry();
            const auto [column, row] = c.Cells[i];
            EXPECT_TRUE(inside.contains(r)) << "item " << i;
            // The first item met in a column or row sets the expected edge and later ones must
            // match it. The value -1 marks an edge not yet seen, which works because buttons
            // inside the box have no negative coordinates.
            int& left = lefts[static_cast<std::size_t>(column)];
            int& top = tops[static_cast<std::size_t>(row)];
            if (left < 0)
                left = r.left();
            if (top < 0)
                top = r.top();
            EXPECT_EQ(r.left(), left) << "item " << i << " stands in column " << column;
            EXPECT_EQ(r.top(), top) << "item " << i << " stands in row " << row;
            if (row > 0) {
                // Items run down a column, so with row > 0 the previous index is the button
                // directly above. QRect's bottom() is the last row inside the rectangle, hence the
                // + 1 for the first free one.
                EXPECT_GE(r.top(), buttons[i - 1]->geometry().bottom() + 1) << "item " << i << " below the one before";
            }
            if (column > 0) {
                // Going back by the row and one more gives the last item of the column before. In
                // the six item case, item 4 stands in row 1, and 4 - 1 - 1 = 2 is the bottom of
                // the first column.
                EXPECT_GE(r.left(), buttons[i - static_cast<std::size_t>(row) - 1]->geometry().right() + 1)
                    << "item " << i << " right of the column before";
            }
        }
    }
}

struct ItemIndexCase {
    const char* Name;
    int Start;
    int Assign;
    int ItemIndex;
    std::vector<int> Seen;
};

TEST(RadioGroupEvents, ProgramAssignmentRaisesOnClickOnlyForAnotherItem)
{
    // Only arriving at another item counts as a click. Clearing the selection is silent, and an
    // index is clamped before it is compared: 9 becomes 3, which raises an event coming from 1 but
    // none when 3 is already selected.
    const std::vector<ItemIndexCase> cases = {
        {"none to an item", -1, 2, 2, {2}},
        {"item to another", 1, 3, 3, {3}},
        {"the current item", 2, 2, 2, {}},
        {"an item to none", 2, -1, -1, {}},
        {"below -1 means none", 2, -7, -1, {}},
        {"beyond the last is the last", 1, 9, 3, {3}},
        {"beyond the last while on the last", 3, 9, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Host host;
        auto* group = fourItemGroup(host);
        group->SetItemIndex(c.Start);
        ClickRecorder rec(group);
        group->SetItemIndex(c.Assign);
        EXPECT_EQ(group->ItemIndex(), c.ItemIndex);
        EXPECT_EQ(rec.Seen, c.Seen);
        // The buttons must agree with ItemIndex: none checked for -1, otherwise that one alone.
        EXPECT_EQ(checkedButtons(group), c.ItemIndex < 0 ? std::vector<int>{} : std::vector<int>{c.ItemIndex});
    }
}

TEST(RadioGroupEvents, UserClickOnAnotherItemRaisesOnClickOnce)
{
    Host host;
    auto* group = fourItemGroup(host);
    group->SetItemIndex(3);
    ClickRecorder rec(group);
    // Taking the buttons once is enough here because the item list does not change during the
    // test.
    const auto buttons = buttonsOf(group);
    // The indicator sits at the button's left end.
    auto click = [&](int Index) {
        QRadioButton* b = buttons[static_cast<std::size_t>(Index)];
        QTest::mouseClick(b, Qt::LeftButton, {}, {6, b->height() / 2});
    };
    click(1);
    EXPECT_EQ(rec.Seen, std::vector<int>{1});
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(checkedButtons(group), std::vector<int>{1});

    // This click must leave no entry, which the next check proves: only 1 and 0 are recorded after
    // three clicks.
    click(1); // already selected
    click(0);
    EXPECT_EQ(rec.Seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(checkedButtons(group), std::vector<int>{0});
}

TEST(RadioGroupEvents, ShorterItemListTakesTheSelectionSilently)
{
    Host host;
    auto* group = fourItemGroup(host);
    group->SetItemIndex(3);
    ClickRecorder rec(group);
    // Index 3 no longer exists in a list of two, so the selection falls back to the last item, 1.
    // With no items left it becomes -1. Neither change raises OnClick.
    group->Items()->SetItems({"one", "two"});
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(checkedButtons(group), std::vector<int>{1});
    group->Items()->Clear();
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_TRUE(rec.Seen.empty());
}

// Every item is a native button: a list longer than a group can hold is
// refused, from code and from a stored definition, and the buttons stay.
TEST(RadioGroupEvents, MoreItemsThanButtonsAreRefused)
{
    Host host;
    auto* group = fourItemGroup(host);
    // The refusal message starts with the component's name, so the name must be set for the text
    // to match.
    group->SetName("RG1");
    group->SetItemIndex(2);
    // One item over the limit. After the refusal, pop_back brings the list to exactly 10000, which
    // must be accepted, so both sides of the limit are covered.
    std::vector<std::string> many(TRadioGroup::MaxButtons + 1, "x");
    try {
        group->Items()->SetItems(many);
        ADD_FAILURE() << "a list of " << many.size() << " items was taken";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "RG1: 10001 items are more than the 10000 buttons a radio group can hold");
    }
    // The old buttons and the selection survive, so the count must be checked before the existing
    // items are given up.
    EXPECT_EQ(checkedButtons(group), std::vector<int>{2});
    many.pop_back();
    group->Items()->SetItems(many);
    EXPECT_EQ(group->ItemIndex(), 2);
}

// ---------------------------------------------------------------- check box

struct CheckAssignCase {
    const char* Name;
    TCheckBoxState Start;
    // The one step that runs with the handler attached. Start is assigned before that, so its own
    // change is not counted in Clicks.
    std::function<void(TCheckBox*)> Assign;
    TCheckBoxState State;
    int Clicks;
};

TEST(CheckBoxEvents, ProgramAssignmentRaisesOnClickOnlyWhenTheStateChanges)
{
    // What counts is the three-valued state, not Checked. A grayed box already reports Checked as
    // false, yet SetChecked(false) moves it to cbUnchecked and raises one click.
    const std::vector<CheckAssignCase> cases = {
        {"check", cbUnchecked, [](TCheckBox* b) { b->SetChecked(true); }, cbChecked, 1},
        {"uncheck", cbChecked, [](TCheckBox* b) { b->SetChecked(false); }, cbUnchecked, 1},
        {"check when checked", cbChecked, [](TCheckBox* b) { b->SetChecked(true); }, cbChecked, 0},
        {"uncheck when unchecked", cbUnchecked, [](TCheckBox* b) { b->SetChecked(false); }, cbUnchecked, 0},
        {"gray", cbUnchecked, [](TCheckBox* b) { b->SetState(cbGrayed); }, cbGrayed, 1},
        {"check when grayed", cbGrayed, [](TCheckBox* b) { b->SetChecked(true); }, cbChecked, 1},
        {"uncheck when grayed", cbGrayed, [](TCheckBox* b) { b->SetChecked(false); }, cbUnchecked, 1},
        {"same state", cbGrayed, [](TCheckBox* b) { b->SetState(cbGrayed); }, cbGrayed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Host host;
        auto* box = host.Add<TCheckBox>(10, 10, 137, 17);
        box->SetState(c.Start);
        int clicks = 0;
        box->SetOnClick([&](TObject*) { ++clicks; });
        c.Assign(box);
        EXPECT_EQ(box->State(), c.State);
        EXPECT_EQ(box->Checked(), c.State == cbChecked);
        EXPECT_EQ(clicks, c.Clicks);
        const Qt::CheckState expected = c.State == cbChecked ? Qt::Checked
            : c.State == cbGrayed                            ? Qt::PartiallyChecked
                                                             : Qt::Unchecked;
        EXPECT_EQ(widgetOf<QCheckBox>(box)->checkState(), expected);
    }
}

struct CheckUserCase {
    const char* Name;
    bool AllowGrayed;
    TCheckBoxState Start;
    std::vector<TCheckBoxState> AfterEachClick;
};

TEST(CheckBoxEvents, EachUserClickMovesToTheNextStateAndRaisesOnClick)
{
    // With AllowGrayed a click goes from unchecked to grayed, then checked, then back. Without it
    // the program may still set cbGrayed, but the first click leaves that state for checked and
    // further clicks only switch between the other two.
    const std::vector<CheckUserCase> cases = {
        {"two states", false, cbUnchecked, {cbChecked, cbUnchecked, cbChecked}},
        {"three states", true, cbUnchecked, {cbGrayed, cbChecked, cbUnchecked}},
        {"grayed by the program, not allowed to the user", false, cbGrayed, {cbChecked, cbUnchecked, cbChecked}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Host host;
        auto* box = host.Add<TCheckBox>(10, 10, 137, 17);
        box->SetCaption("Show Gradient");
        box->SetAllowGrayed(c.AllowGrayed);
        box->SetState(c.Start);
        std::vector<TCheckBoxState> seen;
        // The state is read during the event, so the handler must already see the state that the
        // click led to.
        box->SetOnClick([&](TObject*) { seen.push_back(box->State()); });
        auto* qt = widgetOf<QCheckBox>(box);
        for (std::size_t i = 0; i < c.AfterEachClick.size(); ++i)
            QTest::mouseClick(qt, Qt::LeftButton, {}, {6, qt->height() / 2});
        EXPECT_EQ(seen, c.AfterEachClick);
    }
}

// ---------------------------------------------------------------- buttons

TEST(ButtonEvents, UserClickAndKeyRaiseOnClick)
{
    Host host;
    auto* button = host.Add<TBitBtn>(10, 10, 145, 25);
    button->SetCaption("Load Bkgnd Image");
    auto* qt = widgetOf<QPushButton>(button);
    EXPECT_EQ(qt->text(), "Load Bkgnd Image");
    int clicks = 0;
    button->SetOnClick([&](TObject* Sender) {
        EXPECT_EQ(Sender, button);
        ++clicks;
    });
    // Without a position the click lands in the middle of the widget. Together with the space key
    // that makes two clicks, and the count must stay at 2 once the button is disabled.
    QTest::mouseClick(qt, Qt::LeftButton);
    QTest::keyClick(qt, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    button->SetEnabled(false);
    QTest::mouseClick(qt, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

// ---------------------------------------------------------------- stored definitions

class TStdCtrlsTestForm : public TForm {
    KVT_CLASS(TStdCtrlsTestForm, TForm)
public:
    explicit TStdCtrlsTestForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<std::string> Calls;
    // The cast is unchecked, so this handler may only be bound to events whose Sender is a
    // component. Names are noted in call order, which lets one list check several controls.
    void Noted(TObject* Sender) { Calls.push_back(static_cast<TComponent*>(Sender)->Name()); }
};

void registerTestForm()
{
    // The static initializer runs once per process, so each test can call this function without
    // registering the class twice.
    static const bool done = [] {
        // The definition text refers to handlers by name. "Noted" is the string that lines such as
        // OnChange = Noted are matched against.
        RegisterClassInfo(
            TClassTable<TStdCtrlsTestForm>().Creatable().Method("Noted", &TStdCtrlsTestForm::Noted).Done());
        return true;
    }();
    (void)done;
}

template <typename T>
T* find(TComponent* Root, const char* Name)
{
    // A component of another type gives null as well, so the failure names the component that was
    // asked for in either case.
    auto* c = dynamic_cast<T*>(Root->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

// Handlers bound before the values, and values in an order that a control
// must hold until its definition is complete.
constexpr const char* storedControls = R"(object Form1: TStdCtrlsTestForm
  ClientWidth = 320
  ClientHeight = 240
  object Bar: TScrollBar
    Left = 8
    Top = 8
    Width = 200
    Height = 16
    OnChange = Noted
    Position = 350
    Max = 500
    LargeChange = 10
  end
  object Group: TRadioGroup
    Left = 8
    Top = 30
    Width = 145
    Height = 89
    OnClick = Noted
    Caption = ' Gradient Mode '
    ItemIndex = 2
    Items.Strings = (
      'cgmCover'
      'cgmStretch'
      'cgmMove')
  end
  object Box: TCheckBox
    Left = 160
    Top = 30
    OnClick = Noted
    Caption = 'Show Gradient'
    Checked = True
    State = cbChecked
  end
  object Button: TBitBtn
    Left = 160
    Top = 60
    Caption = 'No Bkgnd Image'
    OnClick = Noted
  end
  object Fixed: TLabel
    Left = 8
    Top = 130
    Width = 121
    Height = 16
    Caption = 'Progress Bar Value'
    AutoSize = False
    Alignment = taRightJustify
  end
  object Sized: TLabel
    Left = 8
    Top = 150
    Width = 108
    Height = 16
    Caption = 'Background Color'
  end
  object OpenDialog1: TOpenDialog
    Left = 8
    Top = 16
  end
end
)";

TEST(StoredDefinition, ControlsTakeTheirValuesWithoutRaisingEvents)
{
    registerTestForm();
    TStdCtrlsTestForm form(nullptr);
    // The text stores Position = 350 before Max = 500 and ItemIndex = 2 before the items. Applied
    // at once, the position would be clamped to the default maximum of 100 and the index would
    // find no items, so both have to wait until the control is complete.
    ReadComponentText(storedControls, &form);
    // The handlers are already bound when the values arrive, so an empty list shows that loading
    // itself keeps the events quiet.
    EXPECT_TRUE(form.Calls.empty());

    auto* bar = find<TScrollBar>(&form, "Bar");
    EXPECT_EQ(bar->Max(), 500);
    EXPECT_EQ(bar->Position(), 350);
    EXPECT_EQ(bar->LargeChange(), 10);
    auto* qtBar = widgetOf<QScrollBar>(bar);
    EXPECT_EQ(qtBar->maximum(), 500);
    EXPECT_EQ(qtBar->value(), 350);
    // LargeChange becomes the widget's page step. PageSize is not stored and stays 0, which is why
    // the widget's maximum above is the full 500.
    EXPECT_EQ(qtBar->pageStep(), 10);

    auto* group = find<TRadioGroup>(&form, "Group");
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(checkedButtons(group), std::vector<int>{2});
    EXPECT_EQ(widgetOf<QGroupBox>(group)->title(), " Gradient Mode ");
    EXPECT_EQ(buttonsOf(group)[1]->text(), "cgmStretch");

    auto* box = find<TCheckBox>(&form, "Box");
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(widgetOf<QCheckBox>(box)->checkState(), Qt::Checked);
    EXPECT_EQ(widgetOf<QCheckBox>(box)->text(), "Show Gradient");
    EXPECT_EQ(widgetOf<QPushButton>(find<TBitBtn>(&form, "Button"))->text(), "No Bkgnd Image");

    auto* dialog = find<TOpenDialog>(&form, "OpenDialog1");
    EXPECT_EQ(dialog->Left(), 8);
    EXPECT_EQ(dialog->Top(), 16);

    // AutoSize off keeps the stored size; on, the label fits its text once loaded.
    auto* fixed = find<TLabel>(&form, "Fixed");
    EXPECT_EQ(fixed->BoundsRect(), Bounds(8, 130, 121, 16));
    auto* sized = find<TLabel>(&form, "Sized");
    const TSize text = textExtent(sized->Font(), "Background Color");
    // Guards the next check: a font that measured nothing would let an empty label pass.
    EXPECT_GT(text.cx, 0);
    EXPECT_EQ(sized->BoundsRect(), Bounds(8, 150, text.cx, text.cy));

    // The bindings work once loading is over.
    bar->SetPosition(1);
    // Each assignment differs from the loaded value (350 to 1, item 2 to item 0, checked to
    // unchecked), since assigning the same value would raise nothing. The button has no such value
    // and needs a real click.
    group->SetItemIndex(0);
    box->SetChecked(false);
    QTest::mouseClick(widgetOf<QPushButton>(find<TBitBtn>(&form, "Button")), Qt::LeftButton);
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"Bar", "Group", "Box", "Button"}));
}

TEST(StoredDefinition, ScrollBarRangeIsCheckedWhenLoaded)
{
    registerTestForm();
    TStdCtrlsTestForm form(nullptr);
    // A page of 20 fits the default range 0..100 but not the loaded 0..10 with its 11 positions.
    // The check therefore has to use the complete definition, and the failure arrives as the
    // reader's EReadError, not as the EInvalidOperation that the setters raise.
    EXPECT_THROW(ReadComponentText("object Form1: TStdCtrlsTestForm\n"
                                   "  object Bar: TScrollBar\n    Max = 10\n    PageSize = 20\n  end\nend\n",
                                   &form),
                 EReadError);
}

// ---------------------------------------------------------------- open dialog

struct RunnerReset {
    // The runner is shared by all open dialogs and here refers to a test's local variables.
    // Resetting it in a destructor removes it on every way out of the test.
    ~RunnerReset() { SetOpenDialogRunner(nullptr); }
};

TEST(OpenDialog, ExecuteRunsThroughTheReplaceableRunner)
{
    RunnerReset reset;
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Pick");
    dialog.SetFileName("old.bmp");
    std::vector<std::string> offered;
    bool confirm = true;
    // FileName comes in as the dialog's current name and goes out as the choice. The dialog takes
    // it over only when the runner returns true, so the "ignored" written on cancelling must not
    // appear.
    SetOpenDialogRunner([&](TOpenDialog& Shown, std::string& FileName) {
        EXPECT_EQ(&Shown, &dialog);
        offered.push_back(Shown.Title() + ":" + FileName);
        if (confirm)
            FileName = "/images/new.bmp";
        else
            FileName = "ignored";
        return confirm;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/images/new.bmp");
    confirm = false;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/images/new.bmp");
    // The second entry shows that a confirmed name is offered again at the next Execute.
    EXPECT_EQ(offered, (std::vector<std::string>{"Pick:old.bmp", "Pick:/images/new.bmp"}));
}

TEST(OpenDialog, FilterBecomesToolkitNameFilters)
{
    // A filter alternates descriptions and masks, separated by bars. Semicolons between masks
    // become spaces and the pairs are joined with two semicolons. A pair with empty masks is
    // dropped, as is a last description without masks, while an empty description is replaced by
    // its masks. Parentheses already in a description are kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Bitmaps|*.bmp", "Bitmaps (*.bmp)"},
        {"Bitmaps (*.bmp;*.dib)|*.bmp; *.dib|All files|*.*", "Bitmaps (*.bmp;*.dib) (*.bmp *.dib);;All files (*.*)"},
        {"No masks||Text|*.txt", "Text (*.txt)"},
        {"|*.log", "*.log (*.log)"},
        {"Odd description left over|*.a|dangling", "Odd description left over (*.a)"},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(kvt::backend::FileDialogNameFilters(filter), expected) << filter;
}

// ---------------------------------------------------------------- label

TEST(LabelAutoSize, FollowsCaptionAndFontAndKeepsTheRightEdgeWhenRightJustified)
{
    Host host;
    auto* label = host.Add<TLabel>(100, 20, 10, 10);
    label->SetCaption("Margins");
    const TSize margins = textExtent(label->Font(), "Margins");
    ASSERT_GT(margins.cx, 0);
    EXPECT_EQ(label->BoundsRect(), Bounds(100, 20, margins.cx, margins.cy));

    // The font object is changed directly, not through the label, so the label has to learn of the
    // change from its font to resize.
    label->Font()->SetHeight(-26);
    const TSize big = textExtent(label->Font(), "Margins");
    EXPECT_GT(big.cx, margins.cx);
    EXPECT_EQ(label->BoundsRect(), Bounds(100, 20, big.cx, big.cy));

    label->SetAlignment(taRightJustify);
    // From here on the right edge is the fixed one: a shorter caption moves Left and leaves Right
    // where it was.
    const int right = label->BoundsRect().Right;
    label->SetCaption("M");
    EXPECT_EQ(label->BoundsRect().Right, right);
    EXPECT_LT(label->Width(), big.cx);

    label->SetCaption("");
    EXPECT_GT(label->Height(), 0) << "an empty caption keeps one line";

    label->SetAutoSize(false);
    // With AutoSize off a longer caption must change neither the edge nor the width, which is
    // still below that of the earlier big text.
    label->SetCaption("Much longer caption than before");
    EXPECT_EQ(label->BoundsRect().Right, right);
    EXPECT_LT(label->Width(), big.cx);
}

// Columns of Area (surface coordinates) holding pixels of colour Ink.
std::vector<int> inkColumns(TCustomForm* Form, const TRect& Area, TColor Ink)
{
    // Columns are gathered from left to right and each at most once, so front() and back() are the
    // outer edges of the ink. Only exact matches count; a pixel blended with the background is not
    // ink.
    std::vector<int> columns;
    TCanvas* surface = Form->Surface()->Canvas();
    for (int x = Area.Left; x < Area.Right; ++x)
        for (int y = Area.Top; y < Area.Bottom; ++y)
            if (surface->Pixels(x, y) == Ink) {
                columns.push_back(x);
                break;
            }
    return columns;
}

int countColor(TCustomForm* Form, const TRect& Area, TColor Color)
{
    // Right and Bottom are exclusive, so a full match equals Width() * Height(). Each comparison
    // adds 0 or 1.
    int n = 0;
    for (int x = Area.Left; x < Area.Right; ++x)
        for (int y = Area.Top; y < Area.Bottom; ++y)
            n += Form->Surface()->Canvas()->Pixels(x, y) == Color;
    return n;
}

TEST(LabelPaint, BackgroundFollowsTheParentColourUntilGivenItsOwn)
{
    Host host;
    auto* label = host.Add<TLabel>(10, 10, 50, 16);
    // Without this the label would shrink to fit its caption instead of keeping the 50 x 16 area
    // whose 800 pixels are counted below.
    label->SetAutoSize(false);
    EXPECT_TRUE(label->ParentColor()) << "parenting keeps ParentColor";
    EXPECT_EQ(label->Color(), clBtnFace);
    const TRect area = label->BoundsRect();
    const int total = area.Width() * area.Height();

    host.Form->SetColor(clTeal);
    // The pixels are read from the form's surface, so the form must be painted after each change
    // and before counting.
    host.Form->Update();
    EXPECT_EQ(countColor(host.Form.get(), area, clTeal), total);

    label->SetColor(clRed);
    EXPECT_FALSE(label->ParentColor());
    // The form takes a third colour, so a label still following it would show olive instead of
    // red.
    host.Form->SetColor(clOlive);
    host.Form->Update();
    EXPECT_EQ(countColor(host.Form.get(), area, clRed), total);
}

TEST(LabelPaint, FillsItsRectAndPlacesTheCaptionByAlignment)
{
    Host host;
    host.Form->SetColor(clSilver);
    auto* label = host.Add<TLabel>(20, 30, 120, 20);
    label->SetAutoSize(false);
    label->SetColor(clYellow);
    label->Font()->SetColor(clNavy);
    label->Font()->SetHeight(-16);
    label->SetCaption("WWW");
    const TRect area = label->BoundsRect();
    // Two pixels more on each side, 124 x 24 = 2976 in all. Less the label's 2400 this leaves 576
    // pixels that must keep the form's silver, which shows any painting beyond the label.
    const TRect around = Rect(area.Left - 2, area.Top - 2, area.Right + 2, area.Bottom + 2);
    const int textWidth = textExtent(label->Font(), "WWW").cx;
    ASSERT_GT(textWidth, 0);

    struct Case {
        TAlignment Alignment;
        int InkLeft; // where the caption's cell starts, relative to the label
    };
    // The expected start comes from the measured width. A text 48 wide would start at 0, at (120 -
    // 48) / 2 = 36 and at 120 - 48 = 72.
    for (const Case& c :
         {Case{taLeftJustify, 0}, Case{taCenter, (120 - textWidth) / 2}, Case{taRightJustify, 120 - textWidth}}) {
        SCOPED_TRACE(GetEnumName(c.Alignment));
        label->SetAlignment(c.Alignment);
        host.Form->Update();
        const std::vector<int> ink = inkColumns(host.Form.get(), area, clNavy);
        // This must stop the test on an empty list, since front() and back() below need at least
        // one element.
        ASSERT_FALSE(ink.empty());
        // Glyphs may start or end a pixel or two inside their cell.
        EXPECT_NEAR(ink.front() - area.Left, c.InkLeft, 2);
        // back() is the last inked column itself, so + 1 turns it into the exclusive right edge
        // that InkLeft + textWidth describes.
        EXPECT_NEAR(ink.back() + 1 - area.Left, c.InkLeft + textWidth, 2);
        const int total = area.Width() * area.Height();
        EXPECT_GT(countColor(host.Form.get(), area, clYellow), total / 2) << "filled with its colour";
        EXPECT_EQ(countColor(host.Form.get(), around, clSilver), around.Width() * around.Height() - total)
            << "nothing outside its rect";
    }

    // Transparent drops only the fill. The label's yellow disappears although Color is still set,
    // the form's silver shows through, and the caption is drawn as before.
    label->SetTransparent(true);
    host.Form->Update();
    EXPECT_EQ(countColor(host.Form.get(), area, clYellow), 0);
    EXPECT_GT(countColor(host.Form.get(), area, clSilver), 0);
    EXPECT_FALSE(inkColumns(host.Form.get(), area, clNavy).empty());
}

} // namespace
