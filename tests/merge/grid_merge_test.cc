// Three versions of a grid block merged: its first line as a whole, its rows cell by cell.

#include "merge/grid_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vell {
namespace {

// A grid block: `header`, then 100 rows of grass with `changes` (row, column, glyph)
// made, each row ended by `end`.
struct Paint {
  int row;
  int column;
  char glyph;
};
std::string Block(const std::string& header, std::vector<Paint> changes,
                  const std::string& end = "\r\n") {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  for (const Paint& paint : changes) {
    rows[static_cast<size_t>(paint.row - 1)][static_cast<size_t>(paint.column - 1)] = paint.glyph;
  }
  std::string block = header + end;
  for (const std::string& row : rows) block += row + end;
  return block;
}

struct Merged {
  std::string bytes;
  std::vector<std::string> conflicts;  // "line:column: text"
};

// Only the first block of each text is merged, and at(0) throws if a text has none. The remarks
// are turned into plain strings, so a test can compare place and text at once.
Merged MergeGrid(const std::string& base, const std::string& ours, const std::string& theirs) {
  const SourceLayout was = ReadLayout(base);
  const SourceLayout mine = ReadLayout(ours);
  const SourceLayout other = ReadLayout(theirs);
  MergedText out("\r\n");
  MergeGridBlock(was.blocks.at(0), mine.blocks.at(0), other.blocks.at(0), out);
  Merged merged{out.bytes(), {}};
  for (const MergeRemark& conflict : out.conflicts()) {
    // Counting line feeds up to the offset gives the line in the merged text, while the column is
    // taken from the remark as it is.
    const int64_t line =
        1 + std::count(out.bytes().begin(), out.bytes().begin() + conflict.offset, '\n');
    merged.conflicts.push_back(std::to_string(line) + ":" + std::to_string(conflict.column) + ": " +
                               conflict.text);
  }
  return merged;
}

TEST(MergeGridBlockTest, KeepsTheCellsBothSidesPainted) {
  // Row 36 is changed on both sides, but in columns 10 and 50, so a merge by whole rows would
  // conflict here and a merge by cells does not.
  const Merged merged = MergeGrid(Block("DEFMAP", {}), Block("DEFMAP", {{36, 10, 'F'}}),
                                  Block("DEFMAP", {{36, 50, 'W'}, {99, 1, '3'}}));
  EXPECT_EQ(merged.bytes, Block("DEFMAP", {{36, 10, 'F'}, {36, 50, 'W'}, {99, 1, '3'}}));
  EXPECT_TRUE(merged.conflicts.empty());
}

TEST(MergeGridBlockTest, ACellPaintedDifferentlyOnBothSidesKeepsOurs) {
  const Merged merged =
      MergeGrid(Block("DEFSUBMAP 2", {}), Block("DEFSUBMAP 2", {{36, 10, 'F'}, {1, 1, 'M'}}),
                Block("DEFSUBMAP 2", {{36, 10, 'W'}, {1, 2, 'D'}}));
  // Just the cell at row 36, column 10 is in dispute. The changes at columns 1 and 2 of row 1 are
  // each made by one side and both come through.
  EXPECT_EQ(merged.bytes, Block("DEFSUBMAP 2", {{36, 10, 'F'}, {1, 1, 'M'}, {1, 2, 'D'}}));
  EXPECT_EQ(merged.conflicts,
            std::vector<std::string>{"37:10: sub-area 2, row 36, column 10: base 'G', ours 'F', "
                                     "theirs 'W'"});
}

TEST(MergeGridBlockTest, AConflictPastTheEndOfARowSaysSo) {
  std::string ours = Block("DEFMAP", {});
  // The first "\r\n" closes the header, so 2 past it is where row 1 starts. Replacing exactly 100
  // characters leaves the row's own line end in place.
  ours.replace(ours.find("\r\n") + 2, 100, "GGGG");  // row 1 ends after column 4
  const Merged merged = MergeGrid(Block("DEFMAP", {}), ours, Block("DEFMAP", {{1, 7, '#'}}));
  ASSERT_EQ(merged.conflicts.size(), 0u);  // grass past the end is the base's grass
  const Merged both =
      MergeGrid(Block("DEFMAP", {{1, 7, 'W'}}), ours, Block("DEFMAP", {{1, 7, '#'}}));
  EXPECT_EQ(both.conflicts,
            std::vector<std::string>{"2:7: the main area, row 1, column 7: base 'W', ours none "
                                     "(the row ends before it: grass), theirs '#'"});
}

TEST(MergeGridBlockTest, TheFirstLineIsOneCommand) {
  const std::string base = Block("DEFSUBMAP 1", {});
  // Ours still has the base's first line, so theirs' spelling replaces it as a whole, although it
  // names the same sub-area.
  EXPECT_EQ(MergeGrid(base, base, Block("defsubmap $1", {})).bytes, Block("defsubmap $1", {}));
  // Both sides respelled the line in different ways. That is a conflict even though all three open
  // sub-area 1, and ours' line is kept.
  const Merged both = MergeGrid(base, Block("DEFSUBMAP +1", {}), Block("defsubmap $1", {}));
  EXPECT_EQ(both.bytes, Block("DEFSUBMAP +1", {}));
  EXPECT_EQ(both.conflicts,
            std::vector<std::string>{"1:1: sub-area 1, its first line: base 'DEFSUBMAP 1', ours "
                                     "'DEFSUBMAP +1', theirs 'defsubmap $1'"});
}

// A row that takes a cell from theirs keeps ours' line end; the others stay as they are.
TEST(MergeGridBlockTest, RowsKeepOursLineEnds) {
  // Each row end of ours differs from the base's "\r\n". The rows still count as unchanged, so
  // theirs' W goes in without a conflict.
  std::string ours = Block("DEFMAP", {}, "\n");
  const Merged merged = MergeGrid(Block("DEFMAP", {}), ours, Block("DEFMAP", {{2, 2, 'W'}}));
  EXPECT_EQ(merged.bytes, Block("DEFMAP", {{2, 2, 'W'}}, "\n"));
}

}  // namespace
}  // namespace vell
