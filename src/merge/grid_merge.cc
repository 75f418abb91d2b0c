/*
 * Writes a merged grid block from top to bottom, its first line and then its rows, and reports
 * each conflict at the line it belongs to. The cells are all merged before the first row is
 * written, and the conflicts found are then handed out row by row. Two blocks can also be
 * compared, either by their text or by the cells they convert to, so blocks with different text
 * may have no differing cell.
 */
#include "merge/grid_merge.h"

#include <string>

#include "area/area_grid.h"
#include "merge/cell_merge.h"

namespace vell {
namespace {

GridRows RowsOf(const LayoutBlock& block) {
  GridRows rows;
  rows.reserve(block.rows.size());
  for (const LayoutLine& row : block.rows) rows.emplace_back(row.text);
  return rows;
}

// A glyph of a conflict as a message shows it.
std::string GlyphText(char glyph) {
  return glyph == 0 ? "none (the row ends before it: grass)" : Quoted(std::string(1, glyph));
}

}  // namespace

void MergeGridBlock(const LayoutBlock& base, const LayoutBlock& ours, const LayoutBlock& theirs,
                    MergedText& out) {
  const std::string_view was = base.header.text;
  const std::string_view mine = ours.header.text;
  const std::string_view other = theirs.header.text;
  if (mine == was && other != was) {
    out.Line(other, ours.header.end);
  } else {
    if (mine != was && other != was && mine != other) {
      // Reported before the line is written, while NextLine still gives that line's place.
      out.Conflict(out.NextLine(), 1,
                   ours.Name() + ", its first line: base " + Quoted(was) + ", ours " +
                       Quoted(mine) + ", theirs " + Quoted(other));
    }
    out.Line(mine, ours.header.end);
  }

  // No side is named, so MergeCells uses its default and conflicting cells keep ours' glyph.
  const CellMerge merge = MergeCells(ours.area_kind(), RowsOf(base), RowsOf(ours), RowsOf(theirs));
  // One index is enough because the conflicts come in row order: with conflicts in rows 2, 2 and 7
  // it stays 0 through row 1, is 2 after row 2 and waits there until row 7.
  size_t next_conflict = 0;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const auto index = static_cast<size_t>(row - 1);
    // Taken before the row is written; afterwards NextLine would give the row below.
    const int64_t start = out.NextLine();
    out.Line(merge.rows[index], ours.rows[index].end);
    for (; next_conflict < merge.conflicts.size() && merge.conflicts[next_conflict].row == row;
         ++next_conflict) {
      const CellConflict& conflict = merge.conflicts[next_conflict];
      out.Conflict(start, conflict.column,
                   ours.Name() + ", row " + std::to_string(row) + ", column " +
                       std::to_string(conflict.column) + ": base " + GlyphText(conflict.base) +
                       ", ours " + GlyphText(conflict.ours) + ", theirs " +
                       GlyphText(conflict.theirs));
    }
  }
}

bool SameGridBlock(const LayoutBlock& a, const LayoutBlock& b) {
  // Equal row counts keep `b.rows[i]` in range below.
  if (a.header.text != b.header.text || a.rows.size() != b.rows.size()) return false;
  for (size_t i = 0; i < a.rows.size(); ++i) {
    if (a.rows[i].text != b.rows[i].text) return false;
  }
  return true;
}

int CellsThatDiffer(const LayoutBlock& a, const LayoutBlock& b) {
  int cells = 0;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const auto index = static_cast<size_t>(row - 1);
    // Bytes after the last column are not compared here, though SameGridBlock does see them. Both
    // blocks must have all their rows, since the index is not checked.
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      if (CellOfRow(a.rows[index].text, column, a.area_kind()) !=
          CellOfRow(b.rows[index].text, column, b.area_kind())) {
        ++cells;
      }
    }
  }
  return cells;
}

}  // namespace vell
