// The combo box: program writes that raise nothing, the index held while a
// definition is read, a user's choice on the real widget, and owner drawing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "FormReader.h"
#include "Forms.h"
#include "StdCtrlsCombo.h"
#include "TypInfo.h"
#include "qt/QtWidgets.h"

namespace {

struct DrawCall {
    int Index;
    TRect Rect;
    TOwnerDrawState State;
    TColor Brush;
    TColor FontColor;
};

// Logs Click, OnClick, OnChange and OnDropDown, and every item drawn; paints
// item i in the colour 0x010100 * (i + 1) so a screen pixel tells the item.
class TTestCombo : public TCustomComboBox {
    KVT_CLASS(TTestCombo, TCustomComboBox)
public:
    explicit TTestCombo(TComponent* AOwner) : TCustomComboBox(AOwner)
    {
        SetOnClick([this](TObject*) { Log.push_back("OnClick " + std::to_string(ItemIndex())); });
        SetOnChange([this](TObject*) { Log.push_back("OnChange " + std::to_string(ItemIndex())); });
        SetOnDropDown([this](TObject*) { Log.push_back("OnDropDown"); });
    }
    void Click() override
    {
        Log.push_back("Click " + std::to_string(ItemIndex()));
        TCustomComboBox::Click();
    }
    static TColor itemColor(int Index) { return 0x010100 * (Index + 1); }

    std::vector<std::string> Log;
    std::vector<DrawCall> Draws;

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override
    {
        Draws.push_back({Index, Rect, State, Canvas()->Brush()->Color(), Canvas()->Font()->Color()});
        Canvas()->Brush()->SetColor(itemColor(Index));
        Canvas()->FillRect(Rect);
    }
};

class TComboTestForm : public TForm {
    KVT_CLASS(TComboTestForm, TForm)
public:
    using TForm::TForm;
};

void registerTestClasses()
{
    RegisterClassInfo(TClassTable<TTestCombo>().Creatable().Done());
    RegisterClassInfo(TClassTable<TComboTestForm>().Creatable().Done());
}

QComboBox* widgetOf(TCustomComboBox* Combo)
{
    return qobject_cast<QComboBox*>(kvt::backend::WidgetOf(Combo->Native()));
}

class ComboBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = (registerTestClasses(), true);
        (void)registered;
    }
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(200);
        form->SetClientHeight(200);
        combo = new TTestCombo(form.get());
        combo->SetParent(form.get());
        combo->SetBounds(10, 10, 150, 22);
        for (const char* s : {"one", "two", "three", "four"})
            combo->Items()->Add(s);
    }

    std::unique_ptr<TForm> form;
    TTestCombo* combo = nullptr;
};

TEST_F(ComboBoxTest, ProgramWritesSelectWithoutEventsAndReachTheWidget)
{
    QComboBox* widget = widgetOf(combo);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->count(), 4);
    EXPECT_EQ(combo->ItemIndex(), -1);

    combo->SetItemIndex(2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(widget->currentIndex(), 2);
    combo->SetItemIndex(4); // past the end: nothing selected
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(widget->currentIndex(), -1);
    combo->SetItemIndex(1);
    combo->Items()->Add("five");
    EXPECT_EQ(widget->count(), 5);
    EXPECT_EQ(widget->currentIndex(), 1);

    combo->Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(widget->count(), 0);
    EXPECT_TRUE(combo->Log.empty());
}

TEST_F(ComboBoxTest, ItemIndexReadFromADefinitionWaitsForLoaded)
{
    TComboTestForm root(nullptr);
    // The index comes before the items it selects, so only a held value survives.
    ReadComponentText(R"(object ComboForm: TComboTestForm
  object Combo1: TTestCombo
    Style = csOwnerDrawFixed
    ItemIndex = 2
    DropDownCount = 5
    Items.Strings = (
      'red'
      'green'
      'blue')
  end
end)",
                      &root);
    auto* loaded = dynamic_cast<TTestCombo*>(root.FindComponent("Combo1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Style(), csOwnerDrawFixed);
    EXPECT_EQ(loaded->DropDownCount(), 5);
    EXPECT_EQ(loaded->ItemIndex(), 2);
    EXPECT_EQ(loaded->Text(), "blue");
    EXPECT_EQ(widgetOf(loaded)->currentIndex(), 2);
    EXPECT_TRUE(loaded->Log.empty());
}

TEST_F(ComboBoxTest, HeldIndexReadsBackWhileLoading)
{
    combo->BeginLoading();
    combo->SetItemIndex(9);
    EXPECT_EQ(combo->ItemIndex(), 9);
    combo->Items()->Add("five");
    combo->Loaded();
    EXPECT_EQ(combo->ItemIndex(), -1); // still past the end of five items
    EXPECT_TRUE(combo->Log.empty());
}

TEST_F(ComboBoxTest, UserSelectionRunsClickThenOnChange)
{
    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(0);
    form->Show();
    QComboBox* widget = widgetOf(combo);

    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Log, (std::vector<std::string>{"Click 1", "OnClick 1", "OnChange 1"}));

    // The mouse: open the list, click the last item.
    combo->Log.clear();
    widget->showPopup();
    QAbstractItemView* list = widget->view();
    ASSERT_TRUE(list->isVisible());
    const QRect last = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Log, (std::vector<std::string>{"OnDropDown", "Click 3", "OnClick 3", "OnChange 3"}));
}

TEST_F(ComboBoxTest, OwnerDrawnListAndFaceAreDrawnByDrawItem)
{
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(18);
    combo->SetItemIndex(2);
    form->Show();
    QComboBox* widget = widgetOf(combo);

    // The closed face shows the selected item.
    const QImage face = widget->grab().toImage();
    ASSERT_FALSE(combo->Draws.empty());
    const DrawCall faceCall = combo->Draws.back();
    EXPECT_EQ(faceCall.Index, 2);
    EXPECT_TRUE(faceCall.State.Contains(odComboBoxEdit));
    const QPoint faceMiddle((faceCall.Rect.Left + faceCall.Rect.Right) / 2,
                            (faceCall.Rect.Top + faceCall.Rect.Bottom) / 2);
    EXPECT_EQ(PixelToColor(face.pixel(faceMiddle)), TTestCombo::itemColor(2));

    // The open list: every item, in order, stacked at the fixed height.
    widget->showPopup();
    QAbstractItemView* list = widget->view();
    ASSERT_TRUE(list->isVisible());
    combo->Draws.clear();
    const QImage shown = list->viewport()->grab().toImage();
    std::vector<DrawCall> items;
    for (const DrawCall& c : combo->Draws)
        if (!c.State.Contains(odComboBoxEdit))
            items.push_back(c);
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DrawCall& c = items[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.Index, i);
        EXPECT_EQ(c.Rect.Height(), 18);
        EXPECT_EQ(c.Rect.Left, 0);
        EXPECT_EQ(c.Rect.Right, list->viewport()->width());
        if (i > 0) {
            EXPECT_EQ(c.Rect.Top, items[static_cast<std::size_t>(i - 1)].Rect.Bottom);
        }
        EXPECT_EQ(PixelToColor(shown.pixel(c.Rect.Left + 5, c.Rect.Top + 9)), TTestCombo::itemColor(i));
    }
    widget->hidePopup();
}

// The list drops below the face and shows DropDownCount rows, in every
// style: some would open a menu over the face that ignores the count.
TEST_F(ComboBoxTest, OpenListDropsBelowTheFaceWithDropDownCountRows)
{
    for (const TComboBoxStyle style : {csDropDownList, csOwnerDrawFixed}) {
        SCOPED_TRACE(static_cast<int>(style));
        combo->SetStyle(style);
        combo->SetItemHeight(18);
        combo->Items()->Clear();
        for (int i = 0; i < 20; ++i)
            combo->Items()->Add("item " + std::to_string(i));
        combo->SetDropDownCount(5);
        combo->SetItemIndex(10);
        form->Show();
        QComboBox* widget = widgetOf(combo);
        widget->showPopup();
        QAbstractItemView* list = widget->view();
        ASSERT_TRUE(list->isVisible());
        // Below the face's middle (a style may overlap its frame by a pixel).
        EXPECT_GE(list->window()->geometry().top(), widget->mapToGlobal(QPoint(0, widget->height() / 2)).y());
        const int row = list->visualRect(list->model()->index(0, 0)).height();
        ASSERT_GT(row, 0);
        EXPECT_EQ(list->viewport()->height() / row, 5);
        widget->hidePopup();
    }
}

// What the platform sets up around DrawItem: the brush and font colours for
// the state, the item erased first, a focus rectangle drawn over the result.
TEST_F(ComboBoxTest, PaintItemSetsUpTheCanvasAndDrawsTheFocusRectangle)
{
    combo->SetColor(clAqua);
    combo->Font()->SetColor(clMaroon);
    const TColor window = ColorToRGB(clAqua), highlight = ColorToRGB(clHighlight);

    struct Row {
        const char* Name;
        TOwnerDrawState State;
        TColor Brush, FontColor;
        bool Focus;
    } rows[] = {
        {"plain", {}, window, clMaroon, false},
        {"selected", {odSelected}, highlight, ColorToRGB(clHighlightText), false},
        {"focused", {odSelected, odFocused}, highlight, ColorToRGB(clHighlightText), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap bitmap;
        bitmap.SetSize(8, 5);
        TDrawTarget target{bitmap.PixelData(), 8, 5, {0, 0}, {0, 0, 8, 5}};
        combo->Draws.clear();
        combo->PaintItem(target, 1, Rect(1, 1, 7, 4), row.State);
        ASSERT_EQ(combo->Draws.size(), 1u);
        EXPECT_EQ(combo->Draws[0].Brush, row.Brush);
        EXPECT_EQ(combo->Draws[0].FontColor, row.FontColor);
        EXPECT_EQ(combo->Draws[0].Rect, Rect(1, 1, 7, 4));

        // The item is 0x020200; every other outline pixel inverted is 0xFDFDFF.
        TCanvas* c = bitmap.Canvas();
        std::string map;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 8; ++x) {
                const TColor p = c->Pixels(x, y);
                map += p == clWhite ? '.' : p == TTestCombo::itemColor(1) ? 'I' : p == 0xFDFDFF ? 'F' : '?';
            }
            map += '\n';
        }
        EXPECT_EQ(map,
                  row.Focus ? "........\n.FIFIFI.\n.IIIIIF.\n.FIFIFI.\n........\n"
                            : "........\n.IIIIII.\n.IIIIII.\n.IIIIII.\n........\n");
    }
    // Outside a paint the canvas has nothing to draw on.
    EXPECT_THROW(combo->Canvas()->FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

// On a target of device scale 2 the item and its focus rectangle cover 2 x 2 blocks.
TEST_F(ComboBoxTest, PaintItemAtDeviceScaleTwoDrawsBlocks)
{
    TBitmap one, two;
    two.SetScale(2);
    for (TBitmap* b : {&one, &two}) {
        b->SetSize(8, 5);
        TDrawTarget target{b->PixelData(), 8, 5, {0, 0}, {0, 0, 8, 5}, b->Scale()};
        combo->PaintItem(target, 1, Rect(1, 1, 7, 4), {odSelected, odFocused});
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(two.PixelData()[y * 16 + x], one.PixelData()[y / 2 * 8 + x / 2]) << x << "," << y;
}

} // namespace
