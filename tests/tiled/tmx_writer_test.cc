// Grid blocks exported as Tiled maps: the tile of every byte, and the TMX file's layout.

#include "tiled/tmx_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "reading/outline_keeper.h"
#include "support/expected_glyphs.h"
#include "support/map_text.h"
#include "tiled/block_tiles.h"
#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

using test::ExpectedCell;

// Every byte that can stand in a grid line, at (row, column) = (byte / 100 + 1, byte % 100 + 1).
std::string EveryByteGrid() {
  // Bytes 0 to 255 fill rows 1 and 2 and the first 56 columns of row 3; "W", which is 87, lands in
  // row 1, column 88. The cells of the three skipped bytes, and the rest of the grid, stay "G".
  std::vector<std::string> rows(100, std::string(100, 'G'));
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == '\r' || byte == '\n' || byte == 0x1A) continue;  // they end a line or the file
    rows[static_cast<size_t>(byte / 100)][static_cast<size_t>(byte % 100)] =
        static_cast<char>(byte);
  }
  return test::Grid(rows);
}

TEST(TmxWriterTest, EachCellShowsTheTileThatGivesItsCell) {
  // Both kinds of area are tried because the cell a byte gives depends on the area: an entrance
  // letter is an entrance in the main area and grass in a sub-area.
  for (bool main_area : {false, true}) {
    const std::string source = (main_area ? "DEFMAP\r\n" : "DEFSUBMAP 1\r\n") + EveryByteGrid();
    const std::vector<GridBlock> blocks = ReadOutline(source).grids;
    ASSERT_EQ(blocks.size(), 1u);
    const TileGrid tiles = TilesOfBlock(blocks[0]);
    for (int byte = 0; byte < 256; ++byte) {
      if (byte == '\r' || byte == '\n' || byte == 0x1A) continue;
      const char tile = tiles.at(byte / 100 + 1, byte % 100 + 1);
      // Compares the cells and not the bytes, since several bytes can give the same cell and an
      // area's tiles show one glyph for them.
      EXPECT_EQ(ExpectedCell(static_cast<unsigned char>(tile), main_area),
                ExpectedCell(static_cast<unsigned char>(byte), main_area))
          << "byte " << byte;
      // The default cell always shows as "G", whatever glyph gave it.
      if (ExpectedCell(static_cast<unsigned char>(byte), main_area) == std::make_pair(2, 0)) {
        // The comparison above would also accept another glyph that gives the default cell, so "G"
        // is asked for by name.
        EXPECT_EQ(tile, 'G') << "byte " << byte;
      }
    }
  }
}

TEST(TmxWriterTest, ColumnsPastAShortLineShowGrass) {
  // Row 1 is two bytes long and the other rows are full of "M". Column 3 of row 1 lies past the
  // end of its line, and must show grass and not the fill of the rows below.
  const std::string source = "DEFMAP\n" + test::Grid({"WW"}, 'M');
  const TileGrid tiles = TilesOfBlock(ReadOutline(source).grids.at(0));
  EXPECT_EQ(tiles.at(1, 2), 'W');
  EXPECT_EQ(tiles.at(1, 3), 'G');
  EXPECT_EQ(tiles.at(2, 3), 'M');
}

TEST(TmxWriterTest, TheMapAsTiledWritesOne) {
  TileGrid tiles;
  for (int row = 1; row <= 100; ++row)
    for (int column = 1; column <= 100; ++column) tiles.at(row, column) = 'G';
  tiles.at(1, 1) = 'W';
  tiles.at(100, 100) = '(';
  // The record is passed as ready text, and TmxOfTiles writes it into the property as it stands.
  const std::string tmx = TmxOfTiles(tiles, AreaKind::kSubArea, "Sub-Area 2", "eJwDAAAAAAE=");
  // "G" is gid 2. The comma after the last number of a row belongs there, as in CSV from Tiled the
  // line breaks after the comma.
  const std::string row_of_g = [] {
    std::string row;
    for (int i = 0; i < 100; ++i) row += "2,";
    return row;
  }();
  // Row 1 starts with the "W" in its first cell, gid 1, so the two characters "2," at the front of
  // a grass row are cut off and "1," stands in their place.
  EXPECT_TRUE(tmx.starts_with(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"100\" "
      "height=\"100\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"2\" "
      "nextobjectid=\"1\">\n"
      " <properties>\n"
      "  <property name=\"velltiled-base\" value=\"eJwDAAAAAAE=\"/>\n"
      " </properties>\n"
      " <tileset firstgid=\"1\" source=\"vellmarch-sub.tsx\"/>\n"
      " <layer id=\"1\" name=\"Sub-Area 2\" width=\"100\" height=\"100\">\n"
      "  <data encoding=\"csv\">\n1," +
      row_of_g.substr(2) + "\n" + row_of_g + "\n"))
      << tmx.substr(0, 800);
  // The first 198 characters of a grass row are 99 cells. The last number of the layer has no
  // comma after it. "(" is gid 24 in the sub-area tileset, where the shared one has it at 27.
  EXPECT_TRUE(tmx.ends_with(row_of_g.substr(0, 198) + "24\n</data>\n </layer>\n</map>\n"));

  TiledMap map;
  std::string error;
  ASSERT_TRUE(ReadTmxMap(
      tmx, test::TilesetsFrom({{"vellmarch-sub.tsx", TilesetXml(kSubAreaTileset)}}), map, error))
      << error;
  ASSERT_EQ(map.layers.size(), 1u);
  EXPECT_EQ(map.layers[0].gids[0], 1u);
  EXPECT_EQ(map.layers[0].gids[1], 2u);
  EXPECT_EQ(map.layers[0].gids[9999], 24u);
  // Compares an optional with a string, so a map read without a record fails here too.
  EXPECT_EQ(map.base, "eJwDAAAAAAE=");
}

// Each kind of area's map names its own tileset, and every cell's tile is one of it.
TEST(TmxWriterTest, EachKindOfAreaWithItsTileset) {
  for (bool main_area : {false, true}) {
    const AreaKind kind = main_area ? AreaKind::kMainArea : AreaKind::kSubArea;
    const std::string source = (main_area ? "DEFMAP\r\n" : "DEFSUBMAP 1\r\n") + EveryByteGrid();
    const TileGrid tiles = TilesOfBlock(ReadOutline(source).grids.at(0));
    const VellmarchTileset& tileset = TilesetOf(kind);
    TiledMap map;
    std::string error;
    // The loader offers this kind's tileset file and no other, so a map that named the wrong one
    // would not load.
    ASSERT_TRUE(ReadTmxMap(TmxOfTiles(tiles, kind, "area", ""),
                           test::TilesetsFrom({{tileset.file, TilesetXml(tileset)}}), map, error))
        << error;
    ASSERT_EQ(map.layers.size(), 1u);
    for (int i = 0; i < 10000; ++i) {
      const uint32_t gid = map.layers[0].gids[static_cast<size_t>(i)];
      // Both bounds are fatal checks because gid - 1 is an index below: an empty cell, gid 0,
      // would wrap around to a huge number.
      ASSERT_GE(gid, 1u);
      ASSERT_LE(gid, static_cast<uint32_t>(tileset.tile_count()));
      EXPECT_EQ(tileset.glyphs[gid - 1], tiles.at(i / 100 + 1, i % 100 + 1));
    }
  }
}

}  // namespace
}  // namespace vell
