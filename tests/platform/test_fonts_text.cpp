// Font handles and their table, TFont's description and notifications, and
// text on a canvas: measuring, placing (turned cells), brush, clipping.
#include <gtest/gtest.h>

#include <QFontInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Graphics.h"
#include "qt/QtText.h"
#include "qt/QtWidgets.h"

namespace {

using win32::HFONT;
using win32::LOGFONTA;

// A font handle is told from a dead one by the byte count GetObjectA returns: the size of a
// LOGFONTA for a live font, 0 for a deleted, null or unknown handle. Nothing reads lf afterwards,
// so it may start uninitialised.
bool alive(HFONT Handle)
{
    LOGFONTA lf;
    return win32::GetObjectA(Handle, sizeof lf, &lf) == static_cast<int>(sizeof lf);
}

// The structure starts zeroed, so a failed read hands the caller zeros instead of stack garbage.
// The check is an EXPECT because gtest's ASSERT macros return without a value and so can't stand
// in a function that returns one.
LOGFONTA describe(HFONT Handle)
{
    LOGFONTA lf{};
    EXPECT_EQ(win32::GetObjectA(Handle, sizeof lf, &lf), 60);
    return lf;
}

// What the progress bar does to turn its text: the font's description with an escapement.
void turn(TFont& Font, int Degrees)
{
    // Starting from the font's present description keeps its face, height and style; only the
    // angle changes. The angle is assigned, not added, so turning a font that is already turned
    // sets the new angle outright.
    LOGFONTA lf = describe(Font.Handle());
    // Both angles count in tenths of a degree, so 90 becomes 900. They are set alike so that the
    // characters turn together with the line they stand on.
    lf.lfEscapement = lf.lfOrientation = Degrees * 10;
    // SetHandle takes the new handle over and deletes the one the font had, so there is nothing to
    // free here. The font's OnChange fires as well.
    Font.SetHandle(win32::CreateFontIndirectA(&lf));
}

// ---------------------------------------------------------------- handle table

TEST(FontHandleTable, CreateDescribeDelete)
{
    // Counts are compared with the value at the start, not with zero, since fonts that live
    // elsewhere in the process may hold handles of their own.
    const int before = win32::LiveFontHandleCount();
    // Zeroing matters beyond the fields left unset: strcpy writes the face name and its terminator
    // only, and the memcmp below compares the whole structure, the tail of the name buffer
    // included.
    LOGFONTA in{};
    in.lfHeight = -13;
    in.lfEscapement = 450;
    in.lfWeight = 700;
    in.lfUnderline = 1;
    std::strcpy(in.lfFaceName, "Liberation Serif");
    const HFONT h = win32::CreateFontIndirectA(&in);
    ASSERT_NE(h, HFONT::Null);
    EXPECT_EQ(win32::LiveFontHandleCount(), before + 1);

    LOGFONTA out;
    // Filling the output with 0xCC first makes a byte that GetObjectA fails to write show up as a
    // difference in the memcmp.
    std::memset(&out, 0xCC, sizeof out);
    EXPECT_EQ(win32::GetObjectA(h, sizeof out, &out), 60);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    char big[80];
    // The size passed is a minimum. With room for 80 bytes the call still reports the 60 it
    // describes, while 59 bytes or a null buffer give 0 and no partial copy is counted.
    EXPECT_EQ(win32::GetObjectA(h, sizeof big, big), 60);
    EXPECT_EQ(win32::GetObjectA(h, 59, &out), 0);
    EXPECT_EQ(win32::GetObjectA(h, 60, nullptr), 0);

    EXPECT_EQ(win32::DeleteObject(h), win32::TRUE);
    EXPECT_EQ(win32::LiveFontHandleCount(), before);
    // A second delete must fail and leave the count alone; otherwise the table would lose track of
    // how many fonts are alive.
    EXPECT_EQ(win32::DeleteObject(h), win32::FALSE);
    EXPECT_EQ(win32::GetObjectA(h, sizeof out, &out), 0);
    EXPECT_EQ(win32::CreateFontIndirectA(nullptr), HFONT::Null);
    EXPECT_EQ(win32::DeleteObject(HFONT::Null), win32::FALSE);
    EXPECT_EQ(win32::DeleteObject(static_cast<HFONT>(0xDEADBEEF)), win32::FALSE);
    EXPECT_EQ(win32::GetObjectA(static_cast<HFONT>(0xDEADBEEF), sizeof out, &out), 0);
    EXPECT_EQ(win32::LiveFontHandleCount(), before);
}

TEST(FontHandleTable, DeletedHandleIsNeverHandedOutAgain)
{
    // The second font has the same description and is made right after the first is deleted, the
    // moment when a table that reuses free slots would hand the old value out again.
    LOGFONTA lf{};
    const HFONT first = win32::CreateFontIndirectA(&lf);
    win32::DeleteObject(first);
    const HFONT second = win32::CreateFontIndirectA(&lf);
    EXPECT_NE(first, second);
    // With the second font alive, the stale handle must still read as dead. Code that keeps an old
    // handle therefore finds nothing, not some other font.
    EXPECT_FALSE(alive(first));
    win32::DeleteObject(second);
}

// ---------------------------------------------------------------- TFont

TEST(FontDescription, HandleDescribesTheAttributes)
{
    // A fresh font's height and size agree at 96 pixels per inch: 8 points are 8 * 96 / 72 = 10.67
    // pixels, rounded to 11, and negative because it is a character height.
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_EQ(f.Charset(), win32::DEFAULT_CHARSET);
    EXPECT_EQ(f.Pitch(), fpDefault);

    // The 40 characters are more than the face field of a LOGFONTA can hold. It has 32 bytes, one
    // of them for the terminator, so the description below carries 31.
    f.SetName(std::string(40, 'x'));
    f.SetHeight(17);
    f.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    f.SetCharset(win32::SYMBOL_CHARSET);
    f.SetPitch(fpFixed);
    const LOGFONTA lf = describe(f.Handle());
    EXPECT_EQ(lf.lfHeight, 17);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfWeight, win32::FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfCharSet, win32::SYMBOL_CHARSET);
    EXPECT_EQ(lf.lfPitchAndFamily, win32::FIXED_PITCH);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));

    // Clearing the styles and changing the pitch after a handle was made shows that the next
    // description is built from the present attributes, with no flag left over from the first one.
    f.SetStyle({});
    f.SetPitch(fpVariable);
    const LOGFONTA plain = describe(f.Handle());
    EXPECT_EQ(plain.lfWeight, win32::FW_NORMAL);
    // The flags can't be negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(plain.lfItalic + plain.lfUnderline + plain.lfStrikeOut, 0);
    EXPECT_EQ(plain.lfPitchAndFamily, win32::VARIABLE_PITCH);
}

TEST(FontDescription, SizeAndHeightConvertAt96PixelsPerInch)
{
    struct Row {
        int height;
        int size;
    };
    // The size is -height * 72 / 96, rounded to the nearest: -11 gives 8.25 and so 8, -13 gives
    // 9.75 and so 10. The sign is kept through the conversion, so a positive cell height of 11
    // reads as size -8.
    for (const Row r : {Row{-11, 8}, Row{-13, 10}, Row{-16, 12}, Row{-32, 24}, Row{11, -8}, Row{0, 0}}) {
        SCOPED_TRACE(r.height);
        TFont f;
        f.SetHeight(r.height);
        EXPECT_EQ(f.Size(), r.size);
    }
    // The other way round the height is -size * 96 / 72, again rounded: 10 points give 13.33 and
    // so -13, 9 points give exactly -12, 1 point gives 1.33 and so -1.
    for (const Row r : {Row{-11, 8}, Row{-13, 10}, Row{-12, 9}, Row{-16, 12}, Row{-1, 1}}) {
        SCOPED_TRACE(r.size);
        TFont f;
        f.SetSize(r.size);
        EXPECT_EQ(f.Height(), r.height);
    }
    TFont huge;
    // INT_MAX * 96 / 72 does not fit an int. The result is held at -INT_MAX, not INT_MIN, so it
    // can still be negated.
    huge.SetSize(INT_MAX); // saturates instead of overflowing
    EXPECT_EQ(huge.Height(), -INT_MAX);
}

// Every attribute change notifies; those that the handle describes replace it.
TEST(FontDescription, ChangesNotifyAndReplaceTheHandle)
{
    // One attribute change and whether it makes the handle stale. The same change is run twice on
    // one font, so it must set a fixed value, not move the present one by some amount.
    struct Row {
        const char* what;
        std::function<void(TFont&)> change;
        bool replacesHandle;
    };
    // Each value differs from what a fresh TFont has (size 20 against 8, ANSI_CHARSET against
    // DEFAULT_CHARSET). A change to the default would be no change, and the first notification
    // would be missing.
    const std::vector<Row> rows{
        {"Name", [](TFont& f) { f.SetName("Arial"); }, true},
        {"Height", [](TFont& f) { f.SetHeight(-20); }, true},
        {"Size", [](TFont& f) { f.SetSize(20); }, true},
        {"Style", [](TFont& f) { f.SetStyle({fsItalic}); }, true},
        {"Charset", [](TFont& f) { f.SetCharset(win32::ANSI_CHARSET); }, true},
        {"Pitch", [](TFont& f) { f.SetPitch(fpFixed); }, true},
        {"Color", [](TFont& f) { f.SetColor(clRed); }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const int before = win32::LiveFontHandleCount();
        {
            // The font lives in an inner block so that its destructor has run when the handle
            // count is compared for the last time.
            TFont f;
            int notified = 0;
            f.SetOnChange([&](TGraphicsObject* Sender) {
                EXPECT_EQ(Sender, &f);
                ++notified;
            });
            // The handle is asked for before the change so that there is an old one whose fate can
            // be watched.
            const HFONT first = f.Handle();
            EXPECT_EQ(f.Handle(), first); // kept while nothing changes
            r.change(f);
            EXPECT_EQ(notified, 1);
            // A stale handle is deleted by the change itself, not at the next call of Handle():
            // nothing has asked for a new one yet at this point.
            EXPECT_EQ(alive(first), !r.replacesHandle);
            r.change(f); // the same value again changes nothing
            EXPECT_EQ(notified, 1);
            const HFONT second = f.Handle();
            EXPECT_EQ(second == first, !r.replacesHandle);
            // The count is one above the start for both kinds of row: either the old handle was
            // replaced by a new one, or, for the colour, the same one is still in use.
            EXPECT_EQ(win32::LiveFontHandleCount(), before + 1);
        }
        EXPECT_EQ(win32::LiveFontHandleCount(), before); // destroyed with the font
    }
}

TEST(FontHandover, AdoptsTheHandleAndItsDescription)
{
    const int before = win32::LiveFontHandleCount();
    {
        TFont f;
        f.SetColor(clRed);
        // This call makes the font own a handle before it adopts another, so the test can see that
        // the first one is deleted and not leaked.
        const HFONT own = f.Handle();
        int notified = 0;
        f.SetOnChange([&](TGraphicsObject*) { ++notified; });

        LOGFONTA lf{};
        lf.lfHeight = -20;
        lf.lfEscapement = lf.lfOrientation = 450;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfCharSet = win32::ANSI_CHARSET;
        lf.lfPitchAndFamily = win32::FIXED_PITCH;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        const HFONT given = win32::CreateFontIndirectA(&lf);
        // From here on the font owns the given handle. The test never deletes it, and the count
        // after the block shows that the font's destructor does.
        f.SetHandle(given);

        EXPECT_EQ(notified, 1);
        EXPECT_FALSE(alive(own));
        EXPECT_EQ(f.Handle(), given);
        EXPECT_EQ(f.Name(), "Times New Roman");
        EXPECT_EQ(f.Height(), -20);
        // The styles are read back from the description: weight 700 becomes fsBold and the italic
        // flag fsItalic, while underline and strike-out were left at 0.
        EXPECT_EQ(f.Style(), TFontStyles({fsBold, fsItalic}));
        EXPECT_EQ(f.Charset(), win32::ANSI_CHARSET);
        EXPECT_EQ(f.Pitch(), fpFixed);
        // A LOGFONTA has no colour, so adopting a handle leaves the colour set earlier in place.
        EXPECT_EQ(f.Color(), clRed);
        EXPECT_EQ(f.LogFont().lfEscapement, 450); // text is drawn turned

        // Handing a font its own handle must not run the usual replacement, which deletes the old
        // handle: here old and new are the same, and the font would be left with a dead one.
        f.SetHandle(given); // the handle it has: nothing happens
        EXPECT_EQ(notified, 1);
        EXPECT_TRUE(alive(given));

        f.SetColor(clBlue); // the colour is no part of the handle
        EXPECT_EQ(f.Handle(), given);
        EXPECT_EQ(win32::LiveFontHandleCount(), before + 1);
    }
    EXPECT_EQ(win32::LiveFontHandleCount(), before);
}

TEST(FontHandover, AttributeChangeDropsTheAdoptedHandle)
{
    TFont f;
    turn(f, 90);
    const HFONT turned = f.Handle();
    // TFont has no attribute for the angle; it comes with the adopted handle alone. Once an
    // attribute changes, the description is made up from the attributes again, so the text stands
    // upright with an escapement of 0.
    f.SetHeight(-30);
    EXPECT_FALSE(alive(turned));
    EXPECT_EQ(f.LogFont().lfEscapement, 0);
    EXPECT_EQ(describe(f.Handle()).lfHeight, -30);
}

TEST(FontHandover, RefusesHandlesThatAreNoFonts)
{
    LOGFONTA lf{};
    const HFONT deleted = win32::CreateFontIndirectA(&lf);
    win32::DeleteObject(deleted);
    // Three ways for a handle to be bad: null, once valid but deleted, and a value that the table
    // does not know.
    for (const HFONT bad : {HFONT::Null, deleted, static_cast<HFONT>(0xDEADBEEF)}) {
        SCOPED_TRACE(static_cast<unsigned long long>(bad));
        TFont f;
        f.SetHeight(-14);
        const HFONT own = f.Handle();
        try {
            f.SetHandle(bad);
            // ADD_FAILURE records the failure and goes on, so the checks after the catch still run
            // for this handle and the loop reaches the others.
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Invalid font handle");
        }
        // A refused handle must leave the font as it was, which means that the new handle is
        // checked before the old one or the description is given up.
        EXPECT_EQ(f.Handle(), own);
        EXPECT_EQ(f.Height(), -14);
    }
}

TEST(FontHandover, HandleDeletedBehindTheFontsBackIsRemade)
{
    const int before = win32::LiveFontHandleCount();
    {
        TFont f;
        const HFONT first = f.Handle();
        win32::DeleteObject(first);
        // The font notices that its handle is dead and makes another from its description. The
        // count after the block shows that the deletion from outside upsets neither the table nor
        // the destructor.
        const HFONT second = f.Handle();
        EXPECT_NE(second, first);
        EXPECT_TRUE(alive(second));
    }
    EXPECT_EQ(win32::LiveFontHandleCount(), before);
}

TEST(FontAssign, CopiesEverythingIncludingATurnedHandle)
{
    const int before = win32::LiveFontHandleCount();
    {
        TFont source;
        source.SetName("Courier New");
        source.SetHeight(-19);
        source.SetColor(clNavy);
        source.SetStyle({fsUnderline});
        source.SetCharset(win32::OEM_CHARSET);
        source.SetPitch(fpVariable);
        TFont copy;
        int notified = 0;
        copy.SetOnChange([&](TGraphicsObject*) { ++notified; });
        copy.Assign(&source);
        // Six attributes differ between the fonts, yet the listener hears of the copy once, not
        // once per attribute.
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(copy.Name(), "Courier New");
        EXPECT_EQ(copy.Height(), -19);
        EXPECT_EQ(copy.Color(), clNavy);
        EXPECT_EQ(copy.Style(), TFontStyles({fsUnderline}));
        EXPECT_EQ(copy.Charset(), win32::OEM_CHARSET);
        EXPECT_EQ(copy.Pitch(), fpVariable);

        // Assigning a turned font must carry over its whole description, since the angle is in
        // none of the attributes checked above.
        turn(source, 90);
        copy.Assign(&source);
        EXPECT_EQ(copy.LogFont().lfEscapement, 900);
        // With a shared handle, whichever font changed or died first would delete it under the
        // other. The copy therefore makes a handle of its own from the copied description.
        EXPECT_NE(copy.Handle(), source.Handle()); // each owns its own

        TPen pen;
        // A source that is no font, and no source at all, are both refused with EConvertError.
        EXPECT_THROW(copy.Assign(&pen), EConvertError);
        EXPECT_THROW(copy.Assign(nullptr), EConvertError);
    }
    EXPECT_EQ(win32::LiveFontHandleCount(), before);
}

// ---------------------------------------------------------------- face matching

TEST(FontFaces, FormFacesMapToInstalledOnes)
{
    struct Row {
        const char* requested;
        const char* drawn;
    };
    // The lower-case row shows that a requested name is matched without regard to case, and the
    // last row that the name of an installed face is kept. The test needs the three Liberation
    // families on the machine.
    for (const Row r : {Row{"MS Sans Serif", "Liberation Sans"}, Row{"Arial", "Liberation Sans"},
                        Row{"times new roman", "Liberation Serif"}, Row{"Courier New", "Liberation Mono"},
                        Row{"Liberation Serif", "Liberation Serif"}}) {
        SCOPED_TRACE(r.requested);
        TFont f;
        f.SetName(r.requested);
        // QFontInfo reports the face Qt really uses, where QFont::family() would only repeat the
        // name that was asked for.
        EXPECT_EQ(QFontInfo(kvt::backend::QtFontFor(f)).family().toStdString(), r.drawn);
    }
}

// ---------------------------------------------------------------- measuring

TEST(TextMeasure, ExtentFollowsTheFontNotItsTurn)
{
    // The bitmap is never given a size: measuring goes by the canvas's font and needs no pixels to
    // draw on.
    TBitmap b;
    TCanvas* c = b.Canvas();
    const TSize one = c->TextExtent("8");
    const TSize three = c->TextExtent("888");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(three.cx, 2 * one.cx);
    // Widths are rounded up once per text. If a digit advances 6.1 pixels, one takes 7 and three
    // take 18.3, so 19: more than 2 * 7 and no more than 3 * 7.
    EXPECT_LE(three.cx, 3 * one.cx); // whole pixels hold the run; no pixel is lost per character
    EXPECT_EQ(three.cy, one.cy);
    // An empty text has no width but keeps the height of a line, so a layout that stacks lines by
    // their extent leaves room for it.
    EXPECT_EQ(c->TextExtent(""), (TSize{0, one.cy}));
    EXPECT_GE(one.cy, 11); // the cell is taller than the character height
    EXPECT_LE(one.cy, 15);

    c->Font()->SetStyle({fsBold});
    EXPECT_GT(c->TextWidth("mmmm"), 0);
    const TSize upright = c->TextExtent("Hello 42");
    for (int degrees : {45, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        // The extent stays that of the upright text, so a caller that needs the area of turned
        // text has to turn the rectangle itself, as turnedCell does below.
        turn(*c->Font(), degrees);
        EXPECT_EQ(c->TextExtent("Hello 42"), upright);
    }
}

// Measures are kept by text and font: through more texts than are kept at
// once, in fonts of different widths and heights, measured round after round
// in changing orders, every text gets its own font's measure.
TEST(TextMeasure, KeptMeasuresBelongToTheirTextAndFont)
{
    // The first two fonts differ in weight alone and the third in face and height, so a kept
    // measure that ignored part of the description would come out wrong for one of them.
    std::vector<LOGFONTA> fonts;
    for (const auto& [face, height, bold] :
         {std::tuple{"MS Sans Serif", -11, false}, {"MS Sans Serif", -11, true}, {"Times New Roman", -24, false}}) {
        LOGFONTA lf{};
        std::strcpy(lf.lfFaceName, face);
        lf.lfHeight = height;
        lf.lfWeight = bold ? win32::FW_BOLD : win32::FW_NORMAL;
        fonts.push_back(lf);
    }
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back(std::to_string(i * 7) + (i % 3 == 0 ? " %" : "")); // "0 %", "7", .. "2793"
    texts.emplace_back(300, 'W');                                          // too long to keep: measured every time
    std::vector<std::pair<std::size_t, std::size_t>> order;                // (font, text)
    for (std::size_t f = 0; f < fonts.size(); ++f)
        for (std::size_t t = 0; t < texts.size(); ++t)
            order.emplace_back(f, t);
    // The fixed seed makes the generator give the same numbers on each run, so a failure can be
    // reproduced.
    std::mt19937 random(5);
    for (int round = 0; round < 3; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        for (const auto& [f, t] : order) {
            // The expected values come from a font resolved afresh for each comparison, while
            // MeasureText may answer from what it kept in an earlier round.
            const kvt::backend::ResolvedFont resolved = kvt::backend::ResolveFont(fonts[f]);
            const kvt::backend::TextCell cell = kvt::backend::MeasureText(fonts[f], texts[t]);
            // The comparison is an ASSERT so that one mistake does not print thousands of
            // messages: 3 rounds over 3 fonts with 401 texts each make 3609 comparisons.
            ASSERT_EQ(cell.Width, resolved.Advance(QString::fromStdString(texts[t])))
                << "round " << round << ", font " << f << ", \"" << texts[t] << '"';
            ASSERT_EQ(cell.Height, resolved.CellHeight);
        }
    }
}

// Texts of printable ASCII are measured from per-character metrics instead
// of shaping the whole string; over a sweep of such strings (number texts,
// every character alone, random runs) in every face and style the forms use,
// and one whose letters form ligatures, the sums equal what Qt measures.
TEST(TextMeasure, PrintableTextsMeasureAsQtShapesThem)
{
    std::mt19937 random(13);
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    // Chosen cases come first: leading and trailing spaces, which count towards the advance but
    // leave no ink, and "fi" and "ffi", which a font may draw as one joined glyph. The last one
    // holds the 95 printable characters in a row.
    std::vector<std::string> texts{" ",   "  7", "7  ", "-",   "100 %",  "1.000.000,25",
                                   "+-+", "%%",  "fi",  "ffi", printable};
    for (char c : printable)
        texts.emplace_back(1, c);
    // Two alphabets give 120 random texts each, 1 to 24 characters long: one of the characters
    // numbers are written with, one of anything printable.
    for (const std::string& chars : {std::string("0123456789 %.,-+:/"), printable})
        for (int i = 0; i < 120; ++i) {
            std::string t(std::uniform_int_distribution<std::size_t>(1, 24)(random), ' ');
            for (char& c : t)
                c = chars[std::uniform_int_distribution<std::size_t>(0, chars.size() - 1)(random)];
            texts.push_back(t);
        }
    // Five faces, five heights, two weights and two slants make 100 fonts. The heights include a
    // positive one, which asks for a cell height and not a character height.
    for (const char* face : {"MS Sans Serif", "Times New Roman", "Courier New", "Arial", "Verdana"})
        for (int height : {-11, -13, 16, -30, -61})
            for (int weight : {win32::FW_NORMAL, win32::FW_BOLD})
                for (int italic : {0, 1}) {
                    win32::LOGFONTA f{};
                    f.lfHeight = height;
                    f.lfWeight = weight;
                    f.lfItalic = static_cast<std::uint8_t>(italic);
                    // strncpy stops one byte short of the field, and the structure was zeroed, so
                    // the name ends in a terminator whatever its length.
                    std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
                    const kvt::backend::ResolvedFont font = kvt::backend::ResolveFont(f);
                    for (const std::string& t : texts) {
                        SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " '" + t + "'");
                        const QString q = QString::fromStdString(t);
                        const QRectF ink = font.Ink(q), expected = font.Metrics.boundingRect(q);
                        // An advance is rounded up to whole pixels, but an excess of up to 1/64
                        // pixel is forgiven: 21.01 still gives 21, while 21.02 gives 22. Without
                        // this, tiny fractions left by summing would add a pixel.
                        ASSERT_EQ(font.Advance(q),
                                  static_cast<int>(std::ceil(font.Metrics.horizontalAdvance(q) - 1.0 / 64)));
                        ASSERT_EQ(ink, expected) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                 << ink.height() << " against " << expected.x() << "," << expected.y()
                                                 << " " << expected.width() << "x" << expected.height();
                    }
                }
}

TEST(TextMeasure, PositiveHeightIsTheCellNegativeTheCharacter)
{
    TBitmap b;
    TCanvas* c = b.Canvas();
    // A positive height is an upper limit for the whole cell, so 20 gives a cell of 18 to 20
    // pixels. A negative one sizes the characters, and the cell around them comes out taller: -20
    // gives more than 20.
    for (int h : {8, 13, 20, 40}) {
        SCOPED_TRACE(h);
        c->Font()->SetHeight(h);
        const int cell = c->TextHeight("X");
        EXPECT_LE(cell, h);
        EXPECT_GE(cell, h - 2);
        c->Font()->SetHeight(-h);
        EXPECT_GT(c->TextHeight("X"), h);
    }
}

TEST(TextMeasure, FixedPitchFaceGivesEqualAdvances)
{
    TBitmap b;
    TCanvas* c = b.Canvas();
    c->Font()->SetName("Courier New");
    EXPECT_EQ(c->TextWidth("iiii"), c->TextWidth("WWWW"));
    // The counterpart in a proportional face shows that the equal widths above come from the face
    // and not from a measure that is blind to the letters.
    c->Font()->SetName("Arial");
    EXPECT_LT(c->TextWidth("iiii"), c->TextWidth("WWWW"));
}

// ---------------------------------------------------------------- drawing

constexpr TColor kSentinel = clLime;
constexpr TColor kInk = clBlack;
// The brush colour differs from both sentinel and ink, so a filled cell can be told from untouched
// pixels and from text.
constexpr TColor kBrush = clYellow;

// A bitmap filled with the sentinel colour, drawing black text.
struct TextBitmap {
    TBitmap bitmap;
    // Got from the bitmap above, so it is of use only while that bitmap lives.
    TCanvas* canvas;

    TextBitmap(int Width, int Height, int FontHeight = -16)
    {
        bitmap.SetSize(Width, Height);
        canvas = bitmap.Canvas();
        // The brush first serves to lay down the sentinel and is then set to the colour that
        // opaque text fills its cell with. Were it left at the sentinel's, a filled cell would
        // look untouched.
        canvas->Brush()->SetColor(kSentinel);
        canvas->FillRect(Rect(0, 0, Width, Height));
        canvas->Brush()->SetColor(kBrush);
        canvas->Font()->SetName("Arial");
        canvas->Font()->SetHeight(FontHeight);
        canvas->Font()->SetColor(kInk);
    }

    // '.' sentinel, 'b' brush, '#' ink (or any blend of it).
    char at(int X, int Y) const
    {
        const TColor c = canvas->Pixels(X, Y);
        // Antialiased edges blend ink with what lies beneath, so any colour that is neither
        // sentinel nor brush counts as ink. A position off the bitmap reads as -1 and falls under
        // '#' too.
        return c == kSentinel ? '.' : c == kBrush ? 'b' : '#';
    }
    std::string map() const
    {
        std::string s;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x)
                s += at(x, y);
            s += '\n';
        }
        return s;
    }
    // Right and Bottom are the first column and row no longer counted, as in the other rectangles
    // here.
    int count(char Kind, const TRect& R) const
    {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += at(x, y) == Kind;
        return n;
    }
    int count(char Kind) const { return count(Kind, Rect(0, 0, bitmap.Width(), bitmap.Height())); }
};

bool inside(int X, int Y, const TRect& R) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// The pixels a w x h cell with its first pixel at (X, Y) covers, turned by a right angle.
TRect turnedCell(int X, int Y, int W, int H, int Degrees)
{
    // The turn is anticlockwise and keeps the anchor pixel inside, hence the + 1 terms with
    // exclusive right and bottom edges. A 3 x 7 cell at (7, 7) turned by 90 degrees covers columns
    // 7 to 13 and rows 5 to 7. An angle that is no right angle falls into the upright case, so
    // callers pass multiples of 90.
    switch (Degrees) {
    case 90: return Rect(X, Y - W + 1, X + H, Y + 1);
    case 180: return Rect(X - W + 1, Y - H + 1, X + 1, Y + 1);
    case 270: return Rect(X - H + 1, Y, X + 1, Y + W);
    default: return Rect(X, Y, X + W, Y + H);
    }
}

// Two spaces of 5-pixel Liberation Sans make a 3 x 7 cell with no ink, so
// the brush shows the cell alone: its first pixel stays on the anchor (7, 7)
// whichever way it turns.
TEST(TextOut, CellTurnsAboutTheAnchorPixel)
{
    struct Row {
        int degrees;
        std::vector<std::string> map;
    };
    const std::vector<Row> rows{
        {0,
         {
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             ".......bbb.....",
             ".......bbb.....",
             ".......bbb.....",
             ".......bbb.....",
             ".......bbb.....",
             ".......bbb.....",
             ".......bbb.....",
             "...............",
         }},
        {90,
         {
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             ".......bbbbbbb.",
             ".......bbbbbbb.",
             ".......bbbbbbb.",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
         }},
        {180,
         {
             "...............",
             ".....bbb.......",
             ".....bbb.......",
             ".....bbb.......",
             ".....bbb.......",
             ".....bbb.......",
             ".....bbb.......",
             ".....bbb.......",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
         }},
        {270,
         {
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
             ".bbbbbbb.......",
             ".bbbbbbb.......",
             ".bbbbbbb.......",
             "...............",
             "...............",
             "...............",
             "...............",
             "...............",
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.degrees);
        TextBitmap t(15, 15, -5);
        if (r.degrees != 0)
            turn(*t.canvas->Font(), r.degrees);
        // The pictures above hold for these metrics alone. With another font the test stops here
        // and says why, instead of showing a map that differs for no visible reason.
        ASSERT_EQ(t.canvas->TextExtent("  "), (TSize{3, 7})) << "not the metrics of Liberation Sans";
        t.canvas->TextOut(7, 7, "  ");
        std::string expected;
        for (const std::string& line : r.map)
            expected += line + '\n';
        EXPECT_EQ(t.map(), expected);
    }
}

TEST(TextOut, InkStaysInTheTurnedCell)
{
    for (int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        TextBitmap t(60, 60);
        // With a clear brush the cell is not filled, so each pixel that differs from the sentinel
        // is ink.
        t.canvas->Brush()->SetStyle(bsClear);
        if (degrees != 0)
            turn(*t.canvas->Font(), degrees);
        const TSize size = t.canvas->TextExtent("H4");
        // The anchor is the middle of the bitmap because the cell extends from it in a different
        // direction at each angle.
        t.canvas->TextOut(30, 30, "H4");
        const TRect cell = turnedCell(30, 30, size.cx, size.cy, degrees);
        int ink = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (t.at(x, y) != '.') {
                    ++ink;
                    EXPECT_TRUE(inside(x, y, cell)) << x << "," << y << "\n" << t.map();
                }
        // A floor on the ink keeps the test from passing when nothing was drawn at all.
        EXPECT_GT(ink, 20) << t.map();
    }
}

// Upright, a glyph's stems run across rows; turned by 90 degrees the text reads
// upward, so the first character ("L": its stem at the left, its foot at the
// bottom) lies at the bottom of the turned cell with its stem along the cell's left.
TEST(TextOut, NinetyDegreesReadsUpward)
{
    TextBitmap t(40, 60, -24);
    t.canvas->Brush()->SetStyle(bsClear);
    turn(*t.canvas->Font(), 90);
    const TSize size = t.canvas->TextExtent("L....");
    t.canvas->TextOut(5, 55, "L....");
    const TRect cell = turnedCell(5, 55, size.cx, size.cy, 90);
    // The width can be measured with the turned font, since the extent does not depend on the
    // angle.
    const int firstCharWidth = t.canvas->TextWidth("L");
    // The L occupies the last firstCharWidth rows of the turned cell.
    const TRect lArea = Rect(cell.Left, cell.Bottom - firstCharWidth, cell.Right, cell.Bottom);
    // The dots leave little ink, so most of it must lie where the L is expected. Had the text run
    // downward, the L would be at the top of the cell and the comparison would fail.
    EXPECT_GT(t.count('#', lArea), 2 * t.count('#', Rect(cell.Left, cell.Top, cell.Right, lArea.Top))) << t.map();
}

TEST(TextOut, SolidBrushFillsTheCellClearBrushLeavesItAlone)
{
    for (int degrees : {0, 90}) {
        for (TBrushStyle style : {bsSolid, bsClear}) {
            SCOPED_TRACE(std::to_string(degrees) + (style == bsSolid ? " solid" : " clear"));
            TextBitmap t(50, 50);
            t.canvas->Brush()->SetStyle(style);
            if (degrees != 0)
                turn(*t.canvas->Font(), degrees);
            const TSize size = t.canvas->TextExtent("._.");
            t.canvas->TextOut(10, 40, "._.");
            const TRect cell = turnedCell(10, 40, size.cx, size.cy, degrees);
            int outside = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 50; ++x)
                    outside += !inside(x, y, cell) && t.at(x, y) != '.';
            // Neither brush style may touch a pixel beyond the cell; a solid brush fills just the
            // turned rectangle and not the upright box around it.
            EXPECT_EQ(outside, 0) << t.map();
            const int area = cell.Width() * cell.Height();
            if (style == bsSolid) {
                EXPECT_EQ(t.count('.', cell), 0) << t.map();
                EXPECT_GT(t.count('b', cell), area / 2) << t.map();
            } else {
                EXPECT_EQ(t.count('b', cell), 0) << t.map();
                EXPECT_GT(t.count('.', cell), area / 2) << t.map(); // dots and a low bar leave most of it
            }
            EXPECT_GT(t.count('#', cell), 0) << t.map();
        }
    }
}

// Text drawn on a bitmap whose buffer took turned, opaque text before
// comes out as on a bitmap that took nothing else: no turn, clip or hint
// of one draw carries over to the next.
TEST(TextOut, EachDrawStartsAfreshOnTheSameBitmap)
{
    TextBitmap used(80, 60), fresh(81, 60); // another size, so another buffer
    used.canvas->Brush()->SetStyle(bsSolid);
    turn(*used.canvas->Font(), 45);
    used.canvas->TextOut(4, 20, "W");
    // An angle of 0 goes through SetHandle as well, so both bitmaps draw the same upright text,
    // one of them after a turned draw.
    turn(*used.canvas->Font(), 0);
    for (TextBitmap* t : {&used, &fresh}) {
        t->canvas->Brush()->SetStyle(bsClear);
        t->canvas->TextOut(40, 30, "Ag");
    }
    const TSize size = fresh.canvas->TextExtent("Ag");
    ASSERT_GT(fresh.count('#'), 0);
    // The compared area is the cell with a margin of 2 pixels, held to the size of the smaller
    // bitmap. The turned W stays to the left of it, so the two bitmaps should agree here.
    for (int y = 28; y < std::min(60, 30 + size.cy + 2); ++y)
        for (int x = 38; x < std::min(80, 40 + size.cx + 2); ++x)
            ASSERT_EQ(used.canvas->Pixels(x, y), fresh.canvas->Pixels(x, y)) << x << "," << y << "\n" << used.map();
}

TEST(TextOut, DrawsInTheFontColour)
{
    TBitmap b;
    b.SetSize(60, 50);
    TCanvas* c = b.Canvas();
    c->Font()->SetHeight(-40);
    c->Font()->SetStyle({fsBold});
    c->Font()->SetColor(clRed);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(2, 2, "H");
    int exact = 0;
    // Blended edge pixels are not equal to clRed, so this counts the pixels that the glyph covers
    // completely.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            exact += c->Pixels(x, y) == clRed;
    EXPECT_GT(exact, 50); // the stems are fully covered
}

TEST(TextOut, UnderlineAndStrikeOutDrawLinesAcrossTheCell)
{
    struct Row {
        TFontStyle style;
        double fromRow, toRow; // where the line may lie, as fractions of the cell height
    };
    for (const Row r : {Row{fsUnderline, 0.7, 1.0}, Row{fsStrikeOut, 0.3, 0.8}}) {
        SCOPED_TRACE(r.style);
        TextBitmap t(60, 30, -20);
        t.canvas->Brush()->SetStyle(bsClear);
        t.canvas->Font()->SetStyle({r.style});
        t.canvas->TextOut(2, 2, "     "); // spaces: the line is the only ink
        const TSize size = t.canvas->TextExtent("     ");
        // The fractions become rows, the lower edge rounded up by the 0.999. In a cell 23 rows
        // high the underline may lie in rows 18 to 24 of the bitmap, and the strike-out line in
        // rows 8 to 20.
        const int top = 2 + static_cast<int>(r.fromRow * size.cy),
                  bottom = 2 + static_cast<int>(r.toRow * size.cy + 0.999);
        // Comparing the ink of the whole bitmap with that of the band shows both that the line
        // lies in it and that nothing else was drawn.
        EXPECT_EQ(t.count('#'), t.count('#', Rect(2, top, 2 + size.cx, bottom))) << t.map();
        // The line spans the run: ink in the first and the last column band.
        EXPECT_GT(t.count('#', Rect(2, 2, 5, 2 + size.cy)), 0) << t.map();
        // The text starts in column 2, so its last column is size.cx + 1; this band is the last
        // three columns of the run, as the one above is the first three.
        EXPECT_GT(t.count('#', Rect(size.cx - 1, 2, size.cx + 2, 2 + size.cy)), 0) << t.map();
    }
}

TEST(TextOut, MovesThePenToTheEndOfTheText)
{
    TextBitmap t(40, 20);
    t.canvas->TextOut(3, 4, "abc");
    // The pen moves to the right by the text's width and stays at the same height, so a width of
    // 25 would leave it at (28, 4).
    EXPECT_EQ(t.canvas->PenPos(), (TPoint{3 + t.canvas->TextWidth("abc"), 4}));
}

TEST(TextOut, ClipsAtTheEdgesAndSurvivesFarCoordinates)
{
    struct Row {
        const char* what;
        int x, y, degrees;
        bool inkExpected;
    };
    // The first three rows lie partly on the bitmap and must leave something there. In the others
    // the position plus the size of the text passes the range of int, and an edge that wrapped
    // round could land on the bitmap.
    for (const Row r : {Row{"left top", -6, -5, 0, true}, Row{"right bottom", 14, 6, 0, true},
                        Row{"turned off the top", 5, 6, 90, true}, Row{"far right", INT_MAX, 0, 0, false},
                        Row{"far left", INT_MIN, INT_MIN, 0, false}, Row{"far turned", INT_MAX, INT_MIN, 45, false},
                        Row{"far below", 0, INT_MAX - 3, 270, false}}) {
        SCOPED_TRACE(r.what);
        TextBitmap t(20, 14);
        // A solid brush marks the whole visible part of the cell, so even a corner without ink
        // counts as drawn.
        t.canvas->Brush()->SetStyle(bsSolid);
        if (r.degrees != 0)
            turn(*t.canvas->Font(), r.degrees);
        t.canvas->TextOut(r.x, r.y, "8888");
        // The bitmap has 280 pixels; fewer sentinel pixels than that means that something was
        // drawn.
        EXPECT_EQ(t.count('.') < 20 * 14, r.inkExpected) << t.map();
    }
}

// A canvas on part of a larger buffer, as a graphic control draws on its form.
class WindowCanvas : public TCanvas {
public:
    // The target keeps a bare pointer into the vector, so the vector must outlive the canvas and
    // must not be resized while it is in use.
    WindowCanvas(std::vector<std::uint32_t>& Pixels, int Width, int Height, TPoint Origin, TRect Clip)
        : FTarget{Pixels.data(), Width, Height, Origin, Clip}
    {
    }
    std::vector<TRect> changed;

protected:
    TDrawTarget Target() const override { return FTarget; }
    // Collects what the canvas reports after a draw, in the canvas's own coordinates, not the
    // buffer's, so that tests can check both the number of reports and their extent.
    void Changed(const TRect& R) override { changed.push_back(R); }

private:
    TDrawTarget FTarget;
};

TEST(TextOut, HonoursOriginAndClipAndReportsTheCell)
{
    const int w = 60, h = 40;
    const std::uint32_t sentinel = 0xFF00FF00u;
    std::vector<std::uint32_t> pixels(w * h, sentinel);
    const TRect clip = Rect(20, 10, 40, 30);
    // The origin moves drawing while the clip is given in buffer coordinates: text put at (2, 3)
    // starts at buffer pixel (22, 13) and ends at column 40, the clip's right edge.
    WindowCanvas c(pixels, w, h, {20, 10}, clip);
    c.Brush()->SetColor(clYellow);
    c.Font()->SetHeight(-16);
    const TSize size = c.TextExtent("8888");
    c.TextOut(2, 3, "8888"); // runs out of the clip on the right
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inCell = inside(x, y, Rect(22, 13, 22 + size.cx, 13 + size.cy));
            const bool changed = pixels[y * w + x] != sentinel;
            // The equality checks both directions: pixels in the cell and the clip must change,
            // the default solid brush filling those without ink, and the others must not.
            EXPECT_EQ(changed, inCell && inside(x, y, clip)) << x << "," << y;
        }
    ASSERT_EQ(c.changed.size(), 1u);
    const TRect r = c.changed[0];
    // The one report must cover the whole cell, even the part that was clipped away, but may
    // exceed it only slightly: by 2 pixels at the right and at the bottom, and by no more than
    // reaches 0 at the left and top.
    EXPECT_TRUE(r.Left <= 2 && r.Top <= 3 && r.Right >= 2 + size.cx && r.Bottom >= 3 + size.cy);
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 4 + size.cx && r.Bottom <= 5 + size.cy);
}

// TextBounds holds every pixel TextOut changes, at any turn and with ink
// past the cell (bold italic), and is the rectangle the canvas reports as
// changed, wherever the canvas's origin lies.
TEST(TextOut, BoundsHoldEveryPixelTheTextChanges)
{
    for (int degrees : {0, 30, 90, 200}) {
        SCOPED_TRACE(degrees);
        TextBitmap t(120, 120, -28);
        // Slanted bold letters such as W, j and f reach past their advance, so bounds taken from
        // the cell alone would be too small.
        t.canvas->Font()->SetStyle(TFontStyles{fsBold, fsItalic});
        t.canvas->Brush()->SetStyle(bsClear);
        if (degrees != 0)
            turn(*t.canvas->Font(), degrees);
        // The bounds are asked for before anything is drawn, as a caller would to learn what a
        // draw is going to touch.
        const TRect bounds = t.canvas->TextBounds(50, 50, "Wjf");
        t.canvas->TextOut(50, 50, "Wjf");
        int ink = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (t.at(x, y) != '.') {
                    ++ink;
                    EXPECT_TRUE(inside(x, y, bounds)) << x << "," << y << "\n" << t.map();
                }
        EXPECT_GT(ink, 50) << t.map();
    }

    std::vector<std::uint32_t> pixels(60 * 40, 0xFF00FF00u);
    WindowCanvas c(pixels, 60, 40, {20, 10}, Rect(0, 0, 60, 40));
    c.Font()->SetHeight(-16);
    c.TextOut(2, 3, "8888");
    ASSERT_EQ(c.changed.size(), 1u);
    // The origin (20, 10) is not added to the reported rectangle: TextBounds is given canvas
    // coordinates, and the report has to match it exactly.
    EXPECT_EQ(c.changed[0], c.TextBounds(2, 3, "8888"));
    EXPECT_TRUE(c.TextBounds(2, 3, "").IsEmpty());
}

// A rectangle at the end of int, on a canvas whose origin lies inside the
// buffer, clips everything away: its edges never wrap round to the buffer.
TEST(TextRect, RectangleAtTheEndOfIntDrawsNothing)
{
    const int w = 60, h = 40;
    const std::uint32_t sentinel = 0xFF00FF00u;
    std::vector<std::uint32_t> pixels(w * h, sentinel);
    WindowCanvas c(pixels, w, h, {20, 10}, Rect(20, 10, 40, 30));
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetHeight(-16);
    const int end = std::numeric_limits<int>::max();
    // Moving this rectangle by the origin's 20 columns takes its edges past the largest int. If
    // they wrapped to negative values, the clip could become wrong and let text through to the
    // buffer.
    c.TextRect(Rect(end - 1, 0, end, 10), 0, 0, "8888");
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), sentinel), w * h);
}

TEST(TextRect, FillsTheRectangleAndClipsTheTextToIt)
{
    for (TBrushStyle style : {bsSolid, bsClear}) {
        SCOPED_TRACE(style == bsSolid ? "solid" : "clear");
        TextBitmap t(40, 30);
        t.canvas->Brush()->SetStyle(style);
        const TRect r = Rect(5, 5, 20, 15);
        // The text starts two rows above the rectangle and runs past its right edge, so it has to
        // be cut at two sides.
        t.canvas->TextRect(r, 8, 3, "8888"); // starts above R and runs past its right
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                if (!inside(x, y, r)) {
                    EXPECT_EQ(t.at(x, y), '.') << x << "," << y << "\n" << t.map();
                }
            }
        EXPECT_GT(t.count('#', r), 0) << t.map();
        // Comparing with the style covers both passes of the loop: a solid brush leaves brush
        // colour and no sentinel inside the rectangle, a clear one leaves sentinel and no brush
        // colour.
        EXPECT_EQ(t.count('b', r) > 0, style == bsSolid) << t.map();
        EXPECT_EQ(t.count('.', r) > 0, style == bsClear) << t.map();
    }
}

} // namespace
