#include "tiled/tiled_map.h"

#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace vell {

std::string ShapeProblem(const MapShape& shape) {
  if (shape.infinite) return "an infinite map; an area is a fixed map of 100 by 100 tiles";
  if (shape.width != 100 || shape.height != 100) {
    return "the map is " + std::to_string(shape.width) + " by " + std::to_string(shape.height) +
           " tiles (width by height), not 100 by 100";
  }
  if (shape.layer_kinds.size() != 1) {
    std::string kinds;
    for (size_t i = 0; i < shape.layer_kinds.size() && i < 3; ++i)
      kinds += (i ? ", " : "") + shape.layer_kinds[i];
    if (shape.layer_kinds.size() > 3) kinds += " ...";
    return "the map has " + std::to_string(shape.layer_kinds.size()) + " layers" +
           (kinds.empty() ? "" : " (" + kinds + ")") + ", not one tile layer";
  }
  if (shape.layer_kinds[0] != "tile layer") {
    const bool vowel = std::string_view("aeiou").find(shape.layer_kinds[0][0]) != std::string::npos;
    return "its one layer is " + std::string(vowel ? "an " : "a ") + shape.layer_kinds[0] +
           ", not a tile layer";
  }
  if (shape.layer_width != 100 || shape.layer_height != 100) {
    return "the tile layer is " + std::to_string(shape.layer_width) + " by " +
           std::to_string(shape.layer_height) + " tiles, not 100 by 100";
  }
  return "";
}

std::optional<int64_t> ParseTiledCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ReadTilesetFile(std::string_view bytes, MapTileset& tileset, std::string& error) {
  size_t first = 0;
  if (bytes.starts_with("\xEF\xBB\xBF")) first = 3;  // a UTF-8 byte order mark
  while (first < bytes.size() && (bytes[first] == ' ' || bytes[first] == '\t' ||
                                  bytes[first] == '\r' || bytes[first] == '\n'))
    ++first;
  if (first < bytes.size() && bytes[first] == '{') return ReadTsjTileset(bytes, tileset, error);
  return ReadTsxTileset(bytes, tileset, error);
}

}  // namespace vell
