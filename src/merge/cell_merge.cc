/*
 * Merges two changed versions of a grid by starting from a copy of ours and writing into it the
 * cells taken from theirs. Cells are compared by what they convert to, but the glyphs written and
 * reported are the source bytes.
 */
#include "merge/cell_merge.h"

#include "area/area_grid.h"

namespace vell {
namespace {

char GlyphOfRow(std::string_view row, int column) {
  return static_cast<size_t>(column) <= row.size() ? row[static_cast<size_t>(column - 1)] : 0;
}

// `row` with `glyph` at `column`, filled out with "G" where it ended before it.
void PutGlyph(std::string& row, int column, char glyph) {
  const auto at = static_cast<size_t>(column - 1);
  // For a row of 3 bytes and column 6, the row grows to 6 bytes and the last is then overwritten.
  if (row.size() <= at) row.resize(at + 1, 'G');
  row[at] = glyph == 0 ? 'G' : glyph;
}

}  // namespace

MapCell CellOfRow(std::string_view row, int column, AreaKind kind) {
  if (static_cast<size_t>(column) > row.size()) return kDefaultCell;
  return LookUpGlyph(static_cast<unsigned char>(row[static_cast<size_t>(column - 1)]), kind).cell;
}

CellMerge MergeCells(AreaKind kind, const GridRows& base, const GridRows& ours,
                     const GridRows& theirs, ConflictSide conflicts_take) {
  CellMerge merge;
  merge.rows = ours;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const auto index = static_cast<size_t>(row - 1);
    const std::string_view base_row = base[index];
    const std::string_view our_row = ours[index];
    const std::string_view their_row = theirs[index];
    // Skips rows where theirs has nothing to give. Ours equal to the base is no such case: there
    // every change of theirs is taken.
    if (our_row == their_row || their_row == base_row) continue;
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell was = CellOfRow(base_row, column, kind);
      const MapCell mine = CellOfRow(our_row, column, kind);
      const MapCell other = CellOfRow(their_row, column, kind);
      if (other == was || other == mine) continue;
      // Theirs differs from both the base and ours here, so a change in ours as well means three
      // different cells.
      if (mine != was) {
        merge.conflicts.push_back({row, column, GlyphOfRow(base_row, column),
                                   GlyphOfRow(our_row, column), GlyphOfRow(their_row, column)});
        // With kTheirs the conflict stays listed and the cell also counts in `cells_from_theirs`.
        if (conflicts_take == ConflictSide::kOurs) continue;
      }
      PutGlyph(merge.rows[index], column, GlyphOfRow(their_row, column));
      ++merge.cells_from_theirs;
    }
  }
  return merge;
}

}  // namespace vell
