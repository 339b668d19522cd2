// The value text's format string: its placeholders, and its place before OnShowValue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <TimerService.h>

#include "BarFixture.h"

using namespace kvt::test;

namespace {

TEST(TextFormat, PlaceholdersTable)
{
    struct Row {
        const char* Name;
        const char* Format;
        int Decimals; // the formatter's code
        double Value, Min, Max;
        const char* Text;
    };
    const std::vector<Row> rows = {
        {"Value", "%v", 0, 10, 0, 100, "10"},
        {"ValueWithDecimals", "%v", 1, 70, 0, 100, "70.0"},
        {"ValueInExponentForm", "%v", -2, 70, 0, 100, " 7.0E+01"},
        {"Percentage", "%p %", 0, 50, 0, 200, "25 %"},
        {"PercentageRoundedLikeTheValue", "%p", 2, 1, 0, 3, "33.33"},
        {"PercentageOutsideTheRange", "%p", 0, 250, 0, 200, "125"},
        {"MaxAndMin", "%n..%m", 1, 5, -2.5, 7.25, "-2.5..7.3"},
        {"PercentSign", "%p%%", 0, 50, 0, 200, "25%"},
        {"EscapedPercentBeforeALetter", "%%p", 0, 50, 0, 200, "%p"},
        {"UnknownKept", "%x %V %", 0, 50, 0, 200, "%x %V %"},
        {"UnknownMultiByteKept", "%\xC3\xA9!", 0, 50, 0, 200, "%\xC3\xA9!"},
        {"PlainText", "done", 0, 50, 0, 200, "done"},
        {"ReversedRange", "%p", 0, 25, 100, 0, "75"},
        {"NegativeRange", "%v in %n..%m is %p", 0, -25, -50, 50, "-25 in -50..50 is 25"},
        {"EmptyRangeReadsZero", "%p|%v", 2, 5, 5, 5, "0|5.00"},
        {"EmptyRangeAtZero", "%p", 0, 0, 0, 0, "0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FormatValueText(r.Format, r.Decimals, r.Value, r.Min, r.Max), r.Text) << r.Name;
    }
}

class BarTextFormat : public BarOnForm {
protected:
    // The text handed to OnShowValue at the next paint.
    std::string shownText()
    {
        std::string seen;
        bar->SetOnShowValue([&seen](TObject*, std::string& Text) { seen = Text; });
        bar->SetTextVisible(true);
        bar->SetOnShowValue(nullptr);
        return seen;
    }
    std::vector<TColor> pixels() const
    {
        std::vector<TColor> all;
        for (int y = 0; y < bar->Height(); ++y)
            for (int x = 0; x < bar->Width(); ++x)
                all.push_back(pixel(x, y));
        return all;
    }
};

TEST_F(BarTextFormat, FormatIsBuiltBeforeTheHandlerWhichMayChangeIt)
{
    bar->SetTextFormat("%p%% of %m");
    bar->SetMax(40); // 10 of 40
    EXPECT_EQ(shownText(), "25% of 40");
    bar->SetTextDecPlaces(-1); // the formatter gets -2, as for the plain text
    EXPECT_EQ(shownText(), " 2.5E+01% of  4.0E+01");

    // What the handler leaves is what is drawn: the same pixels as a format giving that text.
    bar->SetTextDecPlaces(0);
    bar->SetOnShowValue([](TObject*, std::string& Text) { Text = "[" + Text + "]"; });
    bar->SetTextFormat("%v");
    const auto changed = pixels();
    bar->SetOnShowValue(nullptr);
    bar->SetTextFormat("[%v]");
    EXPECT_EQ(pixels(), changed);
}

TEST_F(BarTextFormat, WriterStoresAndRepaintsOnlyWhenChanged)
{
    bar->SetTextFormat("%v");
    EXPECT_EQ(bar->Paints, 1);
    bar->SetTextFormat("%v");
    EXPECT_EQ(bar->Paints, 1);
    bar->SetTextFormat("");
    EXPECT_EQ(bar->Paints, 2);
    EXPECT_EQ(bar->TextFormat(), "");
}

// Defaults change nothing: after a round trip through both extensions the
// bar paints exactly what a bar that never had them paints.
TEST_F(BarTextFormat, BarWithDefaultsIsUnchangedPixelForPixel)
{
    win32::ManualClock clock;
    win32::InstallTimerService(clock);
    bar->SetShowColorGradient(true);
    bar->SetGridDist(9);
    bar->SetTextDecPlaces(2);
    bar->SetValue(37.5);
    const auto plain = pixels();
    const std::string plainText = shownText();

    bar->SetTextFormat("%p %");
    EXPECT_NE(pixels(), plain);
    bar->SetTextFormat("%v"); // the value alone reads as the plain text
    EXPECT_EQ(pixels(), plain);
    bar->SetBusy(true);
    clock.Advance(400);
    bar->SetBusy(false);
    bar->SetTextFormat("");
    EXPECT_EQ(pixels(), plain);
    EXPECT_EQ(shownText(), plainText);
}

} // namespace
