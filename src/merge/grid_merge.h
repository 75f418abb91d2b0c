#ifndef VELL_MERGE_GRID_MERGE_H_
#define VELL_MERGE_GRID_MERGE_H_

#include "merge/merged_text.h"
#include "merge/source_layout.h"

namespace vell {

// Writes into `out` the three-way merge of a well formed grid block of one area: its
// DEFSUBMAP or DEFMAP line as a whole (one side, the same change, or a conflict), and its
// 100 rows cell by cell with MergeCells, each conflicting cell keeping ours' glyph and
// listed as a conflict of `out` with its row, column and three glyphs. A row that takes
// no cell from theirs stays as ours writes it; one that does keeps ours' line end.
void MergeGridBlock(const LayoutBlock& base, const LayoutBlock& ours, const LayoutBlock& theirs,
                    MergedText& out);

// Whether two blocks of the same area have the same lines, line ends apart.
bool SameGridBlock(const LayoutBlock& a, const LayoutBlock& b);

// How many cells of two blocks of the same area differ.
int CellsThatDiffer(const LayoutBlock& a, const LayoutBlock& b);

}  // namespace vell

#endif  // VELL_MERGE_GRID_MERGE_H_
