#ifndef VELL_TILED_TMX_WRITER_H_
#define VELL_TILED_TMX_WRITER_H_

#include <string>
#include <string_view>

#include "area/glyph_table.h"
#include "tiled/tile_grid.h"

namespace vell {

// A Tiled map of `tiles`, an area of `kind`: orthogonal, 100 by 100 tiles of the tileset
// of that kind of area (which lies beside it), the string property kBaseProperty holding
// `base`, one tile layer named `layer_name` with its data as CSV, laid out as Tiled itself
// writes a map.
std::string TmxOfTiles(const TileGrid& tiles, AreaKind kind, std::string_view layer_name,
                       std::string_view base);

}  // namespace vell

#endif  // VELL_TILED_TMX_WRITER_H_
