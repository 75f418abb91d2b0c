/*
 * Compiles short map sources and checks what a city block shows on the console and what it leaves
 * in LEV1.CTY. Messages are read back from the console rows after the banner, with their colours;
 * stored values are read from the city's 1899-byte record at the offsets of city_offsets. One
 * table holds blocks that compile, another sources that end inside a block. The record is written
 * at ENDDEF, so a block that breaks off has shown messages but leaves no file.
 */
#include "city/city_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using test::kBullet;
using test::kSeparator;
constexpr int kFirst = test::kFirstMessageRow;

struct Shown {
  std::string text;
  uint8_t color;
};

// Compiles `source` and returns the message rows after the banner with their colours.
std::vector<Shown> MessagesOf(const std::string& source, int* exit_code = nullptr) {
  CompileRun run = Compile(source);
  if (exit_code) *exit_code = run.exit_code;
  std::vector<Shown> shown;
  // The cursor stands on the row after the last message, so its own row is left out. A message too
  // long for one row would count as several here.
  for (int row = kFirst; row < run.screen->console().row(); ++row) {
    // The colour of the first column stands for the whole row.
    shown.push_back({run.Row(row), run.At(1, row).attr.color});
  }
  return shown;
}

void ExpectMessages(const std::string& source, const std::vector<Shown>& expected,
                    int exit_code = 0) {
  int code = -1;
  std::vector<Shown> shown = MessagesOf(source, &code);
  EXPECT_EQ(code, exit_code);
  // A wrong count ends the comparison before the loop can index past the shorter list; the source
  // is printed to tell the cases apart.
  ASSERT_EQ(shown.size(), expected.size()) << source;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].text, expected[i].text) << "message " << i;
    // int{} makes a failure print the colour as a number; a uint8_t would be printed as a
    // character.
    EXPECT_EQ(int{shown[i].color}, int{expected[i].color})
        << "message " << i << ": " << shown[i].text;
  }
}

// What a block shows, message by message in its colours (the exit code is 0: each source
// ends with HALT).
struct MessageCase {
  std::string name;
  std::string source;
  // Must list every row after the banner, in order: ExpectMessages compares the count too, so an
  // extra message fails the case.
  std::vector<Shown> messages;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
// bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class CityMessagesTest : public testing::TestWithParam<MessageCase> {};

TEST_P(CityMessagesTest, ShowsEachMessageInItsColour) {
  ExpectMessages(GetParam().source, GetParam().messages);
}

// The number in a store summary is the slot given last, not a count: ITEM 3 followed by ITEM 1
// shows "(1 Items)". Equip and magic summaries set no colour and take the one before them, light
// red after a defining line and light blue after the bank. A city without a name leaves two blanks
// before "Saved".
INSTANTIATE_TEST_SUITE_P(
    Blocks, CityMessagesTest,
    testing::Values(
        MessageCase{
            "TheOldHarborExample",
            "DEFCITY 2\r\nNAME\r\nOld Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
            "ITEM 1 Leather_Armor 40 2\r\nITEM 2 Chain_Mail 250 5\r\nENDITEM\r\nBANK\r\nBAR\r\n"
            "The Salty Dog\r\nENDDEF\r\nHALT\r\n",
            {{kBullet + " Defining City #2, \"Old Harbor\"", kLightRed},
             {"    City Has Armor Store (2 Items)", kLightBlue},
             {"    City Has Bank", kLightBlue},
             {"    City Has Bar (The Salty Dog)", kLightBlue},
             {kBullet + " Old Harbor Saved: LEV1.CTY", kYellow}}},
        MessageCase{"UnknownCommandsAreReportedInWhiteAndSkipped",
                    "DEFCITY 1\r\n\r\nTemple\r\nBANK extra words\r\nENDDEF\r\nHALT\r\n",
                    {{kBullet + " Unknown Command: \"\"", kWhite},
                     {kBullet + " Unknown Command: \"TEMPLE\"", kWhite},
                     {"    City Has Bank", kLightBlue},
                     {kBullet + "  Saved: LEV1.CTY", kYellow}}},
        MessageCase{"CommandsAreCaseInsensitive",
                    "DEFCITY 1\r\nname\r\nA\r\nNaMe\r\nB\r\nbank\r\nenddef\r\nHALT\r\n",
                    {{kBullet + " Defining City #1, \"A\"", kLightRed},
                     {kBullet + " Defining City #1, \"B\"", kLightRed},
                     {"    City Has Bank", kLightBlue},
                     {kBullet + " B Saved: LEV1.CTY", kYellow}}},
        MessageCase{"TheSummaryShowsTheLastSlotGiven",
                    "DEFCITY 1\r\nWEAPON\r\nW\r\nITEM 3 a\r\nITEM 1 b\r\nENDITEM\r\n"
                    "ARMOR\r\nNo items\r\nENDITEM\r\nENDDEF\r\nHALT\r\n",
                    {{"    City Has Weapon Store (1 Items)", kLightBlue},
                     {"    City Has Armor Store (0 Items)", kLightBlue},
                     {kBullet + "  Saved: LEV1.CTY", kYellow}}},
        MessageCase{"MagicAndEquipmentSummariesKeepTheColourLeft",
                    "DEFCITY 1\r\nNAME\r\nX\r\nEQUIP\r\nE\r\nENDITEM\r\nBANK\r\nMAGIC\r\nM\r\n"
                    "ENDITEM\r\nENDDEF\r\nHALT\r\n",
                    {{kBullet + " Defining City #1, \"X\"", kLightRed},
                     {"    City Has Equip Store (0 Items)", kLightRed},
                     {"    City Has Bank", kLightBlue},
                     {"    City Has Magic Store (0 Items)", kLightBlue},
                     {kBullet + " X Saved: LEV1.CTY", kYellow}}},
        MessageCase{"AMagicStoreAsTheFirstMessageIsLightRed",
                    "DEFCITY 1\r\nMAGIC\r\nM\r\nENDITEM\r\nENDDEF\r\nHALT\r\n",
                    {{"    City Has Magic Store (0 Items)", kLightRed},
                     {kBullet + "  Saved: LEV1.CTY", kYellow}}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// Even with nothing in it the block writes its record, all zeros, and the "Saved" line is the only
// message.
TEST(CityBlockTest, EnddefAloneStoresAnEmptyCity) {
  CompileRun run = Compile("DEFCITY 1\r\nENDDEF\r\nHALT\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(kFirst), kBullet + "  Saved: LEV1.CTY");
  EXPECT_EQ(RecordOf(run.folder().Read("LEV1.CTY"), 1), std::string(1899, '\0'));
}

// The defining line shows all 25 characters, leading blanks included, while the record keeps the
// first 20. The "Saved" line shows the cut name. Only the first word of the command line counts,
// so "Name of the city" is a NAME command.
TEST(CityBlockTest, TheNameLineIsTakenAsItStands) {
  const std::string name = "  Twenty-five characters!";
  ASSERT_EQ(name.size(), 25u);
  CompileRun run = Compile("DEFCITY 3\r\nName of the city\r\n" + name + "\r\nENDDEF\r\nHALT\r\n");
  EXPECT_EQ(run.Row(kFirst), kBullet + " Defining City #3, \"" + name + "\"");
  EXPECT_EQ(TextAt(RecordOf(run.folder().Read("LEV1.CTY"), 3), 0), name.substr(0, 20));
  EXPECT_EQ(run.Row(kFirst + 1), kBullet + " " + name.substr(0, 20) + " Saved: LEV1.CTY");
}

// Trimming comes before cutting: cut first, the store name would keep only 28 of its letters after
// two blanks, not 30. The bar message shows the line untrimmed, though the record holds the
// trimmed name cut to 20.
TEST(CityBlockTest, StoreAndBarNamesAreTrimmedAndCut) {
  const std::string store = "  " + std::string(40, 's') + "  ";
  CompileRun run =
      Compile("DEFCITY 0\r\nEQUIP\r\n" + store +
              "\r\nENDITEM\r\nBAR\r\n   The Prancing Pony of Bree  \r\nENDDEF\r\nHALT\r\n");
  std::string record = RecordOf(run.folder().Read("LEV1.CTY"), 0);
  EXPECT_EQ(TextAt(record, kEquip.StoreName()), std::string(30, 's'));
  EXPECT_EQ(TextAt(record, kBarName), "The Prancing Pony of");
  EXPECT_EQ(run.Row(kFirst + 1), "    City Has Bar (   The Prancing Pony of Bree  )");
}

// Once the name line is read, ENDDEF, the blank line, NAME and BANK are passed over without a
// message, so the store summary is the first row. The second ENDDEF does not close the city, and
// the BANK line leaves the bank flag at 0.
TEST(CityBlockTest, InsideAStoreBlockOnlyItemAndEnditemCount) {
  CompileRun run = Compile(
      "DEFCITY 1\r\nARMOR\r\nENDDEF\r\nENDDEF\r\n\r\nNAME\r\nitem 2 Cap 7 8\r\n"
      "BANK\r\nENDITEM\r\nENDDEF\r\nHALT\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(kFirst), "    City Has Armor Store (2 Items)");
  std::string record = RecordOf(run.folder().Read("LEV1.CTY"), 1);
  EXPECT_EQ(TextAt(record, kArmor.StoreName()),
            "ENDDEF");  // the name line is taken whatever it holds
  EXPECT_EQ(TextAt(record, kArmor.ItemName(2)), "Cap");
  EXPECT_EQ(Byte(record, kHasBank), 0);
}

// The second block opens the same store without clearing it. Slot 1 keeps Helm from the first
// block, while the store name and slot 2 are overwritten. Both summaries say 2 because slot 2 was
// given last each time.
TEST(CityBlockTest, TwoBlocksForOneStoreMerge) {
  CompileRun run = Compile(
      "DEFCITY 1\r\nARMOR\r\nFirst\r\nITEM 1 Helm 1 1\r\nITEM 2 Boots 2 2\r\nENDITEM\r\n"
      "ARMOR\r\nSecond\r\nITEM 2 Shield 3 3\r\nENDITEM\r\nENDDEF\r\nHALT\r\n");
  EXPECT_EQ(run.Row(kFirst), "    City Has Armor Store (2 Items)");
  EXPECT_EQ(run.Row(kFirst + 1), "    City Has Armor Store (2 Items)");
  std::string record = RecordOf(run.folder().Read("LEV1.CTY"), 1);
  EXPECT_EQ(TextAt(record, kArmor.StoreName()), "Second");
  EXPECT_EQ(TextAt(record, kArmor.ItemName(1)), "Helm");
  EXPECT_EQ(TextAt(record, kArmor.ItemName(2)), "Shield");
  EXPECT_EQ(NumberAt(record, kArmor.Value1(1), 4), 1u);
  EXPECT_EQ(NumberAt(record, kArmor.Value1(2), 4), 3u);
}

// Blanks and tabs in any number part the words, and what follows the third value is dropped. Each
// underscore becomes one blank, so two stay two. $10 is read as hexadecimal, 16, and -1 fills the
// two bytes of value 3 as 0xFFFF.
TEST(CityBlockTest, ItemWordsAreTrimmedAndUnderscoresBecomeBlanks) {
  CompileRun run = Compile(
      "DEFCITY 1\r\nMAGIC\r\nM\r\n  ITEM\t4   Staff_of__Ages  $10   +7 -1 ignored\r\n"
      "ITEM 5\r\nITEM 6 " +
      std::string(45, 'n') + " x 1.5\r\nENDITEM\r\nENDDEF\r\nHALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string record = RecordOf(run.folder().Read("LEV1.CTY"), 1);
  EXPECT_EQ(TextAt(record, kMagic.ItemName(4)), "Staff of  Ages");
  EXPECT_EQ(NumberAt(record, kMagic.Value1(4), 4), 16u);
  EXPECT_EQ(Byte(record, kMagic.Value2(4)), 7);
  EXPECT_EQ(NumberAt(record, kMagic.Value3(4), 2), 0xFFFFu);
  EXPECT_EQ(TextAt(record, kMagic.ItemName(5)), "");
  // Words left out give an empty name and zeros, with no error.
  EXPECT_EQ(NumberAt(record, kMagic.Value1(5), 4), 0u);
  EXPECT_EQ(TextAt(record, kMagic.ItemName(6)), std::string(40, 'n'));
  // A word that is no whole number, such as "x" or "1.5", is stored as 0, and the item is kept.
  EXPECT_EQ(NumberAt(record, kMagic.Value1(6), 4), 0u);
  EXPECT_EQ(Byte(record, kMagic.Value2(6)), 0);
}

TEST(CityBlockTest, ASlotOutsideOneToNineWritesNothingAndIsReported) {
  const std::string items =
      "ITEM 0 Zero 1 1 1\r\nITEM 10 Ten 1 1 1\r\nITEM x Ex 1 1 1\r\nITEM -1 Neg 1 1 1\r\n";
  ScratchFolder with;
  CompileRun run = CompileSource(with, "DEFCITY 1\r\nMAGIC\r\nM\r\nITEM 1 One 5 5 5\r\n" + items +
                                           "ENDITEM\r\nENDDEF\r\nHALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(kFirst), kBullet + " Invalid Item # (1-9): 0, line 5 skipped");
  EXPECT_EQ(run.At(1, kFirst).attr.color, kWhite);
  EXPECT_EQ(run.Row(kFirst + 1), kBullet + " Invalid Item # (1-9): 10, line 6 skipped");
  EXPECT_EQ(run.Row(kFirst + 2), kBullet + " Invalid Item # (1-9): 0, line 7 skipped");
  EXPECT_EQ(run.Row(kFirst + 3), kBullet + " Invalid Item # (1-9): -1, line 8 skipped");
  EXPECT_EQ(run.Row(kFirst + 4), "    City Has Magic Store (-1 Items)");

  ScratchFolder without;
  CompileSource(without,
                "DEFCITY 1\r\nMAGIC\r\nM\r\nITEM 1 One 5 5 5\r\nENDITEM\r\nENDDEF\r\nHALT\r\n");
  // Comparing whole files shows that no byte changed anywhere, neither in slot 1 nor in the fields
  // around the nine slots.
  EXPECT_EQ(with.Read("LEV1.CTY"), without.Read("LEV1.CTY"));
}

TEST(CityBlockTest, TheBarLineIsCutTo255Characters) {
  const std::string bar = std::string(237, 'b') + "END";
  CompileRun run = Compile("DEFCITY 1\r\nBAR\r\n" + bar + "\r\nENDDEF\r\nHALT\r\n");
  std::string shown;
  // The message wraps, so its rows are joined again before the comparison.
  for (int row = kFirst; row < kFirst + 4; ++row) shown += run.Row(row);
  // 18 characters before the name leave room for 237 of its characters: no ")".
  EXPECT_EQ(shown, "    City Has Bar (" + std::string(237, 'b'));
  EXPECT_EQ(TextAt(RecordOf(run.folder().Read("LEV1.CTY"), 1), kBarName), std::string(20, 'b'));
}

// The number in the last message is the proof: a line passed over inside the store, or the blank
// one in the city, would make it smaller than 14 if it went uncounted.
TEST(CityBlockTest, LineNumbersCountEveryLineOfTheBlock) {
  // The city block is lines 1 to 12; "DEFSUBMAP 1" is line 13, its first grid line 14.
  ExpectMessages(
      "DEFCITY 1\r\nNAME\r\nN\r\nARMOR\r\nA\r\nITEM 1 "
      "x\r\njunk\r\nENDITEM\r\nBAR\r\nB\r\n\r\nENDDEF\r\n"
      "DEFSUBMAP 1\r\n",
      {{kBullet + " Defining City #1, \"N\"", kLightRed},
       {"    City Has Armor Store (1 Items)", kLightBlue},
       {"    City Has Bar (B)", kLightBlue},
       {kBullet + " Unknown Command: \"\"", kWhite},
       {kBullet + " N Saved: LEV1.CTY", kYellow},
       {kSeparator, kLightBlue},
       {kBullet + " Defining Sub-Area #1", kLightCyan},
       {kSeparator, kLightBlue},
       {kBullet + " Unexpected EOF (line 14): I need 100 lines x 100 colums", kLightRed}},
      1);
}

struct EndCase {
  std::string name;
  std::string source;
  std::string message;
  // The colour the console is left with after the run, which can differ from the light red of the
  // message itself.
  uint8_t color_left;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class CityEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(CityEndTest, StopsWithItsMessageAndLeavesTheFileUntouched) {
  CompileRun run = Compile(GetParam().source);
  EXPECT_EQ(run.exit_code, 1);
  // The message ends its row, so the last one shown is just above the cursor.
  const int row = run.screen->console().row() - 1;
  EXPECT_EQ(run.Row(row), GetParam().message);
  EXPECT_EQ(run.At(1, row).attr.color, kLightRed);
  EXPECT_EQ(run.screen->console().attr().color, GetParam().color_left);
  // The folder starts without the file, so untouched means that it was never created.
  EXPECT_FALSE(run.folder().Exists("LEV1.CTY"));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CityEndTest,
    testing::Values(EndCase{"RightAfterDefcity", "DEFCITY 1\r\n",
                            kBullet + " EOF without ENDDEF or DEFMAP", kLightRed},
                    EndCase{"AfterCommands", "DEFCITY 1\r\nBANK\r\nfoo\r\n",
                            kBullet + " EOF without ENDDEF or DEFMAP", kLightRed},
                    EndCase{"NameOnTheLastLine", "DEFCITY 1\r\nNAME",
                            kBullet + " EOF without ENDDEF or DEFMAP", kLightRed},
                    EndCase{"AtTheStoreName", "DEFCITY 1\r\nARMOR\r\n",
                            kBullet + " Unexpected end of file (line 2)", kLightGrey},
                    EndCase{"BeforeEnditem", "DEFCITY 1\r\nARMOR\r\nA\r\nITEM 1 x\r\nITEM 2 y",
                            kBullet + " Unexpected end of file (line 5)", kLightGrey},
                    EndCase{"ControlZInAStore",
                            "DEFCITY 1\r\nMAGIC\r\nM\r\n\x1A"
                            "ENDITEM\r\nENDDEF\r\n",
                            kBullet + " Unexpected end of file (line 3)", kLightGrey}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// With no line after NAME the name is empty, and the defining line is still shown before the end
// of the source is reported.
TEST(CityBlockTest, ANameOnTheLastLineIsEmpty) {
  CompileRun run = Compile("DEFCITY 7\r\nNAME\r\n");
  EXPECT_EQ(run.Row(kFirst), kBullet + " Defining City #7, \"\"");
  EXPECT_EQ(run.Row(kFirst + 1), kBullet + " EOF without ENDDEF or DEFMAP");
}

}  // namespace
}  // namespace vell
