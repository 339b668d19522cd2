#pragma once
// A progress bar standing on a small form, with its paints counted.

#include <gtest/gtest.h>

#include <memory>

#include <Forms.h>
#include <KVT_ProgBar.h>

namespace kvt::test {

// Counts paints; the bar's own writers call Paint, so every repaint shows here.
class CountingBar : public TProgBar {
public:
    using TProgBar::TProgBar;
    void Paint() override
    {
        ++Paints;
        TProgBar::Paint();
    }
    int Paints = 0;
};

// Colour map entry i holds the colour i, so a pixel tells its entry.
inline void indexColorMap(TProgBar* Bar)
{
    for (int i = 0; i < TProgBar::ColorMapSize; ++i)
        Bar->SetColorMap(i, static_cast<TColor>(0x010000 + i));
}
inline int entryOf(TColor Pixel) { return Pixel - 0x010000; }

class BarOnForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(400);
        form->SetClientHeight(100);
        bar = new CountingBar(form.get());
        bar->SetName("PBar1");
        bar->SetParent(form.get());
        bar->Paints = 0;
    }
    // The bar's pixel at (X, Y) as the surface holds it.
    TColor pixel(int X, int Y) const { return form->Surface()->Canvas()->Pixels(bar->Left() + X, bar->Top() + Y); }

    std::unique_ptr<TForm> form;
    CountingBar* bar = nullptr;
};

} // namespace kvt::test
