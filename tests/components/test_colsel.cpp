// The colour selector: SelColor's search and replacement, NumColors, the
// item pixels, form loading order and a user's choice on the real widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <FormReader.h>
#include <Forms.h>
#include <KVT_Colsel.h>
#include <TypInfo.h>
#include <qt/QtWidgets.h>

#include "PixelMap.h"

using namespace kvt::test;

namespace {

// Draws items straight onto a bitmap through the selector's own canvas.
class TProbeColSel : public TColSel {
public:
    using TColSel::DrawItem;
    using TColSel::TColSel;
    using TCustomComboBox::BindCanvas;
    using TCustomComboBox::UnbindCanvas;
};

// Fixed system colours, so that matches do not depend on the running palette.
TColor fixedSysColor(int Index)
{
    switch (Index) {
    case 5: return clWhite;   // clWindow
    case 8: return clBlack;   // clWindowText
    case 15: return clSilver; // clBtnFace
    case 24: return 0xE1FFFF; // clInfoBk: no predefined colour has it
    default: return ClassicSysColor(Index);
    }
}

class ColSelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSysColorProvider(fixedSysColor);
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        makeSelector();
    }
    void TearDown() override
    {
        form.reset();
        SetSysColorProvider(nullptr);
    }
    // A selector made by program code, its OnClick and OnChange logged.
    void makeSelector()
    {
        delete sel;
        sel = new TProbeColSel(form.get());
        sel->SetParent(form.get());
        sel->SetBounds(10, 10, 145, 22);
        sel->SetOnClick([this](TObject*) { events.push_back("OnClick " + ColorToString(sel->SelColor())); });
        sel->SetOnChange([this](TObject*) { events.push_back("OnChange " + ColorToString(sel->SelColor())); });
        events.clear();
    }

    // The name slot Slot shows, read back by refilling the list (which
    // selects slot 1 again).
    std::string slotName(int Slot)
    {
        sel->SetNumColors(sel->NumColors());
        return sel->Items()->Strings(Slot - 1);
    }

    std::unique_ptr<TForm> form;
    TProbeColSel* sel = nullptr;
    std::vector<std::string> events;
};

// ---------------------------------------------------------------- SelColor

TEST_F(ColSelTest, SelColorSearchesTheOfferedSlotsElseReplacesTheSelectedOne)
{
    enum Handler { none, keep, rename };
    struct Row {
        const char* Name;
        int NumColors;
        std::vector<TColor> Before; // written first
        TColor Value;
        Handler OnName;
        int ItemIndex;
        TColor SelColor;
        std::string SlotName; // of the selected slot afterwards
        std::string Proposed; // what the handler was offered; empty: not called
    } rows[] = {
        {"FixedColourFound", 20, {}, clLime, keep, 10, clLime, "clLime", ""},
        {"SystemColourMatchesItsCurrentValue", 20, {}, clWindowText, keep, 0, clBlack, "clBlack", ""},
        {"LowestMatchingSlotWins", 47, {}, clBtnFace, keep, 8, clSilver, "clSilver", ""},
        {"LastOfferedSlotIsFound", 20, {}, clMedGray, keep, 19, clMedGray, "clMedGray", ""},
        {"NotFoundReplacesSelectedSlot", 20, {clLime}, 0x8F3E00, none, 10, 0x8F3E00, "$008F3E00", ""},
        {"HandlerSeesProposedName", 20, {clLime}, 0x8F3E00, keep, 10, 0x8F3E00, "$008F3E00", "$008F3E00"},
        {"HandlerRenames", 20, {clLime}, 0x8F3E00, rename, 10, 0x8F3E00, "Rust", "$008F3E00"},
        {"SystemColourStoredUnresolvedNamedByValue", 20, {}, clInfoBk, keep, 0, clInfoBk, "$00E1FFFF", "$00E1FFFF"},
        {"ReplacedColourIsFoundAgain", 20, {clLime, 0x8F3E00, clRed}, 0x8F3E00, keep, 10, 0x8F3E00, "$008F3E00", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        makeSelector();
        sel->SetNumColors(row.NumColors);
        for (TColor c : row.Before)
            sel->SetSelColor(c);
        std::vector<std::string> proposed;
        if (row.OnName != none)
            sel->SetOnColorNameChange([&](TObject* Sender, std::string& Name) {
                EXPECT_EQ(Sender, sel);
                proposed.push_back(Name);
                if (row.OnName == rename)
                    Name = "Rust";
            });
        const std::string itemBefore = sel->Items()->Strings(row.ItemIndex);
        events.clear();

        sel->SetSelColor(row.Value);

        EXPECT_EQ(sel->ItemIndex(), row.ItemIndex);
        EXPECT_EQ(sel->SelColor(), row.SelColor);
        EXPECT_EQ(proposed, row.Proposed.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.Proposed});
        EXPECT_EQ(events, std::vector<std::string>{});
        EXPECT_EQ(sel->Items()->Strings(row.ItemIndex), itemBefore); // the list is not refilled
        EXPECT_EQ(slotName(row.ItemIndex + 1), row.SlotName);
    }
}

// ---------------------------------------------------------------- NumColors, ColorBarWidth

TEST_F(ColSelTest, NumColorsOffersSlotsInOrderAndIgnoresValuesOutsideTheRange)
{
    // Made by program code: nothing offered until NumColors is written.
    EXPECT_EQ(sel->Items()->Count(), 0);
    EXPECT_EQ(sel->NumColors(), 20);
    EXPECT_EQ(sel->SelColor(), clBlack);

    sel->SetNumColors(20);
    ASSERT_EQ(sel->Items()->Count(), 20);
    EXPECT_EQ(sel->Items()->Strings(0), "clBlack");
    EXPECT_EQ(sel->Items()->Strings(19), "clMedGray");
    EXPECT_EQ(sel->ItemIndex(), 0);

    sel->SetSelColor(clLime);
    for (int ignored : {0, 256, -5}) {
        SCOPED_TRACE(ignored);
        sel->SetNumColors(ignored);
        EXPECT_EQ(sel->NumColors(), 20);
        EXPECT_EQ(sel->Items()->Count(), 20);
        EXPECT_EQ(sel->ItemIndex(), 10);
    }
    sel->SetNumColors(20); // the same value still resets the selection
    EXPECT_EQ(sel->ItemIndex(), 0);
    EXPECT_EQ(sel->SelColor(), clBlack);

    sel->SetNumColors(50);
    ASSERT_EQ(sel->Items()->Count(), 50);
    EXPECT_EQ(sel->Items()->Strings(46), "clWindowText");
    for (int i = 47; i < 50; ++i)
        EXPECT_EQ(sel->Items()->Strings(i), "clBlack");
    sel->SetNumColors(255);
    EXPECT_EQ(sel->Items()->Count(), 255);
    sel->SetNumColors(1);
    EXPECT_EQ(sel->Items()->Count(), 1);
    EXPECT_EQ(events, std::vector<std::string>{});

    sel->SetColorBarWidth(-1);
    EXPECT_EQ(sel->ColorBarWidth(), 30);
    sel->SetColorBarWidth(0);
    EXPECT_EQ(sel->ColorBarWidth(), 0);
}

TEST_F(ColSelTest, SlotsSurviveALowerNumColors)
{
    sel->SetNumColors(20);
    sel->SetSelColor(clNavy); // slot 5
    sel->SetSelColor(0x8F3E00);
    sel->SetNumColors(3);
    EXPECT_EQ(sel->Items()->Count(), 3);
    sel->SetSelColor(0x8F3E00); // not offered now: replaces slot 1
    EXPECT_EQ(sel->ItemIndex(), 0);

    sel->SetNumColors(20);
    EXPECT_EQ(sel->Items()->Strings(4), "$008F3E00");
    EXPECT_EQ(sel->Items()->Strings(0), "$008F3E00");
    sel->SetSelColor(0x8F3E00);
    EXPECT_EQ(sel->ItemIndex(), 0); // the lowest slot holding it
}

// A host selects a slot and writes slots as a program does: no events, no
// renaming handler, values outside the slots ignored.
TEST_F(ColSelTest, HostSelectsAndWritesSlotsWithoutEvents)
{
    int renames = 0;
    sel->SetOnColorNameChange([&](TObject*, std::string&) { ++renames; });
    sel->SetNumColors(20);
    for (const int ignored : {0, 21, -3})
        sel->SetSelSlot(ignored);
    EXPECT_EQ(sel->SelSlot(), 1);
    sel->SetSelSlot(11);
    EXPECT_EQ(sel->SelSlot(), 11);
    EXPECT_EQ(sel->ItemIndex(), 10);
    EXPECT_EQ(sel->SelColor(), clLime);

    sel->SetSlotColor(11, 0x8F3E00);
    sel->SetSlotColor(60, clWindow); // named by its current value, kept as it is
    for (const int ignored : {0, 256})
        sel->SetSlotColor(ignored, clRed);
    EXPECT_EQ(sel->SelColor(), 0x8F3E00);
    EXPECT_EQ(sel->SlotName(11), "$008F3E00");
    EXPECT_EQ(sel->SlotColor(60), clWindow);
    EXPECT_EQ(sel->SlotName(60), "clWhite");
    EXPECT_EQ(sel->SlotColor(1), clBlack);
    EXPECT_EQ(renames, 0);
    EXPECT_TRUE(events.empty());
}

// ---------------------------------------------------------------- item pixels

constexpr TColor sentinel = clFuchsia;

class ColSelDrawTest : public ColSelTest {
protected:
    // Item Index drawn into a W x H bitmap of sentinel pixels.
    std::unique_ptr<TBitmap> draw(int Index, const TRect& Item, int W, int H)
    {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(W, H);
        bitmap->Canvas()->Brush()->SetColor(sentinel);
        bitmap->Canvas()->FillRect(Rect(0, 0, W, H));
        sel->BindCanvas({bitmap->PixelData(), W, H, {0, 0}, {0, 0, W, H}});
        sel->DrawItem(Index, Item, {});
        sel->UnbindCanvas();
        return bitmap;
    }
    std::vector<std::string> map(const TBitmap& Bitmap) const
    {
        return pixelMap(
            Bitmap.Canvas(), 0, 0, Bitmap.Width(), Bitmap.Height(),
            {{sentinel, '.'}, {clBlack, 'K'}, {clLime, 'G'}, {clWhite, 'W'}, {clSilver, 'S'}, {clGray, 'D'}});
    }
    void SetUp() override
    {
        ColSelTest::SetUp();
        sel->SetNumColors(20);
        sel->SetColorBarWidth(6);
    }
};

// The item (2, 2)-(40, 12), slot 11 (clLime), a 6-pixel swatch. The map stops
// where the name's text begins (x = 2 + 3 + 6 + 3 = 14).
TEST_F(ColSelDrawTest, EnabledAndDisabledLooks)
{
    sel->SetEnabled(false);
    EXPECT_FALSE(sel->Enabled());
    // clang-format off
    EXPECT_PIXELS(map(*draw(10, Rect(2, 2, 40, 12), 14, 14)),
                  "..............",
                  ".SSSSSSSSSS...", // the band reaches one pixel beyond the item
                  ".SSSSSSSSSSSSS",
                  ".SSSSSSSSSSSSS",
                  ".SSSSDDDDDDSSS",
                  ".SSSSDSSSSDSSS",
                  ".SSSSDSSSSDSSS",
                  ".SSSSDSSSSDSSS",
                  ".SSSSDSSSSDSSS",
                  ".SSSSDDDDDDSSS",
                  ".SSSSSSSSSSSSS",
                  ".SSSSSSSSSSSSS",
                  ".SSSSSSSSSS...",
                  "..............");
    // clang-format on

    // Enabled again: the outline is the canvas pen, which the disabled look gave back.
    sel->SetEnabled(true);
    sel->Canvas()->Brush()->SetColor(clAqua);
    sel->Canvas()->Font()->SetColor(clTeal);
    // clang-format off
    EXPECT_PIXELS(map(*draw(10, Rect(2, 2, 40, 12), 14, 14)),
                  "..............",
                  "..............",
                  "...........WWW", // text rectangle: the selector's Color
                  "...........WWW",
                  ".....KKKKKKWWW",
                  ".....KGGGGKWWW",
                  ".....KGGGGKWWW",
                  ".....KGGGGKWWW",
                  ".....KGGGGKWWW",
                  ".....KKKKKKWWW",
                  "...........WWW",
                  "...........WWW",
                  "..............",
                  "..............");
    // clang-format on
    EXPECT_EQ(sel->Canvas()->Brush()->Color(), clAqua);
    EXPECT_EQ(sel->Canvas()->Font()->Color(), clTeal);
    EXPECT_EQ(sel->Canvas()->Pen()->Color(), clBlack);
}

TEST_F(ColSelDrawTest, NoSwatchWithColorBarWidthZero)
{
    sel->SetColorBarWidth(0);
    // clang-format off
    EXPECT_PIXELS(map(*draw(10, Rect(2, 2, 40, 12), 8, 14)),
                  "........",
                  "........",
                  ".....WWW", // the text begins 6 pixels right of the item's left edge
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  ".....WWW",
                  "........",
                  "........");
    // clang-format on
}

// The name in the text rectangle, against the same text drawn where it
// belongs: x = L + 3 + W + 3, y = T + (item height - text height) / 2
// truncated toward zero, in black on Color or grey on silver.
TEST_F(ColSelDrawTest, NameIsPlacedColouredAndClippedToTheTextRectangle)
{
    const std::string name = "clLime";
    TBitmap measure;
    measure.Canvas()->Font()->Assign(sel->Canvas()->Font());
    const int textHeight = measure.Canvas()->TextHeight(name);
    ASSERT_GT(textHeight, 4);

    struct Row {
        const char* Name;
        bool Enabled;
        int BarWidth;
        int ItemHeight; // relative to the text height
        int TextTop;    // relative to the item's top
    } rows[] = {
        {"TallerItemOddSpare", true, 6, textHeight + 3, 1},
        {"ShorterItemTruncatesTowardZero", true, 6, textHeight - 3, -1},
        {"DisabledLook", false, 6, textHeight + 4, 2},
        {"NoSwatch", true, 0, textHeight, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        sel->SetEnabled(row.Enabled);
        sel->SetColorBarWidth(row.BarWidth);
        const TRect item = Rect(2, 4, 60, 4 + row.ItemHeight);
        const int W = 64, H = 4 + row.ItemHeight + 4;
        const std::unique_ptr<TBitmap> drawn = draw(10, item, W, H);

        TBitmap expected;
        expected.SetSize(W, H);
        TCanvas* c = expected.Canvas();
        c->Brush()->SetColor(sentinel);
        c->FillRect(Rect(0, 0, W, H));
        c->Font()->Assign(sel->Canvas()->Font());
        c->Font()->SetColor(row.Enabled ? clBlack : clGray);
        c->Brush()->SetColor(row.Enabled ? clWhite : clSilver);
        const TRect textRect = Rect(item.Left + 3 + row.BarWidth, item.Top, item.Right, item.Bottom);
        c->TextRect(textRect, textRect.Left + 3, item.Top + row.TextTop, name);

        int inked = 0;
        for (int y = textRect.Top; y < textRect.Bottom; ++y)
            for (int x = textRect.Left; x < textRect.Right; ++x) {
                EXPECT_EQ(drawn->Canvas()->Pixels(x, y), c->Pixels(x, y)) << x << "," << y;
                inked += c->Pixels(x, y) != c->Brush()->Color();
            }
        EXPECT_GT(inked, 0); // the comparison saw text
    }
}

// The widest bar int allows runs off the item; at any item position the
// edges saturate instead of overflowing.
TEST_F(ColSelDrawTest, WidestColorBarRunsOffTheItem)
{
    sel->SetColorBarWidth(INT_MAX);
    EXPECT_EQ(sel->ColorBarWidth(), INT_MAX);
    for (bool enabled : {true, false}) {
        sel->SetEnabled(enabled);
        // clang-format off
        EXPECT_PIXELS(map(*draw(10, Rect(2, 2, 12, 9), 12, 10)),
                      "............",
                      enabled ? "............" : ".SSSSSSSSSSS",
                      enabled ? "............" : ".SSSSSSSSSSS",
                      enabled ? "............" : ".SSSSSSSSSSS",
                      enabled ? ".....KKKKKKK" : ".SSSSDDDDDDD", // the right edge lies at the end of int
                      enabled ? ".....KGGGGGG" : ".SSSSDSSSSSS",
                      enabled ? ".....KKKKKKK" : ".SSSSDDDDDDD",
                      enabled ? "............" : ".SSSSSSSSSSS",
                      enabled ? "............" : ".SSSSSSSSSSS",
                      enabled ? "............" : ".SSSSSSSSSSS");
        // clang-format on
        (void)draw(10, Rect(INT_MAX - 4, INT_MIN, INT_MAX, INT_MAX), 4, 4);
        (void)draw(10, Rect(INT_MIN, INT_MAX - 1, INT_MAX, INT_MAX), 4, 4);
    }
}

// A selector as tall as a stored definition may make it: the native face is
// refused with EOutOfResources instead of allocating an image of its height.
TEST_F(ColSelTest, TallSelectorFailsToPaintCleanly)
{
    sel->SetNumColors(20);
    sel->SetName("ColSel1");
    form->Show();
    for (int height : {4000000, INT_MAX}) {
        sel->SetBounds(10, 10, 145, height);
        std::vector<std::string> reported;
        Application->SetOnException([&](TObject* Sender, const Exception& E) {
            EXPECT_EQ(Sender, sel);
            reported.push_back(std::string(E.ClassName()) + ": " + E.Message());
        });
        (void)kvt::backend::WidgetOf(form->Native())->grab();
        Application->SetOnException(nullptr);
        EXPECT_EQ(reported,
                  std::vector<std::string>{"EOutOfResources: ColSel1 of 145 x " + std::to_string(height) +
                                           " pixels is too large to paint"});
    }
}

// The open list's selected item: the platform sets up white on the
// highlight; the selector draws its name in black on its own Color, so the
// name stays readable (it would vanish white on white otherwise).
TEST_F(ColSelDrawTest, SelectedItemInTheOpenListKeepsItsOwnColours)
{
    sel->SetColorBarWidth(6);
    const TRect item = Rect(0, 0, 60, 16);
    for (TOwnerDrawState state : {TOwnerDrawState{}, TOwnerDrawState{odSelected}}) {
        TBitmap bitmap;
        bitmap.SetSize(60, 16);
        sel->PaintItem({bitmap.PixelData(), 60, 16, {0, 0}, {0, 0, 60, 16}}, 10, item, state);
        TCanvas* c = bitmap.Canvas();
        EXPECT_EQ(c->Pixels(5, 8), clLime);  // the swatch
        EXPECT_EQ(c->Pixels(3, 8), clBlack); // its outline
        int ink = 0, other = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 9; x < 60; ++x) {
                const TColor p = c->Pixels(x, y);
                const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
                if (r != g || g != b)
                    ++other; // black text blended on white is grey
                else if (r < 0x80)
                    ++ink;
            }
        EXPECT_GT(ink, 10) << state.Contains(odSelected);
        EXPECT_EQ(other, 0) << state.Contains(odSelected);
    }
}

// Writing SelColor repaints the face at once, whether the colour was found
// (a new item) or placed in the selected slot (same item, new swatch).
TEST_F(ColSelTest, SelColorRepaintsTheFaceAtOnce)
{
    class TFaceCounter : public TColSel {
    public:
        using TColSel::TColSel;
        void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override
        {
            if (State.Contains(odComboBoxEdit))
                Faces.push_back(SlotColor(Index + 1));
            TColSel::DrawItem(Index, Rect, State);
        }
        std::vector<TColor> Faces;
    };
    auto* counted = new TFaceCounter(form.get());
    counted->SetParent(form.get());
    counted->SetBounds(10, 40, 145, 22);
    counted->SetNumColors(20);
    form->Show();
    QApplication::processEvents();
    for (TColor c : {TColor(clRed), TColor(0x8F3F00), TColor(clBlue)}) {
        counted->Faces.clear();
        counted->SetSelColor(c); // no event processing in between
        ASSERT_FALSE(counted->Faces.empty()) << ColorToString(c);
        EXPECT_EQ(counted->Faces.back(), c);
    }
}

// ---------------------------------------------------------------- loading

class TColSelTestForm : public TForm {
    KVT_CLASS(TColSelTestForm, TForm)
public:
    using TForm::TForm;
    void SelColorNameChange(TObject*, std::string& Name) { Names.push_back(Name); }
    std::vector<std::string> Names;
};

TEST_F(ColSelTest, StoredSelColorIsAppliedBeforeTheEventsAreBound)
{
    static const bool registered = [] {
        RegisterClassInfo(TClassTable<TColSelTestForm>()
                              .Creatable()
                              .Method("SelColorNameChange", &TColSelTestForm::SelColorNameChange)
                              .Done());
        return true;
    }();
    (void)registered;

    TColSelTestForm root(nullptr);
    ReadComponentText(R"(object ColSelForm: TColSelTestForm
  object ColSelMax: TColSel
    Left = 8
    Top = 8
    Width = 145
    Height = 22
    ColorBarWidth = 30
    Enabled = True
    NumColors = 20
    SelColor = clYellow
    OnColorNameChange = SelColorNameChange
  end
  object ColSelOwn: TColSel
    ColorBarWidth = 12
    Enabled = True
    NumColors = 20
    SelColor = $008F3E00
    OnColorNameChange = SelColorNameChange
  end
end)",
                      &root);
    auto* offered = dynamic_cast<TColSel*>(root.FindComponent("ColSelMax"));
    auto* own = dynamic_cast<TColSel*>(root.FindComponent("ColSelOwn"));
    ASSERT_NE(offered, nullptr);
    ASSERT_NE(own, nullptr);

    EXPECT_EQ(offered->ItemIndex(), 11);
    EXPECT_EQ(offered->SelColor(), clYellow);
    EXPECT_EQ(offered->Items()->Count(), 20);

    // Not offered: slot 1 took it, and Loaded's refill shows its name.
    EXPECT_EQ(own->ColorBarWidth(), 12);
    EXPECT_EQ(own->ItemIndex(), 0);
    EXPECT_EQ(own->SelColor(), 0x8F3E00);
    EXPECT_EQ(own->Items()->Strings(0), "$008F3E00");
    EXPECT_TRUE(root.Names.empty());

    own->SetSelColor(0x123456); // the handler is bound, only later than SelColor
    EXPECT_EQ(root.Names, std::vector<std::string>{"$00123456"});
}

// The combo box's list order, style, items and index are the selector's
// own business: a definition naming them is refused as for any unknown
// property, while the item height and the text are still read.
TEST_F(ColSelTest, DefinitionsCannotSetTheListsOrderStyleItemsOrIndex)
{
    struct Row {
        const char* Line;
        const char* Error; // empty: accepted
    } rows[] = {
        {"Sorted = True", "Line 4: Error reading ColSel1.Sorted: Property Sorted does not exist"},
        {"Style = csDropDown", "Line 4: Error reading ColSel1.Style: Property Style does not exist"},
        {"ItemIndex = 4", "Line 4: Error reading ColSel1.ItemIndex: Property ItemIndex does not exist"},
        {"Items.Strings = ('clRed')", "Line 4: Error reading ColSel1.Items.Strings: Property Items does not exist"},
        {"ItemHeight = 18", ""},
        {"Text = 'clRed'", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Line);
        TForm root(nullptr);
        const std::string text = std::string("object F: TForm\n  object ColSel1: TColSel\n    NumColors = 20\n    ") +
            row.Line + "\n  end\nend";
        try {
            ReadComponentText(text, &root);
            EXPECT_STREQ(row.Error, "");
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), row.Error);
        }
    }
    // A plain combo box still publishes them.
    EXPECT_NE(FindPropInfo(TCustomComboBox::StaticClass(), "Sorted"), nullptr);
    EXPECT_EQ(FindPropInfo(TColSel::StaticClass(), "sorted"), nullptr);
}

// ---------------------------------------------------------------- a user's choice

TEST_F(ColSelTest, UserSelectionUpdatesSelColorBeforeOnClickAndOnChange)
{
    sel->SetNumColors(20);
    sel->SetSelColor(clLime);
    form->Show();
    auto* widget = qobject_cast<QComboBox*>(kvt::backend::WidgetOf(sel->Native()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->currentIndex(), 10);

    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(sel->ItemIndex(), 11);
    EXPECT_EQ(events, (std::vector<std::string>{"OnClick clYellow", "OnChange clYellow"}));
}

} // namespace
