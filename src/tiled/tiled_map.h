#ifndef VELL_TILED_TILED_MAP_H_
#define VELL_TILED_TILED_MAP_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// The vellmarch tiles of a tileset: the glyph of each tile whose "glyph" property is one
// of kTileGlyphs, by tile id, and 0 for every other tile. A tile id of kMaxGlyphTileId or
// more never carries a glyph, so that no tileset file can make the table large.
inline constexpr uint32_t kMaxGlyphTileId = 1 << 16;
struct TilesetGlyphs {
  std::vector<char> of_tile;
  bool any = false;  // it has a vellmarch tile at all

  char At(uint32_t id) const { return id < of_tile.size() ? of_tile[id] : '\0'; }
  // Takes the "glyph" property `value` of tile `id`.
  void Take(uint64_t id, std::string_view value);
};

// A tileset of a Tiled map.
struct MapTileset {
  uint32_t first_gid = 0;
  std::string name;  // its name, or the file of an external one, as the map gives it
  std::shared_ptr<const TilesetGlyphs> glyphs;  // never null in a map read
};

// A layer of a map, at its top level.
struct MapLayer {
  std::string kind;  // "tile layer", "object layer", "image layer" or "group layer"
  std::string name;
  // A tile layer that holds at least one vellmarch tile: its 100 by 100 global tile ids,
  // row by row; empty for every other layer.
  std::vector<uint32_t> gids;

  bool vellmarch() const { return !gids.empty(); }
};

// What a Tiled map holds for velltiled.
struct TiledMap {
  std::vector<MapLayer> layers;  // in file order
  std::vector<MapTileset> tilesets;
  std::optional<std::string> base;  // the map's string property kBaseProperty, when it has one
};

// A map read holds at most this many tilesets and top-level layers: a map of an area needs
// one tileset and one layer, and a designer adds a few.
inline constexpr size_t kMaxTilesets = 32;
inline constexpr size_t kMaxLayers = 100;
// Maps and tilesets nest their elements (JSON: objects and arrays) at most this deep;
// Tiled's own files go a dozen levels down. The depth is checked before anything is read.
inline constexpr int kMaxNesting = 64;

// The tileset and tile id of global tile id `gid` (its transform bits cleared), found as
// Tiled finds it: in the tileset with the highest firstgid that is not above it.
class GidLookup {
 public:
  explicit GidLookup(const std::vector<MapTileset>& tilesets);
  // nullptr when no tileset holds `gid`.
  const MapTileset* Find(uint32_t gid, uint32_t& tile_id) const;
  // The vellmarch glyph of `gid`, or 0.
  char GlyphOf(uint32_t gid) const;

 private:
  std::vector<const MapTileset*> sorted_;
};

// The top four bits of a global tile id: flipped horizontally, vertically, diagonally
// (which rotates), and rotated by 120 degrees on hexagonal maps.
inline constexpr uint32_t kTransformBits = 0xF0000000u;

// Keeps `layer`'s tile ids only when one of them is a vellmarch tile.
void KeepIfVellmarch(MapLayer& layer, const GidLookup& lookup);

// Why a map of `width` by `height` tiles cannot hold an area (it is not 100 by 100, or is
// infinite), or "".
std::string MapSizeProblem(int64_t width, int64_t height, bool infinite);
// Why the tile layer `name` of `width` by `height` tiles cannot be read, or "".
std::string LayerSizeProblem(std::string_view name, int64_t width, int64_t height);

// Reads the vellmarch tiles of the external tileset file `source` that a map names (the
// path as the map gives it, relative to the map's folder), or returns false with `error`.
using TilesetLoader = std::function<bool(
    const std::string& source, std::shared_ptr<const TilesetGlyphs>& glyphs, std::string& error)>;

// A whole number of a Tiled file: decimal digits only, at most 18 of them.
std::optional<int64_t> ParseTiledCount(std::string_view text);

// A tileset file: TSX (XML) or JSON, told apart by its first character. Fills `glyphs`,
// or returns false with `error`.
bool ReadTilesetFile(std::string_view bytes, TilesetGlyphs& glyphs, std::string& error);

}  // namespace vell

#endif  // VELL_TILED_TILED_MAP_H_
