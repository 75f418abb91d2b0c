/*
 * Checks the text listing of a level, whose lines each name the city, store or map row they belong
 * to, so that a line-by-line comparison of two levels points at the change. Sources are compiled,
 * read back and listed; one test compares whole lines, the other counts the lines that two small
 * edits alter.
 */
#include "view/listing_view.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/compile_run.h"
#include "support/map_text.h"

namespace vell {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The run holds the folder with the compiled files, so the level is read before it goes out of
// scope. EXPECT is used because ASSERT cannot return from a function that has a result.
Level Compiled(const std::string& source) {
  const test::CompileRun run = test::Compile(source);
  Level level;
  EXPECT_EQ(ReadLevel(BaseName("LEV1", run.folder().path()), level), "");
  return level;
}

// City 2 makes the file three records long. City 0 follows it and keeps characters of its texts
// behind lengths of 0, so its record is not all zero and counts as a city; record 1 is all zero
// and does not. Value3 keeps 16 bits: 70000 - 65536 = 4464.
const std::string kCities =
    "DEFCITY 2\r\nNAME\r\n  Old Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
    "ITEM 2 Chain_Mail 250 5\r\nITEM 4 Empty 0 0\r\nENDITEM\r\nEQUIP\r\nGear\r\n"
    "ITEM 1 Rope -5 1 70000\r\nENDITEM\r\nBANK\r\nBAR\r\nThe \x1B Dog\r\nENDDEF\r\n"
    "DEFCITY 0\r\nENDDEF\r\n";

TEST(ListingViewTest, EachFieldAndEachMapRowIsALineThatSaysWhereItBelongs) {
  const Level level = Compiled(kCities + "DEFSUBMAP 2\r\n" + test::GridWith(3, 12, '$', 'm') +
                               "DEFMAP\r\n" + test::GridWith(100, 100, 'A'));
  const std::vector<std::string> lines = Lines(LevelListing(level));
  // Ten city lines, then a heading and 100 rows for each area: sub-area row r is at index 10 + r,
  // main-area row r at 111 + r.
  ASSERT_EQ(lines.size(), 10u + 1 + 100 + 1 + 100);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
            (std::vector<std::string>{
                "City file: 3 records, 2 cities",
                "City 0 CityName: \"\"",
                "City 2 CityName: \"  Old Harbor\"",
                "City 2 ArmorStore StoreName: \"The Iron Shield\"",
                "City 2 ArmorStore item 2: \"Chain Mail\", Value1 250, Value2 5",
                "City 2 ArmorStore item 4: \"Empty\", Value1 0, Value2 0",
                "City 2 EquipStore StoreName: \"Gear\"",
                "City 2 EquipStore item 1: \"Rope\", Value1 -5, Value2 1, Value3 4464",
                "City 2 HasBank",
                "City 2 BarName: \"The \u2190 Dog\"",
            }));
  EXPECT_EQ(lines[10], "Sub-area file: 2 records, 1 sub-area");
  std::string mountains = " MMMMMMMMMM";
  EXPECT_EQ(lines[11], "Sub-Area 2 row   1:" + std::string(mountains) + mountains + mountains +
                           mountains + mountains + mountains + mountains + mountains + mountains +
                           mountains);
  // Cells stand in groups of ten after a blank, so column 12 is the second glyph of the second
  // group.
  EXPECT_EQ(lines[13].substr(0, 35), "Sub-Area 2 row   3: MMMMMMMMMM M$MM");
  EXPECT_EQ(lines[111], "Main-area file: the main area");
  EXPECT_EQ(lines[211].substr(0, 20), "Main-Area row 100: G");
  EXPECT_TRUE(lines[211].ends_with(" GGGGGGGGGA"));
}

TEST(ListingViewTest, OneChangedCellOrValueChangesOneLine) {
  const std::vector<std::string> before =
      Lines(LevelListing(Compiled(kCities + "DEFMAP\r\n" + test::Grid())));
  const std::vector<std::string> after = Lines(LevelListing(
      Compiled("DEFCITY 2\r\nNAME\r\n  Old Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
               "ITEM 2 Chain_Mail 300 5\r\nITEM 4 Empty 0 0\r\nENDITEM\r\nEQUIP\r\nGear\r\n"
               "ITEM 1 Rope -5 1 70000\r\nENDITEM\r\nBANK\r\nBAR\r\nThe \x1B Dog\r\nENDDEF\r\n"
               "DEFCITY 0\r\nENDDEF\r\nDEFMAP\r\n" +
               test::GridWith(36, 78, 'W'))));
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < before.size(); ++i) {
    // The cut at 30 characters keeps enough to tell which line changed; column 78 lies beyond it.
    if (before[i] != after[i]) changed.push_back(after[i].substr(0, 30));
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"City 2 ArmorStore item 2: \"Cha",
                                               "Main-Area row  36: GGGGGGGGGG "}));
}

}  // namespace
}  // namespace vell
