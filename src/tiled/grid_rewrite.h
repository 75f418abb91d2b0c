#ifndef VELL_TILED_GRID_REWRITE_H_
#define VELL_TILED_GRID_REWRITE_H_

#include <string>
#include <string_view>
#include <vector>

#include "reading/level_outline.h"
#include "tiled/tile_grid.h"

namespace vell {

// A grid line of a block that new tiles change.
struct RowChange {
  int row = 0;           // 1 to 100
  SourceLine line;       // where the line stands in the map source
  std::string new_line;  // its bytes as they will be, without the line end
};

// The grid lines of the complete block `block` of `source` whose cells `tiles` change.
// A changed line keeps every byte whose cell stays the same (a blank stays a blank and a
// "w" a "w"), takes the tile's glyph where the cell changes, is filled out to 100 columns
// (with "G" where a short line gave the default cell) and keeps what stood after its
// 100th column. A line whose cells all stay is not changed at all.
std::vector<RowChange> ChangedRows(std::string_view source, const GridBlock& block,
                                   const TileGrid& tiles);

// `source` with the bytes of each changed line replaced; every other byte, the line ends
// included, stays as it is. The changes may come in any order but must not overlap.
std::string ApplyRowChanges(std::string_view source, std::vector<RowChange> changes);

}  // namespace vell

#endif  // VELL_TILED_GRID_REWRITE_H_
