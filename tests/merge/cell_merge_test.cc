// Three versions of a grid block merged cell by cell.

#include "merge/cell_merge.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

// 100 rows of grass, with `changes` (row, column, glyph) made.
struct Change {
  int row;
  int column;
  char glyph;
};
// Rows and columns count from 1, so {5, 10, 'W'} sets rows[4][9]. Both must lie in 1 to 100, since
// the index is cast to size_t and not checked. Of two changes to one cell the later one stands.
GridRows Rows(std::initializer_list<Change> changes, char fill = 'G') {
  GridRows rows(100, std::string(100, fill));
  for (const Change& change : changes) {
    rows[static_cast<size_t>(change.row - 1)][static_cast<size_t>(change.column - 1)] =
        change.glyph;
  }
  return rows;
}

TEST(CellMergeTest, ChangesOfDifferentCellsInOneRowAreBothKept) {
  const CellMerge merge = MergeCells(AreaKind::kMainArea, Rows({}), Rows({{5, 10, 'W'}}),
                                     Rows({{5, 90, 'M'}, {7, 1, 'D'}}));
  EXPECT_TRUE(merge.conflicts.empty());
  EXPECT_EQ(merge.rows, Rows({{5, 10, 'W'}, {5, 90, 'M'}, {7, 1, 'D'}}));
  // Column 90 of row 5 and column 1 of row 7 come from theirs; ours' own change in column 10 is
  // not counted.
  EXPECT_EQ(merge.cells_from_theirs, 2);
}

TEST(CellMergeTest, CellsAreComparedByWhatTheyConvertTo) {
  struct Case {
    const char* what;
    char base, ours, theirs;
    char merged;  // in ours' place
    bool conflict;
  };
  const Case cases[] = {
      {"a blank and G are the same grass", ' ', ' ', 'G', ' ', false},
      {"lower and upper case are the same cell", 'W', 'w', 'W', 'w', false},
      {"both sides made the same water", 'G', 'W', 'w', 'W', false},
      {"only theirs changed: theirs' glyph", 'G', 'G', 'w', 'w', false},
      {"only ours changed", 'G', 'M', 'G', 'M', false},
      {"both changed to different cells", 'G', 'M', 'W', 'M', true},
      {"$ is grass in the main area: no change", 'G', 'W', '$', 'W', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellMerge merge = MergeCells(AreaKind::kMainArea, Rows({{3, 4, c.base}}),
                                       Rows({{3, 4, c.ours}}), Rows({{3, 4, c.theirs}}));
    EXPECT_EQ(merge.rows[2][3], c.merged);
    // An assertion, because the code below reads conflicts[0], which an empty vector does not
    // have.
    ASSERT_EQ(merge.conflicts.size(), c.conflict ? 1u : 0u);
    if (c.conflict) {
      const CellConflict& conflict = merge.conflicts[0];
      EXPECT_EQ(conflict.row, 3);
      EXPECT_EQ(conflict.column, 4);
      EXPECT_EQ(std::string({conflict.base, conflict.ours, conflict.theirs}),
                std::string({c.base, c.ours, c.theirs}));
    }
  }
}

TEST(CellMergeTest, AConflictTakesTheSideAskedFor) {
  const GridRows base = Rows({});
  const GridRows ours = Rows({{1, 1, 'M'}});
  const GridRows theirs = Rows({{1, 1, 'W'}});
  // Just the cell that both sides changed depends on the last argument. Leaving it out keeps ours,
  // as the case of M against W above shows.
  EXPECT_EQ(MergeCells(AreaKind::kSubArea, base, ours, theirs, ConflictSide::kTheirs).rows, theirs);
  EXPECT_EQ(MergeCells(AreaKind::kSubArea, base, ours, theirs, ConflictSide::kOurs).rows, ours);
}

TEST(CellMergeTest, AShortRowIsFilledOutOnlyWhereItTakesACell) {
  GridRows base = Rows({});
  GridRows ours = Rows({});
  ours[0] = "WW";                             // columns 3 to 100 are grass
  ours[1] = std::string(100, 'G') + ";tail";  // kept after column 100
  GridRows theirs = Rows({{1, 5, 'M'}, {2, 3, 'D'}});
  const CellMerge merge = MergeCells(AreaKind::kMainArea, base, ours, theirs);
  // Theirs' M goes to column 5, so columns 3 and 4 are filled with G first. The row then ends at 5
  // characters, not at 100.
  EXPECT_EQ(merge.rows[0], "WWGGM");
  EXPECT_EQ(merge.rows[1], "GGD" + std::string(97, 'G') + ";tail");
  // A row that takes nothing stays as ours writes it.
  ours[2] = "  ";
  // Theirs is the base here, so row 3 takes no cell: its two blanks are neither padded nor turned
  // into G.
  EXPECT_EQ(MergeCells(AreaKind::kMainArea, base, ours, base).rows[2], "  ");
}

TEST(CellMergeTest, APastTheEndGlyphIsZeroInAConflict) {
  GridRows ours = Rows({});
  // Row 1 of ours ends after column 1, so its column 2 counts as grass. With W in the base and M
  // in theirs, all three differ.
  ours[0] = "G";
  const CellMerge merge =
      MergeCells(AreaKind::kMainArea, Rows({{1, 2, 'W'}}), ours, Rows({{1, 2, 'M'}}));
  ASSERT_EQ(merge.conflicts.size(), 1u);
  // Zero, not 'G', lets a caller tell a missing cell from grass that is written out.
  EXPECT_EQ(merge.conflicts[0].ours, 0);
}

TEST(CellMergeTest, MergingASideWithItselfGivesItBack) {
  const GridRows base = Rows({{1, 1, 'W'}});
  // The blank is a real change, since the base has W there, and it has to come out as a blank, not
  // as the equivalent G.
  const GridRows side = Rows({{1, 1, ' '}, {50, 50, '3'}});
  EXPECT_EQ(MergeCells(AreaKind::kMainArea, base, side, side).rows, side);
  EXPECT_EQ(MergeCells(AreaKind::kMainArea, base, side, base).rows, side);
  EXPECT_EQ(MergeCells(AreaKind::kMainArea, base, base, side).rows, side);
}

}  // namespace
}  // namespace vell
