/*
 * Checks where city records land in LEV1.CTY and what happens to the rest of the file. The record
 * of city n starts at n * 1899, so ten cities fill 18990 bytes. Each block is written at its
 * ENDDEF, into the file as it then stands, so later blocks build on earlier ones and a later
 * failure does not undo them.
 */
#include "city/city_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/compile_run.h"
#include "support/record_bytes.h"

namespace vell {
namespace {

using test::Compile;
using test::CompileRun;
using test::CompileSource;
using test::RecordOf;
using test::ScratchFolder;
using test::TextAt;

// Leaves out HALT so that blocks can be joined; the caller adds the end of the source.
std::string City(int number, const std::string& name) {
  return "DEFCITY " + std::to_string(number) + "\r\nNAME\r\n" + name + "\r\nENDDEF\r\n";
}

TEST(CityFileTest, OnlyCityThreeIntoNoFile) {
  CompileRun run = Compile(City(3, "Third") + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.CTY");
  ASSERT_EQ(file.size(), 7596u);
  // City 3 starts at 3 * 1899 = 5697. The gap before it is filled with zeros, and the file ends
  // after its record, at 4 * 1899 = 7596.
  EXPECT_EQ(file.substr(0, 5697), std::string(5697, '\0'));
  EXPECT_EQ(TextAt(file, 5697), "Third");
}

TEST(CityFileTest, CityTwoIntoACompleteFileChangesOnlyItsRecord) {
  ScratchFolder folder;
  // A filler other than zero, so that clearing a neighbouring record would show.
  const std::string before(18990, '\xAA');
  folder.Write("LEV1.CTY", before);
  CompileRun run = CompileSource(folder, City(2, "Second") + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string after = folder.Read("LEV1.CTY");
  ASSERT_EQ(after.size(), 18990u);
  EXPECT_EQ(after.substr(0, 3798), before.substr(0, 3798));
  EXPECT_EQ(after.substr(5697), before.substr(5697));
  EXPECT_EQ(TextAt(after, 3798), "Second");
  EXPECT_NE(after.substr(3798, 1899), before.substr(3798, 1899));
}

TEST(CityFileTest, TheLaterOfTwoBlocksForOneCityStays) {
  CompileRun run = Compile(City(5, "First") + City(5, "Second") + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.CTY");
  ASSERT_EQ(file.size(), 6u * 1899u);
  EXPECT_EQ(TextAt(RecordOf(file, 5), 0), "Second");
}

// $9 is hexadecimal and picks record 9, which makes the file ten records long. "4 ; harbour" is no
// number as a whole and counts as 0, so the name lands in record 0 and record 4 stays empty.
TEST(CityFileTest, BlockNumbersPickTheSlot) {
  CompileRun run =
      Compile("DEFCITY $9\r\nENDDEF\r\nDEFCITY 4 ; harbour\r\nNAME\r\nZero\r\nENDDEF\r\nHALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.CTY");
  ASSERT_EQ(file.size(), 10u * 1899u);
  EXPECT_EQ(TextAt(RecordOf(file, 0), 0), "Zero");
  EXPECT_EQ(RecordOf(file, 4), std::string(1899, '\0'));
}

TEST(CityFileTest, AFolderNamedLikeTheFileStopsWithErrorWriting) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "LEV1.CTY");
  CompileRun run = CompileSource(folder, City(1, "One") + "HALT\r\n");
  EXPECT_EQ(run.exit_code, 1);
  const int row = run.screen->console().row() - 1;
  EXPECT_EQ(run.Row(row), "\u25A0 Error writing: LEV1.CTY");
  // No colour of its own: the defining line's light red.
  EXPECT_EQ(run.At(1, row).attr.color, kLightRed);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "LEV1.CTY"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "LEV1.CTY"));
  EXPECT_FALSE(folder.Exists("LEV1.SUB"));
}

TEST(CityFileTest, AWriteThatFailsIsAFatalError) {
  ScratchFolder folder;
  // On Linux /dev/full can be opened but fails every write with "no space left", so the error
  // comes from the write and not from the opening, as it does with the folder above.
  std::filesystem::create_symlink("/dev/full", folder / "LEV1.CTY");
  CompileRun run = CompileSource(folder, City(1, "One") + "HALT\r\n");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(run.Row(run.screen->console().row() - 1), "Runtime error 101 at 0002:0002.");
}

TEST(CityFileTest, RecordsOfEarlierBlocksStayWhenALaterOneFails) {
  CompileRun run = Compile(City(1, "Kept") + "DEFCITY 2\r\nNAME\r\nLost\r\n");
  EXPECT_EQ(run.exit_code, 1);
  std::string file = run.folder().Read("LEV1.CTY");
  // Two records, for cities 0 and 1: city 2 never reached its ENDDEF and added nothing.
  ASSERT_EQ(file.size(), 2u * 1899u);
  EXPECT_EQ(TextAt(RecordOf(file, 1), 0), "Kept");
}

}  // namespace
}  // namespace vell
