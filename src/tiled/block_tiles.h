#ifndef VELL_TILED_BLOCK_TILES_H_
#define VELL_TILED_BLOCK_TILES_H_

#include "reading/level_outline.h"
#include "tiled/tile_grid.h"

namespace vell {

// The tiles of a complete grid block (100 grid lines): each cell as the reading converted
// it, shown as the first glyph that gives it, so every glyph of the default cell shows as
// the "G" tile.
TileGrid TilesOfBlock(const GridBlock& block);

}  // namespace vell

#endif  // VELL_TILED_BLOCK_TILES_H_
