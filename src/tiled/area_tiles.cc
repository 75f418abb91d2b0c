#include "tiled/area_tiles.h"

#include "tiled/messages.h"
#include "tiled/tile_set.h"

namespace vell {
namespace {

// How a note or a problem names a layer: `the object layer "notes"`.
std::string LayerName(const MapLayer& layer) {
  return "the " + layer.kind + " " + Quoted(layer.name);
}

// "A", "A and B", "A, B and C", at most `shown` of them and then how many more.
std::string Listed(const std::vector<std::string>& names, size_t shown) {
  std::string text;
  const size_t listed = std::min(names.size(), shown);
  for (size_t i = 0; i < listed; ++i)
    text += (i == 0 ? "" : i + 1 == listed && listed == names.size() ? " and " : ", ") + names[i];
  if (listed < names.size()) text += " and " + std::to_string(names.size() - listed) + " more";
  return text;
}

// The one tile layer of vellmarch tiles, which is the area, with a note naming the other
// layers; nullptr, with the problem, where there is none or more than one.
const MapLayer* AreaLayer(const TiledMap& map, AreaKind kind, ProblemList& problems,
                          std::vector<std::string>& notes) {
  std::vector<const MapLayer*> areas;
  std::vector<std::string> left_out;
  for (const MapLayer& layer : map.layers) {
    if (layer.vellmarch()) {
      areas.push_back(&layer);
    } else {
      left_out.push_back(LayerName(layer));
    }
  }
  if (areas.empty()) {
    problems.Add("no tile layer of the map holds a vellmarch tile (a tile of " +
                 std::string(TilesetOf(kind).file) + "), so it has no area to import");
    return nullptr;
  }
  if (areas.size() > 1) {
    std::vector<std::string> names;
    for (const MapLayer* layer : areas) names.push_back(Quoted(layer->name));
    problems.Add("the tile layers " + Listed(names, 3) +
                 " all hold vellmarch tiles; an area is one tile layer: merge them into one, or "
                 "remove the others");
    return nullptr;
  }
  if (!left_out.empty()) {
    notes.push_back("only the tile layer " + Quoted(areas[0]->name) +
                    " is the area; left out: " + Listed(left_out, 5));
  }
  return areas[0];
}

// The glyph of the tile `gid` in an area of `kind`, or why it gives none.
std::string TileOf(uint32_t gid, const GidLookup& lookup, AreaKind kind, char& tile) {
  if (gid == 0) return "the cell is empty; every cell of an area needs a tile";
  if (gid & kTransformBits) return "the tile is flipped or rotated";
  uint32_t tile_id = 0;
  const MapTileset* tileset = lookup.Find(gid, tile_id);
  if (!tileset) return "tile number " + std::to_string(gid) + " belongs to no tileset of the map";
  tile = tileset->glyphs->At(tile_id);
  if (tile == '\0') {
    return "tile " + std::to_string(tile_id) + " of the tileset " + Quoted(tileset->name) +
           " is not a vellmarch tile (it has no \"glyph\" of the vellmarch tilesets)";
  }
  if (!TileBelongsIn(tile, kind)) {
    const TileMeaning meaning = MeaningOfTile(tile);
    return "the tile \"" + std::string(1, tile) + "\" (" + meaning.name + ") is for the " +
           meaning.areas + " only, not for " +
           (kind == AreaKind::kSubArea ? "a sub-area" : "the main area");
  }
  return {};
}

}  // namespace

std::string CellPlace(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column) + " (x " +
         std::to_string(column - 1) + ", y " + std::to_string(row - 1) + " in Tiled)";
}

bool TilesOfMap(const TiledMap& map, AreaKind kind, TileGrid& tiles, ProblemList& problems,
                std::vector<std::string>& notes) {
  const MapLayer* layer = AreaLayer(map, kind, problems, notes);
  if (!layer) return false;
  const GidLookup lookup(map.tilesets);
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const uint32_t gid =
          layer->gids[static_cast<size_t>((row - 1) * AreaGrid::kColumns + column - 1)];
      char tile = '\0';
      const std::string problem = TileOf(gid, lookup, kind, tile);
      if (problem.empty()) {
        tiles.at(row, column) = tile;
      } else {
        problems.Add(CellPlace(row, column) + ": " + problem);
      }
    }
  }
  return problems.empty();
}

}  // namespace vell
