// The vellmarch tilesets: which tiles each has and what its file says of them.

#include "tiled/tile_set.h"

#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "support/expected_glyphs.h"

namespace vell {
namespace {

using test::ExpectedCell;

// Tile ids are what saved maps hold: these orders are part of every map ever exported.
TEST(TileSetTest, TileIdsKeepTheirOrder) {
  EXPECT_EQ(kSharedTileset.glyphs, "WG$MDF123456789#ABC<XYZ!@)(");
  EXPECT_EQ(kMainAreaTileset.glyphs, "WGMDF123456789#ABCXYZ!@)(");
  EXPECT_EQ(kSubAreaTileset.glyphs, "WG$MDF123456789#<XYZ!@)(");
  for (const VellmarchTileset* tileset : {&kSharedTileset, &kMainAreaTileset, &kSubAreaTileset}) {
    for (int id = 0; id < tileset->tile_count(); ++id)
      EXPECT_EQ(TileIdOf(*tileset, tileset->glyphs[static_cast<size_t>(id)]), id);
    for (char other : std::string("gw0 ?%\xFE")) EXPECT_EQ(TileIdOf(*tileset, other), -1);
    EXPECT_EQ(TileIdOf(*tileset, '\0'), -1);
  }
  EXPECT_EQ(TileIdOf(kMainAreaTileset, '$'), -1);
  EXPECT_EQ(TileIdOf(kSubAreaTileset, 'A'), -1);
  EXPECT_EQ(&TilesetOf(AreaKind::kMainArea), &kMainAreaTileset);
  EXPECT_EQ(&TilesetOf(AreaKind::kSubArea), &kSubAreaTileset);
}

// Whatever a byte of a grid line gives, in either kind of area, exactly one tile of that
// kind's tileset gives the same cell, and every one of its tiles belongs there: a designer
// painting a sub-area is offered no tile that would give plain grass.
TEST(TileSetTest, EachKindOfAreaHasOneTileForEachCellItCanHold) {
  for (bool main_area : {false, true}) {
    const AreaKind kind = main_area ? AreaKind::kMainArea : AreaKind::kSubArea;
    const VellmarchTileset& tileset = TilesetOf(kind);
    for (char glyph : tileset.glyphs) EXPECT_TRUE(TileBelongsIn(glyph, kind)) << glyph;
    for (int byte = 0; byte < 256; ++byte) {
      const std::pair<int, int> cell = ExpectedCell(static_cast<unsigned char>(byte), main_area);
      int tiles = 0;
      for (char glyph : tileset.glyphs) {
        if (ExpectedCell(static_cast<unsigned char>(glyph), main_area) == cell) ++tiles;
      }
      EXPECT_EQ(tiles, 1) << "byte " << byte
                          << (main_area ? " in the main area" : " in a sub-area");
    }
  }
}

TEST(TileSetTest, TilesThatMeanSomethingInOneKindOfAreaOnly) {
  std::string sub_area_only, main_area_only;
  for (char glyph : kTileGlyphs) {
    const bool sub = TileBelongsIn(glyph, AreaKind::kSubArea);
    const bool main = TileBelongsIn(glyph, AreaKind::kMainArea);
    EXPECT_TRUE(sub || main) << glyph;
    if (!main) sub_area_only += glyph;
    if (!sub) main_area_only += glyph;
  }
  EXPECT_EQ(sub_area_only, "$<");
  EXPECT_EQ(main_area_only, "ABC");
}

// Each tileset file as Tiled reads it: the image and each tile's properties.
TEST(TileSetTest, TheTilesetFilesDescribeEachTile) {
  // A few names and areas as a designer reads them in Tiled.
  const std::map<char, std::pair<std::string, std::string>> named = {
      {'W', {"water", "sub-areas and main area"}},
      {'$', {"treasure", "sub-areas"}},
      {'4', {"city 4", "sub-areas and main area"}},
      {'B', {"entrance to sub-area 2", "main area"}},
      {'<', {"exit", "sub-areas"}},
      {'!', {"special 4", "sub-areas and main area"}},
      {'(', {"kind 16", "sub-areas and main area"}},
  };
  struct Case {
    const VellmarchTileset& tileset;
    std::string name, image;
    int tiles, columns, image_width, image_height;
  };
  // Each picture holds its tiles and no empty square, which Tiled would offer as a tile.
  for (const Case& c :
       {Case{kMainAreaTileset, "vellmarch-main", "vellmarch-main.png", 25, 5, 160, 160},
        Case{kSubAreaTileset, "vellmarch-sub", "vellmarch-sub.png", 24, 6, 192, 128},
        Case{kSharedTileset, "vellmarch", "vellmarch.png", 27, 9, 288, 96}}) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    const std::string xml = TilesetXml(c.tileset);
    ASSERT_TRUE(document.load_buffer(xml.data(), xml.size()));
    const pugi::xml_node tileset = document.child("tileset");
    EXPECT_EQ(tileset.attribute("name").value(), c.name);
    EXPECT_EQ(tileset.attribute("tilewidth").as_int(), 32);
    EXPECT_EQ(tileset.attribute("tileheight").as_int(), 32);
    EXPECT_EQ(tileset.attribute("tilecount").as_int(), c.tiles);
    EXPECT_EQ(tileset.attribute("columns").as_int(), c.columns);
    EXPECT_EQ(tileset.child("image").attribute("source").value(), c.image);
    EXPECT_EQ(c.tiles * 32 * 32, c.image_width * c.image_height);
    EXPECT_EQ(tileset.child("image").attribute("width").as_int(), c.image_width);
    EXPECT_EQ(tileset.child("image").attribute("height").as_int(), c.image_height);

    int id = 0;
    for (const pugi::xml_node& tile : tileset.children("tile")) {
      ASSERT_LT(id, c.tiles);
      EXPECT_EQ(tile.attribute("id").as_int(), id);
      std::map<std::string, pugi::xml_node> properties;
      std::vector<std::string> names;
      for (const pugi::xml_node& property : tile.child("properties").children("property")) {
        properties[property.attribute("name").value()] = property;
        names.push_back(property.attribute("name").value());
      }
      EXPECT_EQ(names, (std::vector<std::string>{"areas", "detail", "glyph", "kind", "name"}));
      const std::string glyph = properties["glyph"].attribute("value").value();
      ASSERT_EQ(glyph, std::string(1, c.tileset.glyphs[static_cast<size_t>(id)]));
      const bool main_area = TileBelongsIn(glyph[0], AreaKind::kMainArea);
      const std::pair<int, int> cell =
          ExpectedCell(static_cast<unsigned char>(glyph[0]), main_area);
      EXPECT_STREQ(properties["kind"].attribute("type").value(), "int");
      EXPECT_EQ(properties["kind"].attribute("value").as_int(), cell.first) << glyph;
      EXPECT_EQ(properties["detail"].attribute("value").as_int(), cell.second) << glyph;
      if (named.contains(glyph[0])) {
        EXPECT_EQ(properties["name"].attribute("value").value(), named.at(glyph[0]).first);
        EXPECT_EQ(properties["areas"].attribute("value").value(), named.at(glyph[0]).second);
      }
      ++id;
    }
    EXPECT_EQ(id, c.tiles);
  }
  // "<" stands escaped in the file.
  EXPECT_NE(TilesetXml(kSubAreaTileset).find("name=\"glyph\" value=\"&lt;\""), std::string::npos);
}

}  // namespace
}  // namespace vell
