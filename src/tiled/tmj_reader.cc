#include "tiled/tmj_reader.h"

#include <nlohmann/json.hpp>

#include "tiled/layer_data.h"

namespace vell {
namespace {

using nlohmann::json;

bool ParseJson(std::string_view bytes, json& document, std::string& error) {
  try {
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& exception) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string what = exception.what();
    const size_t bracket = what.find("] ");
    error = "not JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
    return false;
  }
  if (!document.is_object()) {
    error = "its JSON is no object";
    return false;
  }
  return true;
}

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
    error = "\"" + std::string(key) + "\": " + it->dump() + " is not a whole number";
    return false;
  }
  value = static_cast<int64_t>(it->get<uint64_t>());
  return true;
}

std::string Text(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void ReadTilesetObject(const json& object, MapTileset& tileset) {
  if (tileset.name.empty()) tileset.name = Text(object, "name");
  const auto tiles = object.find("tiles");
  if (tiles == object.end() || !tiles->is_array()) return;
  for (const json& tile : *tiles) {
    if (!tile.is_object()) continue;
    const auto id = tile.find("id");
    const auto properties = tile.find("properties");
    if (id == tile.end() || !id->is_number_unsigned() || id->get<uint64_t>() > UINT32_MAX ||
        properties == tile.end() || !properties->is_array()) {
      continue;
    }
    for (const json& property : *properties) {
      if (!property.is_object() || Text(property, "name") != "glyph") continue;
      const auto value = property.find("value");
      if (value != property.end() && value->is_string())
        tileset.glyphs[id->get<uint32_t>()] = value->get<std::string>();
    }
  }
}

std::string LayerKind(const json& layer) {
  const std::string type = layer.is_object() ? Text(layer, "type") : "";
  if (type == "tilelayer") return "tile layer";
  if (type == "objectgroup") return "object layer";
  if (type == "imagelayer") return "image layer";
  if (type == "group") return "group layer";
  return "layer of type \"" + type + "\"";
}

bool ReadLayerData(const json& layer, std::vector<uint32_t>& gids, std::string& error) {
  const auto data = layer.find("data");
  if (data == layer.end()) {
    error = "the tile layer has no \"data\"";
    return false;
  }
  const std::string encoding = Text(layer, "encoding");
  if (encoding == "base64") {
    if (!data->is_string()) {
      error = "the tile layer's base64 \"data\" is no string";
      return false;
    }
    return DecodeBase64Layer(data->get_ref<const std::string&>(), Text(layer, "compression"), gids,
                             error);
  }
  if (!encoding.empty() && encoding != "csv") {
    error = "the tile layer's encoding \"" + encoding +
            "\" is not supported: choose CSV or Base64 as the map's tile layer format";
    return false;
  }
  if (!data->is_array()) {
    error = "the tile layer's \"data\" is no array of tile numbers";
    return false;
  }
  if (data->size() != kLayerTiles) {
    error =
        "the tile layer holds " + std::to_string(data->size()) + " tiles, not 10000 (100 by 100)";
    return false;
  }
  gids.clear();
  gids.reserve(kLayerTiles);
  for (const json& gid : *data) {
    if (!gid.is_number_unsigned() || gid.get<uint64_t>() > UINT32_MAX) {
      error = "tile " + std::to_string(gids.size() + 1) + " of the layer: " + gid.dump() +
              " is not a tile number";
      return false;
    }
    gids.push_back(gid.get<uint32_t>());
  }
  return true;
}

}  // namespace

bool ReadTsjTileset(std::string_view bytes, MapTileset& tileset, std::string& error) {
  json document;
  if (!ParseJson(bytes, document, error)) return false;
  ReadTilesetObject(document, tileset);
  return true;
}

bool ReadTmjMap(std::string_view bytes, const TilesetLoader& load, TiledMap& map,
                std::string& error) {
  map = {};
  json document;
  if (!ParseJson(bytes, document, error)) return false;
  const std::string type = Text(document, "type");
  if (document.contains("type") && type != "map") {
    error = "not a Tiled map: its \"type\" is " + document["type"].dump() + ", not \"map\"";
    return false;
  }

  MapShape shape;
  if (!Count(document, "width", 0, shape.width, error) ||
      !Count(document, "height", 0, shape.height, error)) {
    return false;
  }
  const auto infinite = document.find("infinite");
  shape.infinite = infinite != document.end() && infinite->is_boolean() && infinite->get<bool>();
  const json* tile_layer = nullptr;
  const auto layers = document.find("layers");
  if (layers != document.end() && layers->is_array()) {
    for (const json& layer : *layers) {
      const std::string kind = LayerKind(layer);
      if (shape.layer_kinds.empty() && kind == "tile layer") {
        tile_layer = &layer;
        if (!Count(layer, "width", shape.width, shape.layer_width, error) ||
            !Count(layer, "height", shape.height, shape.layer_height, error)) {
          return false;
        }
      }
      shape.layer_kinds.push_back(kind);
    }
  }
  error = ShapeProblem(shape);
  if (!error.empty()) return false;

  const auto tilesets = document.find("tilesets");
  if (tilesets != document.end() && tilesets->is_array()) {
    for (const json& object : *tilesets) {
      if (!object.is_object()) continue;
      MapTileset tileset;
      int64_t first_gid = 0;
      if (!Count(object, "firstgid", 0, first_gid, error)) return false;
      if (first_gid < 1 || first_gid > UINT32_MAX) {
        error = "a tileset has no \"firstgid\" of 1 or more";
        return false;
      }
      tileset.first_gid = static_cast<uint32_t>(first_gid);
      const std::string source = Text(object, "source");
      if (!source.empty()) {
        tileset.name = source;
        std::string tileset_bytes;
        if (!load(source, tileset_bytes, error)) return false;
        if (!ReadTilesetFile(tileset_bytes, tileset, error)) {
          error = "tileset " + source + ": " + error;
          return false;
        }
      } else {
        ReadTilesetObject(object, tileset);
      }
      map.tilesets.push_back(std::move(tileset));
    }
  }
  return ReadLayerData(*tile_layer, map.gids, error);
}

}  // namespace vell
