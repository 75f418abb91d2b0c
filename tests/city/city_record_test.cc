// The city record's bytes, read at the offsets of the file layout, not through the code.

#include "city/city_record.h"

#include <gtest/gtest.h>

#include <string>

#include "support/compile_run.h"
#include "support/record_bytes.h"

namespace vell {
namespace {

using test::Byte;
using test::Compile;
using test::CompileRun;
using test::CompileSource;
using test::NumberAt;
using test::RecordOf;
using test::ScratchFolder;
using test::TextAt;

using namespace test::city_offsets;

// The source of the byte-for-byte test. An underscore in an item name stands for a space, since
// spaces divide the words of an ITEM line: Leather_Armor is stored as "Leather Armor".
const std::string kOldHarbor =
    "DEFCITY 2\r\n"
    "NAME\r\n"
    "Old Harbor\r\n"
    "ARMOR\r\n"
    "The Iron Shield\r\n"
    "ITEM 1 Leather_Armor 40 2\r\n"
    "ITEM 2 Chain_Mail 250 5\r\n"
    "ENDITEM\r\n"
    "BANK\r\n"
    "BAR\r\n"
    "The Salty Dog\r\n"
    "ENDDEF\r\n"
    "HALT\r\n";

// Writes a text as the record holds it: one length byte, then the characters. "Chain Mail" becomes
// 10 followed by its ten letters. The replaced span is as long as the text, so the record keeps
// its size and later offsets stay true. Bytes after the text are left as they were.
void PutText(std::string& record, size_t offset, const std::string& text) {
  record[offset] = static_cast<char>(text.size());
  record.replace(offset + 1, text.size(), text);
}

// Writes a number low byte first: 250 in four bytes is FA 00 00 00. The size must not exceed 4,
// because shifting a 32-bit value by 32 or more bits is undefined.
void PutNumber(std::string& record, size_t offset, size_t size, uint32_t value) {
  for (size_t i = 0; i < size; ++i) record[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(CityRecordTest, TheOldHarborExampleByteForByte) {
  CompileRun run = Compile(kOldHarbor);
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.CTY");
  // Records stand at the index of their city number, so defining just city 2 gives a file of three
  // records, 0 to 2, and none after it.
  ASSERT_EQ(file.size(), 3u * 1899u);

  // Starting from zeros makes the comparison cover the whole record: a byte that is not set below
  // must be zero in the file too.
  std::string expected(1899, '\0');
  PutText(expected, 0, "Old Harbor");
  expected[kArmor.HasStore()] = 1;
  PutText(expected, kArmor.StoreName(), "The Iron Shield");
  PutText(expected, kArmor.ItemName(1), "Leather Armor");
  PutText(expected, kArmor.ItemName(2), "Chain Mail");
  PutNumber(expected, kArmor.Value1(1), 4, 40);
  PutNumber(expected, kArmor.Value1(2), 4, 250);
  PutNumber(expected, kArmor.Value2(1), 2, 2);
  PutNumber(expected, kArmor.Value2(2), 2, 5);
  expected[kHasBank] = 1;
  expected[kHasBar] = 1;
  PutText(expected, kBarName, "The Salty Dog");
  EXPECT_EQ(RecordOf(file, 2), expected);
}

// Numbers too big for their field are cut to its low bits, neither refused nor clamped, and
// negative ones are stored in two's complement. The widths differ between the kinds of store, so
// the same entry can be cut differently.
TEST(CityRecordTest, ValuesKeepTheLowBitsOfTheirEntries) {
  CompileRun run = Compile(
      "DEFCITY 0\r\n"
      "MAGIC\r\nM\r\nITEM 9 Orb 300 300 70000\r\nITEM 1 Wand -1 -5 -5\r\nENDITEM\r\n"
      "EQUIP\r\nE\r\nITEM 4 Rope 2147483647 70000 $FFFB\r\nENDITEM\r\n"
      "WEAPON\r\nW\r\nITEM 3 Axe -2147483648 -5 99\r\nENDITEM\r\n"
      "ENDDEF\r\nHALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string record = RecordOf(run.folder().Read("LEV1.CTY"), 0);
  // Magic: Value2 of 8 bits, Value3 of 16 bits.
  EXPECT_EQ(NumberAt(record, kMagic.Value1(9), 4), 300u);
  // 300 is 0x12C, and its low 8 bits, 0x2C, are 44.
  EXPECT_EQ(Byte(record, kMagic.Value2(9)), 44);
  // 70000 - 65536 = 4464 is what 16 bits keep.
  EXPECT_EQ(NumberAt(record, kMagic.Value3(9), 2), 4464u);
  EXPECT_EQ(NumberAt(record, kMagic.Value1(1), 4), 0xFFFFFFFFu);
  // -5 is 0xFFFFFFFB in 32 bits: the 8-bit field keeps FB, the 16-bit field FFFB.
  EXPECT_EQ(Byte(record, kMagic.Value2(1)), 0xFB);
  EXPECT_EQ(NumberAt(record, kMagic.Value3(1), 2), 0xFFFBu);
  // Equipment: Value2 and Value3 of 16 bits.
  EXPECT_EQ(NumberAt(record, kEquip.Value1(4), 4), 2147483647u);
  EXPECT_EQ(NumberAt(record, kEquip.Value2(4), 2), 4464u);
  // $FFFB is hexadecimal and fits 16 bits as it is, giving the same bytes as -5 would.
  EXPECT_EQ(NumberAt(record, kEquip.Value3(4), 2), 0xFFFBu);
  // Weapon: Value2 of 16 bits; no Value3, the sixth word is ignored.
  EXPECT_EQ(NumberAt(record, kWeapon.Value1(3), 4), 0x80000000u);
  EXPECT_EQ(NumberAt(record, kWeapon.Value2(3), 2), 0xFFFBu);
  EXPECT_EQ(TextAt(record, kWeapon.ItemName(3)), "Axe");
}

TEST(CityRecordTest, AWeaponItemsSixthWordWritesNothing) {
  ScratchFolder folder;
  CompileRun run = CompileSource(
      folder, "DEFCITY 0\r\nWEAPON\r\nW\r\nITEM 9 Axe 1 2 77 88\r\nENDITEM\r\nENDDEF\r\nHALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string record = RecordOf(folder.Read("LEV1.CTY"), 0);
  EXPECT_EQ(NumberAt(record, kWeapon.Value2(9), 2), 2u);
  // The 77 and 88 must not spill over: everything from the equipment store to the end of the
  // record is still zero.
  EXPECT_EQ(record.substr(kEquip.at), std::string(kRecordSize - kEquip.at, '\0'));
}

// Between cities the length of a cleared text goes to zero while its characters stay, so a shorter
// text in the next city leaves the tail of the longer one behind it. Zeroing the whole record
// between cities would change the bytes of the file and fail here.
TEST(CityRecordTest, ClearingKeepsTheCharactersOfEarlierTexts) {
  CompileRun run = Compile(
      "DEFCITY 1\r\nNAME\r\nRiverford\r\n"
      "MAGIC\r\nThe Grand Emporium\r\nITEM 1 Long_Sword 1 2 3\r\nENDITEM\r\n"
      "BAR\r\n  The Rusty Nail  \r\nENDDEF\r\n"
      "DEFCITY 2\r\nNAME\r\nAsh\r\nMAGIC\r\nOrbs\r\nITEM 1 Axe\r\nENDITEM\r\nENDDEF\r\n"
      "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string second = RecordOf(run.folder().Read("LEV1.CTY"), 2);
  EXPECT_EQ(TextAt(second, 0), "Ash");
  EXPECT_EQ(second.substr(4, 6), "erford");  // positions 4 to 9 of the name
  EXPECT_EQ(TextAt(second, kMagic.StoreName()), "Orbs");
  // The 1 skips the length byte and the 4 skips "Orbs", which covered "The " of the first city's
  // store name.
  EXPECT_EQ(second.substr(kMagic.StoreName() + 1 + 4, 14), "Grand Emporium");
  EXPECT_EQ(TextAt(second, kMagic.ItemName(1)), "Axe");
  // "Axe" covered the "Lon" of "Long Sword".
  EXPECT_EQ(second.substr(kMagic.ItemName(1) + 1 + 3, 7), "g Sword");
  EXPECT_EQ(NumberAt(second, kMagic.Value1(1), 4), 0u);
  // No "BAR": HasBar 0, and BarName still the first city's.
  EXPECT_EQ(Byte(second, kHasBar), 0);
  // BarName keeps its length byte as well, so the whole name can still be read. HasBar alone tells
  // whether the city has a bar. The spaces around the name in the source are not stored.
  EXPECT_EQ(TextAt(second, kBarName), "The Rusty Nail");
}

// The second city has no blocks of its own, so what its record holds comes from clearing alone:
// flags, text lengths and item values are zero, and the letters of "Helm" remain.
TEST(CityRecordTest, AFlagSetByAnEarlierCityIsCleared) {
  CompileRun run = Compile(
      "DEFCITY 1\r\nBANK\r\nARMOR\r\nA\r\nITEM 5 Helm 9 9\r\nENDITEM\r\nENDDEF\r\n"
      "DEFCITY 2\r\nENDDEF\r\nHALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string second = RecordOf(run.folder().Read("LEV1.CTY"), 2);
  EXPECT_EQ(Byte(second, kHasBank), 0);
  EXPECT_EQ(Byte(second, kArmor.HasStore()), 0);
  EXPECT_EQ(TextAt(second, kArmor.StoreName()), "");
  EXPECT_EQ(TextAt(second, kArmor.ItemName(5)), "");
  EXPECT_EQ(second.substr(kArmor.ItemName(5) + 1, 4), "Helm");
  EXPECT_EQ(NumberAt(second, kArmor.Value1(5), 4), 0u);
  EXPECT_EQ(NumberAt(second, kArmor.Value2(5), 2), 0u);
}

TEST(CityRecordTest, ReservedIsAlwaysZero) {
  std::string source;
  for (int city = 0; city < 10; ++city) {
    source += "DEFCITY " + std::to_string(city) +
              "\r\nMAGIC\r\nm\r\nENDITEM\r\nARMOR\r\na\r\nENDITEM\r\nWEAPON\r\nw\r\nENDITEM\r\n"
              "EQUIP\r\ne\r\nENDITEM\r\nENDDEF\r\n";
  }
  CompileRun run = Compile(source + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.CTY");
  // Ten records of 1899 bytes.
  ASSERT_EQ(file.size(), 18990u);
  for (int city = 0; city < 10; ++city) {
    std::string record = RecordOf(file, city);
    for (const Store& store : {kMagic, kArmor, kWeapon, kEquip}) {
      // Shows that the store was really opened, so that the zero in Reserved is not just that of
      // an absent store.
      EXPECT_EQ(Byte(record, store.HasStore()), 1);
      EXPECT_EQ(NumberAt(record, store.Reserved(), 2), 0u) << city << " " << store.at;
    }
  }
}

// Calls the setters directly, without a compile, with texts longer than their fields. The limits
// are 20 characters for the city and bar names, 30 for a store name and 40 for an item name, and
// the stored length is that of the cut text.
TEST(CityRecordTest, LongTextsKeepTheirFirstCharacters) {
  CityRecord record;
  record.SetCityName(std::string(25, 'n'));
  record.SetStoreName(StoreKind::kEquip, std::string(35, 's'));
  record.SetItem(StoreKind::kArmor, 9, std::string(45, 'i'), 1, 2, 3);
  record.SetBar(std::string(30, 'b'));
  const std::string bytes(record.bytes().begin(), record.bytes().end());
  EXPECT_EQ(TextAt(bytes, kCityName), std::string(20, 'n'));
  EXPECT_EQ(TextAt(bytes, kEquip.StoreName()), std::string(30, 's'));
  EXPECT_EQ(TextAt(bytes, kArmor.ItemName(9)), std::string(40, 'i'));
  EXPECT_EQ(Byte(bytes, kArmor.Value1(1)), 0);  // slot 9's name stays within its 41 bytes
  EXPECT_EQ(TextAt(bytes, kBarName), std::string(20, 'b'));
  EXPECT_EQ(record.CityName(), std::string(20, 'n'));
}

}  // namespace
}  // namespace vell
