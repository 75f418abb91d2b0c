#include "tiled/block_tiles.h"

namespace vell {

MapCell CellOfColumn(std::string_view source, const SourceLine& line, int column, AreaKind kind) {
  if (column > line.length) return kDefaultCell;
  const auto byte =
      static_cast<unsigned char>(source[static_cast<size_t>(line.start + column - 1)]);
  return LookUpGlyph(byte, kind).cell;
}

TileGrid TilesOfBlock(std::string_view source, const GridBlock& block) {
  TileGrid tiles;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const SourceLine& line = block.rows[static_cast<size_t>(row - 1)];
    for (int column = 1; column <= AreaGrid::kColumns; ++column)
      tiles.at(row, column) =
          GlyphForCell(CellOfColumn(source, line, column, block.kind), block.kind);
  }
  return tiles;
}

}  // namespace vell
