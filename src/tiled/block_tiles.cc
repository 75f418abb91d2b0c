/*
 * Walks a block cell by cell, counting from 1, and gathers each cell's glyph for the block's kind.
 */
#include "tiled/block_tiles.h"

namespace vell {

TileGrid TilesOfBlock(const GridBlock& block) {
  TileGrid tiles;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column)
      tiles.at(row, column) = GlyphForCell(block.CellAt(row, column), block.kind);
  }
  return tiles;
}

}  // namespace vell
