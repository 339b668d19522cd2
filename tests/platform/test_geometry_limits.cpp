// Sizes, coordinates and ranges at the ends of int: saturating geometry,
// font sizes, scroll bar ranges Qt cannot hold, and windowed controls too
// large to paint. Run under the sanitizer build, any overflow aborts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ControlHost.h"
#include "FormReader.h"
#include "Forms.h"
#include "SafeInt.h"
#include "StdCtrls.h"
#include "StdCtrlsCombo.h"
#include "qt/QtWidgets.h"

namespace {

// Collects what reaches the application's exception handler while it lives.
struct ReportedErrors {
    std::vector<std::string> Messages;
    std::vector<std::string> Classes;
    ReportedErrors()
    {
        Application->SetOnException([this](TObject*, const Exception& E) {
            Messages.push_back(E.Message());
            Classes.push_back(E.ClassName());
        });
    }
    ~ReportedErrors() { Application->SetOnException(nullptr); }
};

// ---------------------------------------------------------------- arithmetic

TEST(SaturatingGeometry, ResultsStopAtTheEndsOfIntAndAreExactInside)
{
    using namespace kvt;
    struct Row {
        int Got, Want;
    };
    const Row rows[] = {
        {SatAdd(INT_MAX, 1), INT_MAX},
        {SatAdd(INT_MIN, -1), INT_MIN},
        {SatAdd(INT_MAX, INT_MIN), -1},
        {SatAdd(100, 23), 123},
        {SatSub(INT_MIN, 1), INT_MIN},
        {SatSub(INT_MAX, INT_MIN), INT_MAX},
        {SatSub(-5, 7), -12},
        {SatMul(INT_MIN, -1), INT_MAX},
        {SatMul(65536, 65536), INT_MAX},
        {SatMul(-65536, 65536), INT_MIN},
        {SatMul(-300, 7), -2100},
        {SatNeg(INT_MIN), INT_MAX},
        {SatNeg(INT_MAX), -INT_MAX},
        {SatInt(1LL << 40), INT_MAX},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].Got, rows[i].Want) << "row " << i;

    EXPECT_EQ(Bounds(INT_MAX - 5, INT_MIN, INT_MAX, INT_MAX), Rect(INT_MAX - 5, INT_MIN, INT_MAX, -1));
    EXPECT_EQ(Bounds(10, 20, 30, 40), Rect(10, 20, 40, 60));
    EXPECT_EQ(Rect(INT_MIN, INT_MIN, INT_MAX, 0).Width(), INT_MAX);
    EXPECT_EQ(Rect(INT_MIN, INT_MIN, INT_MAX, 0).Height(), INT_MAX);
}

TEST(RectangleAlgebra, NormalizeIntersectOffset)
{
    struct Row {
        TRect Got, Want;
    };
    const Row rows[] = {
        {Rect(5, 9, 1, 2).Normalized(), Rect(1, 2, 5, 9)},
        {Rect(1, 9, 5, 2).Normalized(), Rect(1, 2, 5, 9)},
        {Rect(1, 2, 5, 9).Normalized(), Rect(1, 2, 5, 9)},
        {Rect(0, 0, 10, 10).Intersected(Rect(4, -3, 20, 6)), Rect(4, 0, 10, 6)},
        {Rect(4, -3, 20, 6).Intersected(Rect(0, 0, 10, 10)), Rect(4, 0, 10, 6)},
        // Touching edges share no pixel; any empty result is the empty rectangle at (0, 0).
        {Rect(0, 0, 10, 10).Intersected(Rect(10, 0, 20, 10)), TRect{}},
        {Rect(3, 3, 8, 8).Intersected(Rect(5, 9, 7, 12)), TRect{}},
        {Rect(5, 5, 1, 1).Intersected(Rect(0, 0, 10, 10)), TRect{}},
        {Rect(1, 2, 3, 4).Offset(10, -20), Rect(11, -18, 13, -16)},
        {Rect(INT_MAX - 1, INT_MIN + 1, INT_MAX, 0).Offset(5, -5), Rect(INT_MAX, INT_MIN, INT_MAX, -5)},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].Got, rows[i].Want) << "row " << i;
    EXPECT_TRUE(Rect(3, 3, 3, 9).IsEmpty());
    EXPECT_TRUE(Rect(3, 9, 8, 3).IsEmpty());
    EXPECT_FALSE(Rect(3, 3, 4, 4).IsEmpty());
}

// Every kind of control placed, sized and painted at the ends of int: the
// form's paint, its invalidation and the native geometry all hold.
TEST(SaturatingGeometry, ControlsAtTheEndsOfIntPaintAndPlaceTheirWidgets)
{
    struct Row {
        int Left, Top, Width, Height;
    };
    const Row rows[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, INT_MIN},
        {INT_MAX - 1, -1, 2, INT_MAX},
    };
    for (const Row& r : rows) {
        Host host;
        auto* label = host.Add<TLabel>(0, 0, 65, 17);
        label->SetAutoSize(false);
        label->SetCaption("Label");
        label->SetBounds(r.Left, r.Top, r.Width, r.Height);
        label->SetAlignment(taCenter);
        host.Form->Update();
        label->SetAlignment(taRightJustify);
        label->SetAutoSize(true); // keeps a right edge beyond int
        label->SetEnabled(false);
        host.Form->Update();

        auto* button = host.Add<TButton>(r.Left, r.Top, r.Width, r.Height);
        const QRect g = widgetOf<QPushButton>(button)->geometry();
        EXPECT_LE(g.left(), g.right() + 1); // not wrapped round
        EXPECT_EQ(button->BoundsRect(), Bounds(r.Left, r.Top, r.Width, r.Height));
        host.Form->SetBounds(r.Left, r.Top, 100, 100);
        QTest::mouseClick(kvt::backend::WidgetOf(host.Form->Native()), Qt::LeftButton, {}, QPoint(5, 5));
    }
}

// ---------------------------------------------------------------- fonts

TEST(FontSizeLimits, SizesAndHeightsAtTheEndsOfIntSaturate)
{
    struct Row {
        int Size, PixelsPerInch, Height, SizeRead;
    };
    const Row rows[] = {
        {INT_MIN, 96, INT_MAX, -1610612735}, // -2147483648 pt: the height saturates
        {INT_MAX, 96, -INT_MAX, 1610612735},
        {8, 96, -11, 8},
    };
    for (const Row& r : rows) {
        TFont font;
        font.SetPixelsPerInch(r.PixelsPerInch);
        font.SetSize(r.Size);
        EXPECT_EQ(font.Height(), r.Height) << r.Size << " pt at " << r.PixelsPerInch;
        EXPECT_EQ(font.Size(), r.SizeRead) << r.Size << " pt at " << r.PixelsPerInch;
        TBitmap bitmap;
        bitmap.SetSize(8, 8);
        bitmap.Canvas()->SetFont(&font);
        bitmap.Canvas()->TextOut(0, 0, "W"); // reaches the text backend
    }
    TFont font; // at 1 ppi the height reads as points beyond int
    font.SetHeight(INT_MIN);
    font.SetPixelsPerInch(1);
    EXPECT_EQ(font.Size(), INT_MAX);
}

// ---------------------------------------------------------------- scroll bars

struct ScrollRange {
    int Min, Max, PageSize;
    int LargeChange = 1;
};

TEST(ScrollBarRange, OrdinaryRangesReachQtUnchanged)
{
    Host host;
    auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
    auto* qt = widgetOf<QScrollBar>(bar);
    const ScrollRange rows[] = {
        {0, 100, 0}, {-50, 50, 10}, {INT_MIN, INT_MIN + (1 << 30), 0}, {INT_MAX - 1000, INT_MAX, 1}};
    for (const ScrollRange& r : rows) {
        bar->SetPageSize(0);
        bar->SetParams(r.Min, r.Min, r.Max);
        bar->SetPageSize(r.PageSize);
        const int last = r.PageSize > 0 ? r.Max - (r.PageSize - 1) : r.Max;
        EXPECT_EQ(qt->minimum(), r.Min);
        EXPECT_EQ(qt->maximum(), last);
        bar->SetPosition(r.Min + 7);
        EXPECT_EQ(qt->value(), r.Min + 7);
        qt->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(bar->Position(), r.Min + 8); // a user's step is one position
    }
}

// Qt's styles divide by Max - Min + PageStep in 32 bits: the widest ranges
// once crashed the style with SIGFPE. They are scaled for Qt, exact in the bar.
TEST(ScrollBarRange, RangesQtCannotHoldAreScaledAndPaint)
{
    const ScrollRange rows[] = {
        {INT_MIN, INT_MAX, 0}, // Max - Min + 1 is 2^32: once SIGFPE in the style
        {INT_MIN, INT_MAX, 1000, 32767},
        {INT_MIN, INT_MIN, 1}, // once overflowed computing the last position
        {-2, INT_MAX, 0},
    };
    for (const ScrollRange& r : rows) {
        Host host;
        auto* bar = host.Add<TScrollBar>(10, 10, 200, 16);
        bar->SetLargeChange(r.LargeChange);
        auto* qt = widgetOf<QScrollBar>(bar);
        bar->SetParams(r.Min, r.Min, r.Max);
        bar->SetPageSize(r.PageSize);
        const int last = r.PageSize > 0 ? r.Max - (r.PageSize - 1) : r.Max;
        EXPECT_EQ(bar->Min(), r.Min);
        EXPECT_EQ(bar->Max(), r.Max);
        EXPECT_LE(static_cast<long long>(qt->maximum()) - qt->minimum() + qt->pageStep(), INT_MAX);
        (void)qt->grab(); // the style lays out the thumb

        bar->SetPosition(last);
        EXPECT_EQ(bar->Position(), last);
        EXPECT_EQ(qt->value(), qt->maximum());
        qt->setValue(qt->minimum()); // as a user's drag to the start
        EXPECT_EQ(bar->Position(), r.Min);
        qt->setValue(qt->maximum());
        EXPECT_EQ(bar->Position(), last);
        bar->SetPosition(0);
        qt->setValue(qt->value() + 1); // a user's step moves forward, near where it started
        EXPECT_GE(bar->Position(), std::min(0, last));
        EXPECT_LE(bar->Position(), std::min(8, last));
    }
}

TEST(ScrollBarRange, StoredFullRangeLoadsAndPaints)
{
    auto form = std::make_unique<TForm>(nullptr);
    ReadComponentText("object Form1: TForm\n"
                      "  Width = 300\n  Height = 100\n"
                      "  object Bar: TScrollBar\n"
                      "    Left = 8\n    Top = 8\n    Width = 200\n    Height = 16\n"
                      "    Min = -2147483648\n    Max = 2147483647\n    Position = 2147483647\n"
                      "  end\n"
                      "end\n",
                      form.get());
    auto* bar = dynamic_cast<TScrollBar*>(form->FindComponent("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position(), INT_MAX);
    auto* qt = widgetOf<QScrollBar>(bar);
    EXPECT_EQ(qt->value(), qt->maximum());
    (void)qt->grab();
}

// ---------------------------------------------------------------- painting bounds

// A windowed control beyond the bitmap limit is not painted: Qt's styles
// would allocate a pixmap of its whole face. Each refused paint reaches the
// application as EOutOfResources, as a bar of that size fails.
TEST(WindowedControlPaint, ControlsBeyondTheBitmapLimitFailCleanly)
{
    const int heights[] = {4000000, INT_MAX};
    for (int height : heights) {
        Host host;
        auto* button = host.Add<TBitBtn>(10, 10, 145, height);
        button->SetName("Big");
        auto* combo = host.Add<TCustomComboBox>(160, 10, 145, height);
        combo->SetStyle(csOwnerDrawFixed);
        ReportedErrors errors;
        (void)kvt::backend::WidgetOf(host.Form->Native())->grab();
        ASSERT_EQ(errors.Messages.size(), 2u);
        EXPECT_EQ(errors.Classes, (std::vector<std::string>{"EOutOfResources", "EOutOfResources"}));
        EXPECT_EQ(errors.Messages[0], "Big of 145 x " + std::to_string(height) + " pixels is too large to paint");
    }
    // Within the limit nothing changes.
    Host host;
    host.Add<TBitBtn>(10, 10, 145, 60000);
    ReportedErrors errors;
    (void)kvt::backend::WidgetOf(host.Form->Native())->grab();
    EXPECT_TRUE(errors.Messages.empty());
}

// Records whether an item's far corner had pixels to draw on.
class TCornerCombo : public TCustomComboBox {
    KVT_CLASS(TCornerCombo, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
    std::vector<bool> BottomReachable;

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override
    {
        TCustomComboBox::DrawItem(Index, Rect, State);
        BottomReachable.push_back(Canvas()->Pixels(Rect.Left, Rect.Bottom - 1) != -1);
    }
};

// An owner-drawn face is drawn into an image of its visible part only, so
// a tall face repainted in a corner costs the corner.
TEST(WindowedControlPaint, OwnerDrawnFaceIsDrawnOnlyWhereItShows)
{
    Host host;
    auto* combo = host.Add<TCornerCombo>(10, 10, 145, 60000);
    combo->SetStyle(csOwnerDrawFixed);
    combo->Items()->Add("one");
    combo->SetItemIndex(0);
    auto* qt = widgetOf<QComboBox>(combo);
    (void)qt->grab(QRect(0, 0, 145, 30));
    ASSERT_FALSE(combo->BottomReachable.empty());
    EXPECT_FALSE(combo->BottomReachable.back());
    combo->SetBounds(10, 10, 145, 22);
    combo->BottomReachable.clear();
    (void)qt->grab();
    ASSERT_FALSE(combo->BottomReachable.empty());
    EXPECT_TRUE(combo->BottomReachable.back());
}

// A focus rectangle costs what the clip holds, not what the item spans.
TEST(WindowedControlPaint, FocusRectangleOfAHugeItemStaysWithinTheClip)
{
    Host host;
    auto* combo = host.Add<TCustomComboBox>(10, 10, 145, 22);
    combo->Items()->Add("one");
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    const TRect huge[] = {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(INT_MIN, 0, INT_MAX, 4),
                          Rect(0, INT_MIN, 4, INT_MAX), Rect(-1, -1, INT_MAX, INT_MAX)};
    for (const TRect& item : huge)
        combo->PaintItem({bitmap.PixelData(), 4, 4, {0, 0}, {0, 0, 4, 4}}, 0, item, {odFocused});
    combo->PaintItem({bitmap.PixelData(), 4, 4, {0, 0}, {0, 0, 4, 4}}, 0, Rect(0, 0, 4, 4), {odFocused});
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), ColorToRGB(combo->Color()) ^ 0xFFFFFF);
}

} // namespace
