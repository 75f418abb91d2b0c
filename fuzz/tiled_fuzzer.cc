// velltiled's readers of Tiled maps, on any bytes as a TMX or JSON map (and as every
// tileset such a map names, however often, and as the record of its export). Whatever they
// hold, reading names a problem in a message of bounded length, or gives an area whose
// tiles, merged into a map source, convert back to exactly those tiles' cells; a map's
// tilesets are each read once, and at most kMaxTilesets of them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "area/glyph_table.h"
#include "merge/cell_merge.h"
#include "reading/level_outline.h"
#include "reading/outline_keeper.h"
#include "require.h"
#include "tiled/area_tiles.h"
#include "tiled/grid_rewrite.h"
#include "tiled/layer_data.h"
#include "tiled/map_base.h"
#include "tiled/tile_set.h"
#include "tiled/tileset_files.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace {

using vell::GridRows;

// No message velltiled shows quotes a file's value whole: each stays within this.
constexpr size_t kMaxMessage = 1000;

std::string GrassBlock(const char* header) {
  std::string source = header;
  for (int row = 0; row < 100; ++row) source += std::string(100, 'G') + "\r\n";
  return source;
}

GridRows RowsOf(const std::string& source, const vell::GridBlock& block) {
  GridRows rows;
  for (const vell::SourceLine& line : block.rows)
    rows.push_back(
        source.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
  return rows;
}

void CheckArea(const vell::TiledMap& map, vell::AreaKind kind) {
  vell::TileGrid tiles;
  vell::ProblemList problems;
  std::vector<std::string> notes;
  if (!vell::TilesOfMap(map, kind, tiles, problems, notes)) {
    Require(!problems.empty() && !problems.listed().empty(), "a refused map says why");
    Require(problems.listed().size() <= vell::ProblemList::kMaxListed, "problems are capped");
    for (const std::string& problem : problems.listed())
      Require(problem.size() < kMaxMessage, "a problem quotes no value whole", problem);
    return;
  }
  for (const std::string& note : notes) Require(note.size() < kMaxMessage, "a short note", note);
  const std::string source =
      GrassBlock(kind == vell::AreaKind::kMainArea ? "DEFMAP\r\n" : "DEFSUBMAP 1\r\n");
  const vell::GridBlock block = vell::ReadOutline(source).grids.at(0);
  const GridRows ours = RowsOf(source, block);
  const vell::CellMerge merge = vell::MergeCells(kind, ours, ours, vell::RowsOfTiles(tiles));
  Require(merge.conflicts.empty(), "a side merged with its base has no conflict");
  const std::string written =
      vell::ApplyRowChanges(source, vell::ChangedRows(block, ours, merge.rows));
  const std::vector<vell::GridBlock> blocks = vell::ReadOutline(written).grids;
  Require(blocks.size() == 1 && blocks[0].rows.size() == 100, "the block keeps its 100 lines");
  for (int row = 1; row <= 100; ++row) {
    for (int column = 1; column <= 100; ++column) {
      const char tile = tiles.at(row, column);
      Require(vell::IsTileGlyph(tile) && vell::TileBelongsIn(tile, kind),
              "an area takes only vellmarch tiles that belong in it");
      Require(blocks[0].CellAt(row, column) ==
                  vell::LookUpGlyph(static_cast<unsigned char>(tile), kind).cell,
              "a written cell is the tile's cell");
    }
  }
}

void CheckBase(const std::string& value) {
  vell::MapBase base;
  std::string error;
  if (!vell::DecodeBase(value, base, error)) {
    Require(!error.empty() && error.size() < kMaxMessage, "a damaged record says why", error);
    return;
  }
  Require(base.area >= 0 && base.area <= 3 && base.rows.size() == 100, "a record of an area");
  vell::MapBase again;
  Require(vell::DecodeBase(vell::EncodeBase(base.area, base.rows), again, error) &&
              again.area == base.area && again.rows == base.rows,
          "a record written again reads the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The tilesets velltiled writes are the real ones; any other tileset a map names
  // reads the map's own bytes. Each file is to be read once, however often it is named.
  std::map<std::string, int> reads;
  vell::TilesetFiles tilesets(
      [&](const std::string& path, std::string& loaded, std::string& error) {
        ++reads[path];
        if (path == vell::kSharedTileset.file) {
          loaded = vell::TilesetXml(vell::kSharedTileset);
        } else if (path == vell::kMainAreaTileset.file) {
          loaded = vell::TilesetXml(vell::kMainAreaTileset);
        } else if (path == vell::kSubAreaTileset.file) {
          loaded = vell::TilesetXml(vell::kSubAreaTileset);
        } else if (path.size() % 7 == 0) {
          error = path + ": No such file or directory";
          return false;
        } else {
          loaded = std::string(bytes);
        }
        return true;
      });
  const vell::TilesetLoader load = tilesets.LoaderFor("LEV1-MAIN.tmx");
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  const bool json = first != std::string_view::npos && bytes[first] == '{';
  vell::TiledMap map;
  std::string error;
  const bool read =
      json ? vell::ReadTmjMap(bytes, load, map, error) : vell::ReadTmxMap(bytes, load, map, error);
  for (const auto& [path, count] : reads) Require(count == 1, "each tileset file is read once");
  if (!read) {
    Require(!error.empty(), "a refused file says why");
    Require(error.size() < kMaxMessage, "a message quotes no value whole", error);
    return 0;
  }
  Require(map.tilesets.size() <= vell::kMaxTilesets, "tilesets are capped");
  Require(map.layers.size() <= vell::kMaxLayers, "layers are capped");
  for (const vell::MapTileset& tileset : map.tilesets)
    Require(tileset.glyphs != nullptr, "every tileset of a map read has its tiles");
  for (const vell::MapLayer& layer : map.layers) {
    Require(layer.gids.empty() || layer.gids.size() == vell::kLayerTiles,
            "an area's layer holds 100 by 100 tiles");
  }
  if (map.base) CheckBase(*map.base);
  CheckArea(map, vell::AreaKind::kSubArea);
  CheckArea(map, vell::AreaKind::kMainArea);
  return 0;
}
