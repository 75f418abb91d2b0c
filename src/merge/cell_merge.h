#ifndef VELL_MERGE_CELL_MERGE_H_
#define VELL_MERGE_CELL_MERGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "area/glyph_table.h"

namespace vell {

// The grid lines of one grid block as the map source writes them, row 1 first, without
// their line ends.
using GridRows = std::vector<std::string>;

// A cell that both sides changed, each to a cell of its own. A glyph is the byte the
// version writes in that column, 0 where its line ends before it (a cell of grass).
struct CellConflict {
  int row = 0;     // 1 to 100
  int column = 0;  // 1 to 100
  char base = 0;
  char ours = 0;
  char theirs = 0;
};

// Which side a conflicting cell takes.
enum class ConflictSide : uint8_t { kOurs, kTheirs };

struct CellMerge {
  // Ours, with every cell that only theirs changed taken from theirs; a conflicting cell
  // takes the side asked for.
  GridRows rows;
  std::vector<CellConflict> conflicts;  // in the order of their rows and columns
  int cells_from_theirs = 0;            // cells whose glyph the rows took from theirs
};

// The three-way merge of the 100 grid rows of a block of `kind`, cell by cell. Cells are
// compared by what they convert to (a blank and a "G" are the same grass, "w" and "W" the
// same water), so a side changed a cell when its cell differs from the base's. A cell that
// one side changed takes that side's glyph; a cell both changed to the same cell keeps
// ours; a cell both changed to different cells is a conflict. A row that takes nothing
// from theirs stays ours byte for byte; one that does, where ours ended before the cell it
// takes, is filled out with "G" (grass, as those columns were) up to that cell, and keeps
// what ours has after its 100th column. Each of `base`, `ours` and `theirs` holds 100 rows.
CellMerge MergeCells(AreaKind kind, const GridRows& base, const GridRows& ours,
                     const GridRows& theirs, ConflictSide conflicts_take = ConflictSide::kOurs);

// The cell that column `column` (from 1) of `row` gives in an area of `kind`: past the
// row's end, the default cell.
MapCell CellOfRow(std::string_view row, int column, AreaKind kind);

}  // namespace vell

#endif  // VELL_MERGE_CELL_MERGE_H_
