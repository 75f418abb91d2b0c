// velltiled in-process: the four areas of the example level out as Tiled maps and back in.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "merge/cell_merge.h"
#include "reading/level_outline.h"
#include "reading/outline_keeper.h"
#include "tiled/area_tiles.h"
#include "tiled/block_tiles.h"
#include "tiled/grid_rewrite.h"
#include "tiled/layer_data.h"
#include "tiled/map_base.h"
#include "tiled/packing.h"
#include "tiled/tile_set.h"
#include "tiled/tileset_image.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_writer.h"

namespace {

// The string is read once and never freed, so references to it stay good until the process ends.
const std::string& ExampleLevel() {
  static const std::string* source = [] {
    std::ifstream in(std::filesystem::path(VELL_EXAMPLES_DIR) / "LEV1.MAP", std::ios::binary);
    return new std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return *source;
}

// The start and length of a row are offsets into the example's text, so `block` must come from an
// outline of that same text; with any other source the rows would be cut from the wrong places.
vell::GridRows RowsOf(const vell::GridBlock& block) {
  vell::GridRows rows;
  for (const vell::SourceLine& line : block.rows) {
    rows.push_back(
        ExampleLevel().substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
  }
  return rows;
}

// The four areas as export writes them, each with the record of its rows.
std::vector<std::string> ExportedMaps() {
  std::vector<std::string> maps;
  int area = 1;
  for (const vell::GridBlock& block : vell::ReadOutline(ExampleLevel()).grids) {
    // The counter moves on only for sub-areas. Three sub-areas followed by the main area are
    // numbered 1, 2, 3 and 0.
    const int number = block.kind == vell::AreaKind::kMainArea ? 0 : area++;
    maps.push_back(vell::TmxOfTiles(vell::TilesOfBlock(block), block.kind, "area",
                                    vell::EncodeBase(number, RowsOf(block))));
  }
  return maps;
}

// The tilesets a map names, each read once, as an import reads them.
bool LoadTileset(const std::string& source, std::shared_ptr<const vell::TilesetGlyphs>& glyphs,
                 std::string& error) {
  // The map is built on the first call and kept until exit, so only that call pays for parsing the
  // tilesets. The key is the tileset's file name, which the name in a map must match exactly.
  static const auto* tilesets = [] {
    auto* read = new std::map<std::string, std::shared_ptr<const vell::TilesetGlyphs>>;
    for (const vell::VellmarchTileset* tileset :
         {&vell::kMainAreaTileset, &vell::kSubAreaTileset, &vell::kSharedTileset}) {
      auto tiles = std::make_shared<vell::TilesetGlyphs>();
      std::string ignored;
      vell::ReadTilesetFile(vell::TilesetXml(*tileset), *tiles, ignored);
      (*read)[tileset->file] = std::move(tiles);
    }
    return read;
  }();
  const auto found = tilesets->find(source);
  if (found == tilesets->end()) {
    error = source + ": no such tileset";
    return false;
  }
  // The caller shares the parsed glyphs through the pointer; they are const, so no import can
  // change them for the next.
  glyphs = found->second;
  return true;
}

void BM_TiledExportFourAreas(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::string> maps = ExportedMaps();
    // Set back to zero in each pass, so that after the loop it holds the size of one export for
    // the label, not the sum over all passes.
    bytes = 0;
    for (const std::string& map : maps) bytes += map.size();
    benchmark::DoNotOptimize(bytes);
  }
  // The 4 stands for the example's three sub-areas and its main area, here and in the import
  // benchmarks; an example with another number of areas needs another factor.
  state.SetItemsProcessed(state.iterations() * 4);
  state.SetLabel("areas, " + std::to_string(bytes) + " bytes of TMX");
}
BENCHMARK(BM_TiledExportFourAreas)->Unit(benchmark::kMillisecond);

// Each map read, checked, merged cell by cell with its record and the map source, and
// written back into the map source, as `velltiled import` does.
void BM_TiledImportFourAreas(benchmark::State& state) {
  const std::vector<std::string> maps = ExportedMaps();
  // Both lists follow the order of the grids in the same outline, so maps[i] and blocks[i] are the
  // same area. The loop relies on this pairing.
  const std::vector<vell::GridBlock> blocks = vell::ReadOutline(ExampleLevel()).grids;
  for (auto _ : state) {
    std::vector<vell::RowChange> changes;
    for (size_t i = 0; i < maps.size(); ++i) {
      vell::TiledMap map;
      vell::TileGrid tiles;
      vell::ProblemList problems;
      std::vector<std::string> notes;
      vell::MapBase base;
      std::string error;
      // The order matters: the tiles are taken from the map just read, and the record is
      // dereferenced only after both steps succeed. The maps have a record because ExportedMaps
      // passes one for each.
      if (!vell::ReadTmxMap(maps[i], LoadTileset, map, error) ||
          !vell::TilesOfMap(map, blocks[i].kind, tiles, problems, notes) ||
          !vell::DecodeBase(*map.base, base, error)) {
        // A failed step may leave its reason in `error` or in the problem list, so both are
        // joined; the list is indexed only when it is not empty.
        state.SkipWithError((error + (problems.empty() ? "" : problems.listed()[0])).c_str());
        return;
      }
      const vell::GridRows ours = RowsOf(blocks[i]);
      // A three-way merge: the rows recorded at export are the common base, the rows now in the
      // map source are one side and the rows read from the map the other. Here all three stem from
      // the same text.
      const vell::CellMerge merge =
          vell::MergeCells(blocks[i].kind, base.rows, ours, vell::RowsOfTiles(tiles));
      for (vell::RowChange& change : vell::ChangedRows(blocks[i], ours, merge.rows))
        changes.push_back(std::move(change));
    }
    // The changes of all areas are gathered first and applied in one go to the unchanged example,
    // so every pass starts from the same text.
    benchmark::DoNotOptimize(vell::ApplyRowChanges(ExampleLevel(), changes));
  }
  state.SetItemsProcessed(state.iterations() * 4);
  state.SetLabel("areas");
}
BENCHMARK(BM_TiledImportFourAreas)->Unit(benchmark::kMillisecond);

// The exported maps as Tiled saves them in its JSON format, the layer data an array.
std::vector<std::string> JsonMaps() {
  std::vector<std::string> maps;
  for (const vell::GridBlock& block : vell::ReadOutline(ExampleLevel()).grids) {
    const vell::TileGrid tiles = vell::TilesOfBlock(block);
    std::string data;
    for (int row = 1; row <= 100; ++row) {
      for (int column = 1; column <= 100; ++column) {
        // Every cell but the very first is preceded by a comma. The map's firstgid is 1, so a
        // tile's number in the data is its id plus one: id 4 is written as 5. In Tiled's format 0
        // means an empty cell.
        data += (row == 1 && column == 1 ? "" : ", ") +
                std::to_string(vell::TileIdOf(vell::kSharedTileset, tiles.at(row, column)) + 1);
      }
    }
    maps.push_back(
        "{ \"type\": \"map\", \"version\": \"1.8\", \"orientation\": \"orthogonal\",\n"
        " \"width\": 100, \"height\": 100, \"tilewidth\": 32, \"tileheight\": 32,\n"
        " \"infinite\": false,\n \"layers\": [ { \"id\": 1, \"name\": \"area\", "
        "\"type\": \"tilelayer\",\n \"width\": 100, \"height\": 100, \"data\": [" +
        data + "] } ],\n \"tilesets\": [ { \"firstgid\": 1, \"source\": \"vellmarch.tsx\" } ] }\n");
  }
  return maps;
}

// These maps carry no record of their rows, so the work ends at the tiles, with no merge and no
// rewriting. The figure is for reading and checking only, and is not directly comparable with the
// TMX import's.
void BM_TiledImportFourJsonMaps(benchmark::State& state) {
  const std::vector<std::string> maps = JsonMaps();
  const std::vector<vell::GridBlock> blocks = vell::ReadOutline(ExampleLevel()).grids;
  for (auto _ : state) {
    for (size_t i = 0; i < maps.size(); ++i) {
      vell::TiledMap map;
      vell::TileGrid tiles;
      vell::ProblemList problems;
      std::vector<std::string> notes;
      std::string error;
      if (!vell::ReadTmjMap(maps[i], LoadTileset, map, error) ||
          !vell::TilesOfMap(map, blocks[i].kind, tiles, problems, notes)) {
        state.SkipWithError((error + (problems.empty() ? "" : problems.listed()[0])).c_str());
        return;
      }
      benchmark::DoNotOptimize(tiles);
    }
  }
  state.SetItemsProcessed(state.iterations() * 4);
  state.SetLabel("areas");
}
BENCHMARK(BM_TiledImportFourJsonMaps)->Unit(benchmark::kMillisecond);

// Unpacking the zlib data of one layer, as Tiled writes it for "Base64 (zlib compressed)".
void BM_TiledZlibLayer(benchmark::State& state) {
  std::vector<uint32_t> gids(vell::kLayerTiles, 2);
  // Indexes 0, 7, 14 and so on get another tile, a regular pattern that compresses well.
  for (size_t i = 0; i < gids.size(); i += 7) gids[i] = 4;
  // compressBound gives the largest size the packed data can reach, so the call below has room
  // enough.
  std::string packed(compressBound(vell::kLayerBytes), '\0');
  uLongf packed_size = packed.size();
  // `packed_size` goes in as the room available and comes out as the length used. The resize then
  // cuts off the unused tail, so that only the zlib stream is unpacked.
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
            reinterpret_cast<const Bytef*>(gids.data()), vell::kLayerBytes, Z_DEFAULT_COMPRESSION);
  packed.resize(packed_size);
  for (auto _ : state) {
    // The output string is new in each pass, so its allocation is part of the time.
    std::string bytes, error;
    if (!vell::Inflate(packed, vell::kLayerBytes, bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * vell::kLayerTiles);
  state.SetLabel("tiles");
}
BENCHMARK(BM_TiledZlibLayer);

// Drawing the tileset picture, which export no longer does: the build draws it once.
void BM_TilesetImage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vell::TilesetPng(vell::kMainAreaTileset));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TilesetImage)->Unit(benchmark::kMillisecond);

}  // namespace
