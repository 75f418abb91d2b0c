#ifndef VELL_TILED_TMX_WRITER_H_
#define VELL_TILED_TMX_WRITER_H_

#include <string>
#include <string_view>

#include "tiled/tile_grid.h"

namespace vell {

// A Tiled map of `tiles`: orthogonal, 100 by 100 tiles of the tileset vellmarch.tsx (which
// lies beside it), one tile layer named `layer_name` with its data as CSV, laid out as
// Tiled itself writes a map.
std::string TmxOfTiles(const TileGrid& tiles, std::string_view layer_name);

}  // namespace vell

#endif  // VELL_TILED_TMX_WRITER_H_
