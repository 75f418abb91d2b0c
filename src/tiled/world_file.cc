/*
 * Writes and reads Tiled world files. Writing puts the text together by hand to keep Tiled's
 * layout and uses the JSON library only to quote the file names. Reading parses the whole
 * document, checks its type and the size of its map list, and then takes the maps one by one. It
 * stops at the first bad one, so after a failure the list may hold the maps before it.
 */
#include "tiled/world_file.h"

#include "tiled/json_document.h"
#include "tiled/tile_set.h"

namespace vell {
namespace {

using nlohmann::json;

constexpr int64_t kMapPixels = 100 * kTilePixels;
constexpr int64_t kSpacePixels = 2 * kTilePixels;

bool Coordinate(const json& object, const char* key, int64_t& value, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) {
    value = 0;
    return true;
  }
  // A number with a fraction part is refused even when it is whole in value, as 5.0 is.
  if (!it->is_number_integer()) {
    error = "a map's \"" + std::string(key) + "\" is " + Described(*it) + ", not a whole number";
    return false;
  }
  value = it->get<int64_t>();
  return true;
}

}  // namespace

std::string WorldJson(const std::vector<std::string>& maps) {
  // Tiled's own layout: four spaces a level, the keys in alphabetical order.
  std::string text = "{\n    \"maps\": [\n";
  for (size_t i = 0; i < maps.size(); ++i) {
    // Each map starts 102 tiles to the right of the one before, 100 for the map and 2 for the gap:
    // the third begins at 204 tiles.
    const int64_t x = static_cast<int64_t>(i) * (kMapPixels + kSpacePixels);
    // A name that is no UTF-8 cannot stand in a JSON file as it is; Tiled reads UTF-8.
    const std::string name = json(maps[i]).dump(-1, ' ', false, json::error_handler_t::replace);
    // `name` already has its quotes and escapes from dump, so none are added here. The last map
    // gets no comma, which JSON would not allow.
    text += "        {\n            \"fileName\": " + name +
            ",\n            \"height\": " + std::to_string(kMapPixels) +
            ",\n            \"width\": " + std::to_string(kMapPixels) +
            ",\n            \"x\": " + std::to_string(x) + ",\n            \"y\": 0\n        }" +
            (i + 1 < maps.size() ? ",\n" : "\n");
  }
  text += "    ],\n    \"onlyShowAdjacentMaps\": false,\n    \"type\": \"world\"\n}\n";
  return text;
}

bool ReadWorld(std::string_view bytes, std::vector<WorldMap>& maps, std::string& error) {
  maps.clear();
  json document;
  if (!ParseJsonObject(bytes, document, error)) return false;
  const auto type = document.find("type");
  // A world without a "type" is accepted; only one that names something else is refused.
  if (type != document.end() && !(type->is_string() && *type == "world")) {
    error = "not a Tiled world: its \"type\" is " + Described(*type) + ", not \"world\"";
    return false;
  }
  const auto list = document.find("maps");
  if (list == document.end() || !list->is_array() || list->empty()) {
    error = document.contains("patterns")
                ? "the world places its maps by patterns only; import reads the maps a world names"
                : "the world names no maps (it has no \"maps\")";
    return false;
  }
  if (list->size() > kMaxWorldMaps) {
    error = "the world names " + std::to_string(list->size()) + " maps, more than " +
            std::to_string(kMaxWorldMaps);
    return false;
  }
  for (const json& object : *list) {
    WorldMap map;
    // An element that is no object counts as one without a name and gets the same error, so
    // Coordinate below is only given objects.
    map.file_name = object.is_object() ? TextMember(object, "fileName") : "";
    if (map.file_name.empty()) {
      error = "a map of the world has no \"fileName\"";
      return false;
    }
    if (!Coordinate(object, "x", map.x, error) || !Coordinate(object, "y", map.y, error))
      return false;
    maps.push_back(std::move(map));
  }
  return true;
}

}  // namespace vell
