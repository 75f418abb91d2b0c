#ifndef VELL_TILED_TILED_MAP_H_
#define VELL_TILED_TILED_MAP_H_

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// A tileset of a Tiled map, as far as it names vellmarch tiles.
struct MapTileset {
  uint32_t first_gid = 0;
  std::string name;                        // its name, or the file of an external one
  std::map<uint32_t, std::string> glyphs;  // tile id -> the tile's "glyph" property
};

// What a Tiled map holds for an area: the global tile ids of its one tile layer, row by
// row (100 by 100), and its tilesets.
struct TiledMap {
  std::vector<uint32_t> gids;
  std::vector<MapTileset> tilesets;
};

// The outline of a map, checked before its layer data is decoded.
struct MapShape {
  int64_t width = 0;
  int64_t height = 0;
  bool infinite = false;
  std::vector<std::string> layer_kinds;  // "tile layer", "object layer" ... in file order
  int64_t layer_width = 0;               // of the first layer, when it is a tile layer
  int64_t layer_height = 0;
};

// Why a map of this outline cannot hold an area (it is not 100 by 100, is infinite, or
// has other than one layer, a tile layer), or "" when it can.
std::string ShapeProblem(const MapShape& shape);

// Gives the bytes of the external tileset file `source` that a map names (the path as
// the map gives it, relative to the map's folder), or returns false with `error` set.
using TilesetLoader =
    std::function<bool(const std::string& source, std::string& bytes, std::string& error)>;

// A whole number of a Tiled file: decimal digits only, at most 18 of them.
std::optional<int64_t> ParseTiledCount(std::string_view text);

// A tileset file that the map names: TSX (XML) or JSON, told apart by its first
// character. Fills the tile glyphs of `tileset`, or returns false with `error`.
bool ReadTilesetFile(std::string_view bytes, MapTileset& tileset, std::string& error);

}  // namespace vell

#endif  // VELL_TILED_TILED_MAP_H_
