/*
 * Compiles small map sources held in strings and checks what the conversion of a 100 by 100 grid
 * leaves behind: the progress line, the colours, the cursor and the stored cells. A test joins a
 * header line and a grid, runs the compile, then reads the final screen or the LEV1.SUB or
 * LEV1.MOD file. Two sizes explain the offsets: a full grid line takes 102 bytes, 100 glyphs and
 * CR LF, and a stored grid takes 20000 bytes, 2 for a cell, row by row.
 */
#include "area/area_conversion.h"

#include <gtest/gtest.h>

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

// HALT ends the source, so a lone sub-area compiles without a DEFMAP block. The grid must end in a
// line end, or HALT would become part of its last row.
std::string SubArea(const std::string& grid) { return "DEFSUBMAP 1\r\n" + grid + "HALT\r\n"; }

TEST(AreaConversionTest, TheLastProgressLineStaysWithItsFieldsAndColours) {
  CompileRun run = Compile(SubArea(Grid()));
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(kProgressRow),
            "\u25A0 Converting:     (X:100)  (Y:100)  SUB-AREA \u25A0 Line 101");
  const Attr yellow_on_blue{kYellow, kBlue, false};
  const Attr magenta_on_blue{kLightMagenta, kBlue, false};
  for (int column = 1; column <= 80; ++column) {
    // Columns 22 to 24 and 31 to 33 hold the two values 100. The source line number in columns 53
    // to 55 stays yellow.
    bool number = (column >= 22 && column <= 24) || (column >= 31 && column <= 33);
    EXPECT_EQ(run.At(column, kProgressRow).attr, number ? magenta_on_blue : yellow_on_blue)
        << "column " << column;
  }
  // The cursor waits at column 1 of the progress line, in light magenta on black.
  EXPECT_EQ(run.screen->console().row(), kProgressRow);
  EXPECT_EQ(run.screen->console().column(), 1);
  EXPECT_EQ(run.screen->console().attr(), (Attr{kLightMagenta, kBlack, false}));
}

TEST(AreaConversionTest, ARowOfOnlyExitsLeavesTheLineBlankAndTheColourLightGreen) {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  // Exits fill the bottom row, so the last cell handled is an exit and no later cell draws the
  // progress line again.
  rows[99] = std::string(100, '<');
  CompileRun run = Compile(SubArea(Grid(rows)));
  EXPECT_EQ(run.Row(kProgressRow), "");
  EXPECT_EQ(run.At(1, kProgressRow).attr.background, kBlack);
  EXPECT_EQ(run.At(80, kProgressRow).attr.background, kBlack);
  EXPECT_EQ(run.screen->console().attr().color, kLightGreen);
}

TEST(AreaConversionTest, AnExitBeforeTheLastCellLeavesLightMagenta) {
  // Column 99 is an exit but column 100 is grass: one ordinary cell after the exit is enough to
  // bring light magenta back.
  CompileRun run = Compile(SubArea(GridWith(100, 99, '<')));
  EXPECT_EQ(run.screen->console().attr().color, kLightMagenta);
}

TEST(AreaConversionTest, EachCityDigitLeavesALastingLine) {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  // Indexes count from 0 and the messages from 1, so rows[11][56] is reported as 12,57.
  rows[11][56] = '4';
  rows[99][99] = '9';
  CompileRun run = Compile(SubArea(Grid(rows)));
  EXPECT_EQ(run.Row(kProgressRow), "\u25A0 City 4 located at 12,57.");
  EXPECT_EQ(run.Row(kProgressRow + 1), "\u25A0 City 9 located at 100,100.");
  EXPECT_EQ(run.At(1, kProgressRow).attr, (Attr{kLightMagenta, kBlack, false}));
  EXPECT_EQ(run.At(80, kProgressRow).attr.background, kBlack);
  // A city in the last cell: the cursor ends on the empty line below its message.
  EXPECT_EQ(run.Row(kProgressRow + 2), "");
  EXPECT_EQ(run.screen->console().row(), kProgressRow + 2);
  EXPECT_EQ(run.screen->console().column(), 1);
}

TEST(AreaConversionTest, TheCellOffsetsOfTheRecord) {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  rows[0][0] = 'W';
  rows[0][99] = 'M';
  rows[1][0] = 'D';
  rows[99][99] = '(';
  CompileRun run = Compile(SubArea(Grid(rows)));
  std::string record = run.folder().Read("LEV1.SUB");
  ASSERT_EQ(record.size(), 20000u);
  EXPECT_EQ(record.substr(0, 2), Cell(1, 0));
  // A cell starts at byte ((row - 1) * 100 + column - 1) * 2: row 1, column 100 gives 198, and row
  // 2, column 1 follows at 200.
  EXPECT_EQ(record.substr(198, 2), Cell(3, 0));
  EXPECT_EQ(record.substr(200, 2), Cell(4, 0));
  EXPECT_EQ(record.substr(19998, 2), Cell(16, 0));
  EXPECT_EQ(record.substr(2, 2), Cell(2, 0));
}

TEST(AreaConversionTest, CharactersPastTheHundredthAreIgnored) {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  rows[4] = std::string(100, 'W') + std::string(50, '5');
  CompileRun run = Compile(SubArea(Grid(rows)));
  std::string record = run.folder().Read("LEV1.SUB");
  EXPECT_EQ(CellBytes(record, 5, 100), Cell(1, 0));
  EXPECT_EQ(CellBytes(record, 6, 1), Cell(2, 0));
  // The 5s past column 100 would have left a city message on the screen had they been converted.
  EXPECT_EQ(run.screen->Text().find("City"), std::string::npos);
}

TEST(AreaConversionTest, AShortLineAfterALongerOneIsTheDefaultCellPastItsEnd) {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  rows[0] = std::string(100, 'W');
  rows[1] = "MM";
  rows[2] = "";
  // A block of long lines comes first; none of their bytes may show up.
  CompileRun run = Compile("DEFSUBMAP 2\r\n" + Grid({std::string(200, '#')}) + SubArea(Grid(rows)));
  ASSERT_EQ(run.exit_code, 0);
  std::string file = run.folder().Read("LEV1.SUB");
  // Sub-area 2 is stored in the same file, so the first 20000 bytes are cut out to look at
  // sub-area 1 alone.
  std::string record = file.substr(0, 20000);
  EXPECT_EQ(CellBytes(record, 1, 100), Cell(1, 0));
  EXPECT_EQ(CellBytes(record, 2, 1), Cell(3, 0));
  EXPECT_EQ(CellBytes(record, 2, 2), Cell(3, 0));
  for (int column = 3; column <= 100; ++column) {
    ASSERT_EQ(CellBytes(record, 2, column), Cell(2, 0)) << column;
  }
  for (int column = 1; column <= 100; ++column) {
    ASSERT_EQ(CellBytes(record, 3, column), Cell(2, 0)) << column;
  }
}

TEST(AreaConversionTest, ALastGridLineWithoutALineEndIsConverted) {
  std::string grid = Grid();
  // The last grid line starts 102 bytes before the end. Its glyphs become F first, so the cell
  // check can tell a converted row from default grass once CR LF is cut off.
  grid.replace(grid.size() - 102, 100, std::string(100, 'F'));
  grid.resize(grid.size() - 2);
  CompileRun run = Compile("DEFMAP\r\n" + grid);
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(CellBytes(run.folder().Read("LEV1.MOD"), 100, 100), Cell(5, 0));
}

TEST(AreaConversionTest, LowerCaseGlyphsConvertLikeUpperCase) {
  CompileRun run = Compile("DEFMAP\r\n" + Grid({"xwgabc$<"}));
  std::string record = run.folder().Read("LEV1.MOD");
  EXPECT_EQ(CellBytes(record, 1, 1), Cell(10, 1));
  EXPECT_EQ(CellBytes(record, 1, 2), Cell(1, 0));
  EXPECT_EQ(CellBytes(record, 1, 3), Cell(2, 0));
  EXPECT_EQ(CellBytes(record, 1, 4), Cell(8, 1));
  EXPECT_EQ(CellBytes(record, 1, 5), Cell(8, 2));
  EXPECT_EQ(CellBytes(record, 1, 6), Cell(8, 3));
  EXPECT_EQ(CellBytes(record, 1, 7), Cell(2, 0));
  EXPECT_EQ(CellBytes(record, 1, 8), Cell(2, 0));
}

TEST(AreaConversionTest, ABlockCutShortStopsWithTheLineNumberOfTheMissingLine) {
  std::string grid = Grid();
  grid.resize(60 * 102);  // 60 grid lines: the block's lines 2 to 61
  CompileRun run = Compile("DEFSUBMAP 1\r\n" + grid);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kProgressRow),
            "\u25A0 Unexpected EOF (line 62): I need 100 lines x 100 colums");
  EXPECT_EQ(run.At(1, kProgressRow).attr.color, kLightRed);
  EXPECT_EQ(run.At(80, kProgressRow).attr.background, kBlack);
  EXPECT_FALSE(run.folder().Exists("LEV1.SUB"));
}

TEST(AreaConversionTest, ControlZEndsTheBlockLikeTheEndOfTheFile) {
  std::string grid = Grid();
  grid.resize(3 * 102);
  CompileRun run = Compile("DEFSUBMAP 1\r\n" + grid + "\x1A" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kProgressRow), "\u25A0 Unexpected EOF (line 5): I need 100 lines x 100 colums");
}

}  // namespace
}  // namespace vell
