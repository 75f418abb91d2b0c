// Reading Tiled maps in Tiled's JSON format, as Tiled saves them.

#include "tiled/tmj_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using nlohmann::json;
using test::Base64;
using test::GidBytes;
using test::Gids;
using test::Gzip;
using test::Zlib;

// The vellmarch tileset as a JSON tileset (.tsj) or the "tiles" of an embedded one.
json TilesetJson() {
  json tiles = json::array();
  for (int id = 0; id < kTileCount; ++id) {
    tiles.push_back({{"id", id},
                     {"properties",
                      {{{"name", "glyph"},
                        {"type", "string"},
                        {"value", std::string(1, kTileGlyphs[static_cast<size_t>(id)])}}}}});
  }
  return {{"name", "vellmarch"}, {"tilecount", kTileCount}, {"tiles", tiles}, {"type", "tileset"}};
}

// A map as Tiled writes one: 100 by 100, one tile layer of `gids`.
json MapJson(const std::vector<uint32_t>& gids) {
  return {{"type", "map"},
          {"version", "1.8"},
          {"width", 100},
          {"height", 100},
          {"infinite", false},
          {"orientation", "orthogonal"},
          {"layers",
           {{{"type", "tilelayer"},
             {"id", 1},
             {"name", "Sub-Area 1"},
             {"width", 100},
             {"height", 100},
             {"data", gids}}}},
          {"tilesets", {{{"firstgid", 1}, {"source", "vellmarch.tsx"}}}}};
}

TilesetLoader Tilesets(const std::string& tileset = TilesetXml()) {
  return [tileset](const std::string& source, std::string& bytes, std::string& error) {
    if (source != "vellmarch.tsx" && source != "vellmarch.tsj") {
      error = "its tileset " + source + ": No such file or directory";
      return false;
    }
    bytes = tileset;
    return true;
  };
}

const std::vector<uint32_t> kPainted = Gids('M', {{1, 100, '#'}, {2, 1, 'X'}, {100, 1, '$'}});

TEST(TmjReaderTest, EveryLayerFormatAndTilesetOfTiled) {
  auto base64 = [](const std::string& compression, const std::string& packed) {
    json map = MapJson({});
    map["layers"][0]["encoding"] = "base64";
    map["layers"][0]["compression"] = compression;
    map["layers"][0]["data"] = Base64(packed);
    return map;
  };
  json embedded = MapJson(kPainted);
  embedded["tilesets"][0] = TilesetJson();
  embedded["tilesets"][0]["firstgid"] = 1;
  json external_json = MapJson(kPainted);
  external_json["tilesets"][0]["source"] = "vellmarch.tsj";
  struct Case {
    std::string name;
    json map;
    std::string tileset = TilesetXml();
  };
  const std::string bytes = GidBytes(kPainted);
  for (const Case& c : {
           Case{"numbers", MapJson(kPainted)},
           Case{"base64", base64("", bytes)},
           Case{"zlib", base64("zlib", Zlib(bytes))},
           Case{"gzip", base64("gzip", Gzip(bytes))},
           Case{"embedded tileset", embedded},
           Case{"JSON tileset", external_json, TilesetJson().dump(1)},
       }) {
    TiledMap map;
    std::string error;
    ASSERT_TRUE(ReadTmjMap(c.map.dump(1), Tilesets(c.tileset), map, error))
        << c.name << ": " << error;
    EXPECT_EQ(map.gids, kPainted) << c.name;
    ASSERT_EQ(map.tilesets.size(), 1u) << c.name;
    EXPECT_EQ(map.tilesets[0].first_gid, 1u);
    ASSERT_EQ(map.tilesets[0].glyphs.size(), 27u) << c.name;
    EXPECT_EQ(map.tilesets[0].glyphs.at(2), "$") << c.name;
  }
}

TEST(TmjReaderTest, MapsThatCannotHoldAnArea) {
  auto with = [](const std::function<void(json&)>& change) {
    json map = MapJson(Gids('G'));
    change(map);
    return map.dump();
  };
  struct Case {
    std::string name;
    std::string map;
    std::string error;
  };
  for (const Case& c : {
           Case{"not JSON", "<map/>",
                "not JSON: parse error at line 1, column 1: syntax error while parsing value - "
                "invalid literal; last read: '<'"},
           Case{"cut short", MapJson(Gids('G')).dump().substr(0, 500),
                "not JSON: parse error at line 1, column 501: syntax error while parsing value - "
                "unexpected end of input; expected '[', '{', or a literal"},
           Case{"an array", "[1, 2]", "its JSON is no object"},
           Case{"a tileset", TilesetJson().dump(),
                "not a Tiled map: its \"type\" is \"tileset\", not \"map\""},
           Case{"too high", with([](json& m) { m["height"] = 101; }),
                "the map is 100 by 101 tiles (width by height), not 100 by 100"},
           Case{"a negative size", with([](json& m) { m["width"] = -100; }),
                "\"width\": -100 is not a whole number"},
           Case{"a fraction", with([](json& m) { m["width"] = 99.5; }),
                "\"width\": 99.5 is not a whole number"},
           Case{"infinite", with([](json& m) { m["infinite"] = true; }),
                "an infinite map; an area is a fixed map of 100 by 100 tiles"},
           Case{"two layers", with([](json& m) {
                  m["layers"].push_back({{"type", "imagelayer"}});
                }),
                "the map has 2 layers (tile layer, image layer), not one tile layer"},
           Case{"a group", with([](json& m) {
                  m["layers"][0] = {{"type", "group"}, {"layers", m["layers"]}};
                }),
                "its one layer is a group layer, not a tile layer"},
           Case{"no data", with([](json& m) { m["layers"][0].erase("data"); }),
                "the tile layer has no \"data\""},
           Case{"too few tiles",
                with([](json& m) { m["layers"][0]["data"] = std::vector<int>(9999, 2); }),
                "the tile layer holds 9999 tiles, not 10000 (100 by 100)"},
           Case{"a tile that is no number", with([](json& m) { m["layers"][0]["data"][42] = "2"; }),
                "tile 43 of the layer: \"2\" is not a tile number"},
           Case{"a negative tile", with([](json& m) { m["layers"][0]["data"][0] = -1; }),
                "tile 1 of the layer: -1 is not a tile number"},
           Case{"base64 that is no string",
                with([](json& m) { m["layers"][0]["encoding"] = "base64"; }),
                "the tile layer's base64 \"data\" is no string"},
           Case{"a tileset without firstgid",
                with([](json& m) { m["tilesets"][0].erase("firstgid"); }),
                "a tileset has no \"firstgid\" of 1 or more"},
           Case{"a missing tileset", with([](json& m) { m["tilesets"][0]["source"] = "x.tsx"; }),
                "its tileset x.tsx: No such file or directory"},
       }) {
    TiledMap map;
    std::string error;
    EXPECT_FALSE(ReadTmjMap(c.map, Tilesets(), map, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace vell
