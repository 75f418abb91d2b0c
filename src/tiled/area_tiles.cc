#include "tiled/area_tiles.h"

#include <algorithm>

#include "tiled/tile_set.h"

namespace vell {
namespace {

// The top four bits of a global tile id: flipped horizontally, vertically, diagonally
// (which rotates), and rotated by 120 degrees on hexagonal maps.
constexpr uint32_t kTransformBits = 0xF0000000u;

}  // namespace

std::string CellPlace(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column) + " (x " +
         std::to_string(column - 1) + ", y " + std::to_string(row - 1) + " in Tiled)";
}

bool TilesOfMap(const TiledMap& map, AreaKind kind, TileGrid& tiles, std::string& error) {
  std::vector<const MapTileset*> tilesets;
  for (const MapTileset& tileset : map.tilesets) tilesets.push_back(&tileset);
  std::stable_sort(tilesets.begin(), tilesets.end(), [](const MapTileset* a, const MapTileset* b) {
    return a->first_gid < b->first_gid;
  });

  if (map.gids.size() != static_cast<size_t>(AreaGrid::kRows * AreaGrid::kColumns)) {
    error = "the tile layer holds " + std::to_string(map.gids.size()) + " tiles, not 10000";
    return false;
  }
  const char* area = kind == AreaKind::kSubArea ? "a sub-area" : "the main area";
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const uint32_t gid =
          map.gids[static_cast<size_t>((row - 1) * AreaGrid::kColumns + column - 1)];
      auto fail = [&](const std::string& what) {
        error = CellPlace(row, column) + ": " + what;
        return false;
      };
      if (gid == 0) return fail("the cell is empty; every cell of an area needs a tile");
      if (gid & kTransformBits) return fail("the tile is flipped or rotated");
      // The tileset with the highest firstgid that is not above the id holds the tile.
      const auto after = std::upper_bound(
          tilesets.begin(), tilesets.end(), gid,
          [](uint32_t id, const MapTileset* tileset) { return id < tileset->first_gid; });
      if (after == tilesets.begin())
        return fail("tile number " + std::to_string(gid) + " belongs to no tileset of the map");
      const MapTileset& tileset = **(after - 1);
      const uint32_t tile_id = gid - tileset.first_gid;
      const auto glyph = tileset.glyphs.find(tile_id);
      if (glyph == tileset.glyphs.end() || glyph->second.size() != 1 ||
          TileIdOfGlyph(glyph->second[0]) < 0) {
        return fail("tile " + std::to_string(tile_id) + " of the tileset \"" + tileset.name +
                    "\" is not a vellmarch tile (it has no \"glyph\" of the vellmarch tileset)");
      }
      const char tile = glyph->second[0];
      if (!TileBelongsIn(tile, kind)) {
        const TileMeaning meaning = MeaningOfTile(tile);
        return fail("the tile \"" + glyph->second + "\" (" + meaning.name + ") is for the " +
                    meaning.areas + " only, not for " + area);
      }
      tiles.at(row, column) = tile;
    }
  }
  return true;
}

}  // namespace vell
