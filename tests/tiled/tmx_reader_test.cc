// Reading Tiled maps in the TMX format: every layer format Tiled writes, and the maps that
// cannot hold an area.

#include "tiled/tmx_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using test::Base64;
using test::GidBytes;
using test::Gids;
using test::Gzip;
using test::TmxWithData;
using test::TmxWithGids;
using test::Zlib;

// Finds vellmarch.tsx beside the map, and nothing else.
TilesetLoader Tilesets(std::string tileset = TilesetXml()) {
  return [tileset](const std::string& source, std::string& bytes, std::string& error) {
    if (source != "vellmarch.tsx") {
      error = "its tileset " + source + ": No such file or directory";
      return false;
    }
    bytes = tileset;
    return true;
  };
}

// The map with `from` replaced by `to` (which must be there).
std::string Edited(std::string map, const std::string& from, const std::string& to) {
  const size_t at = map.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) map.replace(at, from.size(), to);
  return map;
}

const std::vector<uint32_t> kPainted = Gids('G', {{1, 1, 'W'}, {50, 50, '5'}, {100, 100, '('}});

TEST(TmxReaderTest, EveryLayerFormatOfTiled) {
  const std::string bytes = GidBytes(kPainted);
  std::string xml_tiles;
  for (uint32_t gid : kPainted) xml_tiles += "<tile gid=\"" + std::to_string(gid) + "\"/>";
  struct Case {
    std::string name;
    std::string map;
  };
  for (const Case& c : {
           Case{"csv", TmxWithGids(kPainted)},
           Case{"base64",
                TmxWithData("<data encoding=\"base64\">\n   " + Base64(bytes) + "\n  </data>")},
           Case{"zlib", TmxWithData("<data encoding=\"base64\" compression=\"zlib\">" +
                                    Base64(Zlib(bytes)) + "</data>")},
           Case{"gzip", TmxWithData("<data encoding=\"base64\" compression=\"gzip\">" +
                                    Base64(Gzip(bytes)) + "</data>")},
           Case{"xml", TmxWithData("<data>" + xml_tiles + "</data>")},
       }) {
    TiledMap map;
    std::string error;
    ASSERT_TRUE(ReadTmxMap(c.map, Tilesets(), map, error)) << c.name << ": " << error;
    EXPECT_EQ(map.gids, kPainted) << c.name;
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].first_gid, 1u);
    EXPECT_EQ(map.tilesets[0].name, "vellmarch.tsx");
    ASSERT_EQ(map.tilesets[0].glyphs.size(), 27u) << c.name;
    EXPECT_EQ(map.tilesets[0].glyphs.at(0), "W");
    EXPECT_EQ(map.tilesets[0].glyphs.at(19), "<");
    EXPECT_EQ(map.tilesets[0].glyphs.at(26), "(");
  }
}

TEST(TmxReaderTest, AnEmbeddedTilesetAndWhatTiledAddsOnSaving) {
  // The tileset's <tile> elements inside the map, as Tiled writes an embedded tileset.
  std::string tileset = TilesetXml();
  tileset = tileset.substr(tileset.find("<tileset"));
  tileset = Edited(tileset, "<tileset version=\"1.8\" ", "<tileset firstgid=\"101\" ");
  std::string map = Edited(TmxWithGids(std::vector<uint32_t>(10000, 101 + 3)),
                           " <tileset firstgid=\"1\" source=\"vellmarch.tsx\"/>\n", tileset);
  map = Edited(map, "<map version=\"1.8\"", "<map version=\"1.8\" tiledversion=\"1.8.2\"");
  map = Edited(map, "<tileset firstgid",
               "<editorsettings><export target=\"a.json\" format=\"json\"/></editorsettings>\n"
               " <properties><property name=\"note\" value=\"x\"/></properties>\n <tileset "
               "firstgid");
  TiledMap read;
  std::string error;
  ASSERT_TRUE(ReadTmxMap(map, Tilesets(""), read, error)) << error;
  ASSERT_EQ(read.tilesets.size(), 1u);
  EXPECT_EQ(read.tilesets[0].first_gid, 101u);
  EXPECT_EQ(read.tilesets[0].name, "vellmarch");
  EXPECT_EQ(read.tilesets[0].glyphs.at(3), "M");
  EXPECT_EQ(read.gids[9999], 104u);
}

TEST(TmxReaderTest, AGlyphWrittenAsTheTextOfItsProperty) {
  const std::string tileset =
      "<tileset name=\"t\"><tile id=\"4\"><properties><property name=\"glyph\">D</property>"
      "</properties></tile></tileset>";
  MapTileset read;
  std::string error;
  ASSERT_TRUE(ReadTsxTileset(tileset, read, error)) << error;
  EXPECT_EQ(read.glyphs.at(4), "D");
}

TEST(TmxReaderTest, MapsThatCannotHoldAnArea) {
  const std::string good = TmxWithGids(Gids('G'));
  struct Case {
    std::string name;
    std::string map;
    std::string error;
    std::string tileset = TilesetXml();
  };
  for (const Case& c : {
           Case{"malformed XML", good.substr(0, good.size() / 2),
                "not XML: line 6, column 9842: Start-end tags mismatch"},
           Case{"not XML at all", "DEFMAP\r\n",
                "not XML: line 2, column 1: No document element found"},
           Case{"a tileset, not a map", TilesetXml(),
                "not a Tiled map: its root element is <tileset>, not <map>"},
           Case{"too wide", Edited(good, "width=\"100\" height", "width=\"120\" height"),
                "the map is 120 by 100 tiles (width by height), not 100 by 100"},
           Case{"no size", Edited(good, "width=\"100\" height=\"100\" tilewidth", "tilewidth"),
                "the map is 0 by 0 tiles (width by height), not 100 by 100"},
           Case{"a size that is no number",
                Edited(good, "height=\"100\" tilewidth", "height=\"1e2\" tilewidth"),
                "<map> height=\"1e2\" is not a whole number"},
           Case{"infinite", Edited(good, "infinite=\"0\"", "infinite=\"1\""),
                "an infinite map; an area is a fixed map of 100 by 100 tiles"},
           Case{"two layers",
                Edited(good, "</map>", "<objectgroup id=\"2\" name=\"notes\"/></map>"),
                "the map has 2 layers (tile layer, object layer), not one tile layer"},
           Case{"no layer", good.substr(0, good.find(" <layer")) + "</map>",
                "the map has 0 layers, not one tile layer"},
           Case{"an object layer only",
                good.substr(0, good.find(" <layer")) + "<objectgroup id=\"1\"/></map>",
                "its one layer is an object layer, not a tile layer"},
           Case{"a group layer",
                Edited(Edited(good, " <layer", "<group id=\"2\"><layer"), "</layer>",
                       "</layer></group>"),
                "its one layer is a group layer, not a tile layer"},
           Case{"a narrower layer",
                Edited(good, "name=\"Main-Area\" width=\"100\"", "name=\"Main-Area\" width=\"50\""),
                "the tile layer is 50 by 100 tiles, not 100 by 100"},
           Case{"no data", good.substr(0, good.find("  <data")) + " </layer>\n</map>\n",
                "the tile layer has no <data>"},
           Case{"another encoding", Edited(good, "encoding=\"csv\"", "encoding=\"hex\""),
                "the tile layer's encoding \"hex\" is not supported: choose CSV or Base64 as the "
                "map's tile layer format"},
           Case{"compressed CSV",
                Edited(good, "encoding=\"csv\"", "encoding=\"csv\" compression=\"zlib\""),
                "CSV tile layer data cannot be compressed (compression=\"zlib\")"},
           Case{"truncated base64",
                TmxWithData("<data encoding=\"base64\" compression=\"zlib\">" +
                            Base64(Zlib(GidBytes(Gids('G')))).substr(0, 9) + "</data>"),
                "base64 data is cut short"},
           Case{"a tileset without firstgid", Edited(good, "firstgid=\"1\" ", ""),
                "a <tileset> has no firstgid of 1 or more"},
           Case{"a missing tileset", Edited(good, "vellmarch.tsx", "other.tsx"),
                "its tileset other.tsx: No such file or directory"},
           Case{"a tileset that is no XML", good,
                "tileset vellmarch.tsx: not XML: line 1, column 8: "
                "No document element found",
                "garbage"},
           Case{"a tileset that is a map", good,
                "tileset vellmarch.tsx: not a Tiled tileset: its "
                "root element is <map>",
                good},
           // No entity of a DTD is expanded, nor any file fetched: the reference stays text.
           Case{"entities",
                "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"1,1,1,1,1,1,1,1\">"
                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY f SYSTEM \"/etc/passwd\">]>" +
                    Edited(good.substr(good.find("<map")), "<data encoding=\"csv\">\n",
                           "<data encoding=\"csv\">&b;&f;"),
                "CSV tile 1: \"&b;&f;2\" is not a tile number"},
       }) {
    TiledMap map;
    std::string error;
    EXPECT_FALSE(ReadTmxMap(c.map, Tilesets(c.tileset), map, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace vell
