// The shared base: enumerations with their value names, name tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include <KVT_kvtbase.h>
#include <KVT_kvtcolors.h>

namespace {

// Folds a copy to lower case so that table names can be compared without case; the table's own
// text stays as it is.
std::string lower(std::string_view s)
{
    std::string l(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    return l;
}

TEST(ColorNameTable, BasicNamesThenExtrasThenTheRestSortedWithoutCase)
{
    const char* basic[] = {"Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
                           "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ColorNameTable[i], basic[i]);
    EXPECT_EQ(ColorNameTable[16], "MoneyGreen");
    EXPECT_EQ(ColorNameTable[17], "Cream");
    EXPECT_EQ(ColorNameTable[18], "MedGray");
    EXPECT_EQ(ColorNameTable[19], "AliceBlue");
    EXPECT_EQ(ColorNameTable[465], "YellowGreen");
    // The first pair compared is entries 19 and 20, since the 19 names before them keep their own
    // order. The strict comparison also rejects two names that differ in case alone.
    for (std::size_t i = 20; i < ColorNameTable.size(); ++i)
        EXPECT_LT(lower(ColorNameTable[i - 1]), lower(ColorNameTable[i])) << i;
    // A repeated name would collapse in the set. This also catches a basic or extra name that
    // turns up again in the sorted part.
    EXPECT_EQ(std::set<std::string_view>(ColorNameTable.begin(), ColorNameTable.end()).size(), 466u);

    // 72 families of five and six of four (on basic names), 63 single names.
    int withDigit = 0, familyHeads = 0;
    std::set<std::string_view> names(ColorNameTable.begin(), ColorNameTable.end());
    // Starting past the basic names means Blue is not counted as a family head, while Blue4 counts
    // as a name with a digit. The figures add up: 72 * 5 + 6 * 4 + 63 = 447, which is 466 less the
    // first 19.
    for (std::size_t i = 19; i < ColorNameTable.size(); ++i) {
        const std::string_view n = ColorNameTable[i];
        if (std::isdigit(static_cast<unsigned char>(n.back())))
            ++withDigit;
        else if (names.count(std::string(n) + "1"))
            ++familyHeads;
    }
    EXPECT_EQ(withDigit, 72 * 4 + 6 * 4);
    EXPECT_EQ(familyHeads, 72);
    EXPECT_TRUE(names.count("RebeccaPurple"));
    EXPECT_TRUE(names.count("Blue4"));
}

TEST(SharedEnums, ValueNamesResolveWithinTheirOwnType)
{
    EXPECT_EQ(EnumInfo(dirRightward).ValueOf("dirRightward"), 3);
    EXPECT_EQ(EnumInfo(fsEngraved).ValueOf("fsEngraved"), 5);
    // A name from another enumeration gives -1, not that other type's ordinal.
    EXPECT_EQ(EnumInfo(fsRaised).ValueOf("fsBold"), -1);
    EXPECT_EQ(EnumInfo(fsBold).ValueOf("fsRaised"), -1);
    EXPECT_EQ(EnumInfo(csSystem).UnitName, "KVT_kvtbase");
    EXPECT_EQ(GetEnumName(fsLowered), "fsLowered");
    static_assert(sizeof(TFrameStyle) == 1 && sizeof(TDirection) == 1 && sizeof(TColorScheme) == 1);
}

TEST(SharedTables, TablesHoldTheirValueNamesInOrder)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FrameStyleNames[i], EnumInfo(fsNone).Names[i]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DirectionNames[i], EnumInfo(dirUpward).Names[i]);
    EXPECT_EQ(MouseActionNames.back(), "maZoomPanColors");
    EXPECT_EQ(TextLabelItemWords[11], "/custtextlbl");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((std::is_base_of_v<Exception, EKVTError>));
}

} // namespace
