#ifndef VELL_TILED_BLOCK_TILES_H_
#define VELL_TILED_BLOCK_TILES_H_

#include <string_view>

#include "area/area_grid.h"
#include "reading/grid_blocks.h"
#include "tiled/tile_grid.h"

namespace vell {

// The cell that column `column` (from 1) of the grid line `line` of `source` gives in an
// area of `kind`, as the compile converts it: past the line's end, the default cell.
MapCell CellOfColumn(std::string_view source, const SourceLine& line, int column, AreaKind kind);

// The tiles of a complete grid block (100 grid lines): each cell as the first glyph that
// gives it, so every glyph of the default cell shows as the "G" tile.
TileGrid TilesOfBlock(std::string_view source, const GridBlock& block);

}  // namespace vell

#endif  // VELL_TILED_BLOCK_TILES_H_
