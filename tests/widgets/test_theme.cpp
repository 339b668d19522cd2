// The widgets in the user's theme: the widget's palette and colour group, its
// font and its layout direction, measured from the pixels they show.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <KVT_Colsel.h>
#include <KVT_ProgBar.h>
#include <KvtColSelWidget.h>
#include <KvtProgBarWidget.h>

namespace {

double channel(int c)
{
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// The relative luminance and contrast ratio of the accessibility guidelines.
double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What lies behind text in Area (its most frequent colour) and the pixel of
// the text that stands out most from it.
struct TextOnGround {
    QColor Ground;
    QColor Ink;
    double Contrast() const { return contrast(Ground, Ink); }
};

TextOnGround measureText(const QImage& Image, const QRect& Area)
{
    std::map<QRgb, int> counts;
    const QRect r = Area & Image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[Image.pixel(x, y)];
    TextOnGround t;
    if (counts.empty())
        return t;
    t.Ground = QColor::fromRgb(
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    t.Ink = t.Ground;
    for (const auto& [rgb, n] : counts)
        if (contrast(QColor::fromRgb(rgb), t.Ground) > t.Contrast())
            t.Ink = QColor::fromRgb(rgb);
    return t;
}

// A dark palette as applications set one: Fusion's roles from a dark window colour.
QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

struct PaletteCase {
    const char* Name;
    QPalette Palette;
};

std::vector<PaletteCase> paletteCases()
{
    return {{"Fusion light", QApplication::style()->standardPalette()}, {"dark", darkPalette()}};
}

// The edit field of a combo box's face, where the selector draws its choice.
QRect faceField(const QComboBox& W)
{
    QStyleOptionComboBox option;
    option.initFrom(&W);
    return W.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &W);
}

// The text band across the middle of a bar: clear of the fill at its start and of the frames.
QRect barTextBand(const KvtProgBarWidget& W)
{
    return {W.width() / 3, W.marginTop() + 2, W.width() / 3, W.height() - W.marginTop() - W.marginBottom() - 4};
}

TEST(WidgetTheme, DefaultTextIsReadableInLightAndDarkPalettes)
{
    for (const PaletteCase& c : paletteCases()) {
        SCOPED_TRACE(c.Name);
        KvtProgBarWidget bar;
        bar.setPalette(c.Palette);
        bar.resize(bar.sizeHint());
        const QImage barImage = bar.grab().toImage();
        const TextOnGround barText = measureText(barImage, barTextBand(bar));
        EXPECT_EQ(barText.Ground, c.Palette.color(QPalette::Inactive, QPalette::Base));
        EXPECT_GE(barText.Contrast(), 4.5);
        // The fill is the palette's highlight, the rest of the bar its base.
        EXPECT_EQ(barImage.pixelColor(bar.marginLeft() + 4, bar.height() / 2),
                  c.Palette.color(QPalette::Inactive, QPalette::Highlight));

        KvtColSelWidget selector;
        selector.setPalette(c.Palette);
        selector.resize(selector.sizeHint());
        const QRect field = faceField(selector);
        const QRect names(field.left() + selector.colorBarWidth() + 6, field.top(),
                          field.width() - selector.colorBarWidth() - 6, field.height());
        const TextOnGround name = measureText(selector.grab().toImage(), names);
        EXPECT_EQ(name.Ground, c.Palette.color(QPalette::Inactive, QPalette::Base));
        EXPECT_EQ(selector.backgroundColor(), name.Ground); // read as drawn
        EXPECT_GE(name.Contrast(), 4.5);
    }
}

TEST(WidgetTheme, OpenListHighlightsTheCurrentRowInThePalettesColours)
{
    for (const PaletteCase& c : paletteCases()) {
        SCOPED_TRACE(c.Name);
        KvtColSelWidget w;
        w.setPalette(c.Palette);
        w.resize(200, w.sizeHint().height());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.setCurrentIndex(2);
        w.showPopup();
        QAbstractItemView* view = w.view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
        view->setCurrentIndex(w.model()->index(2, 0));
        const QImage list = view->viewport()->grab().toImage();
        const auto textOf = [&](int Row) {
            const QRect row = view->visualRect(w.model()->index(Row, 0));
            return measureText(list, row.adjusted(w.colorBarWidth() + 6, 0, 0, 0));
        };
        const TextOnGround current = textOf(2), other = textOf(4);
        const QPalette p = view->palette();
        EXPECT_TRUE(current.Ground == p.color(QPalette::Active, QPalette::Highlight) ||
                    current.Ground == p.color(QPalette::Inactive, QPalette::Highlight));
        EXPECT_GE(current.Contrast(), 0.9 * contrast(current.Ground, p.color(QPalette::HighlightedText)));
        EXPECT_EQ(other.Ground, p.color(QPalette::Active, QPalette::Base));
        EXPECT_GE(other.Contrast(), 4.5);
        w.hidePopup();
    }
}

TEST(WidgetTheme, DisabledSelectorUsesTheDisabledGroup)
{
    for (const PaletteCase& c : paletteCases()) {
        SCOPED_TRACE(c.Name);
        KvtColSelWidget w;
        w.setPalette(c.Palette);
        w.resize(w.sizeHint());
        w.setEnabled(false);
        const QRect field = faceField(w);
        const TextOnGround name = measureText(w.grab().toImage(), field.adjusted(w.colorBarWidth() + 6, 0, 0, 0));
        EXPECT_EQ(name.Ground, c.Palette.color(QPalette::Disabled, QPalette::Button));
        // The grey text is the disabled group's, as antialiasing lets it show.
        const QColor grey = c.Palette.color(QPalette::Disabled, QPalette::Text);
        EXPECT_GE(name.Contrast(), 0.8 * contrast(name.Ground, grey));
        EXPECT_LT(contrast(name.Ink, grey), 1.3);
    }
}

TEST(WidgetTheme, PaletteChangesRepaintAndExplicitColoursStay)
{
    KvtProgBarWidget bar;
    bar.resize(bar.sizeHint());
    const QPoint inside(bar.width() / 2, bar.marginTop() + 3);
    EXPECT_EQ(bar.grab().toImage().pixelColor(inside), bar.palette().color(QPalette::Inactive, QPalette::Base));
    bar.setPalette(darkPalette());
    EXPECT_EQ(bar.grab().toImage().pixelColor(inside), QColor(35, 35, 35));
    // A colour a program sets is that colour, whatever the palette.
    bar.setBackgroundColor(QColor(0x12, 0x34, 0x56));
    bar.setPalette(QApplication::style()->standardPalette());
    EXPECT_EQ(bar.grab().toImage().pixelColor(inside), QColor(0x12, 0x34, 0x56));
    // Written through bar() as well, and shown at the next paint, in the
    // widget's palette though the bar paints at once.
    bar.bar()->SetColorBackGnd(clLime);
    EXPECT_EQ(bar.grab().toImage().pixelColor(inside), QColor(Qt::green));
    bar.setPalette(darkPalette());
    EXPECT_EQ(bar.grab().toImage().pixelColor(inside), QColor(Qt::green));
    bar.bar()->SetColorBackGnd(clWindow);
    EXPECT_EQ(bar.grab().toImage().pixelColor(inside), QColor(35, 35, 35));
}

// The colours a paint reads are kept per palette and colour group: each
// change of either shows at the next paint, and going back shows the first
// colours again.
TEST(WidgetTheme, BarFollowsItsColourGroupAndPaletteBackAndForth)
{
    KvtProgBarWidget bar;
    bar.resize(bar.sizeHint());
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0x20, 0x40, 0x60));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x60, 0x40, 0x20));
    bar.setPalette(palette);
    const QPoint inside(bar.width() / 2, bar.marginTop() + 3);
    const auto shown = [&] { return bar.grab().toImage().pixelColor(inside); };
    EXPECT_EQ(shown(), QColor(0x20, 0x40, 0x60));
    bar.setEnabled(false);
    EXPECT_EQ(shown(), QColor(0x60, 0x40, 0x20));
    bar.setEnabled(true);
    EXPECT_EQ(shown(), QColor(0x20, 0x40, 0x60));
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0x11, 0x22, 0x33));
    bar.setPalette(palette);
    EXPECT_EQ(shown(), QColor(0x11, 0x22, 0x33));
}

// Rows of Area holding pixels that stand out from what lies behind.
int inkRows(const QImage& Image, const QRect& Area)
{
    const QColor ground = measureText(Image, Area).Ground;
    int rows = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        bool ink = false;
        for (int x = Area.left(); x <= Area.right() && !ink; ++x)
            ink = contrast(Image.pixelColor(x, y), ground) > 2.0;
        rows += ink;
    }
    return rows;
}

TEST(WidgetTheme, TextFollowsTheWidgetsFontUnlessTheComponentHasOne)
{
    KvtProgBarWidget bar;
    bar.resize(bar.sizeHint());
    const int small = inkRows(bar.grab().toImage(), barTextBand(bar));
    const QSize smallHint = bar.sizeHint();
    QFont large = bar.font();
    large.setPixelSize(30);
    bar.setFont(large);
    EXPECT_EQ(bar.bar()->Font()->Height(), -30);
    EXPECT_GT(bar.sizeHint().height(), smallHint.height() + 10);
    bar.resize(bar.sizeHint());
    EXPECT_GE(inkRows(bar.grab().toImage(), barTextBand(bar)), small + 10);

    // A font set on the bar is the bar's own: the widget's no longer reaches it.
    bar.bar()->Font()->SetHeight(-9);
    QFont other = bar.font();
    other.setPixelSize(20);
    bar.setFont(other);
    EXPECT_EQ(bar.bar()->Font()->Height(), -9);

    // The application's font reaches widgets that set none.
    const QFont before = QApplication::font();
    QFont app = before;
    app.setPixelSize(22);
    QApplication::setFont(app);
    KvtProgBarWidget follower;
    KvtColSelWidget selector;
    EXPECT_EQ(follower.bar()->Font()->Height(), -22);
    EXPECT_EQ(selector.selector()->Font()->Height(), -22);
    QApplication::setFont(before);
    QCoreApplication::processEvents(); // Qt posts the change to existing widgets
    EXPECT_EQ(follower.bar()->Font()->Height(), -QFontInfo(before).pixelSize());
    EXPECT_EQ(selector.selector()->Font()->Height(), -QFontInfo(before).pixelSize());
}

TEST(WidgetTheme, SelectorFontGoesBothWays)
{
    KvtColSelWidget w;
    const int rowBefore = w.selector()->EffectiveItemHeight();
    const int hintBefore = w.sizeHint().height();
    QFont large = w.font();
    large.setPixelSize(26);
    w.setFont(large);
    EXPECT_EQ(w.selector()->Font()->Height(), -26);
    EXPECT_GT(w.selector()->EffectiveItemHeight(), rowBefore + 8);
    EXPECT_GT(w.sizeHint().height(), hintBefore + 8);
    // A program's font on the selector becomes the widget's, and stays.
    w.selector()->Font()->SetHeight(-14);
    EXPECT_EQ(QFontInfo(w.font()).pixelSize(), 14);
    w.setFont(large);
    EXPECT_EQ(w.selector()->Font()->Height(), -14);
}

// The middle row of a bar, a character a column: 'B' the fill, '-' the
// background, '.' anything else (frames, margin).
std::string barRow(KvtProgBarWidget& W)
{
    const QImage image = W.grab().toImage();
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, image.height() / 2);
        row += c == W.colorMin() ? 'B' : c == W.backgroundColor() ? '-' : '.';
    }
    return row;
}

TEST(WidgetTheme, RightToLeftMirrorsAHorizontalBar)
{
    const auto make = [](KvtProgBarWidget& W, Qt::LayoutDirection Direction) {
        W.setLayoutDirection(Direction);
        W.setTextVisible(false);
        W.setFrameStyleOuter(KvtProgBarWidget::Simple);
        W.setFrameStyleInner(KvtProgBarWidget::NoFrame);
        W.setMarginLeft(2);
        W.setMarginRight(2);
        W.resize(24, 16);
        W.setValue(25);
    };
    KvtProgBarWidget ltr, rtl;
    make(ltr, Qt::LeftToRight);
    make(rtl, Qt::RightToLeft);
    // clang-format off
    EXPECT_EQ(barRow(ltr), "..BBBBB---------------..");
    EXPECT_EQ(barRow(rtl), "..---------------BBBBB..");
    // clang-format on
    // The direction asked for is the one read back; QProgressBar's inverted
    // appearance grows from the left again.
    EXPECT_EQ(rtl.direction(), KvtProgBarWidget::Rightward);
    EXPECT_FALSE(rtl.invertedAppearance());
    rtl.setInvertedAppearance(true);
    EXPECT_EQ(barRow(rtl), barRow(ltr));
    EXPECT_EQ(rtl.direction(), KvtProgBarWidget::Leftward);
    // A change of layout mirrors what is drawn; a vertical bar stays as it is.
    ltr.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(barRow(ltr), "..---------------BBBBB..");
    ltr.setOrientation(Qt::Vertical);
    EXPECT_EQ(ltr.bar()->Direction(), dirUpward);
    ltr.setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(ltr.bar()->Direction(), dirUpward);
}

TEST(WidgetTheme, RightToLeftSelectorPutsTheSwatchRightAndTheNameBeforeIt)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        KvtColSelWidget w;
        w.setLayoutDirection(direction);
        w.resize(200, w.sizeHint().height());
        w.setColor(Qt::red);
        const QImage image = w.grab().toImage();
        const QRect field = faceField(w);
        const int swatch = w.colorBarWidth();
        const int y = field.center().y();
        const bool rtl = direction == Qt::RightToLeft;
        const int swatchCentre = rtl ? field.right() - 3 - swatch / 2 : field.left() + 3 + swatch / 2;
        EXPECT_EQ(image.pixelColor(swatchCentre, y), QColor(Qt::red)) << rtl;
        // The name sits against the swatch: the far end of the field is bare.
        const QRect nearName = rtl ? QRect(field.right() - swatch - 40, field.top(), 34, field.height())
                                   : QRect(field.left() + swatch + 6, field.top(), 34, field.height());
        const QRect farEnd = rtl ? QRect(field.left(), field.top(), 40, field.height())
                                 : QRect(field.right() - 40, field.top(), 40, field.height());
        EXPECT_GE(measureText(image, nearName).Contrast(), 4.5) << rtl;
        EXPECT_LT(measureText(image, farEnd).Contrast(), 1.5) << rtl;
    }
}

} // namespace
