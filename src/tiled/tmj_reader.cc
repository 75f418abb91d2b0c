/*
 * Reads Tiled's JSON maps and tilesets into the structures of tiled_map.h. A map is taken in a
 * fixed order: its type and size, its base property, its tilesets, then its layers, whose tile ids
 * only make sense once the tilesets are known. The first error ends the reading and may leave the
 * map partly filled. Optional parts of an unexpected shape are passed over, while sizes, first
 * gids and tile data must be right.
 */
#include "tiled/tmj_reader.h"

#include "tiled/json_document.h"
#include "tiled/layer_data.h"
#include "tiled/map_base.h"
#include "tiled/messages.h"

namespace vell {
namespace {

using nlohmann::json;

// The whole-number member `key` of `object`, `fallback` when it is missing.
bool Count(const json& object, const char* key, int64_t fallback, int64_t& value,
           std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) {
    value = fallback;
    return true;
  }
  // Up to 18 digits, as in a TMX file.
  if (!it->is_number_unsigned() || it->get<uint64_t>() > 999'999'999'999'999'999u) {
    // Negative numbers and numbers with a fraction or exponent end here too, even 100.0, since the
    // parser does not store them as unsigned.
    error = "\"" + std::string(key) + "\": " + Described(*it) + " is not a whole number";
    return false;
  }
  value = static_cast<int64_t>(it->get<uint64_t>());
  return true;
}

// Serves both a tileset file's top object and a tileset embedded in a map. Tiles and properties of
// another shape are skipped rather than refused, as a tileset may hold much that has nothing to do
// with glyphs.
void ReadTilesetObject(const json& object, TilesetGlyphs& glyphs) {
  const auto tiles = object.find("tiles");
  if (tiles == object.end() || !tiles->is_array()) return;
  for (const json& tile : *tiles) {
    if (!tile.is_object()) continue;
    const auto id = tile.find("id");
    const auto properties = tile.find("properties");
    if (id == tile.end() || !id->is_number_unsigned() || properties == tile.end() ||
        !properties->is_array()) {
      continue;
    }
    for (const json& property : *properties) {
      if (!property.is_object() || TextMember(property, "name") != "glyph") continue;
      const auto value = property.find("value");
      // Only a string can be a glyph: a value written as the number 4 is skipped, while "4" is
      // taken.
      if (value != property.end() && value->is_string())
        glyphs.Take(id->get<uint64_t>(), value->get_ref<const std::string&>());
    }
  }
}

// ReadTmjMap compares the result with "tile layer" to decide whether to read tile data, so that
// text must stay the same in both places. An unknown type still gives a kind that can be shown.
std::string LayerKind(const json& layer) {
  const std::string type = layer.is_object() ? TextMember(layer, "type") : "";
  if (type == "tilelayer") return "tile layer";
  if (type == "objectgroup") return "object layer";
  if (type == "imagelayer") return "image layer";
  if (type == "group") return "group layer";
  return "layer of type " + Quoted(type);
}

// The form of "data" depends on the encoding: a string for base64, an array of numbers for CSV or
// when no encoding is given. The encoding is therefore settled before the data is touched.
bool ReadLayerData(const json& layer, std::vector<uint32_t>& gids, std::string& error) {
  const auto data = layer.find("data");
  if (data == layer.end()) {
    error = "the tile layer has no \"data\"";
    return false;
  }
  const std::string encoding = TextMember(layer, "encoding");
  if (encoding == "base64") {
    if (!data->is_string()) {
      error = "the tile layer's base64 \"data\" is no string";
      return false;
    }
    return DecodeBase64Layer(data->get_ref<const std::string&>(), TextMember(layer, "compression"),
                             gids, error);
  }
  if (!encoding.empty() && encoding != "csv") {
    error = "the tile layer's encoding " + Quoted(encoding) +
            " is not supported: choose CSV or Base64 as the map's tile layer format";
    return false;
  }
  if (!data->is_array()) {
    error = "the tile layer's \"data\" is no array of tile numbers";
    return false;
  }
  // Checked before anything is stored, so a huge array costs no second copy and a success on this
  // path gives exactly kLayerTiles ids.
  if (data->size() != kLayerTiles) {
    error =
        "the tile layer holds " + std::to_string(data->size()) + " tiles, not 10000 (100 by 100)";
    return false;
  }
  gids.clear();
  gids.reserve(kLayerTiles);
  for (const json& gid : *data) {
    // The full 32 bits are allowed because the top four may hold a tile's flips and rotation;
    // GidLookup clears them.
    if (!gid.is_number_unsigned() || gid.get<uint64_t>() > UINT32_MAX) {
      // The ids read so far give the place, counted from 1: a bad value after two good ones is
      // tile 3.
      error = "tile " + std::to_string(gids.size() + 1) + " of the layer: " + Described(gid) +
              " is not a tile number";
      return false;
    }
    gids.push_back(gid.get<uint32_t>());
  }
  return true;
}

// Appends to `map.tilesets` in file order. A map without a tileset array is no error; its layers
// then have no glyphs and lose their ids.
bool ReadTilesets(const json& document, const TilesetLoader& load, TiledMap& map,
                  std::string& error) {
  const auto tilesets = document.find("tilesets");
  if (tilesets == document.end() || !tilesets->is_array()) return true;
  for (const json& object : *tilesets) {
    if (!object.is_object()) continue;
    // Tested before the next one is added, so 32 tilesets pass and the 33rd fails, before its file
    // is loaded.
    if (map.tilesets.size() == kMaxTilesets) {
      error = "the map names more than " + std::to_string(kMaxTilesets) + " tilesets";
      return false;
    }
    MapTileset tileset;
    int64_t first_gid = 0;
    // A missing first gid becomes 0, which the range check below refuses. That check also makes
    // the narrowing to 32 bits lossless.
    if (!Count(object, "firstgid", 0, first_gid, error)) return false;
    if (first_gid < 1 || first_gid > UINT32_MAX) {
      error = "a tileset has no \"firstgid\" of 1 or more";
      return false;
    }
    tileset.first_gid = static_cast<uint32_t>(first_gid);
    const std::string source = TextMember(object, "source");
    // A tileset with a source lives in its own file and is named by it; otherwise its tiles are in
    // this object. Either way a glyph table is set, even if it has no glyph in it.
    if (!source.empty()) {
      tileset.name = source;
      if (!load(source, tileset.glyphs, error)) return false;
    } else {
      tileset.name = TextMember(object, "name");
      auto glyphs = std::make_shared<TilesetGlyphs>();
      ReadTilesetObject(object, *glyphs);
      tileset.glyphs = std::move(glyphs);
    }
    map.tilesets.push_back(std::move(tileset));
  }
  return true;
}

}  // namespace

bool ReadTsjTileset(std::string_view bytes, TilesetGlyphs& glyphs, std::string& error) {
  json document;
  if (!ParseJsonObject(bytes, document, error)) return false;
  ReadTilesetObject(document, glyphs);
  return true;
}

bool ReadTmjMap(std::string_view bytes, const TilesetLoader& load, TiledMap& map,
                std::string& error) {
  // Drops whatever an earlier reading left, as the steps below only add.
  map = {};
  json document;
  if (!ParseJsonObject(bytes, document, error)) return false;
  const auto type = document.find("type");
  // A missing type is let through; one that is there must be "map".
  if (type != document.end() && !(type->is_string() && *type == "map")) {
    error = "not a Tiled map: its \"type\" is " + Described(*type) + ", not \"map\"";
    return false;
  }

  int64_t width = 0, height = 0;
  // A missing width or height counts as 0, so the size check below refuses the map.
  if (!Count(document, "width", 0, width, error) || !Count(document, "height", 0, height, error))
    return false;
  const auto infinite = document.find("infinite");
  // Only a JSON true makes the map infinite; a missing or non-boolean member counts as a fixed
  // map.
  error = MapSizeProblem(width, height,
                         infinite != document.end() && infinite->is_boolean() && *infinite);
  if (!error.empty()) return false;

  const auto properties = document.find("properties");
  if (properties != document.end() && properties->is_array()) {
    for (const json& property : *properties) {
      if (!property.is_object() || TextMember(property, "name") != kBaseProperty) continue;
      const auto value = property.find("value");
      // When the property occurs more than once, the last one with a string value stands.
      if (value != property.end() && value->is_string()) map.base = value->get<std::string>();
    }
  }
  if (!ReadTilesets(document, load, map, error)) return false;
  // The lookup points into `map.tilesets`, so no tileset may be added or removed from here on.
  const GidLookup lookup(map.tilesets);

  const auto layers = document.find("layers");
  if (layers == document.end() || !layers->is_array()) return true;
  // Counts layers of every kind, and comes before any tile data is decoded.
  if (layers->size() > kMaxLayers) {
    error = "the map has " + std::to_string(layers->size()) + " layers, more than " +
            std::to_string(kMaxLayers);
    return false;
  }
  for (const json& object : *layers) {
    MapLayer layer{LayerKind(object), object.is_object() ? TextMember(object, "name") : "", {}};
    if (layer.kind == "tile layer") {
      int64_t layer_width = 0, layer_height = 0;
      // A layer without a size of its own takes the map's, which is already known to be 100 by
      // 100.
      if (!Count(object, "width", width, layer_width, error) ||
          !Count(object, "height", height, layer_height, error)) {
        return false;
      }
      error = LayerSizeProblem(layer.name, layer_width, layer_height);
      // With a single layer its name would add nothing to the message; with several it tells which
      // one is at fault.
      if (error.empty() && !ReadLayerData(object, layer.gids, error) && layers->size() > 1)
        error = "the tile layer " + Quoted(layer.name) + ": " + error;
      if (!error.empty()) return false;
      // Runs once the ids are complete, since one vellmarch tile anywhere keeps the whole layer.
      KeepIfVellmarch(layer, lookup);
    }
    // Layers without vellmarch tiles, and those of other kinds, stay in the list with their kind
    // and name but no ids.
    map.layers.push_back(std::move(layer));
  }
  return true;
}

}  // namespace vell
