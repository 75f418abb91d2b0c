// Grid blocks exported as Tiled maps: the tile of every byte, and the TMX file's layout.

#include "tiled/tmx_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "reading/outline_keeper.h"
#include "support/expected_glyphs.h"
#include "support/map_text.h"
#include "tiled/block_tiles.h"
#include "tiled/tile_set.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

using test::ExpectedCell;

// Every byte that can stand in a grid line, at (row, column) = (byte / 100 + 1, byte % 100 + 1).
std::string EveryByteGrid() {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == '\r' || byte == '\n' || byte == 0x1A) continue;  // they end a line or the file
    rows[static_cast<size_t>(byte / 100)][static_cast<size_t>(byte % 100)] =
        static_cast<char>(byte);
  }
  return test::Grid(rows);
}

TEST(TmxWriterTest, EachCellShowsTheTileThatGivesItsCell) {
  for (bool main_area : {false, true}) {
    const std::string source = (main_area ? "DEFMAP\r\n" : "DEFSUBMAP 1\r\n") + EveryByteGrid();
    const std::vector<GridBlock> blocks = ReadOutline(source).grids;
    ASSERT_EQ(blocks.size(), 1u);
    const TileGrid tiles = TilesOfBlock(blocks[0]);
    for (int byte = 0; byte < 256; ++byte) {
      if (byte == '\r' || byte == '\n' || byte == 0x1A) continue;
      const char tile = tiles.at(byte / 100 + 1, byte % 100 + 1);
      EXPECT_EQ(ExpectedCell(static_cast<unsigned char>(tile), main_area),
                ExpectedCell(static_cast<unsigned char>(byte), main_area))
          << "byte " << byte;
      // The default cell always shows as "G", whatever glyph gave it.
      if (ExpectedCell(static_cast<unsigned char>(byte), main_area) == std::make_pair(2, 0)) {
        EXPECT_EQ(tile, 'G') << "byte " << byte;
      }
    }
  }
}

TEST(TmxWriterTest, ColumnsPastAShortLineShowGrass) {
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
  const std::string tmx = TmxOfTiles(tiles, "Sub-Area 2");
  const std::string row_of_g = [] {
    std::string row;
    for (int i = 0; i < 100; ++i) row += "2,";
    return row;
  }();
  EXPECT_TRUE(tmx.starts_with(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"100\" "
      "height=\"100\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"2\" "
      "nextobjectid=\"1\">\n"
      " <tileset firstgid=\"1\" source=\"vellmarch.tsx\"/>\n"
      " <layer id=\"1\" name=\"Sub-Area 2\" width=\"100\" height=\"100\">\n"
      "  <data encoding=\"csv\">\n1," +
      row_of_g.substr(2) + "\n" + row_of_g + "\n"))
      << tmx.substr(0, 800);
  EXPECT_TRUE(tmx.ends_with(row_of_g.substr(0, 198) + "27\n</data>\n </layer>\n</map>\n"));

  TiledMap map;
  std::string error;
  auto tileset = [](const std::string&, std::string& bytes, std::string&) {
    bytes = TilesetXml();
    return true;
  };
  ASSERT_TRUE(ReadTmxMap(tmx, tileset, map, error)) << error;
  EXPECT_EQ(map.gids[0], 1u);
  EXPECT_EQ(map.gids[1], 2u);
  EXPECT_EQ(map.gids[9999], 27u);
}

}  // namespace
}  // namespace vell
