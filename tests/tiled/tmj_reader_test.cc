// Reading Tiled maps in Tiled's JSON format, as Tiled saves them.

#include "tiled/tmj_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tiled/json_document.h"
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
  for (int id = 0; id < kSharedTileset.tile_count(); ++id) {
    // The extra braces round the property matter: nlohmann reads a list of name and value pairs as
    // an object, and a list holding one such object as an array.
    tiles.push_back(
        {{"id", id},
         {"properties",
          {{{"name", "glyph"},
            {"type", "string"},
            {"value", std::string(1, kSharedTileset.glyphs[static_cast<size_t>(id)])}}}}});
  }
  // There is no "firstgid" here, as that belongs to the map that uses the tileset; a test that
  // embeds this one adds it.
  return {{"name", "vellmarch"},
          {"tilecount", kSharedTileset.tile_count()},
          {"tiles", tiles},
          {"type", "tileset"}};
}

// A map as Tiled writes one: 100 by 100, one tile layer of `gids`.
json MapJson(const std::vector<uint32_t>& gids) {
  // The tileset is only named, so reading this map needs a loader that knows "vellmarch.tsx", as
  // Tilesets() gives. `gids` may have any length, while the sizes stay 100 by 100.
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

// Both names lead to the same text, so a case can switch the name in the map, the format of the
// text, or both.
TilesetLoader Tilesets(const std::string& tileset = TilesetXml(kSharedTileset)) {
  return test::TilesetsFrom({{"vellmarch.tsx", tileset}, {"vellmarch.tsj", tileset}});
}

// The cells sit where a slip in row or column would show: the end of row 1 (index 99), the start
// of row 2 (index 100) and the start of the last row (index 9900).
const std::vector<uint32_t> kPainted = Gids('M', {{1, 100, '#'}, {2, 1, 'X'}, {100, 1, '$'}});

// The same painted cells go through each way of storing them and must come out as the same ids, so
// a failure points at one format, named by the case.
TEST(TmjReaderTest, EveryLayerFormatAndTilesetOfTiled) {
  auto base64 = [](const std::string& compression, const std::string& packed) {
    // The empty number array is only a placeholder; the base64 string replaces it below. An empty
    // `compression` stands for bytes that are not packed.
    json map = MapJson({});
    map["layers"][0]["encoding"] = "base64";
    map["layers"][0]["compression"] = compression;
    map["layers"][0]["data"] = Base64(packed);
    return map;
  };
  json embedded = MapJson(kPainted);
  // Replaces the whole entry, so no "source" is left and the glyphs can come only from the tiles
  // in the map itself.
  embedded["tilesets"][0] = TilesetJson();
  embedded["tilesets"][0]["firstgid"] = 1;
  json external_json = MapJson(kPainted);
  external_json["tilesets"][0]["source"] = "vellmarch.tsj";
  struct Case {
    std::string name;
    json map;
    std::string tileset = TilesetXml(kSharedTileset);
  };
  // 10000 ids of four bytes each, 40000 bytes before packing.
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
    ASSERT_EQ(map.layers.size(), 1u) << c.name;
    EXPECT_EQ(map.layers[0].name, "Sub-Area 1");
    EXPECT_EQ(map.layers[0].gids, kPainted) << c.name;
    ASSERT_EQ(map.tilesets.size(), 1u) << c.name;
    EXPECT_EQ(map.tilesets[0].first_gid, 1u);
    // The 27 and the '$' are written out, not taken from kSharedTileset. The ids on both sides of
    // the comparison above come from that table, so a change to it would pass there but can fail
    // here.
    ASSERT_EQ(map.tilesets[0].glyphs->of_tile.size(), 27u) << c.name;
    EXPECT_EQ(map.tilesets[0].glyphs->At(2), '$') << c.name;
  }
}

// A tile number is 32 bits, Tiled's flip flags among them: the largest is read (the area
// then names it flipped), one past it is no tile number.
TEST(TmjReaderTest, ATileNumberOfAll32BitsIsRead) {
  std::vector<uint32_t> gids = Gids('G');
  // The reader hands the number on as it stands, flags included, and does not refuse it for lying
  // outside the tileset.
  gids[5] = 0xFFFFFFFFu;
  TiledMap map;
  std::string error;
  ASSERT_TRUE(ReadTmjMap(MapJson(gids).dump(), Tilesets(), map, error)) << error;
  ASSERT_EQ(map.layers.size(), 1u);
  EXPECT_EQ(map.layers[0].gids[5], 0xFFFFFFFFu);
}

// Pins the exact message for each map that is refused. Messages count tiles from 1, so a wrong
// value at index 42 is reported as tile 43.
TEST(TmjReaderTest, MapsThatCannotHoldAnArea) {
  // Each call starts from a map that reads well and makes one change, so that change alone is the
  // reason for the refusal.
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
  // The first cases fail as JSON or as the wrong kind of document, the others in a single field.
  // The map cut to 500 characters is reported at column 501, one past its last character. The long
  // "type" shows that a quoted value is cut to 40 characters and an ellipsis.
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
           Case{"no data", with([](json& m) { m["layers"][0].erase("data"); }),
                "the tile layer has no \"data\""},
           Case{"too few tiles",
                with([](json& m) { m["layers"][0]["data"] = std::vector<int>(9999, 2); }),
                "the tile layer holds 9999 tiles, not 10000 (100 by 100)"},
           Case{"a tile that is no number", with([](json& m) { m["layers"][0]["data"][42] = "2"; }),
                "tile 43 of the layer: \"2\" is not a tile number"},
           Case{"a negative tile", with([](json& m) { m["layers"][0]["data"][0] = -1; }),
                "tile 1 of the layer: -1 is not a tile number"},
           Case{"a tile past 32 bits",
                with([](json& m) { m["layers"][0]["data"][7] = uint64_t{4294967296}; }),
                "tile 8 of the layer: 4294967296 is not a tile number"},
           Case{"base64 that is no string",
                with([](json& m) { m["layers"][0]["encoding"] = "base64"; }),
                "the tile layer's base64 \"data\" is no string"},
           Case{"a tileset without firstgid",
                with([](json& m) { m["tilesets"][0].erase("firstgid"); }),
                "a tileset has no \"firstgid\" of 1 or more"},
           Case{"a missing tileset", with([](json& m) { m["tilesets"][0]["source"] = "x.tsx"; }),
                "its tileset x.tsx: No such file or directory"},
           Case{"a type that is a long string",
                with([](json& m) { m["type"] = std::string(5000, 't'); }),
                "not a Tiled map: its \"type\" is \"" + std::string(40, 't') + "…\", not \"map\""},
           Case{"a type that is an array", with([](json& m) {
                  // A container is named by its kind in the message, not written out, so its size
                  // cannot swell the text.
                  m["type"] = json::array({1, 2, 3});
                }),
                "not a Tiled map: its \"type\" is an array, not \"map\""},
           Case{"a width that is an object", with([](json& m) {
                  // One name and value pair in double braces makes an object; none of its 5000
                  // characters may reach the message.
                  m["width"] = {{"a", std::string(5000, 'x')}};
                }),
                "\"width\": an object is not a whole number"},
           Case{"too many tilesets", with([](json& m) {
                  // With the tileset already in the map these make 33, one past the limit. All of
                  // them name a file the loader has, so a missing file cannot be what is reported.
                  for (int i = 0; i < 32; ++i)
                    m["tilesets"].push_back({{"firstgid", 1000 + i}, {"source", "vellmarch.tsx"}});
                }),
                "the map names more than 32 tilesets"},
           Case{"a narrow layer", with([](json& m) { m["layers"][0]["width"] = 10; }),
                "the tile layer \"Sub-Area 1\" is 10 by 100 tiles, not 100 by 100"},
       }) {
    TiledMap map;
    std::string error;
    EXPECT_FALSE(ReadTmjMap(c.map, Tilesets(), map, error)) << c.name;
    // The whole text is compared, so rewording a message in the reader means changing it here too.
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// Layers that hold no area are still read and listed in the map's order, with their kind and name;
// vellmarch() tells the painted one from the others.
TEST(TmjReaderTest, EveryLayerWithItsKindAndName) {
  json map = MapJson(kPainted);
  json layers = json::array();
  layers.push_back({{"type", "objectgroup"}, {"name", "notes"}, {"objects", json::array()}});
  layers.push_back(map["layers"][0]);
  layers.push_back({{"type", "tilelayer"}, {"name", "sketch"}, {"data", Gids('G')}});
  // Global id 0 is an empty cell, so this is a full-sized tile layer with nothing painted on it.
  // It has no "width" or "height" of its own and is read all the same.
  layers.back()["data"] = std::vector<uint32_t>(10000, 0);
  // The group holds a copy of the painted layer. It must count as one layer, without its contents
  // being listed or taken for a second area.
  layers.push_back({{"type", "group"}, {"name", "old"}, {"layers", map["layers"]}});
  layers.push_back({{"type", "imagelayer"}, {"name", "photo"}});
  map["layers"] = layers;
  // Custom properties of a map are a list of objects. The value of this one is expected back in
  // `base` as the same text, not decoded.
  map["properties"] = {{{"name", "velltiled-base"}, {"type", "string"}, {"value", "eJwDAAAAAAE="}}};
  TiledMap read;
  std::string error;
  ASSERT_TRUE(ReadTmjMap(map.dump(), Tilesets(), read, error)) << error;
  // Stops the test here on a wrong count, as the loop below indexes the layers by position.
  ASSERT_EQ(read.layers.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"object layer", "notes"},
                                                                     {"tile layer", "Sub-Area 1"},
                                                                     {"tile layer", "sketch"},
                                                                     {"group layer", "old"},
                                                                     {"image layer", "photo"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read.layers[i].kind, expected[i].first);
    EXPECT_EQ(read.layers[i].name, expected[i].second);
    // Only index 1 qualifies: "sketch" is a tile layer too, but an empty one.
    EXPECT_EQ(read.layers[i].vellmarch(), i == 1) << expected[i].second;
  }
  ASSERT_TRUE(read.base);
  EXPECT_EQ(*read.base, "eJwDAAAAAAE=");
}

// {"width":[[[…]]]} nested 200 000 deep, 400 KB, as a map or under "type": refused before
// it is parsed, and the message holds none of it.
TEST(TmjReaderTest, DeepJsonIsRefusedBeforeItIsParsed) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The third map puts brackets in a string ahead of the deep part, so a count thrown off by the
  // string would show.
  for (const std::string& map :
       {"{\"width\":" + deep + "}", "{\"type\":" + deep + "}",
        "{\"type\": \"map\", \"x\": \"[[[[\", \"layers\": " + deep + "}"}) {
    TiledMap read;
    std::string error;
    EXPECT_FALSE(ReadTmjMap(map, Tilesets(), read, error));
    EXPECT_EQ(error,
              "its JSON nests arrays and objects more than 64 deep, deeper than any Tiled file");
  }
  // Brackets inside strings, escaped quotes among them, are no nesting.
  std::string quoted = "\"";
  // Each turn adds two opening brackets and an escaped quote to the JSON text. Were that quote
  // taken for the end of the string, brackets of later turns would count and pass the limit of 4.
  for (int i = 0; i < 100; ++i) quoted += "[{\\\"";
  quoted += "\"";
  // The outer object is level 1 and the three arrays bring it to 4, which is still within the
  // limit; the fourth array in the next check makes 5.
  EXPECT_TRUE(JsonNestingWithin("{\"a\": " + quoted + ", \"b\": [[[]]]}", 4));
  EXPECT_FALSE(JsonNestingWithin("{\"a\": " + quoted + ", \"b\": [[[[]]]]}", 4));
}

}  // namespace
}  // namespace vell
