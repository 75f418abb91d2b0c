/*
 * Checks how sub-areas land in LEV1.SUB, a file of 20000-byte records in which sub-area n starts
 * at byte (n - 1) * 20000. Tests compile one or more DEFSUBMAP blocks, sometimes twice in the same
 * folder, then compare records to see that writing one leaves its neighbours alone. The others
 * block the file or cut a grid short, and check the exit code, the screen and what stays on disk.
 */
#include "area/sub_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/compile_run.h"
#include "support/map_text.h"

namespace vell {
namespace {

using test::Cell;
using test::CellBytes;
using test::Compile;
using test::CompileRun;
using test::CompileSource;
using test::Grid;
using test::GridWith;
using test::ScratchFolder;

using test::kProgressRow;

// Adds no HALT, so a test can join several blocks or let the source end inside one.
std::string SubArea(int number, const std::string& grid) {
  return "DEFSUBMAP " + std::to_string(number) + "\r\n" + grid;
}

TEST(SubAreaTest, SubAreaThreeIntoNoFileGivesThreeRecords) {
  CompileRun run = Compile(SubArea(3, GridWith(1, 1, 'W')) + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.SUB");
  ASSERT_EQ(file.size(), 60000u);
  // Records 1 and 2 were not given, and the gap before record 3 is filled with zero bytes, not
  // with grass cells.
  EXPECT_EQ(file.substr(0, 40000), std::string(40000, '\0'));
  EXPECT_EQ(CellBytes(file.substr(40000), 1, 1), Cell(1, 0));
  EXPECT_EQ(CellBytes(file.substr(40000), 100, 100), Cell(2, 0));
}

TEST(SubAreaTest, SubAreaOneKeepsTheOtherRecordsOfAnExistingFile) {
  ScratchFolder folder;
  const std::string old_records =
      std::string(20000, 'a') + std::string(20000, 'b') + std::string(20000, 'c');
  folder.Write("LEV1.SUB", old_records);
  CompileRun run = CompileSource(folder, SubArea(1, Grid()) + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = folder.Read("LEV1.SUB");
  ASSERT_EQ(file.size(), 60000u);
  EXPECT_EQ(CellBytes(file, 1, 1), Cell(2, 0));
  EXPECT_EQ(file.substr(20000), old_records.substr(20000));
}

TEST(SubAreaTest, SubAreaTwoIntoNoFileThenSubAreaOne) {
  ScratchFolder folder;
  CompileSource(folder, SubArea(2, GridWith(5, 5, 'M')) + "HALT\r\n");
  ASSERT_EQ(folder.Read("LEV1.SUB").size(), 40000u);
  // Sub-area 1 now fills the zero record in front of sub-area 2, and the file keeps its size of
  // two records.
  CompileSource(folder, SubArea(1, GridWith(5, 5, 'D')) + "HALT\r\n");
  std::string file = folder.Read("LEV1.SUB");
  ASSERT_EQ(file.size(), 40000u);
  EXPECT_EQ(CellBytes(file, 5, 5), Cell(4, 0));
  EXPECT_EQ(CellBytes(file.substr(20000), 5, 5), Cell(3, 0));
}

TEST(SubAreaTest, TheLaterOfTwoBlocksWithTheSameNumberIsStored) {
  ScratchFolder folder;
  CompileRun run = CompileSource(
      folder, SubArea(2, GridWith(1, 1, 'W')) + SubArea(2, GridWith(1, 1, '$')) + "HALT\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = folder.Read("LEV1.SUB");
  ASSERT_EQ(file.size(), 40000u);
  // The $ of the second block gives 2, 3; the W of the first would have left 1, 0.
  EXPECT_EQ(CellBytes(file.substr(20000), 1, 1), Cell(2, 3));
  // The second header starts on the first block's last progress line, cleared.
  EXPECT_EQ(run.Row(kProgressRow), test::kSeparator);
  EXPECT_EQ(run.At(79, kProgressRow).attr.background, kBlack);
  EXPECT_EQ(run.Row(kProgressRow + 1), "\u25A0 Defining Sub-Area #2");
}

TEST(SubAreaTest, AFileThatCannotBeOpenedIsReportedOverTheLastProgressLine) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "LEV1.SUB");
  CompileRun run = CompileSource(folder, SubArea(1, Grid()) + "HALT\r\n");
  EXPECT_EQ(run.exit_code, 1);
  // The message takes columns 1 to 25 and the old progress line shows from column 26 on, which is
  // why (Y:100) is still there while (X:100) is gone.
  EXPECT_EQ(run.Row(kProgressRow),
            "\u25A0 Error writing: LEV1.SUB  (Y:100)  SUB-AREA \u25A0 Line 101");
  EXPECT_EQ(run.At(1, kProgressRow).attr, (Attr{kLightMagenta, kBlack, false}));
  EXPECT_EQ(run.At(27, kProgressRow).attr, (Attr{kYellow, kBlue, false}));
  EXPECT_EQ(run.screen->console().row(), kProgressRow + 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "LEV1.SUB"));
}

TEST(SubAreaTest, AnExistingFileIsNeverEmptiedWhenItCannotBeOpened) {
  ScratchFolder folder;
  // A dangling link: the name exists, the file it names cannot be opened.
  std::filesystem::create_symlink(folder / "missing" / "LEV1.SUB", folder / "LEV1.SUB");
  // The folder named missing does not exist, so the link's target can be neither opened nor
  // created.
  CompileRun run = CompileSource(folder, SubArea(1, Grid()) + "HALT\r\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "LEV1.SUB"));
}

TEST(SubAreaTest, AWriteThatFailsIsAFatalError) {
  ScratchFolder folder;
  std::filesystem::create_symlink("/dev/full", folder / "LEV1.SUB");
  CompileRun run = CompileSource(folder, SubArea(1, Grid()) + "HALT\r\n");
  // A failed write ends the run with 101, where a failed open gives 1.
  EXPECT_EQ(run.exit_code, 101);
  // The report is written at the cursor, column 1 of the last progress line.
  EXPECT_EQ(run.Row(kProgressRow), "Runtime error 101 at 0003:0002.00)  SUB-AREA \u25A0 Line 101");
}

TEST(SubAreaTest, EarlierRecordsStayWhenALaterBlockIsCutShort) {
  std::string cut = Grid();
  // 10 rows of 102 bytes, so the second block lacks 90.
  cut.resize(10 * 102);
  CompileRun run = Compile(SubArea(1, GridWith(2, 2, 'W')) + SubArea(2, cut));
  EXPECT_EQ(run.exit_code, 1);
  std::string file = run.folder().Read("LEV1.SUB");
  // One record: sub-area 1 was written before the second block began, and the cut block added
  // nothing.
  ASSERT_EQ(file.size(), 20000u);
  EXPECT_EQ(CellBytes(file, 2, 2), Cell(1, 0));
  // Lines: DEFSUBMAP 1, its 100 lines, DEFSUBMAP 2, 10 lines; the 11th is line 113.
  EXPECT_NE(
      run.screen->Text().find("\u25A0 Unexpected EOF (line 113): I need 100 lines x 100 colums"),
      std::string::npos);
}

}  // namespace
}  // namespace vell
