// A real font whose layout table names one lookup, one subtable and one
// range thousands of times over: text in it is measured and drawn as in the
// font it was made from, and the first paint finishes (read name by name,
// it took minutes).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <cstdint>
#include <string>

#include <Forms.h>
#include <Graphics.h>

namespace {

constexpr const char* sourceFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void u16(QByteArray& B, unsigned Value)
{
    B.append(static_cast<char>(Value >> 8 & 0xFF));
    B.append(static_cast<char>(Value & 0xFF));
}
unsigned read32(const QByteArray& B, qsizetype At)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned>(static_cast<unsigned char>(B[At + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}
void write32(QByteArray& B, qsizetype At, unsigned Value)
{
    for (int i = 0; i < 4; ++i)
        B[At + i] = static_cast<char>(Value >> (24 - 8 * i) & 0xFF);
}

// One ccmp feature naming lookup 0 Repeats times, the lookup naming one
// single substitution (by a delta of 0: no glyph changes) Repeats times, its
// coverage holding Repeats ranges over every glyph.
QByteArray repeatedGsub(unsigned Repeats)
{
    QByteArray scripts, features, lookups, table;
    u16(scripts, 1);
    scripts.append("latn");
    for (unsigned v : {8u, 4u, 0u, 0u, 0xFFFFu, 1u, 0u})
        u16(scripts, v);
    u16(features, 1);
    features.append("ccmp");
    for (unsigned v : {8u, 0u, Repeats})
        u16(features, v);
    for (unsigned i = 0; i < Repeats; ++i)
        u16(features, 0);
    for (unsigned v : {1u, 4u, 1u, 0u, Repeats})
        u16(lookups, v);
    for (unsigned i = 0; i < Repeats; ++i)
        u16(lookups, 6 + 2 * Repeats);
    for (unsigned v : {1u, 6u, 0u, 2u, Repeats})
        u16(lookups, v);
    for (unsigned i = 0; i < Repeats; ++i)
        for (unsigned v : {0u, 0xFFFFu, 0u})
            u16(lookups, v);
    for (unsigned v : {1u, 0u, 10u})
        u16(table, v);
    u16(table, static_cast<unsigned>(10 + scripts.size()));
    u16(table, static_cast<unsigned>(10 + scripts.size() + features.size()));
    return table + scripts + features + lookups;
}

// Font with its GSUB replaced by Gsub (appended, the record moved to it) and
// its family renamed to a name of the same length.
QByteArray withGsub(QByteArray Font, const QByteArray& Gsub, const QByteArray& From, const QByteArray& To)
{
    const unsigned tables = static_cast<unsigned char>(Font[4]) << 8 | static_cast<unsigned char>(Font[5]);
    for (unsigned i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * static_cast<qsizetype>(i);
        const QByteArray tag = Font.mid(record, 4);
        const unsigned offset = read32(Font, record + 8), length = read32(Font, record + 12);
        if (tag == "GSUB") {
            while (Font.size() % 4 != 0)
                Font.append('\0');
            write32(Font, record + 8, static_cast<unsigned>(Font.size()));
            write32(Font, record + 12, static_cast<unsigned>(Gsub.size()));
            Font.append(Gsub);
        } else if (tag == "name") {
            QByteArray wideFrom, wideTo;
            for (char c : From)
                wideFrom.append('\0').append(c);
            for (char c : To)
                wideTo.append('\0').append(c);
            QByteArray names = Font.mid(offset, length).replace(From, To).replace(wideFrom, wideTo);
            Font.replace(offset, length, names);
        }
    }
    return Font;
}

TEST(HostileFont, RepeatedNamesInTheLayoutTableAreReadOnce)
{
    QFile file(sourceFont);
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << sourceFont << " is not installed (fonts-dejavu-core)";
    const QByteArray crafted = withGsub(file.readAll(), repeatedGsub(6000), "DejaVu Sans", "Hostile One");
    const int id = QFontDatabase::addApplicationFontFromData(crafted);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains("Hostile One"));

    TBitmap plain, hostile;
    plain.SetSize(200, 40);
    hostile.SetSize(200, 40);
    plain.Canvas()->Font()->SetName("DejaVu Sans");
    hostile.Canvas()->Font()->SetName("Hostile One");
    for (TBitmap* b : {&plain, &hostile}) {
        b->Canvas()->Font()->SetHeight(-16);
        b->Canvas()->Brush()->SetColor(clWhite);
        b->Canvas()->FillRect({0, 0, 200, 40});
        b->Canvas()->Brush()->SetStyle(bsClear);
        b->Canvas()->TextOut(4, 4, "57 % done");
    }
    EXPECT_EQ(hostile.Canvas()->TextWidth("57 % done"), plain.Canvas()->TextWidth("57 % done"));
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            differing += hostile.Canvas()->Pixels(x, y) != plain.Canvas()->Pixels(x, y);
    EXPECT_EQ(differing, 0);
    QFontDatabase::removeApplicationFont(id);
}

} // namespace
