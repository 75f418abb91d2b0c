// The vellmarch tileset: which tiles there are and what vellmarch.tsx says of them.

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

// Tile ids are what saved maps hold: this order is part of every map ever exported.
TEST(TileSetTest, TileIdsKeepTheirOrder) {
  EXPECT_EQ(kTileGlyphs, "WG$MDF123456789#ABC<XYZ!@)(");
  for (int id = 0; id < kTileCount; ++id)
    EXPECT_EQ(TileIdOfGlyph(kTileGlyphs[static_cast<size_t>(id)]), id);
  for (char other : std::string("gw0 ?%\xFE")) EXPECT_EQ(TileIdOfGlyph(other), -1) << other;
  EXPECT_EQ(TileIdOfGlyph('\0'), -1);
}

// Whatever a byte of a grid line gives, in either kind of area, exactly one tile that
// belongs in that area gives the same cell.
TEST(TileSetTest, EveryCellOfEitherAreaHasExactlyOneTile) {
  for (bool main_area : {false, true}) {
    const AreaKind kind = main_area ? AreaKind::kMainArea : AreaKind::kSubArea;
    for (int byte = 0; byte < 256; ++byte) {
      const std::pair<int, int> cell = ExpectedCell(static_cast<unsigned char>(byte), main_area);
      int tiles = 0;
      for (char glyph : kTileGlyphs) {
        if (TileBelongsIn(glyph, kind) &&
            ExpectedCell(static_cast<unsigned char>(glyph), main_area) == cell) {
          ++tiles;
        }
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

// vellmarch.tsx as Tiled reads it: the image and each tile's properties.
TEST(TileSetTest, TheTilesetFileDescribesEachTile) {
  pugi::xml_document document;
  const std::string xml = TilesetXml();
  ASSERT_TRUE(document.load_buffer(xml.data(), xml.size()));
  const pugi::xml_node tileset = document.child("tileset");
  EXPECT_STREQ(tileset.attribute("name").value(), "vellmarch");
  EXPECT_EQ(tileset.attribute("tilewidth").as_int(), 32);
  EXPECT_EQ(tileset.attribute("tileheight").as_int(), 32);
  EXPECT_EQ(tileset.attribute("tilecount").as_int(), 27);
  EXPECT_EQ(tileset.attribute("columns").as_int(), 9);
  EXPECT_STREQ(tileset.child("image").attribute("source").value(), "vellmarch.png");
  EXPECT_EQ(tileset.child("image").attribute("width").as_int(), 288);
  EXPECT_EQ(tileset.child("image").attribute("height").as_int(), 96);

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
  int id = 0;
  for (const pugi::xml_node& tile : tileset.children("tile")) {
    ASSERT_LT(id, kTileCount);
    EXPECT_EQ(tile.attribute("id").as_int(), id);
    std::map<std::string, pugi::xml_node> properties;
    std::vector<std::string> names;
    for (const pugi::xml_node& property : tile.child("properties").children("property")) {
      properties[property.attribute("name").value()] = property;
      names.push_back(property.attribute("name").value());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"areas", "detail", "glyph", "kind", "name"}));
    const std::string glyph = properties["glyph"].attribute("value").value();
    ASSERT_EQ(glyph, std::string(1, kTileGlyphs[static_cast<size_t>(id)]));
    const bool main_area = TileBelongsIn(glyph[0], AreaKind::kMainArea);
    const std::pair<int, int> cell = ExpectedCell(static_cast<unsigned char>(glyph[0]), main_area);
    EXPECT_STREQ(properties["kind"].attribute("type").value(), "int");
    EXPECT_EQ(properties["kind"].attribute("value").as_int(), cell.first) << glyph;
    EXPECT_EQ(properties["detail"].attribute("value").as_int(), cell.second) << glyph;
    if (named.contains(glyph[0])) {
      EXPECT_EQ(properties["name"].attribute("value").value(), named.at(glyph[0]).first);
      EXPECT_EQ(properties["areas"].attribute("value").value(), named.at(glyph[0]).second);
    }
    ++id;
  }
  EXPECT_EQ(id, kTileCount);
  // "<" stands escaped in the file.
  EXPECT_NE(xml.find("name=\"glyph\" value=\"&lt;\""), std::string::npos);
}

}  // namespace
}  // namespace vell
