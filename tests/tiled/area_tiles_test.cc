// The cells of a Tiled map as an area: which tiles an area takes, and where it refuses one.

#include "tiled/area_tiles.h"

#include <gtest/gtest.h>

#include <string>

#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using test::Gids;

MapTileset Vellmarch(uint32_t first_gid) {
  MapTileset tileset{first_gid, "vellmarch.tsx", {}};
  for (int id = 0; id < kTileCount; ++id)
    tileset.glyphs[static_cast<uint32_t>(id)] =
        std::string(1, kTileGlyphs[static_cast<size_t>(id)]);
  return tileset;
}

TEST(AreaTilesTest, EachCellTakesTheGlyphOfItsTile) {
  // The vellmarch tileset second, after another one: ids count from its own firstgid.
  TiledMap map{std::vector<uint32_t>(10000, 100 + 1), {{1, "terrain", {}}, Vellmarch(100)}};
  map.gids[0] = 100 + TileIdOfGlyph('W');
  map.gids[9999] = 100 + TileIdOfGlyph('A');
  TileGrid tiles;
  std::string error;
  ASSERT_TRUE(TilesOfMap(map, AreaKind::kMainArea, tiles, error)) << error;
  EXPECT_EQ(tiles.at(1, 1), 'W');
  EXPECT_EQ(tiles.at(1, 2), 'G');
  EXPECT_EQ(tiles.at(100, 100), 'A');
}

TEST(AreaTilesTest, CellsAnAreaCannotTake) {
  struct Case {
    std::string name;
    uint32_t gid;  // put at row 3, column 7
    AreaKind kind;
    std::string error;
  };
  const std::string at = "row 3, column 7 (x 6, y 2 in Tiled): ";
  for (const Case& c : {
           Case{"empty", 0, AreaKind::kSubArea,
                "the cell is empty; every cell of an area needs a tile"},
           Case{"flipped horizontally", 0x80000001u, AreaKind::kSubArea,
                "the tile is flipped or rotated"},
           Case{"flipped vertically", 0x40000001u, AreaKind::kMainArea,
                "the tile is flipped or rotated"},
           Case{"rotated", 0x20000001u, AreaKind::kSubArea, "the tile is flipped or rotated"},
           Case{"rotated on a hexagonal map", 0x10000001u, AreaKind::kSubArea,
                "the tile is flipped or rotated"},
           Case{"below every tileset", 4, AreaKind::kSubArea,
                "tile number 4 belongs to no tileset of the map"},
           Case{"past the vellmarch tiles", 5 + 27, AreaKind::kSubArea,
                "tile 27 of the tileset \"vellmarch.tsx\" is not a vellmarch tile (it has no "
                "\"glyph\" of the vellmarch tileset)"},
           Case{"from another tileset", 200, AreaKind::kSubArea,
                "tile 0 of the tileset \"grass\" is not a vellmarch tile (it has no \"glyph\" of "
                "the vellmarch tileset)"},
           Case{"a glyph that is no tile", 300, AreaKind::kSubArea,
                "tile 0 of the tileset \"odd\" is not a vellmarch tile (it has no \"glyph\" of "
                "the vellmarch tileset)"},
           Case{"an entrance in a sub-area", 5 + 16, AreaKind::kSubArea,
                "the tile \"A\" (entrance to sub-area 1) is for the main area only, not for a "
                "sub-area"},
           Case{"treasure in the main area", 5 + 2, AreaKind::kMainArea,
                "the tile \"$\" (treasure) is for the sub-areas only, not for the main area"},
           Case{"an exit in the main area", 5 + 19, AreaKind::kMainArea,
                "the tile \"<\" (exit) is for the sub-areas only, not for the main area"},
       }) {
    TiledMap map{std::vector<uint32_t>(10000, 5 + 1),
                 {Vellmarch(5), {200, "grass", {}}, {300, "odd", {{0, "g"}}}}};
    map.gids[2 * 100 + 6] = c.gid;
    TileGrid tiles;
    std::string error;
    EXPECT_FALSE(TilesOfMap(map, c.kind, tiles, error)) << c.name;
    EXPECT_EQ(error, at + c.error) << c.name;
  }
}

TEST(AreaTilesTest, TheFirstBadCellIsNamed) {
  TiledMap map{Gids('G', {{100, 100, 'W'}}), {Vellmarch(1)}};
  map.gids[57 * 100 + 11] = 0;
  map.gids[99 * 100 + 99] = 0;
  TileGrid tiles;
  std::string error;
  EXPECT_FALSE(TilesOfMap(map, AreaKind::kSubArea, tiles, error));
  EXPECT_EQ(error.substr(0, error.find(':')), "row 58, column 12 (x 11, y 57 in Tiled)");
}

}  // namespace
}  // namespace vell
