#include "area/main_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/compile_run.h"
#include "support/map_text.h"

namespace vell {
namespace {

using test::Cell;
using test::CellBytes;
using test::CompileRun;
using test::CompileSource;
using test::Grid;
using test::GridWith;
using test::ScratchFolder;

constexpr int kLastRow = 8;  // the row of the progress line, after banner and header

TEST(MainAreaTest, WritesExactlyOneGridWhateverTheFileHeldBefore) {
  ScratchFolder folder;
  folder.Write("LEV1.MOD", std::string(50000, 'x'));
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + GridWith(3, 4, '!') + "bogus\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = folder.Read("LEV1.MOD");
  ASSERT_EQ(file.size(), 20000u);
  EXPECT_EQ(CellBytes(file, 3, 4), Cell(10, 4));
  EXPECT_EQ(CellBytes(file, 1, 1), Cell(2, 0));
}

TEST(MainAreaTest, ShowsTheCompletionBarAndABlankLineBelowIt) {
  ScratchFolder folder;
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + Grid());
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(kLastRow), "\u25A0 Initialization Completed: LEV1.MOD was Written.");
  for (int column = 1; column <= 80; ++column) {
    ASSERT_EQ(run.At(column, kLastRow).attr, (Attr{kYellow, kBlue, false})) << column;
  }
  EXPECT_EQ(run.Row(kLastRow + 1), "");
  EXPECT_EQ(run.At(64, kLastRow + 1).attr, (Attr{kLightGrey, kBlack, false}));
  EXPECT_EQ(run.At(65, kLastRow + 1).attr.background, kScreenColor);
  EXPECT_EQ(run.screen->console().row(), kLastRow + 1);
  EXPECT_EQ(run.screen->console().column(), 1);
  EXPECT_EQ(run.screen->console().attr(), (Attr{kLightGrey, kBlack, false}));
}

TEST(MainAreaTest, ABlockCutShortShowsItsMessageAndLeavesAnEarlierFile) {
  ScratchFolder folder;
  folder.Write("LEV1.MOD", "earlier run");
  std::string grid = Grid();
  grid.resize(99 * 102);
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + grid);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kLastRow), "\u25A0 Unexpected EOF - I need 100 lines x 100 colums");
  EXPECT_EQ(run.At(1, kLastRow).attr.color, kLightRed);
  EXPECT_EQ(folder.Read("LEV1.MOD"), "earlier run");
}

TEST(MainAreaTest, AFileThatCannotBeCreatedGivesOnlyTheErrorLine) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "LEV1.MOD");
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kLastRow), "Error writing LEV1.MOD");
  EXPECT_EQ(run.At(1, kLastRow).attr, (Attr{kYellow, kBlack, false}));
  EXPECT_EQ(run.At(80, kLastRow).attr.background, kBlack);
  EXPECT_EQ(run.screen->Text().find("Initialization"), std::string::npos);
}

TEST(MainAreaTest, AWriteThatFailsGivesOnlyTheErrorLine) {
  ScratchFolder folder;
  std::filesystem::create_symlink("/dev/full", folder / "LEV1.MOD");
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kLastRow), "Error writing LEV1.MOD");
  EXPECT_EQ(run.screen->Text().find("Initialization"), std::string::npos);
}

TEST(MainAreaTest, LinesAfterTheBlockAreNeverRead) {
  ScratchFolder folder;
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + Grid() + "DEFSUBMAP 9\r\n\x1b[2J");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.screen->Text().find("Invalid"), std::string::npos);
}

}  // namespace
}  // namespace vell
