// The cells of a Tiled map as an area: which layer is the area, which tiles an area takes,
// and every cell it refuses.

#include "tiled/area_tiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using test::Gids;

// A tileset whose tile ids follow the order of `tiles.glyphs`, each tile carrying its glyph as a
// one-character string. A map cell names a tile by `first_gid` plus its id: with first_gid 100, id
// 1 is written as 101.
MapTileset Tileset(uint32_t first_gid, const std::string& name, const VellmarchTileset& tiles) {
  auto glyphs = std::make_shared<TilesetGlyphs>();
  for (int id = 0; id < tiles.tile_count(); ++id)
    glyphs->Take(static_cast<uint64_t>(id), std::string(1, tiles.glyphs[static_cast<size_t>(id)]));
  return {first_gid, name, std::move(glyphs)};
}
// A tileset from elsewhere: it has no glyphs at all, or `glyph` on tile 0 alone.
MapTileset Foreign(uint32_t first_gid, const std::string& name, const std::string& glyph = "") {
  auto glyphs = std::make_shared<TilesetGlyphs>();
  if (!glyph.empty()) glyphs->Take(0, glyph);
  return {first_gid, name, std::move(glyphs)};
}

// The ids run row by row, 100 to a row, so row r, column c, both counted from 1, stands at index
// (r - 1) * 100 + c - 1.
MapLayer TileLayer(const std::string& name, std::vector<uint32_t> gids) {
  return {"tile layer", name, std::move(gids)};
}

TEST(AreaTilesTest, EachCellTakesTheGlyphOfItsTile) {
  // The tileset of the main area second, after another one: ids count from its own firstgid.
  TiledMap map{{TileLayer("area", std::vector<uint32_t>(10000, 100 + 1))},
               {Foreign(1, "terrain"), Tileset(100, "vellmarch-main.tsx", kMainAreaTileset)},
               {}};
  // Index 0 is row 1, column 1 and index 9999 is row 100, column 100. The cells between keep 100 +
  // 1, which is id 1 of the second tileset, the 'G' expected below.
  map.layers[0].gids[0] = 100 + TileIdOf(kMainAreaTileset, 'W');
  map.layers[0].gids[9999] = 100 + TileIdOf(kMainAreaTileset, 'A');
  TileGrid tiles;
  ProblemList problems;
  std::vector<std::string> notes;
  ASSERT_TRUE(TilesOfMap(map, AreaKind::kMainArea, tiles, problems, notes));
  EXPECT_EQ(tiles.at(1, 1), 'W');
  EXPECT_EQ(tiles.at(1, 2), 'G');
  EXPECT_EQ(tiles.at(100, 100), 'A');
  EXPECT_TRUE(notes.empty());
}

// Each case spoils one cell of an otherwise good area, so the list of problems must hold exactly
// one message, about that cell.
TEST(AreaTilesTest, CellsAnAreaCannotTake) {
  struct Case {
    std::string name;
    uint32_t gid;  // put at row 3, column 7
    AreaKind kind;
    std::string error;
  };
  // Messages give the place twice: rows and columns count from 1, Tiled's x and y from 0.
  const std::string at = "row 3, column 7 (x 6, y 2 in Tiled): ";
  // Tiled keeps flips and rotations in the top four bits of a cell. The flagged cases carry tile
  // number 1, which lies below the first tileset at 5, so they also show that the flag is reported
  // ahead of the missing tileset. A number belongs to the last tileset starting at or below it: 5
  // + 27 is still in "vellmarch.tsx", though past its last glyph. The same glyph can have
  // different ids, as "A" does: 16 in the shared tileset and 15 in the main area's.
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
                "\"glyph\" of the vellmarch tilesets)"},
           Case{"from another tileset", 200, AreaKind::kSubArea,
                "tile 0 of the tileset \"grass\" is not a vellmarch tile (it has no \"glyph\" of "
                "the vellmarch tilesets)"},
           Case{"a glyph that is no tile", 300, AreaKind::kSubArea,
                "tile 0 of the tileset \"odd\" is not a vellmarch tile (it has no \"glyph\" of "
                "the vellmarch tilesets)"},
           Case{"an entrance in a sub-area", 5 + 16, AreaKind::kSubArea,
                "the tile \"A\" (entrance to sub-area 1) is for the main area only, not for a "
                "sub-area"},
           Case{"treasure in the main area", 5 + 2, AreaKind::kMainArea,
                "the tile \"$\" (treasure) is for the sub-areas only, not for the main area"},
           Case{"an exit in the main area", 5 + 19, AreaKind::kMainArea,
                "the tile \"<\" (exit) is for the sub-areas only, not for the main area"},
           Case{"an entrance from the main area's tileset in a sub-area", 400 + 15,
                AreaKind::kSubArea,
                "the tile \"A\" (entrance to sub-area 1) is for the main area only, not for a "
                "sub-area"},
       }) {
    // The tileset of maps exported before, which holds every glyph, at firstgid 5.
    TiledMap map{{TileLayer("area", std::vector<uint32_t>(10000, 5 + 1))},
                 {Tileset(5, "vellmarch.tsx", kSharedTileset), Foreign(200, "grass"),
                  Foreign(300, "odd", "g"), Tileset(400, "vellmarch-main.tsx", kMainAreaTileset)},
                 {}};
    // Row 3, column 7 is index 2 * 100 + 6 = 206.
    map.layers[0].gids[2 * 100 + 6] = c.gid;
    TileGrid tiles;
    ProblemList problems;
    std::vector<std::string> notes;
    EXPECT_FALSE(TilesOfMap(map, c.kind, tiles, problems, notes)) << c.name;
    EXPECT_EQ(problems.listed(), std::vector<std::string>{at + c.error}) << c.name;
  }
}

// Every cell that cannot be used is named, in the order of rows and columns, up to some
// tens of them; the rest are counted.
TEST(AreaTilesTest, EveryBadCellIsCountedAndTheFirstOnesNamed) {
  TiledMap map{{TileLayer("area", Gids('G', {{100, 100, 'W'}}, kSubAreaTileset))},
               {Tileset(1, "vellmarch-sub.tsx", kSubAreaTileset)},
               {}};
  std::vector<uint32_t>& gids = map.layers[0].gids;
  // Index 9999 is row 100, column 100, so this empties the cell that held the 'W'. It is spoilt
  // first but lies last, which shows that problems are listed by position and not in the order
  // they were made.
  gids[99 * 100 + 99] = 0;
  gids[57 * 100 + 11] = 0;
  for (size_t i = 0; i < 40; ++i) gids[80 * 100 + i] = 0x80000002u;  // row 81, flipped
  TileGrid tiles;
  ProblemList problems;
  std::vector<std::string> notes;
  EXPECT_FALSE(TilesOfMap(map, AreaKind::kSubArea, tiles, problems, notes));
  // Two empty cells and 40 flipped ones.
  EXPECT_EQ(problems.count(), 42u);
  ASSERT_EQ(problems.listed().size(), ProblemList::kMaxListed);
  EXPECT_EQ(problems.listed()[0],
            "row 58, column 12 (x 11, y 57 in Tiled): the cell is empty; every cell of an area "
            "needs a tile");
  EXPECT_EQ(problems.listed()[1],
            "row 81, column 1 (x 0, y 80 in Tiled): the tile is flipped or rotated");
  // 42 problems less the 30 listed leave 12.
  EXPECT_EQ(problems.Rest(), "and 12 more problems");
}

TEST(AreaTilesTest, OnlyTheTileLayerOfVellmarchTilesIsTheArea) {
  const MapTileset sub = Tileset(1, "vellmarch-sub.tsx", kSubAreaTileset);
  // One full area serves all cases; "copy" below reuses its ids to make a second layer of
  // vellmarch tiles.
  const MapLayer area = TileLayer("Sub-Area 1", Gids('W', {}, kSubAreaTileset));
  struct Case {
    std::string name;
    std::vector<MapLayer> layers;
    std::vector<std::string> notes;
    std::vector<std::string> problems;
  };
  // A tile layer without tiles does not count as a second area; it is only named among those left
  // out. Notes are expected only when the import succeeds: the case of two areas has an object
  // layer too, yet its notes stay empty.
  for (const Case& c : {
           Case{"the area alone", {area}, {}, {}},
           Case{"notes and a picture about it",
                {{"object layer", "notes", {}},
                 area,
                 {"image layer", "sketch", {}},
                 {"group layer", "old", {}},
                 {"tile layer", "empty", {}}},
                {"only the tile layer \"Sub-Area 1\" is the area; left out: the object layer "
                 "\"notes\", the image layer \"sketch\", the group layer \"old\" and the tile "
                 "layer \"empty\""},
                {}},
           Case{"two areas",
                {area, {"object layer", "notes", {}}, TileLayer("copy", area.gids)},
                {},
                {"the tile layers \"Sub-Area 1\" and \"copy\" all hold vellmarch tiles; an area "
                 "is one tile layer: merge them into one, or remove the others"}},
           Case{"no area",
                {{"object layer", "notes", {}}},
                {},
                {"no tile layer of the map holds a vellmarch tile (a tile of "
                 "vellmarch-sub.tsx), so it has no area to import"}},
       }) {
    TiledMap map{c.layers, {sub}, {}};
    TileGrid tiles;
    ProblemList problems;
    std::vector<std::string> notes;
    // A case that lists no problem must succeed, and one that lists any must fail.
    EXPECT_EQ(TilesOfMap(map, AreaKind::kSubArea, tiles, problems, notes), c.problems.empty())
        << c.name;
    EXPECT_EQ(notes, c.notes) << c.name;
    EXPECT_EQ(problems.listed(), c.problems) << c.name;
    if (c.problems.empty()) {
      EXPECT_EQ(tiles.at(50, 50), 'W') << c.name;
    }
  }
}

// Names and values of a map reach a message shortened and with its control bytes shown
// as vellmake shows them.
TEST(AreaTilesTest, ALayerNameIsShownSafely) {
  // ESC ] 0 ; up to BEL is the sequence that sets a terminal's window title, so printing the name
  // raw would change the user's terminal.
  const std::string name = "\x1B]0;owned\x07" + std::string(60, 'x');
  TiledMap map{{{"object layer", name, {}}, TileLayer("a", Gids('G', {}, kSubAreaTileset))},
               {Tileset(1, "vellmarch-sub.tsx", kSubAreaTileset)},
               {}};
  TileGrid tiles;
  ProblemList problems;
  std::vector<std::string> notes;
  ASSERT_TRUE(TilesOfMap(map, AreaKind::kSubArea, tiles, problems, notes));
  ASSERT_EQ(notes.size(), 1u);
  // ESC is shown as an arrow and BEL as a dot. The name is cut after 40 characters: the 10 of the
  // sequence and 30 of the 60 x's, then the ellipsis.
  EXPECT_EQ(notes[0],
            "only the tile layer \"a\" is the area; left out: the object layer \"←]0;owned•" +
                std::string(30, 'x') + "…\"");
}

}  // namespace
}  // namespace vell
