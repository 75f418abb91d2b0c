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

// Finds vellmarch.tsx (the tileset of maps exported before there was one for each kind
// of area) beside the map, and nothing else.
TilesetLoader Tilesets(std::string tileset = TilesetXml(kSharedTileset)) {
  // The loader knows one file name, so a map that names another tileset fails with a missing file.
  // A case that passes its own text puts that text into vellmarch.tsx, which is how a broken
  // tileset reaches ReadTmxMap.
  return test::TilesetsFrom({{"vellmarch.tsx", tileset}});
}

// The map with `from` replaced by `to` (which must be there).
std::string Edited(std::string map, const std::string& from, const std::string& to) {
  const size_t at = map.find(from);
  // A missing `from` fails the test without ending it, and the guard below then returns the map
  // unchanged, since std::string::replace at npos would throw. Only the first occurrence is
  // replaced, so `from` must be long enough to pick out the right element.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) map.replace(at, from.size(), to);
  return map;
}

// Grass with three other cells: the first, one in the middle and the last, which are indexes 0,
// 4949 and 9999 in row order, so a reader that drops or shifts tiles is caught. In the shared
// tileset "W" is tile 0 and "(" tile 26, so the two corners hold gids 1 and 27.
const std::vector<uint32_t> kPainted = Gids('G', {{1, 1, 'W'}, {50, 50, '5'}, {100, 100, '('}});

TEST(TmxReaderTest, EveryLayerFormatOfTiled) {
  // The binary formats hold four bytes a tile, 40000 for the whole map, which the cases below wrap
  // in base64 either plain or compressed.
  const std::string bytes = GidBytes(kPainted);
  std::string xml_tiles;
  for (uint32_t gid : kPainted) xml_tiles += "<tile gid=\"" + std::to_string(gid) + "\"/>";
  struct Case {
    std::string name;
    std::string map;
  };
  // The cases hold the same ids in different formats, so one set of checks serves them all. The
  // plain base64 case has a line break and spaces around its text, which the reader has to skip.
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
    // A fatal check, as the lines below index layers[0] and tilesets[0], which a failed read need
    // not have filled.
    ASSERT_TRUE(ReadTmxMap(c.map, Tilesets(), map, error)) << c.name << ": " << error;
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].kind, "tile layer");
    EXPECT_EQ(map.layers[0].name, "Main-Area");
    EXPECT_EQ(map.layers[0].gids, kPainted) << c.name;
    EXPECT_FALSE(map.base);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].first_gid, 1u);
    EXPECT_EQ(map.tilesets[0].name, "vellmarch.tsx");
    // The shared tileset has 27 tiles with ids 0 to 26. At(27) is therefore one past the end, and
    // must answer '\0' instead of reading outside the glyphs.
    ASSERT_EQ(map.tilesets[0].glyphs->of_tile.size(), 27u) << c.name;
    EXPECT_EQ(map.tilesets[0].glyphs->At(0), 'W');
    EXPECT_EQ(map.tilesets[0].glyphs->At(19), '<');
    EXPECT_EQ(map.tilesets[0].glyphs->At(26), '(');
    EXPECT_EQ(map.tilesets[0].glyphs->At(27), '\0');
  }
}

TEST(TmxReaderTest, AnEmbeddedTilesetAndWhatTiledAddsOnSaving) {
  // The tileset's <tile> elements inside the map, as Tiled writes an embedded tileset.
  std::string tileset = TilesetXml(kSharedTileset);
  // Drops whatever stands before the root element: an XML declaration may stand only at the very
  // start of a document, and this text goes into the middle of a map.
  tileset = tileset.substr(tileset.find("<tileset"));
  tileset = Edited(tileset, "<tileset version=\"1.8\" ", "<tileset firstgid=\"101\" ");
  // With a first gid of 101, tile 3 of the tileset has the global id 104, and every cell of the
  // layer holds it. The reference to vellmarch.tsx gives way to the whole element.
  std::string map = Edited(TmxWithGids(std::vector<uint32_t>(10000, 101 + 3)),
                           " <tileset firstgid=\"1\" source=\"vellmarch.tsx\"/>\n", tileset);
  map = Edited(map, "<map version=\"1.8\"", "<map version=\"1.8\" tiledversion=\"1.8.2\"");
  // The replacement ends with the words it replaces, so the tileset's tag stays whole and the
  // editor settings and the property land in front of it.
  map = Edited(map, "<tileset firstgid",
               "<editorsettings><export target=\"a.json\" format=\"json\"/></editorsettings>\n"
               " <properties><property name=\"note\" value=\"x\"/></properties>\n <tileset "
               "firstgid");
  TiledMap read;
  std::string error;
  // The map names no tileset file any more, so the glyphs checked below come from the embedded
  // element and not from the loader.
  ASSERT_TRUE(ReadTmxMap(map, Tilesets(""), read, error)) << error;
  ASSERT_EQ(read.tilesets.size(), 1u);
  EXPECT_EQ(read.tilesets[0].first_gid, 101u);
  // An embedded tileset goes by its name attribute; one in a file goes by the file's name,
  // "vellmarch.tsx" in the test above.
  EXPECT_EQ(read.tilesets[0].name, "vellmarch");
  EXPECT_EQ(read.tilesets[0].glyphs->At(3), 'M');
  ASSERT_EQ(read.layers.size(), 1u);
  // The layer keeps global ids as the map writes them: 104 stays 104 and is not reduced by the
  // first gid. Tile 3, checked above, is what remains after taking 101 away.
  EXPECT_EQ(read.layers[0].gids[9999], 104u);
  EXPECT_FALSE(read.base) << "a property of another name is no record";
}

TEST(TmxReaderTest, AGlyphWrittenAsTheTextOfItsProperty) {
  // The glyph is the text between the tags here, with no value attribute. The tileset describes
  // tile 4 alone, so the ids below it have no glyph and At(3) gives '\0'.
  const std::string tileset =
      "<tileset name=\"t\"><tile id=\"4\"><properties><property name=\"glyph\">D</property>"
      "</properties></tile></tileset>";
  TilesetGlyphs read;
  std::string error;
  ASSERT_TRUE(ReadTsxTileset(tileset, read, error)) << error;
  EXPECT_EQ(read.At(4), 'D');
  EXPECT_EQ(read.At(3), '\0');
}

// A designer's notes beside the area: every layer is read with its kind and name, and the
// tiles kept only of a tile layer that holds vellmarch tiles.
TEST(TmxReaderTest, EveryLayerWithItsKindAndName) {
  // The inner call runs first and puts the object layer before the area; the outer one adds the
  // other layers after it. The area is therefore neither the first layer nor the last, and its
  // place cannot give it away.
  const std::string map = Edited(
      Edited(TmxWithGids(kPainted), " <layer", "<objectgroup id=\"3\" name=\"notes\"/>\n <layer"),
      "</map>",
      "<layer id=\"4\" name=\"sketch\" width=\"100\" height=\"100\"><data encoding=\"csv\">" +
          [] {
            // One zero and then 9999 more make a layer of the right size whose cells are all
            // empty. It is valid data, but holds no vellmarch tile.
            std::string zeros = "0";
            for (int i = 1; i < 10000; ++i) zeros += ",0";
            return zeros;
          }() +
          "</data></layer>\n"
          "<imagelayer id=\"5\" name=\"photo\"/><group id=\"6\" name=\"old\"><layer id=\"7\"/>"
          "</group></map>");
  TiledMap read;
  std::string error;
  ASSERT_TRUE(ReadTmxMap(map, Tilesets(), read, error)) << error;
  // The group counts as one layer and the layer inside it is not listed. Nor are its tiles asked
  // for: it has no <data>, which is an error in a tile layer directly under <map>.
  ASSERT_EQ(read.layers.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"object layer", "notes"},
                                                                     {"tile layer", "Main-Area"},
                                                                     {"tile layer", "sketch"},
                                                                     {"image layer", "photo"},
                                                                     {"group layer", "old"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read.layers[i].kind, expected[i].first);
    EXPECT_EQ(read.layers[i].name, expected[i].second);
    EXPECT_EQ(read.layers[i].vellmarch(), i == 1) << expected[i].second;
  }
  EXPECT_EQ(read.layers[1].gids, kPainted);
}

TEST(TmxReaderTest, TheRecordOfTheExport) {
  // The record stands behind a property of another name, so it has to be found by its name and not
  // by its position. The reader hands the value over as text; DecodeBase is what unpacks it.
  const std::string map =
      Edited(TmxWithGids(kPainted), " <tileset",
             " <properties>\n  <property name=\"note\" value=\"x\"/>\n  <property "
             "name=\"velltiled-base\" value=\"eJzLzdQBAAI0ARo=\"/>\n </properties>\n <tileset");
  TiledMap read;
  std::string error;
  ASSERT_TRUE(ReadTmxMap(map, Tilesets(), read, error)) << error;
  // Fatal, because the next line dereferences the optional.
  ASSERT_TRUE(read.base);
  EXPECT_EQ(*read.base, "eJzLzdQBAAI0ARo=");
}

TEST(TmxReaderTest, MapsThatCannotHoldAnArea) {
  const std::string good = TmxWithGids(Gids('G'));
  struct Case {
    std::string name;
    std::string map;
    std::string error;
    // Most cases break the map and leave the tileset good; the two cases about a broken tileset
    // give a fifth value in place of this default.
    std::string tileset = TilesetXml(kSharedTileset);
  };
  std::string many_tilesets = good;
  // The good map names one tileset already, so 32 more make 33, one over the limit. Each
  // replacement ends in " <layer" again, which gives the next round its place to insert.
  for (int i = 0; i < 32; ++i) {
    many_tilesets = Edited(many_tilesets, " <layer",
                           "<tileset firstgid=\"" + std::to_string(1000 + i) +
                               "\" source=\"vellmarch.tsx\"/>\n <layer");
  }
  std::string many_layers = good;
  // A hundred object layers beside the tile layer make the 101 that the message counts.
  for (int i = 0; i < 100; ++i) many_layers = Edited(many_layers, "</map>", "<objectgroup/></map>");
  // Most cases make one change to a good map, so the error can come from that change alone. The
  // messages are compared whole. The lines and columns in the XML errors follow from the layout
  // TmxWithGids gives a map, and change when that helper does. Control bytes from the file appear
  // as visible signs: ESC as "←" and BEL as "•".
  for (const Case& c : {
           Case{"malformed XML", good.substr(0, good.size() / 2),
                "not XML: line 6, column 9842: Start-end tags mismatch"},
           Case{"not XML at all", "DEFMAP\r\n",
                "not XML: line 2, column 1: No document element found"},
           Case{"a tileset, not a map", TilesetXml(kSharedTileset),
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
           Case{"a narrower layer",
                Edited(good, "name=\"Main-Area\" width=\"100\"", "name=\"Main-Area\" width=\"50\""),
                "the tile layer \"Main-Area\" is 50 by 100 tiles, not 100 by 100"},
           Case{"bad data in a layer beside the area",
                Edited(good, "</map>",
                       "<layer name=\"notes\"><data encoding=\"csv\">1,2</data></layer></map>"),
                "the tile layer \"notes\": the tile layer holds 2 tiles, not 10000 (100 by 100)"},
           Case{"too many tilesets", many_tilesets, "the map names more than 32 tilesets"},
           Case{"too many layers", many_layers, "the map has 101 layers, more than 100"},
           Case{"a long root element", "<" + std::string(100, 'm') + "/>",
                "not a Tiled map: its root element is <" + std::string(40, 'm') + "…>, not <map>"},
           Case{"an escape sequence in an attribute",
                Edited(good, "encoding=\"csv\"", "encoding=\"\x1B[2J\x1B]0;x\x07\""),
                "the tile layer's encoding \"←[2J←]0;x•\" is not supported: choose CSV or Base64 "
                "as the map's tile layer format"},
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
    // The check is not fatal, so one run reports every case that goes wrong, each under its name.
    EXPECT_FALSE(ReadTmxMap(c.map, Tilesets(c.tileset), map, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A file of elements nested 200 000 deep is refused as such, without a crash, and so is
// a tileset of them.
TEST(TmxReaderTest, DeepXmlIsRefused) {
  // As many end tags as start tags keep the XML well formed, so the depth is the one thing left to
  // refuse.
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  for (int i = 0; i < 200000; ++i) deep += "</a>";
  const std::string map =
      Edited(TmxWithGids(Gids('G')), "</map>",
             "<properties><property name=\"x\">" + deep + "</property></properties></map>");
  TiledMap read;
  std::string error;
  EXPECT_FALSE(ReadTmxMap(map, Tilesets(), read, error));
  EXPECT_EQ(error, "its XML elements nest more than 64 deep, deeper than any Tiled file");
  // `read` and `error` are used again on purpose: the whole text is compared, so a message added
  // to the earlier one would fail.
  EXPECT_FALSE(
      ReadTmxMap(TmxWithGids(Gids('G')), Tilesets("<tileset>" + deep + "</tileset>"), read, error));
  EXPECT_EQ(error,
            "tileset vellmarch.tsx: its XML elements nest more than 64 deep, deeper than any "
            "Tiled file");
  // Just as deep is fine.
  std::string nested = "<tileset>";
  // The loop starts at 1 and adds 63 elements; with <tileset> around them that is 64, the deepest
  // nesting allowed.
  for (int i = 1; i < 64; ++i) nested += "<a>";
  for (int i = 1; i < 64; ++i) nested += "</a>";
  EXPECT_TRUE(ReadTmxMap(TmxWithGids(Gids('G')), Tilesets(nested + "</tileset>"), read, error))
      << error;
}

}  // namespace
}  // namespace vell
