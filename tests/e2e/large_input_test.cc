// The built vellmake on large, long-lined and meaningless map sources.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/map_text.h"
#include "support/record_bytes.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::CellBytes;
using test::Grid;
using test::GridWith;
using test::LoggedRun;
using test::RecordOf;
using test::RunLogged;
using test::ScratchFolder;
using test::TextAt;

// Each test builds a map source in memory, and this helper saves it as LEV1.MAP and runs the built
// program on it as "lev1". The folder belongs to the test, so the level files the run leaves there
// can still be read afterwards. Tests then check the exit code, the log and the bytes of those
// files, where a city record takes 1899 bytes and an area 20000.
LoggedRun RunOn(const ScratchFolder& folder, const std::string& source) {
  folder.Write("LEV1.MAP", source);
  return RunLogged({"lev1"}, folder.path());
}

TEST(LargeInputTest, TenThousandCitiesAndAThousandSubAreas) {
  ScratchFolder folder;
  std::string source;
  // City numbers repeat every ten blocks, so each record is written 1000 times and the last block
  // wins: city 3 ends as block 9993.
  for (int i = 0; i < 10000; ++i) {
    source += "DEFCITY " + std::to_string(i % 10) + "\r\nNAME\r\nCity " + std::to_string(i) +
              "\r\nARMOR\r\nA\r\nITEM 1 Helm " + std::to_string(i) +
              " 2\r\nENDITEM\r\nBANK\r\nENDDEF\r\n";
  }
  for (int i = 0; i < 1000; ++i) {
    // Each block marks its own number in its first row.
    source += "DEFSUBMAP " + std::to_string(i % 3 + 1) + "\r\n" + GridWith(1, i % 100 + 1, 'W');
  }
  source += "DEFMAP\r\n" + Grid();
  // The 1000 grids alone come to 10,200,000 bytes, at 100 lines of 102 bytes each; this guards
  // against the source shrinking unnoticed.
  ASSERT_GT(source.size(), 10'000'000u);
  LoggedRun run = RunOn(folder, source);
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("Initialization Completed"), std::string::npos);

  const std::string cities = folder.Read("LEV1.CTY");
  // Ten records of 1899 bytes: repeated definitions replace a record and never append one.
  ASSERT_EQ(cities.size(), 18990u);
  for (int city = 0; city < 10; ++city) {
    EXPECT_EQ(TextAt(RecordOf(cities, city), 0), "City " + std::to_string(9990 + city));
    EXPECT_EQ(test::NumberAt(RecordOf(cities, city), 890, 4), static_cast<uint32_t>(9990 + city));
  }
  const std::string sub_areas = folder.Read("LEV1.SUB");
  ASSERT_EQ(sub_areas.size(), 60000u);
  // The last blocks were 997, 998 and 999: sub-areas 2, 3 and 1.
  EXPECT_EQ(CellBytes(RecordOf(sub_areas, 0, 20000), 1, 100), test::Cell(1, 0));
  EXPECT_EQ(CellBytes(RecordOf(sub_areas, 1, 20000), 1, 98), test::Cell(1, 0));
  EXPECT_EQ(CellBytes(RecordOf(sub_areas, 2, 20000), 1, 99), test::Cell(1, 0));
  // Block 995 also went to sub-area 3 (995 % 3 + 1) and put its wall in column 96. Block 998
  // replaced the whole record, so that wall must be gone.
  EXPECT_EQ(CellBytes(RecordOf(sub_areas, 2, 20000), 1, 96), test::Cell(2, 0));
  EXPECT_EQ(folder.Read("LEV1.MOD").size(), 20000u);
}

TEST(LargeInputTest, LinesOfAHundredThousandBytes) {
  ScratchFolder folder;
  const std::string long_tail(100000, 'x');
  std::string grid = Grid();
  // Offset 100 is just before the line's CR LF, so the first 100 cells keep their places and only
  // the tail is surplus.
  grid.insert(100, long_tail);  // the first grid line, 100100 characters
  LoggedRun run = RunOn(
      folder, "DEFCITY 1\r\nNAME\r\nLong" + long_tail + "\r\nENDDEF\r\n" + "DEFMAP\r\n" + grid);
  ASSERT_EQ(run.exit_code, 0);
  // The stored name is cut at 20 characters: "Long" and 16 of the tail.
  EXPECT_EQ(TextAt(RecordOf(folder.Read("LEV1.CTY"), 1), 0), "Long" + std::string(16, 'x'));
  // The defining line shows the 255 characters the line buffer keeps.
  EXPECT_NE(run.output.find("\"Long" + std::string(251, 'x') + "\"\n"), std::string::npos);
  // The second row still starts with its own first cell, so the surplus of the long line did not
  // spill into it.
  EXPECT_EQ(CellBytes(folder.Read("LEV1.MOD"), 2, 1), test::Cell(2, 0));
}

TEST(LargeInputTest, ATopLevelLineOfAHundredThousandBlanksAfterHalt) {
  ScratchFolder folder;
  LoggedRun run = RunOn(folder, "HALT" + std::string(100000, ' ') + "\r\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(LargeInputTest, AFileOfOnlyControlZ) {
  ScratchFolder folder;
  // No command comes before the Control-Z bytes, so the message names an empty one.
  LoggedRun run = RunOn(folder, std::string(1000, '\x1A'));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("Invalid Command:\n"), std::string::npos);
}

TEST(LargeInputTest, RandomBytes) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    ScratchFolder folder;
    // The standard fixes the sequence of mt19937 for a given seed, so the seed printed on a
    // failure is enough to rebuild the same source.
    std::mt19937 random(seed);
    std::string source(200000, '\0');
    for (char& c : source) c = static_cast<char>(random());
    // Start some of them with a command so that more than the first line is read.
    if (seed % 2) source = "DEFSUBMAP 1\r\n" + source;
    LoggedRun run = RunOn(folder, source);
    // Any outcome is accepted as long as the program ends by itself with 0 or 1; a crash or a
    // runtime error code fails.
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1)
        << "seed " << seed << ": " << run.exit_code;
    EXPECT_EQ(run.errors, "");
    if (folder.Exists("LEV1.SUB")) {
      // Whatever the bytes meant, the file must hold whole sub-area records, never part of one.
      EXPECT_EQ(folder.Read("LEV1.SUB").size() % 20000, 0u);
    }
  }
}

}  // namespace
}  // namespace vell
