/*
 * Turns the bytes of a TMX map or a TSX tileset into the program's own structures by parsing them
 * into a pugixml document and walking its nodes. Maps and tilesets go through the same parse,
 * which also refuses nesting that is too deep before any content is read. A map is then read in a
 * fixed order: its size, its base property, its tilesets and last its layers, since the lookup
 * that judges the layers is built from the tilesets. The first step that fails sets `error` and
 * ends the read.
 */
#include "tiled/tmx_reader.h"

#include <pugixml.hpp>

#include "tiled/layer_data.h"
#include "tiled/map_base.h"
#include "tiled/messages.h"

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

// Whether the elements of `document` nest at most kMaxNesting deep. The walk keeps no
// stack of its own: it goes down, along and back up through the nodes' own links.
bool NestingWithinLimit(const pugi::xml_document& document) {
  // The number of nodes above `node` within the document, 0 for the root element. It rises only on
  // a step down and falls on each step up, so siblings share one value. A text inside an element
  // is a node too and counts as a level.
  int depth = 0;
  pugi::xml_node node = document.first_child();
  while (node) {
    if (node.first_child()) {
      if (++depth > kMaxNesting) return false;
      node = node.first_child();
      continue;
    }
    // A parent reached from below has had its children visited, so only its next sibling is left;
    // going down through its first child again would never end.
    while (node && !node.next_sibling()) {
      node = node.parent();
      --depth;
      if (node == document) return true;
    }
    if (node) node = node.next_sibling();
  }
  return true;
}

bool ParseXml(std::string_view bytes, pugi::xml_document& document, std::string& error) {
  // The default parse reads no DTD, so no entity of the file's own is ever expanded; it
  // holds no stack of its own either, so a deep file costs memory, not the call stack.
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    error = "not XML: " + Where(bytes, result.offset) + ": " + result.description();
    return false;
  }
  if (!NestingWithinLimit(document)) {
    error = "its XML elements nest more than " + std::to_string(kMaxNesting) +
            " deep, deeper than any Tiled file";
    return false;
  }
  return true;
}

// The whole-number attribute `name` of `node`, `fallback` when it is missing.
bool CountAttribute(const pugi::xml_node& node, const char* name, int64_t fallback, int64_t& value,
                    std::string& error) {
  // A missing attribute takes the fallback, but one that is there and cannot be read is an error,
  // so a damaged number does not pass for a default.
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    value = fallback;
    return true;
  }
  const std::optional<int64_t> count = ParseTiledCount(attribute.value());
  if (!count) {
    error = "<" + std::string(node.name()) + "> " + name + "=" + Quoted(attribute.value()) +
            " is not a whole number";
    return false;
  }
  value = *count;
  return true;
}

// A string property's value: the attribute, or, for one with a line break in it, the
// element's text.
std::string_view PropertyValue(const pugi::xml_node& property) {
  // An attribute that is present but empty still wins over the element's text. The view points
  // into the document's memory and must not outlive it.
  const pugi::xml_attribute value = property.attribute("value");
  return value ? value.value() : property.text().get();
}

void ReadTilesetNode(const pugi::xml_node& node, TilesetGlyphs& glyphs) {
  for (const pugi::xml_node& tile : node.children("tile")) {
    const std::optional<int64_t> id = ParseTiledCount(tile.attribute("id").value());
    // A tile whose id cannot be read is passed over; it does not fail the tileset.
    if (!id) continue;
    for (const pugi::xml_node& property : tile.child("properties").children("property")) {
      if (std::string_view(property.attribute("name").value()) == "glyph")
        glyphs.Take(static_cast<uint64_t>(*id), PropertyValue(property));
    }
  }
}

// Null marks a child that is no layer, such as <properties>; ReadTmxMap both counts and picks the
// layers by it.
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
  // pugixml reads a missing attribute as an empty string: without an encoding the <tile> elements
  // below are read, and without a compression the base64 decoder is handed an empty one.
  const std::string_view encoding = data.attribute("encoding").value();
  const std::string_view compression = data.attribute("compression").value();
  if (encoding == "csv") {
    if (!compression.empty()) {
      error = "CSV tile layer data cannot be compressed (compression=" + Quoted(compression) + ")";
      return false;
    }
    return DecodeCsvLayer(data.text().get(), gids, error);
  }
  if (encoding == "base64") return DecodeBase64Layer(data.text().get(), compression, gids, error);
  if (!encoding.empty()) {
    error = "the tile layer's encoding " + Quoted(encoding) +
            " is not supported: choose CSV or Base64 as the map's tile layer format";
    return false;
  }
  // Tiled's old XML layer format: one <tile gid="..."/> a tile, no gid for an empty one.
  gids.clear();
  for (const pugi::xml_node& tile : data.children("tile")) {
    // Tested before the tile is added, so `gids` does not grow past kLayerTiles however many
    // elements the file has.
    if (gids.size() == kLayerTiles) {
      error = "the tile layer holds more than 10000 tiles (100 by 100)";
      return false;
    }
    int64_t gid = 0;
    if (!CountAttribute(tile, "gid", 0, gid, error)) return false;
    if (gid > UINT32_MAX) {
      error = "<tile> gid=" + Quoted(tile.attribute("gid").value()) + " is not a tile number";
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

bool ReadTilesets(const pugi::xml_node& root, const TilesetLoader& load, TiledMap& map,
                  std::string& error) {
  for (const pugi::xml_node& node : root.children("tileset")) {
    if (map.tilesets.size() == kMaxTilesets) {
      error = "the map names more than " + std::to_string(kMaxTilesets) + " tilesets";
      return false;
    }
    MapTileset tileset;
    int64_t first_gid = 0;
    if (!CountAttribute(node, "firstgid", 0, first_gid, error)) return false;
    // A missing firstgid arrives here as the fallback 0 and is refused like a written 0: gid 0
    // stands for an empty cell, so no tileset can start there.
    if (first_gid < 1 || first_gid > UINT32_MAX) {
      error = "a <tileset> has no firstgid of 1 or more";
      return false;
    }
    tileset.first_gid = static_cast<uint32_t>(first_gid);
    // An external tileset goes by its source path and gets its glyphs from `load`; an embedded one
    // goes by its name and is read from this node.
    if (const pugi::xml_attribute source = node.attribute("source")) {
      tileset.name = source.value();
      if (!load(source.value(), tileset.glyphs, error)) return false;
    } else {
      tileset.name = node.attribute("name").value();
      auto glyphs = std::make_shared<TilesetGlyphs>();
      ReadTilesetNode(node, *glyphs);
      tileset.glyphs = std::move(glyphs);
    }
    map.tilesets.push_back(std::move(tileset));
  }
  return true;
}

}  // namespace

bool ReadTsxTileset(std::string_view bytes, TilesetGlyphs& glyphs, std::string& error) {
  pugi::xml_document document;
  if (!ParseXml(bytes, document, error)) return false;
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "tileset") {
    error = "not a Tiled tileset: its root element is <" + Excerpt(root.name()) + ">";
    return false;
  }
  ReadTilesetNode(root, glyphs);
  return true;
}

bool ReadTmxMap(std::string_view bytes, const TilesetLoader& load, TiledMap& map,
                std::string& error) {
  // Nothing of an earlier read stays in `map`. After a failure it may hold the parts read until
  // then.
  map = {};
  pugi::xml_document document;
  if (!ParseXml(bytes, document, error)) return false;
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "map") {
    error = "not a Tiled map: its root element is <" + Excerpt(root.name()) + ">, not <map>";
    return false;
  }

  int64_t width = 0, height = 0;
  if (!CountAttribute(root, "width", 0, width, error) ||
      !CountAttribute(root, "height", 0, height, error)) {
    return false;
  }
  // An empty string means no problem, so a good size also clears whatever `error` held before.
  error =
      MapSizeProblem(width, height, std::string_view(root.attribute("infinite").value()) == "1");
  if (!error.empty()) return false;

  for (const pugi::xml_node& property : root.child("properties").children("property")) {
    if (std::string_view(property.attribute("name").value()) == kBaseProperty)
      map.base = std::string(PropertyValue(property));
  }
  if (!ReadTilesets(root, load, map, error)) return false;
  const GidLookup lookup(map.tilesets);

  // Counted in a pass of its own, so a map with too many layers is refused before any tile data is
  // decoded.
  size_t layers = 0;
  for (const pugi::xml_node& child : root.children())
    if (LayerKind(child.name())) ++layers;
  if (layers > kMaxLayers) {
    error = "the map has " + std::to_string(layers) + " layers, more than " +
            std::to_string(kMaxLayers);
    return false;
  }
  for (const pugi::xml_node& child : root.children()) {
    const char* kind = LayerKind(child.name());
    if (!kind) continue;
    // Only a tile layer gets gids; the other kinds are kept by kind and name alone.
    MapLayer layer{kind, child.attribute("name").value(), {}};
    if (std::string_view(child.name()) == "layer") {
      int64_t layer_width = 0, layer_height = 0;
      if (!CountAttribute(child, "width", width, layer_width, error) ||
          !CountAttribute(child, "height", height, layer_height, error)) {
        return false;
      }
      error = LayerSizeProblem(layer.name, layer_width, layer_height);
      // The data is decoded only when the size is right. ReadLayerData leaves its reason in
      // `error`, which the next test relies on, and the layer's name is put in front only when
      // there are several layers to tell apart.
      if (error.empty() && !ReadLayerData(child, layer.gids, error) && layers > 1)
        error = "the tile layer " + Quoted(layer.name) + ": " + error;
      if (!error.empty()) return false;
      KeepIfVellmarch(layer, lookup);
    }
    map.layers.push_back(std::move(layer));
  }
  return true;
}

}  // namespace vell
