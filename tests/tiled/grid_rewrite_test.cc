// Painted tiles written back into the grid lines of a map source.

#include "tiled/grid_rewrite.h"

#include <gtest/gtest.h>

#include <string>

#include "reading/outline_keeper.h"
#include "support/map_text.h"
#include "tiled/block_tiles.h"

namespace vell {
namespace {

// The tiles that the source's own block shows, with `cells` painted over them.
struct Painted {
  int row;
  int column;
  char glyph;
};
TileGrid TilesWith(const GridBlock& block, const std::vector<Painted>& cells) {
  TileGrid tiles = TilesOfBlock(block);
  for (const Painted& cell : cells) tiles.at(cell.row, cell.column) = cell.glyph;
  return tiles;
}

GridRows RowsOf(const std::string& source, const GridBlock& block) {
  GridRows rows;
  for (const SourceLine& line : block.rows)
    rows.push_back(
        source.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
  return rows;
}

// The rows of `block` with the tiles of `tiles` merged in, as an import without a record
// merges them: the map source as it stands is the base.
std::vector<RowChange> Changes(const std::string& source, const GridBlock& block,
                               const TileGrid& tiles) {
  const GridRows ours = RowsOf(source, block);
  return ChangedRows(block, ours, MergeCells(block.kind, ours, ours, RowsOfTiles(tiles)).rows);
}

std::string Rewritten(const std::string& source, const std::vector<Painted>& cells,
                      size_t block_index = 0) {
  const std::vector<GridBlock> blocks = ReadOutline(source).grids;
  const GridBlock& block = blocks.at(block_index);
  return ApplyRowChanges(source, Changes(source, block, TilesWith(block, cells)));
}

// 100 grid lines of `line`, ended by `ends` in turn.
std::string Lines(const std::string& line, const std::vector<std::string>& ends) {
  std::string text;
  for (size_t i = 0; i < 100; ++i) text += line + ends[i % ends.size()];
  return text;
}

TEST(GridRewriteTest, UnchangedTilesChangeNothing) {
  // Blanks, "0", lower case and bytes the table does not list all give cells of their own
  // glyph's tile, and stay as they are.
  const std::string row = " 0wmdf#x\x01\xFE" + std::string(90, 'g');
  const std::string source = "DEFSUBMAP 1\r\n" + Lines(row, {"\r\n"}) + "DEFMAP\n" +
                             Lines("abc" + std::string(97, 'G') + "tail", {"\n"});
  const std::vector<GridBlock> blocks = ReadOutline(source).grids;
  ASSERT_EQ(blocks.size(), 2u);
  for (const GridBlock& block : blocks)
    EXPECT_TRUE(Changes(source, block, TilesOfBlock(block)).empty());
}

TEST(GridRewriteTest, AChangedRowKeepsItsLineEndAndEveryOtherByte) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    const std::string head = "DEFCITY 1" + end + "NAME" + end + "Town" + end + "ENDDEF" + end;
    const std::string source = head + "DEFSUBMAP 2" + end + Lines(std::string(100, ' '), {end}) +
                               "DEFMAP" + end + test::Grid();
    const std::string result = Rewritten(source, {{5, 10, 'W'}, {5, 11, '$'}});
    const size_t row5 =
        source.find(std::string(100, ' ') + end, head.size()) + 4 * (100 + end.size());
    std::string expected = source;
    expected.replace(row5 + 9, 2, "W$");
    EXPECT_EQ(result, expected) << "line end "
                                << (end == "\r"   ? "CR"
                                    : end == "\n" ? "LF"
                                                  : "CR LF");
  }
}

TEST(GridRewriteTest, MixedLineEndsAndALastLineWithoutOne) {
  std::string source = "DEFMAP\r\n" + Lines(std::string(100, 'M'), {"\r\n", "\n", "\r"});
  source.resize(source.size() - 2);  // row 100 ends the file without its CR LF
  const std::string result = Rewritten(source, {{1, 1, 'F'}, {100, 100, 'W'}});
  std::string expected = source;
  expected[8] = 'F';
  expected[expected.size() - 1] = 'W';
  EXPECT_EQ(result, expected);
}

TEST(GridRewriteTest, ShortAndLongLines) {
  const std::string tail = std::string(100, 'W') + "; notes past column 100";
  std::vector<std::string> rows(100, std::string(100, 'G'));
  rows[0] = "MM";  // a short line: the default cell past its end
  rows[1] = "MM";
  rows[2] = "MM";
  rows[3] = tail;
  const std::string source = "DEFSUBMAP 3\n" + test::Grid(rows);
  const std::string result = Rewritten(source, {{1, 50, 'D'}, {2, 1, 'G'}, {4, 1, 'F'}});
  std::vector<std::string> expected_rows = rows;
  // A changed short line is filled out with grass up to the cell it takes; an unchanged one
  // stays as it is.
  expected_rows[0] = "MM" + std::string(47, 'G') + "D";
  expected_rows[1] = "GM";
  expected_rows[3] = "F" + tail.substr(1);  // what stood past column 100 stays
  EXPECT_EQ(result, "DEFSUBMAP 3\n" + test::Grid(expected_rows));
}

TEST(GridRewriteTest, TheRowsOfTiles) {
  TileGrid tiles;
  for (int row = 1; row <= 100; ++row)
    for (int column = 1; column <= 100; ++column) tiles.at(row, column) = 'G';
  tiles.at(1, 100) = 'W';
  tiles.at(100, 1) = '<';
  const GridRows rows = RowsOfTiles(tiles);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0], std::string(99, 'G') + "W");
  EXPECT_EQ(rows[99], "<" + std::string(99, 'G'));
}

TEST(GridRewriteTest, OnlyTheBlockGivenChanges) {
  const std::string source = "DEFSUBMAP 1\r\n" + test::Grid() + "DEFSUBMAP 2\r\n" + test::Grid() +
                             "DEFMAP\r\n" + test::Grid();
  const std::string result = Rewritten(source, {{1, 1, '1'}}, 1);
  std::string expected = source;
  expected[13 + 102 * 100 + 13] = '1';
  EXPECT_EQ(result, expected);
}

TEST(GridRewriteTest, TheReportedRows) {
  const std::string source = "DEFMAP\n" + test::Grid();
  const GridBlock block = ReadOutline(source).grids.at(0);
  const std::vector<RowChange> changes =
      Changes(source, block, TilesWith(block, {{7, 1, 'W'}, {7, 2, 'W'}, {9, 3, 'A'}}));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].row, 7);
  EXPECT_EQ(changes[0].line.number, 8);
  EXPECT_EQ(changes[0].new_line, "WW" + std::string(98, 'G'));
  EXPECT_EQ(changes[1].row, 9);
  EXPECT_EQ(changes[1].new_line, "GGA" + std::string(97, 'G'));
}

}  // namespace
}  // namespace vell
