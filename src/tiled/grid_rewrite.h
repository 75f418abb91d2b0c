#ifndef VELL_TILED_GRID_REWRITE_H_
#define VELL_TILED_GRID_REWRITE_H_

#include <string>
#include <string_view>
#include <vector>

#include "merge/cell_merge.h"
#include "reading/level_outline.h"
#include "tiled/tile_grid.h"

namespace vell {

// A grid line of a block that an import changes.
struct RowChange {
  int row = 0;           // 1 to 100
  SourceLine line;       // where the line stands in the map source
  std::string new_line;  // its bytes as they will be, without the line end
};

// The rows of `tiles` as grid lines: each the 100 tile glyphs of its row.
GridRows RowsOfTiles(const TileGrid& tiles);

// The grid lines of `block` whose text `rows` (the block's 100 rows as they are to be)
// changes; `ours` holds them as they stand.
std::vector<RowChange> ChangedRows(const GridBlock& block, const GridRows& ours,
                                   const GridRows& rows);

// `source` with the bytes of each changed line replaced; every other byte, the line ends
// included, stays as it is. The changes may come in any order but must not overlap.
std::string ApplyRowChanges(std::string_view source, std::vector<RowChange> changes);

}  // namespace vell

#endif  // VELL_TILED_GRID_REWRITE_H_
