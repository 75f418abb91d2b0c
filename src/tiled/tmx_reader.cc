#include "tiled/tmx_reader.h"

#include <pugixml.hpp>

#include "tiled/layer_data.h"

namespace vell {
namespace {

// "line 3, column 14" for a byte offset into `bytes`.
std::string Where(std::string_view bytes, ptrdiff_t offset) {
  const size_t end = std::min(bytes.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
  int64_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - line_start + 1);
}

bool ParseXml(std::string_view bytes, pugi::xml_document& document, std::string& error) {
  // The default parse: no DTD is read, so no entity of the file's own is ever expanded.
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    error = "not XML: " + Where(bytes, result.offset) + ": " + result.description();
    return false;
  }
  return true;
}

// The whole-number attribute `name` of `node`, `fallback` when it is missing.
bool CountAttribute(const pugi::xml_node& node, const char* name, int64_t fallback, int64_t& value,
                    std::string& error) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    value = fallback;
    return true;
  }
  const std::optional<int64_t> count = ParseTiledCount(attribute.value());
  if (!count) {
    error = "<" + std::string(node.name()) + "> " + name + "=\"" + attribute.value() +
            "\" is not a whole number";
    return false;
  }
  value = *count;
  return true;
}

void ReadTilesetNode(const pugi::xml_node& node, MapTileset& tileset) {
  if (tileset.name.empty()) tileset.name = node.attribute("name").value();
  for (const pugi::xml_node& tile : node.children("tile")) {
    const std::optional<int64_t> id = ParseTiledCount(tile.attribute("id").value());
    if (!id || *id > UINT32_MAX) continue;
    for (const pugi::xml_node& property : tile.child("properties").children("property")) {
      if (std::string_view(property.attribute("name").value()) != "glyph") continue;
      // A string with a line break in it is written as the element's text instead.
      const pugi::xml_attribute value = property.attribute("value");
      tileset.glyphs[static_cast<uint32_t>(*id)] = value ? value.value() : property.text().get();
    }
  }
}

const char* LayerKind(std::string_view element) {
  if (element == "layer") return "tile layer";
  if (element == "objectgroup") return "object layer";
  if (element == "imagelayer") return "image layer";
  if (element == "group") return "group layer";
  return nullptr;
}

bool ReadLayerData(const pugi::xml_node& layer, std::vector<uint32_t>& gids, std::string& error) {
  const pugi::xml_node data = layer.child("data");
  if (!data) {
    error = "the tile layer has no <data>";
    return false;
  }
  const std::string_view encoding = data.attribute("encoding").value();
  const std::string_view compression = data.attribute("compression").value();
  if (encoding == "csv") {
    if (!compression.empty()) {
      error = "CSV tile layer data cannot be compressed (compression=\"" +
              std::string(compression) + "\")";
      return false;
    }
    return DecodeCsvLayer(data.text().get(), gids, error);
  }
  if (encoding == "base64") return DecodeBase64Layer(data.text().get(), compression, gids, error);
  if (!encoding.empty()) {
    error = "the tile layer's encoding \"" + std::string(encoding) +
            "\" is not supported: choose CSV or Base64 as the map's tile layer format";
    return false;
  }
  // Tiled's old XML layer format: one <tile gid="..."/> a tile, no gid for an empty one.
  gids.clear();
  for (const pugi::xml_node& tile : data.children("tile")) {
    if (gids.size() == kLayerTiles) {
      error = "the tile layer holds more than 10000 tiles (100 by 100)";
      return false;
    }
    int64_t gid = 0;
    if (!CountAttribute(tile, "gid", 0, gid, error)) return false;
    if (gid > UINT32_MAX) {
      error =
          "<tile> gid=\"" + std::string(tile.attribute("gid").value()) + "\" is not a tile number";
      return false;
    }
    gids.push_back(static_cast<uint32_t>(gid));
  }
  if (gids.size() != kLayerTiles) {
    error =
        "the tile layer holds " + std::to_string(gids.size()) + " tiles, not 10000 (100 by 100)";
    return false;
  }
  return true;
}

}  // namespace

bool ReadTsxTileset(std::string_view bytes, MapTileset& tileset, std::string& error) {
  pugi::xml_document document;
  if (!ParseXml(bytes, document, error)) return false;
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "tileset") {
    error = "not a Tiled tileset: its root element is <" + std::string(root.name()) + ">";
    return false;
  }
  ReadTilesetNode(root, tileset);
  return true;
}

bool ReadTmxMap(std::string_view bytes, const TilesetLoader& load, TiledMap& map,
                std::string& error) {
  map = {};
  pugi::xml_document document;
  if (!ParseXml(bytes, document, error)) return false;
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "map") {
    error = "not a Tiled map: its root element is <" + std::string(root.name()) + ">, not <map>";
    return false;
  }

  MapShape shape;
  if (!CountAttribute(root, "width", 0, shape.width, error) ||
      !CountAttribute(root, "height", 0, shape.height, error)) {
    return false;
  }
  shape.infinite = std::string_view(root.attribute("infinite").value()) == "1";
  pugi::xml_node tile_layer;
  for (const pugi::xml_node& child : root.children()) {
    const char* kind = LayerKind(child.name());
    if (!kind) continue;
    if (shape.layer_kinds.empty() && std::string_view(child.name()) == "layer") {
      tile_layer = child;
      if (!CountAttribute(child, "width", shape.width, shape.layer_width, error) ||
          !CountAttribute(child, "height", shape.height, shape.layer_height, error)) {
        return false;
      }
    }
    shape.layer_kinds.push_back(kind);
  }
  error = ShapeProblem(shape);
  if (!error.empty()) return false;

  for (const pugi::xml_node& node : root.children("tileset")) {
    MapTileset tileset;
    int64_t first_gid = 0;
    if (!CountAttribute(node, "firstgid", 0, first_gid, error)) return false;
    if (first_gid < 1 || first_gid > UINT32_MAX) {
      error = "a <tileset> has no firstgid of 1 or more";
      return false;
    }
    tileset.first_gid = static_cast<uint32_t>(first_gid);
    if (const pugi::xml_attribute source = node.attribute("source")) {
      tileset.name = source.value();
      std::string tileset_bytes;
      if (!load(source.value(), tileset_bytes, error)) return false;
      if (!ReadTilesetFile(tileset_bytes, tileset, error)) {
        error = "tileset " + std::string(source.value()) + ": " + error;
        return false;
      }
    } else {
      ReadTilesetNode(node, tileset);
    }
    map.tilesets.push_back(std::move(tileset));
  }
  return ReadLayerData(tile_layer, map.gids, error);
}

}  // namespace vell
