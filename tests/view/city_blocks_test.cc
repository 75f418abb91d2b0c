/*
 * Checks how a city record is turned back into map source blocks that recreate its bytes, leftover
 * characters past the end of a text included. The first half builds raw records with Bytes and
 * expects WhyUnwritable to name what the source cannot express. The second half fills records
 * through CityRecord's setters and compares the joined output of BlocksForCity, whose last
 * argument is the working record left by the city before. That record decides whether a preparing
 * block must come first.
 */
#include "view/city_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "support/record_bytes.h"

namespace vell {
namespace {

namespace offsets = test::city_offsets;

// A record made of bytes put at offsets, the rest zero.
struct Bytes {
  std::string bytes = std::string(offsets::kRecordSize, '\0');
  // The text must end within the record: past the end, replace() would lengthen the string, and
  // Record() copies the whole string into an array of fixed size.
  Bytes& Put(size_t offset, std::string_view text) {
    bytes.replace(offset, text.size(), text);
    return *this;
  }
  // A string field: its length byte, then its characters.
  Bytes& Text(size_t offset, size_t length, std::string_view chars) {
    // The length may be smaller than the text, which leaves bytes past it: length 1 with "a\n" is
    // the text "a" and a stray line feed.
    bytes[offset] = static_cast<char>(length);
    return Put(offset + 1, chars);
  }
  CityRecord Record() const {
    unsigned char raw[CityRecord::kSize];
    std::copy(bytes.begin(), bytes.end(), raw);
    return CityRecord(raw);
  }
};

// `why` is the whole message expected, empty when the record can be written.
struct UnwritableCase {
  std::string name;
  Bytes record;
  std::string why;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class UnwritableTest : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableTest, NamesTheField) {
  EXPECT_EQ(WhyUnwritable(GetParam().record.Record()), GetParam().why);
}

const size_t kArmor = offsets::kArmor.at;

// Blanks at the end of a text depend on its length: the store name of exactly 30 characters may
// end in them, since a longer source line can be cut there, while the bar name "a " may not. Bytes
// past a text count too, so a line feed after "a" or a semicolon in a name of length 0 is refused,
// yet 0x1B and 0xFF pass. The case names become test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Records, UnwritableTest,
    testing::Values(
        UnwritableCase{"AnEmptyRecord", Bytes(), ""},
        UnwritableCase{"WhatACompileWrites",
                       Bytes()
                           .Text(offsets::kCityName, 3, std::string("Ash\0erford", 10))
                           .Put(offsets::kArmor.HasStore(), "\x01")
                           .Text(offsets::kArmor.StoreName(), 30, "Thirty characters ending in   ")
                           .Text(offsets::kArmor.ItemName(2), 4, "Ch n")
                           .Put(offsets::kArmor.Value1(2), "\xFA")
                           .Text(offsets::kBarName, 0, "x \x1B\xFF"),
                       ""},
        UnwritableCase{"ACarriageReturn", Bytes().Text(offsets::kCityName, 2, "a\r"),
                       "CityName holds byte 0x0D, which ends a line of the map source"},
        UnwritableCase{"ALineFeedPastTheText", Bytes().Text(offsets::kBarName, 1, "a\n"),
                       "BarName holds byte 0x0A, which ends a line of the map source"},
        UnwritableCase{"TheEndOfDataByte", Bytes().Text(offsets::kWeapon.StoreName(), 0, "ab\x1A"),
                       "WeaponStore StoreName holds byte 0x1A, which ends the map source"},
        UnwritableCase{"AnUnderscoreInAnItemName",
                       Bytes().Put(kArmor, "\x01").Text(offsets::kArmor.ItemName(2), 3, "a_b"),
                       "ArmorStore ItemName 2 holds \"_\", which an item line writes for a blank"},
        UnwritableCase{"ATabInAnItemName",
                       Bytes().Put(kArmor, "\x01").Text(offsets::kArmor.ItemName(9), 1, "a\t"),
                       "ArmorStore ItemName 9 holds a tab, which ends the word of an item name"},
        UnwritableCase{"ASemicolonInAnItemName", Bytes().Text(offsets::kMagic.ItemName(1), 0, ";"),
                       "MagicStore ItemName 1 holds \";\", which ends the word of an item name"},
        UnwritableCase{"AStoreNameBeginningWithABlank",
                       Bytes().Put(kArmor, "\x01").Text(offsets::kArmor.StoreName(), 2, " a"),
                       "ArmorStore StoreName begins with a blank, which the compile trims off"},
        UnwritableCase{"ABarNameEndingWithABlank",
                       Bytes().Put(offsets::kHasBar, "\x01").Text(offsets::kBarName, 2, "a x"),
                       "BarName ends with a blank, which the compile trims off"},
        UnwritableCase{"AStoreNameWithoutTheStore",
                       Bytes().Text(offsets::kEquip.StoreName(), 1, "a"),
                       "EquipStore has a StoreName, but HasStore is 0"},
        UnwritableCase{"AnItemWithoutTheStore", Bytes().Put(offsets::kEquip.Value3(4), "\x01"),
                       "EquipStore item 4 is filled, but HasStore is 0"},
        UnwritableCase{"AnItemWithValuesButNoName",
                       Bytes().Put(kArmor, "\x01").Put(offsets::kArmor.Value2(3), "\x05"),
                       "ArmorStore item 3 has values but no ItemName"},
        UnwritableCase{"ReservedIsNotZero", Bytes().Put(offsets::kMagic.Reserved(), "\x01"),
                       "MagicStore Reserved is not 0"}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

// The blocks as one text, "DEFCITY n" lines included.
std::string Text(const std::vector<CityBlock>& blocks) {
  std::string text;
  for (const CityBlock& block : blocks)
    text += "DEFCITY " + std::to_string(block.number) + "\r\n" + block.body;
  return text;
}

TEST(CityBlocksTest, AFirstCityNeedsOnlyItsOwnBlock) {
  CityRecord record;
  record.SetCityName("Old Harbor");
  record.SetHasStore(StoreKind::kMagic);
  record.SetStoreName(StoreKind::kMagic, "The Tower");
  // The second value is kept modulo 256, so 300 becomes 44, and the third modulo 65536, so 70000
  // becomes 4464. The lowest int is a subtraction because 2147483648 does not fit an int.
  record.SetItem(StoreKind::kMagic, 3, "Fire Ball", -2147483647 - 1, 300, 70000);
  // A store without a name still gets its name line, left blank.
  record.SetHasStore(StoreKind::kArmor);
  record.SetHasBank();
  record.SetBar("The Salty Dog");
  EXPECT_EQ(Text(BlocksForCity(record, 2, CityRecord())),
            "DEFCITY 2\r\nNAME\r\nOld Harbor\r\n"
            "MAGIC\r\nThe Tower\r\nITEM 3 Fire_Ball -2147483648 44 4464\r\nENDITEM\r\n"
            "ARMOR\r\n\r\nENDITEM\r\n"
            "BANK\r\nBAR\r\nThe Salty Dog\r\nENDDEF\r\n");
  EXPECT_EQ(ZeroBytesToLay(record, CityRecord()), 0);
}

TEST(CityBlocksTest, BytesPastTheTextsComeFromAPreparingBlock) {
  CityRecord working;
  working.SetCityName("Riverford");
  working.SetBar("The Long Table");
  CityRecord record = working;
  // Clearing leaves the old characters in place, so "Ash" over "Riverford" gives the bytes
  // "Asherford".
  ClearCityRecord(record);
  record.SetCityName("Ash");
  record.SetBar("Inn");
  // Laid down from an empty working record: the longer texts first.
  EXPECT_EQ(Text(BlocksForCity(record, 1, CityRecord())),
            "DEFCITY 1\r\nNAME\r\nAsherford\r\nBAR\r\nInn Long Table\r\nENDDEF\r\n"
            "DEFCITY 1\r\nNAME\r\nAsh\r\nBAR\r\nInn\r\nENDDEF\r\n");
  // After the city that left them, nothing needs laying down.
  EXPECT_EQ(Text(BlocksForCity(record, 1, working)),
            "DEFCITY 1\r\nNAME\r\nAsh\r\nBAR\r\nInn\r\nENDDEF\r\n");
}

TEST(CityBlocksTest, ACityWithoutABarGetsTheBarNameFromAPreparingBlock) {
  CityRecord record;
  record.SetBar("Salty");
  // The bar is gone but the characters of "Salty" stay. A BAR line is needed to lay them, so a
  // second block without one must follow to end with no bar.
  ClearCityRecord(record);
  EXPECT_EQ(Text(BlocksForCity(record, 3, CityRecord())),
            "DEFCITY 3\r\nBAR\r\nSalty\r\nENDDEF\r\nDEFCITY 3\r\nENDDEF\r\n");
}

TEST(CityBlocksTest, BlanksAtTheEndOfATrimmedTextAreLaidByALongerLine) {
  CityRecord record;
  record.SetHasStore(StoreKind::kWeapon);
  // A store name cut at its 30 characters, ending in blanks, then a shorter one.
  record.SetStoreName(StoreKind::kWeapon, "Twenty-seven characters and   ");
  // The characters after "Ab" remain, three blanks last. A line ending in blanks would be trimmed,
  // so the preparing line adds a full stop as character 31, which protects the blanks and is
  // itself cut off.
  record.SetStoreName(StoreKind::kWeapon, "Ab");
  EXPECT_EQ(Text(BlocksForCity(record, 0, CityRecord())),
            "DEFCITY 0\r\nWEAPON\r\nAbenty-seven characters and   .\r\nENDITEM\r\nENDDEF\r\n"
            "DEFCITY 0\r\nWEAPON\r\nAb\r\nENDITEM\r\nENDDEF\r\n");
}

TEST(CityBlocksTest, ZeroBytesAreLaidOverCharactersThatARecordHasNot) {
  CityRecord working;
  working.SetCityName("Longer");
  CityRecord record;
  record.SetCityName("Ab");
  // "Longer" leaves four characters after "Ab" where this record has zeros, so 6 - 2 = 4 zero
  // bytes must be written into the preparing line.
  EXPECT_EQ(ZeroBytesToLay(record, working), 4);
  EXPECT_EQ(Text(BlocksForCity(record, 4, working)),
            "DEFCITY 4\r\nNAME\r\nAb" + std::string(4, '\0') +
                "\r\nENDDEF\r\nDEFCITY 4\r\nNAME\r\nAb\r\nENDDEF\r\n");
  EXPECT_EQ(CharacterCount(record), 2);
  EXPECT_EQ(CharacterCount(working), 6);
}

}  // namespace
}  // namespace vell
