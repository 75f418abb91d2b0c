/*
 * Holds the checks and lookups that stand between a parsed Tiled file and the glyphs of an area.
 * Tilesets come first: their glyph tables are filled tile by tile, then GidLookup sorts them and
 * turns a layer's global ids into glyphs. That decides which layers keep their ids.
 */
#include "tiled/tiled_map.h"

#include <algorithm>

#include "tiled/messages.h"
#include "tiled/tile_set.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace vell {

// Anything but a single tile glyph is passed over without an error. The table grows only as far as
// the id needs: id 5 on an empty table makes six entries, the first five 0. A later value for the
// same id replaces the earlier one.
void TilesetGlyphs::Take(uint64_t id, std::string_view value) {
  if (id >= kMaxGlyphTileId || value.size() != 1 || !IsTileGlyph(value[0])) return;
  if (of_tile.size() <= id) of_tile.resize(static_cast<size_t>(id) + 1, '\0');
  of_tile[static_cast<size_t>(id)] = value[0];
  any = true;
}

// Holds pointers into `tilesets`, which must outlive the lookup and not grow or move meanwhile. Of
// tilesets with the same first gid, the stable sort lets the last one listed win in Find.
GidLookup::GidLookup(const std::vector<MapTileset>& tilesets) {
  for (const MapTileset& tileset : tilesets) sorted_.push_back(&tileset);
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const MapTileset* a, const MapTileset* b) {
    return a->first_gid < b->first_gid;
  });
}

// With first gids 1 and 26, gid 25 is tile 24 of the first tileset and gid 26 is tile 0 of the
// second. The id is not checked against the tileset's size, and `tile_id` is left as it was when
// nothing is found.
const MapTileset* GidLookup::Find(uint32_t gid, uint32_t& tile_id) const {
  gid &= ~kTransformBits;
  const auto after =
      std::upper_bound(sorted_.begin(), sorted_.end(), gid,
                       [](uint32_t id, const MapTileset* t) { return id < t->first_gid; });
  // Gid 0 is an empty cell, whatever the tilesets.
  if (gid == 0 || after == sorted_.begin()) return nullptr;
  const MapTileset* tileset = *(after - 1);
  tile_id = gid - tileset->first_gid;
  return tileset;
}

char GidLookup::GlyphOf(uint32_t gid) const {
  uint32_t tile_id = 0;
  const MapTileset* tileset = Find(gid, tile_id);
  return tileset && tileset->glyphs ? tileset->glyphs->At(tile_id) : '\0';
}

void KeepIfVellmarch(MapLayer& layer, const GidLookup& lookup) {
  if (std::none_of(layer.gids.begin(), layer.gids.end(),
                   [&](uint32_t gid) { return lookup.GlyphOf(gid) != '\0'; })) {
    // Clearing alone would keep the memory, some 40,000 bytes for a full layer.
    layer.gids.clear();
    layer.gids.shrink_to_fit();
  }
}

std::string MapSizeProblem(int64_t width, int64_t height, bool infinite) {
  if (infinite) return "an infinite map; an area is a fixed map of 100 by 100 tiles";
  if (width != 100 || height != 100) {
    return "the map is " + std::to_string(width) + " by " + std::to_string(height) +
           " tiles (width by height), not 100 by 100";
  }
  return "";
}

std::string LayerSizeProblem(std::string_view name, int64_t width, int64_t height) {
  if (width == 100 && height == 100) return "";
  return "the tile layer " + Quoted(name) + " is " + std::to_string(width) + " by " +
         std::to_string(height) + " tiles, not 100 by 100";
}

// Eighteen nines still fit in an int64_t, so the sum below cannot overflow. Signs, spaces and an
// empty text give no value.
std::optional<int64_t> ParseTiledCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The skipping only serves to find the first character: the reader gets all of `bytes`, byte order
// mark included. Whatever does not start with "{", an empty file too, goes to the XML reader.
bool ReadTilesetFile(std::string_view bytes, TilesetGlyphs& glyphs, std::string& error) {
  size_t first = 0;
  if (bytes.starts_with("\xEF\xBB\xBF")) first = 3;  // a UTF-8 byte order mark
  while (first < bytes.size() && (bytes[first] == ' ' || bytes[first] == '\t' ||
                                  bytes[first] == '\r' || bytes[first] == '\n'))
    ++first;
  if (first < bytes.size() && bytes[first] == '{') return ReadTsjTileset(bytes, glyphs, error);
  return ReadTsxTileset(bytes, glyphs, error);
}

}  // namespace vell
