// Runs of printable ASCII are drawn from per-character glyphs, without
// shaping the string. Every pixel must come out as QPainter::drawText draws
// the string, through the same transform and clip.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qt/GlyphStamps.h"
#include "qt/QtText.h"

namespace {

using kvt::backend::ResolvedFont;
using kvt::backend::TextBox;
using kvt::backend::TextRun;
using kvt::backend::TextSurface;

win32::LOGFONTA describe(const char* Face, int Height, bool Bold, bool Italic, int Tenths)
{
    win32::LOGFONTA f{};
    f.lfHeight = Height;
    f.lfWeight = Bold ? win32::FW_BOLD : win32::FW_NORMAL;
    f.lfItalic = Italic ? 1 : 0;
    f.lfEscapement = f.lfOrientation = Tenths;
    std::strncpy(f.lfFaceName, Face, sizeof f.lfFaceName - 1);
    return f;
}

std::string hex(std::uint32_t Pixel)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(Pixel));
    return text;
}

std::string printableAscii()
{
    std::string all;
    for (char c = ' '; c <= '~'; ++c)
        all += c;
    return all;
}

// Sets how runs use kept glyph coverage for one test, and puts it back.
class StampUse {
public:
    explicit StampUse(kvt::backend::GlyphStampUse Use) : FBefore(kvt::backend::GlyphStamps())
    {
        kvt::backend::SetGlyphStamps(Use);
    }
    ~StampUse() { kvt::backend::SetGlyphStamps(FBefore); }
    StampUse(const StampUse&) = delete;
    StampUse& operator=(const StampUse&) = delete;

private:
    kvt::backend::GlyphStampUse FBefore;
};

// Two buffers the size of the test's surface: one for DrawText, one for the
// string drawn by QPainter::drawText.
class RunPair {
public:
    static constexpr int Side = 400;
    static constexpr std::uint32_t Paper = 0xFFF0E8D0u;

    RunPair() : FDrawn(Side * Side, Paper), FReference(Side * Side, Paper) {}

    // Draws Text both ways, anchored at the middle; false, with a note, where a pixel differs.
    ::testing::AssertionResult Same(const win32::LOGFONTA& Font, const std::string& Text, int Scale, bool Opaque)
    {
        TextSurface surface;
        surface.Bits = FDrawn.data();
        surface.Width = surface.Height = Side;
        surface.ClipRight = surface.ClipBottom = Side;
        surface.Scale = Scale;
        TextRun run;
        run.X = run.Y = Side / 2 / Scale;
        run.Color = 0xFF1B3A5Cu;
        run.Opaque = Opaque;
        run.Background = 0xFFC8F0A0u;
        const TextBox box = kvt::backend::DrawText(surface, Font, Text, run);
        const QRect clip =
            QRect(static_cast<int>(box.Left * Scale), static_cast<int>(box.Top * Scale),
                  static_cast<int>((box.Right - box.Left) * Scale), static_cast<int>((box.Bottom - box.Top) * Scale)) &
            QRect(0, 0, Side, Side);
        drawReference(Font, Text, run, Scale, clip);

        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (int y = clip.top(); y <= clip.bottom() && result; ++y)
            for (int x = clip.left(); x <= clip.right() && result; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * Side + static_cast<std::size_t>(x);
                if (FDrawn[at] != FReference[at])
                    result = ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << hex(FDrawn[at])
                                                           << " against drawText's " << hex(FReference[at]);
            }
        // Nothing outside the clip is touched, so the clip is all there is to clear.
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * Side;
            std::fill_n(FDrawn.begin() + static_cast<std::ptrdiff_t>(row + clip.left()), clip.width(), Paper);
            std::fill_n(FReference.begin() + static_cast<std::ptrdiff_t>(row + clip.left()), clip.width(), Paper);
        }
        return result;
    }

private:
    // What DrawText draws without glyph runs: the fill, then drawText at the
    // baseline, on a painter new to the buffer.
    void drawReference(const win32::LOGFONTA& Font, const std::string& Text, const TextRun& Run, int Scale,
                       const QRect& Clip)
    {
        QImage image(reinterpret_cast<uchar*>(FReference.data()), Side, Side, Side * 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(Clip);
        painter.setTransform(kvt::backend::RunTransform(Font, Run, Scale));
        const ResolvedFont font = kvt::backend::ResolveFont(Font);
        const QString text = QString::fromStdString(Text);
        if (Run.Opaque)
            painter.fillRect(QRectF(0, 0, font.Advance(text), font.CellHeight), QColor::fromRgb(Run.Background));
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font.Font);
        painter.setPen(QColor::fromRgb(Run.Color));
        painter.drawText(QPointF(0, font.Ascent), text);
    }

    std::vector<std::uint32_t> FDrawn, FReference;
};

// The faces the forms name, and one (DejaVu Sans, in place of Verdana) whose
// f, i and l form ligatures.
constexpr std::array faces{"MS Sans Serif", "Arial", "Times New Roman", "Courier New", "Verdana"};

// Every printable character, alone and in runs, in every face, size, style
// and turn: the same pixels as drawText's. Sizes past the glyph cache's
// (61 and 140 pixels, and 30 at twice the scale) take drawText itself.
void drawLikeDrawTextEverywhere()
{
    RunPair pair;
    std::mt19937 random(29);
    std::string deck = printableAscii();
    std::size_t dealt = deck.size();
    const std::array oddities{"fi", "ffi office", "fl ff", "1.000.000,25 %", " ", "A V.", "Wo", "  7  ", "`~|_"};
    std::size_t oddity = 0;
    int draws = 0;
    for (const char* face : faces)
        for (const int height : {-8, -11, -13, 16, -21, -30, -45, -61, -140})
            for (const int style : {0, 1, 2, 3})
                for (const int tenths : {0, 450, 900, 300, 1800, 2700, 3330, 1})
                    for (const int scale : {1, 2}) {
                        if (scale == 2 && tenths % 900 != 0 && tenths != 450)
                            continue;
                        const win32::LOGFONTA font = describe(face, height, style & 1, style & 2, tenths);
                        // Long runs of large text would leave the surface.
                        const int longest = std::clamp(3200 / (std::abs(height) * scale * 10), 1, 16);
                        std::vector<std::string> texts;
                        // Every character in turn, in runs of random length ..
                        for (int k = 0; k < 3; ++k) {
                            std::string t;
                            for (int n = std::uniform_int_distribution<int>(1, longest)(random); n > 0; --n) {
                                if (dealt == deck.size()) {
                                    std::shuffle(deck.begin(), deck.end(), random);
                                    dealt = 0;
                                }
                                t += deck[dealt++];
                            }
                            texts.push_back(t);
                        }
                        // .. runs with repeats ..
                        std::string t(std::uniform_int_distribution<std::size_t>(1, longest)(random), ' ');
                        for (char& c : t)
                            c = static_cast<char>(std::uniform_int_distribution<int>(' ', '~')(random));
                        texts.push_back(t);
                        // .. and ligature candidates, numbers, lone and doubled spaces.
                        texts.emplace_back(oddities[oddity++ % oddities.size()]);
                        for (const std::string& text : texts) {
                            const bool opaque = draws++ % 7 == 0;
                            ASSERT_TRUE(pair.Same(font, text, scale, opaque))
                                << face << " " << height << (style & 1 ? " bold" : "") << (style & 2 ? " italic" : "")
                                << " at " << tenths << " tenths, scale " << scale << (opaque ? ", opaque" : "") << ": '"
                                << text << "'";
                        }
                    }
}

TEST(TextGlyphRuns, DrawLikeDrawTextInEveryFaceSizeStyleAndTurn) { drawLikeDrawTextEverywhere(); }

// The same table with every run blended from kept glyph coverage, from its first draw on.
TEST(TextGlyphRuns, KeptCoverageDrawsLikeDrawTextInEveryFaceSizeStyleAndTurn)
{
    const StampUse always(kvt::backend::GlyphStampUse::Always);
    drawLikeDrawTextEverywhere();
}

// Every pixel Qt draws for a run lies in the box DrawText reports (and clips
// to), at every turn: faces whose glyphs reach far past their ascent and
// descent lost edge pixels at 180 and 270 degrees.
// Runs of each kind one after another on one buffer: those blended from
// kept coverage leave the painter alone, so each run Qt draws after them
// must still get its own clip, transform, font and colour; and the kept
// characters and glyphs must be the run's own, short after long.
TEST(TextGlyphRuns, RunsOfEveryKindInTurnOnOneBuffer)
{
    const StampUse always(kvt::backend::GlyphStampUse::Always);
    RunPair pair;
    std::string longRun; // past the longest run blended from kept coverage
    for (int i = 0; i < 30; ++i)
        longRun += "0123456789";
    struct Case {
        const char* Face;
        int Height, Tenths;
        std::string Text;
        bool Opaque;
    };
    const Case cases[] = {
        {"Arial", -12, 0, "50%", false},                        // blended
        {"Arial", -12, 0, "caf\xC3\xA9 50%", false},            // past ASCII: drawText
        {"Arial", -12, 0, "51%", false},                        // blended again
        {"DejaVu Sans", -15, 0, "fifty", false},                // shaped: drawText
        {"Times New Roman", -20, 900, "7%", false},             // turned, blended
        {"Arial", -12, 0, longRun, false},                      // too long to blend: Qt's glyph run
        {"Arial", -12, 0, "8", false},                          // short after long
        {"Arial", -12, 0, "99%", true},                         // filled, then blended
        {"Courier New", -13, 2700, "\xC3\xA9t\xC3\xA9", false}, // turned, past ASCII
        {"Arial", -12, 0, "100%", false},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_TRUE(pair.Same(describe(c.Face, c.Height, false, false, c.Tenths), c.Text, 1, c.Opaque))
                << c.Face << " '" << c.Text << "' at " << c.Tenths << " tenths, round " << round;
}

TEST(TextGlyphRuns, RunBoxHoldsEveryPixelQtDraws)
{
    constexpr int side = 480;
    constexpr std::uint32_t paper = 0xFFF0E8D0u;
    std::vector<std::uint32_t> pixels(side * side, paper);
    const std::array texts{"Wy|g", "Qj,(f)", "100 %", "∫∑√"};
    for (const char* face : {"DejaVu Math TeX Gyre", "URW Gothic", "Noto Sans Math", "Times New Roman", "Verdana"})
        for (const int height : {-13, -30, -45})
            for (const int style : {0, 1, 2, 3})
                for (const int tenths : {0, 900, 1800, 2700, 450, 2250})
                    for (const int scale : {1, 2})
                        for (const char* text : texts) {
                            const win32::LOGFONTA font = describe(face, height, style & 1, style & 2, tenths);
                            TextRun run;
                            run.X = run.Y = side / 2 / scale;
                            const TextBox box = kvt::backend::TextReach(font, text, run.X, run.Y);
                            {
                                QImage image(reinterpret_cast<uchar*>(pixels.data()), side, side, side * 4,
                                             QImage::Format_RGB32);
                                QPainter painter(&image);
                                painter.setTransform(kvt::backend::RunTransform(font, run, scale));
                                const ResolvedFont resolved = kvt::backend::ResolveFont(font);
                                painter.setRenderHint(QPainter::TextAntialiasing, true);
                                painter.setFont(resolved.Font);
                                painter.setPen(QColor::fromRgb(run.Color));
                                painter.drawText(QPointF(0, resolved.Ascent), QString::fromUtf8(text));
                            }
                            int outside = 0;
                            for (int y = 0; y < side; ++y)
                                for (int x = 0; x < side; ++x) {
                                    std::uint32_t& p = pixels[static_cast<std::size_t>(y) * side + x];
                                    if (p == paper)
                                        continue;
                                    p = paper;
                                    outside += x < box.Left * scale || x >= box.Right * scale || y < box.Top * scale ||
                                        y >= box.Bottom * scale;
                                }
                            EXPECT_EQ(outside, 0) << face << " " << height << " at " << tenths << " tenths, scale "
                                                  << scale << ": '" << text << "'";
                        }
}

// With the glyph-run path switched off every string is shaped by Qt: the
// same measurements, boxes and pixels as with it on.
TEST(TextGlyphRuns, SwitchedOffTheSamePixels)
{
    constexpr int side = 300;
    struct Drawn {
        std::vector<std::uint32_t> Pixels;
        std::vector<long long> Numbers; // measurements and boxes
    };
    const auto drawAll = [&](bool Plain) {
        kvt::backend::SetPlainGlyphRuns(Plain);
        Drawn d{std::vector<std::uint32_t>(side * side, 0xFFF0E8D0u), {}};
        TextSurface surface;
        surface.Bits = d.Pixels.data();
        surface.Width = surface.Height = side;
        surface.ClipRight = surface.ClipBottom = side;
        for (const char* face : {"MS Sans Serif", "Times New Roman", "Courier New", "Verdana"})
            for (const int height : {-11, -21, 16})
                for (const int style : {0, 1, 2, 3})
                    for (const int tenths : {0, 450, 900, 1800})
                        for (const char* text : {"42 %", "Hello, World!", "fi office", "~{[(|)]}~"}) {
                            const win32::LOGFONTA font = describe(face, height, style & 1, style & 2, tenths);
                            EXPECT_EQ(kvt::backend::ResolveFont(font).Simple != nullptr, Plain);
                            const kvt::backend::TextCell cell = kvt::backend::MeasureText(font, text);
                            TextRun run;
                            run.X = 40 + height;
                            run.Y = 150 + style * 30;
                            run.Opaque = style == 1;
                            const TextBox box = kvt::backend::DrawText(surface, font, text, run);
                            d.Numbers.insert(d.Numbers.end(),
                                             {cell.Width, cell.Height, box.Left, box.Top, box.Right, box.Bottom});
                        }
        return d;
    };
    const bool before = kvt::backend::PlainGlyphRuns();
    const Drawn plain = drawAll(true);
    const Drawn shaped = drawAll(false);
    kvt::backend::SetPlainGlyphRuns(before);
    EXPECT_EQ(plain.Numbers, shaped.Numbers);
    EXPECT_TRUE(plain.Pixels == shaped.Pixels);
}

// A string measured before it is drawn (as the bar measures its text, then
// draws it) still gets a box that holds its ink, here an italic overhang.
TEST(TextGlyphRuns, BoxOfAStringMeasuredFirstHoldsItsInk)
{
    const win32::LOGFONTA font = describe("Times New Roman", -40, false, true, 0);
    const std::string text = "fjf";
    const auto reach = [&] {
        const TextBox b = kvt::backend::TextReach(font, text, 50, 50);
        return std::array{b.Left, b.Top, b.Right, b.Bottom};
    };
    kvt::backend::SetPlainGlyphRuns(kvt::backend::PlainGlyphRuns()); // empties the caches
    const auto fresh = reach();
    const kvt::backend::TextCell cell = kvt::backend::MeasureText(font, text);
    ASSERT_TRUE(fresh[0] < 50 - 1 || fresh[2] > 50 + cell.Width + 1) << "no ink outside the cell";
    kvt::backend::SetPlainGlyphRuns(kvt::backend::PlainGlyphRuns());
    (void)kvt::backend::MeasureText(font, text);
    EXPECT_EQ(reach(), fresh);
}

// The value text of the demo's first bar, each printable character alone.
TEST(TextGlyphRuns, EveryCharacterAloneLikeDrawText)
{
    RunPair pair;
    for (const char* face : {"Times New Roman", "MS Sans Serif", "Verdana"})
        for (const int tenths : {450, 0}) {
            const win32::LOGFONTA font = describe(face, -30, true, true, tenths);
            for (const char c : printableAscii())
                ASSERT_TRUE(pair.Same(font, std::string(1, c), 1, false))
                    << face << " at " << tenths << ": '" << c << "'";
        }
}

// The faces the forms use lay out all of printable ASCII glyph by glyph, so
// their texts are never shaped; a face whose layout joins letters keeps those
// letters to drawText.
TEST(TextGlyphRuns, FormFacesNeedNoShapingLigaturesDo)
{
    const std::string all = printableAscii();
    for (const char* face : {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"})
        for (const int style : {0, 1, 2, 3}) {
            const ResolvedFont font = kvt::backend::ResolveFont(describe(face, -13, style & 1, style & 2, 0));
            QGlyphRun run;
            ASSERT_TRUE(font.PlainGlyphs(QString::fromStdString(all), run)) << face << " " << style;
            EXPECT_EQ(run.glyphIndexes().size(), static_cast<qsizetype>(all.size()));
            EXPECT_EQ(run.positions().front(), QPointF(0, 0));
        }
    const ResolvedFont dejaVu = kvt::backend::ResolveFont(describe("Verdana", -13, false, false, 0));
    QGlyphRun run;
    EXPECT_TRUE(dejaVu.PlainGlyphs("xyz", run));
    EXPECT_FALSE(dejaVu.PlainGlyphs("fi", run));                          // the ligature's first letter
    EXPECT_FALSE(dejaVu.PlainGlyphs(QString::fromUtf8("\xC3\xA9"), run)); // past ASCII
}

// Runs blended from kept coverage against the same runs drawn by Qt, on a
// background of noise (every blend of ink and pixel differs), in colours
// near black, white and grey, through clips that cut glyphs, at anchors off
// every edge of the surface and at fractional turns: one sequence of draws
// per mode, so that coverage kept for one font, turn and scale meets the
// next run in another colour, clip and place, and a font, turn or scale that
// comes back finds its own.
TEST(TextGlyphRuns, KeptCoverageBlendsLikeQtOnEveryPixel)
{
    constexpr int side = 160;
    struct Draw {
        win32::LOGFONTA Font;
        std::string Text;
        TextRun Run;
        int Scale;
        int ClipLeft, ClipTop, ClipRight, ClipBottom;
    };
    std::mt19937 random(71);
    const auto pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random); };
    const std::array colors{0xFF000000u, 0xFFFFFFFFu, 0xFF010101u, 0xFFFEFEFEu, 0xFF808080u, 0xFF1B3A5Cu, 0xFFFF00FFu};
    const std::array faceNames{"Times New Roman", "MS Sans Serif", "Courier New", "Verdana"};
    const std::array turns{0, 450, 900, 1800, 2700, 300, 1234, 3599};
    std::vector<Draw> draws;
    for (int i = 0; i < 600; ++i) {
        Draw d;
        // A few fonts and turns, so that most draws find kept coverage.
        d.Font = describe(faceNames[static_cast<std::size_t>(pick(0, 3))], -pick(1, 4) * 7 - 1, pick(0, 1) == 1,
                          pick(0, 1) == 1, turns[static_cast<std::size_t>(pick(0, 7))]);
        for (int n = pick(1, 12); n > 0; --n)
            d.Text += static_cast<char>(pick(' ', '~'));
        d.Scale = pick(1, 6) == 1 ? 2 : 1;
        d.Run.X = pick(-20, side / d.Scale + 10);
        d.Run.Y = pick(-20, side / d.Scale + 10);
        d.Run.Color = colors[static_cast<std::size_t>(pick(0, colors.size() - 1))];
        d.Run.Opaque = pick(0, 9) == 0;
        d.Run.Background = 0xFFC8F0A0u;
        d.ClipLeft = pick(0, side / 2);
        d.ClipTop = pick(0, side / 2);
        d.ClipRight = pick(d.ClipLeft, side);
        d.ClipBottom = pick(d.ClipTop, side);
        draws.push_back(d);
    }
    std::vector<std::uint32_t> noise(side * side);
    for (std::uint32_t& p : noise)
        p = 0xFF000000u | static_cast<std::uint32_t>(random() & 0xFFFFFF);

    const auto drawAll = [&](kvt::backend::GlyphStampUse Use) {
        const StampUse use(Use);
        std::vector<std::uint32_t> all;
        std::vector<std::uint32_t> pixels;
        for (const Draw& d : draws) {
            pixels = noise;
            TextSurface surface;
            surface.Bits = pixels.data();
            surface.Width = surface.Height = side;
            surface.ClipLeft = d.ClipLeft, surface.ClipTop = d.ClipTop;
            surface.ClipRight = d.ClipRight, surface.ClipBottom = d.ClipBottom;
            surface.Scale = d.Scale;
            kvt::backend::DrawText(surface, d.Font, d.Text, d.Run);
            all.insert(all.end(), pixels.begin(), pixels.end());
        }
        return all;
    };
    const std::vector<std::uint32_t> qt = drawAll(kvt::backend::GlyphStampUse::Never);
    const int widest = kvt::backend::GlyphBlendWidth();
    for (const int width : {8, 4, 1})
        for (const auto use : {kvt::backend::GlyphStampUse::Always, kvt::backend::GlyphStampUse::Repeated}) {
            kvt::backend::SetGlyphBlendWidth(width);
            const std::vector<std::uint32_t> kept = drawAll(use);
            kvt::backend::SetGlyphBlendWidth(widest);
            ASSERT_EQ(kept.size(), qt.size());
            std::size_t changed = 0;
            for (std::size_t i = 0; i < qt.size(); ++i)
                changed += qt[i] != noise[i % noise.size()];
            ASSERT_GT(changed, 20000u) << "the draws leave the surface";
            for (std::size_t i = 0; i < qt.size(); ++i)
                if (kept[i] != qt[i]) {
                    const Draw& d = draws[i / noise.size()];
                    const std::size_t at = i % noise.size();
                    FAIL() << "blended " << width << " pixels at a time, draw " << i / noise.size() << " '" << d.Text
                           << "' " << d.Font.lfFaceName << " " << d.Font.lfHeight << " at " << d.Font.lfEscapement
                           << " tenths, scale " << d.Scale << ": pixel " << at % side << "," << at / side << " "
                           << hex(kept[i]) << " against Qt's " << hex(qt[i]);
                }
        }
}

// The blend itself: every coverage over pixels of every channel value, in
// colours whose channels meet Qt's rounding at its edges, on rows of every
// length the blend's wide steps split differently.
TEST(TextGlyphRuns, KeptCoverageBlendsEveryCoverageLikeQt)
{
    const StampUse always(kvt::backend::GlyphStampUse::Always);
    constexpr int side = 96;
    const win32::LOGFONTA font = describe("Times New Roman", -40, true, false, 0);
    const int widest = kvt::backend::GlyphBlendWidth();
    for (const int width : {8, 4, 1})
        for (const std::uint32_t color : {0xFF000000u, 0xFFFFFFFFu, 0xFF7F8081u, 0xFF01FE80u}) {
            kvt::backend::SetGlyphBlendWidth(width);
            std::vector<std::uint32_t> drawn(side * side), reference(side * side);
            for (std::size_t i = 0; i < drawn.size(); ++i)
                drawn[i] = reference[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF);
            TextRun run;
            run.X = 4;
            run.Y = 10;
            run.Color = color;
            TextSurface surface;
            surface.Bits = drawn.data();
            surface.Width = surface.Height = side;
            surface.ClipRight = surface.ClipBottom = side;
            kvt::backend::DrawText(surface, font, "@W", run);
            {
                QImage image(reinterpret_cast<uchar*>(reference.data()), side, side, side * 4, QImage::Format_RGB32);
                QPainter painter(&image);
                painter.setTransform(kvt::backend::RunTransform(font, run, 1));
                const ResolvedFont resolved = kvt::backend::ResolveFont(font);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                painter.setFont(resolved.Font);
                painter.setPen(QColor::fromRgb(color));
                painter.drawText(QPointF(0, resolved.Ascent), "@W");
            }
            kvt::backend::SetGlyphBlendWidth(widest);
            int inked = 0;
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                inked += drawn[i] != (0xFF000000u | static_cast<std::uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF));
                ASSERT_EQ(hex(drawn[i]), hex(reference[i]))
                    << "blended " << width << " pixels at a time, pixel " << i % side << "," << i / side;
            }
            EXPECT_GT(inked, 300);
        }
}

// Kept coverage drawn on surfaces of other widths in turn (forms of
// different sizes): each glyph's steps are placed for the surface at hand,
// never for the one it was last drawn on.
TEST(TextGlyphRuns, KeptCoverageFollowsTheSurfaceWidth)
{
    const StampUse always(kvt::backend::GlyphStampUse::Always);
    const win32::LOGFONTA font = describe("Times New Roman", -30, true, true, 0);
    constexpr int height = 48;
    for (const int width : {300, 217, 300, 160, 217}) {
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        std::vector<std::uint32_t> drawn(pixels), reference(pixels);
        for (std::size_t i = 0; i < pixels; ++i)
            drawn[i] = reference[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF);
        TextRun run;
        run.X = 6;
        run.Y = 6;
        run.Color = 0xFF1B3A5Cu;
        TextSurface surface;
        surface.Bits = drawn.data();
        surface.Width = width;
        surface.Height = height;
        surface.ClipRight = width;
        surface.ClipBottom = height;
        kvt::backend::DrawText(surface, font, "0123456789", run);
        {
            QImage image(reinterpret_cast<uchar*>(reference.data()), width, height, width * 4, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.setTransform(kvt::backend::RunTransform(font, run, 1));
            const ResolvedFont resolved = kvt::backend::ResolveFont(font);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(resolved.Font);
            painter.setPen(QColor::fromRgb(run.Color));
            painter.drawText(QPointF(0, resolved.Ascent), "0123456789");
        }
        for (std::size_t i = 0; i < pixels; ++i)
            ASSERT_EQ(hex(drawn[i]), hex(reference[i]))
                << "on a surface " << width << " wide, pixel " << i % width << "," << i / width;
    }
}

} // namespace
