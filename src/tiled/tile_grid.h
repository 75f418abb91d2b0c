#ifndef VELL_TILED_TILE_GRID_H_
#define VELL_TILED_TILE_GRID_H_

#include <array>
#include <cstddef>

#include "area/area_grid.h"

namespace vell {

// An area as tiles: the tile glyph (one of kTileGlyphs) of each of its 100 by 100 cells.
// Rows and columns count from 1, as in the map source.
class TileGrid {
 public:
  char& at(int row, int column) { return glyphs_[Index(row, column)]; }
  char at(int row, int column) const { return glyphs_[Index(row, column)]; }

 private:
  static size_t Index(int row, int column) {
    return static_cast<size_t>(row - 1) * AreaGrid::kColumns + static_cast<size_t>(column - 1);
  }
  std::array<char, AreaGrid::kRows * AreaGrid::kColumns> glyphs_{};
};

}  // namespace vell

#endif  // VELL_TILED_TILE_GRID_H_
