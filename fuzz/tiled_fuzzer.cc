// velltiled's readers of Tiled maps, on any bytes as a TMX or JSON map (and as the tileset
// such a map names). Whatever they hold, reading names a problem or gives an area whose
// tiles, written into a map source, convert back to exactly those tiles' cells.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "area/glyph_table.h"
#include "reading/level_outline.h"
#include "reading/outline_keeper.h"
#include "tiled/area_tiles.h"
#include "tiled/grid_rewrite.h"
#include "tiled/layer_data.h"
#include "tiled/tile_set.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

std::string GrassBlock(const char* header) {
  std::string source = header;
  for (int row = 0; row < 100; ++row) source += std::string(100, 'G') + "\r\n";
  return source;
}

void CheckArea(const vell::TiledMap& map, vell::AreaKind kind) {
  vell::TileGrid tiles;
  std::string error;
  if (!vell::TilesOfMap(map, kind, tiles, error)) {
    Require(!error.empty(), "a refused map says why");
    return;
  }
  const std::string source =
      GrassBlock(kind == vell::AreaKind::kMainArea ? "DEFMAP\r\n" : "DEFSUBMAP 1\r\n");
  const vell::GridBlock block = vell::ReadOutline(source).grids.at(0);
  const std::string written =
      vell::ApplyRowChanges(source, vell::ChangedRows(source, block, tiles));
  const std::vector<vell::GridBlock> blocks = vell::ReadOutline(written).grids;
  Require(blocks.size() == 1 && blocks[0].rows.size() == 100, "the block keeps its 100 lines");
  for (int row = 1; row <= 100; ++row) {
    const vell::SourceLine& line = blocks[0].rows[static_cast<size_t>(row - 1)];
    Require(line.length == 100, "a grid line keeps 100 columns");
    for (int column = 1; column <= 100; ++column) {
      const char tile = tiles.at(row, column);
      Require(vell::TileIdOfGlyph(tile) >= 0 && vell::TileBelongsIn(tile, kind),
              "an area takes only vellmarch tiles that belong in it");
      const auto byte =
          static_cast<unsigned char>(written[static_cast<size_t>(line.start + column - 1)]);
      Require(vell::LookUpGlyph(byte, kind).cell ==
                  vell::LookUpGlyph(static_cast<unsigned char>(tile), kind).cell,
              "a written cell is the tile's cell");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The map's own tileset file is the real one; any other it names reads the same bytes.
  const std::string tileset = vell::TilesetXml();
  auto load = [&](const std::string& source, std::string& loaded, std::string&) {
    loaded = source == vell::kTilesetFile ? tileset : std::string(bytes);
    return true;
  };
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  const bool json = first != std::string_view::npos && bytes[first] == '{';
  vell::TiledMap map;
  std::string error;
  const bool read =
      json ? vell::ReadTmjMap(bytes, load, map, error) : vell::ReadTmxMap(bytes, load, map, error);
  if (!read) {
    Require(!error.empty(), "a refused file says why");
    return 0;
  }
  Require(map.gids.size() == vell::kLayerTiles, "a map read holds 100 by 100 tiles");
  CheckArea(map, vell::AreaKind::kSubArea);
  CheckArea(map, vell::AreaKind::kMainArea);
  return 0;
}
