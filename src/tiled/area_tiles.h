#ifndef VELL_TILED_AREA_TILES_H_
#define VELL_TILED_AREA_TILES_H_

#include <string>
#include <vector>

#include "area/glyph_table.h"
#include "tiled/problem_list.h"
#include "tiled/tile_grid.h"
#include "tiled/tiled_map.h"

namespace vell {

// Where a cell is, for a message: "row 3, column 7 (x 6, y 2 in Tiled)". Tiled counts
// its x and y from 0.
std::string CellPlace(int row, int column);

// The tiles of `map` as an area of `kind`. The area is the one tile layer that holds
// vellmarch tiles; every other layer is left out, named in `notes`. Every cell of that layer
// must hold a vellmarch tile (one whose "glyph" property names a tile of kTileGlyphs),
// neither flipped nor rotated, that means something in that kind of area. Returns false
// with each cell that does not in `problems` (or with why the map has no such layer, or
// more than one).
bool TilesOfMap(const TiledMap& map, AreaKind kind, TileGrid& tiles, ProblemList& problems,
                std::vector<std::string>& notes);

}  // namespace vell

#endif  // VELL_TILED_AREA_TILES_H_
