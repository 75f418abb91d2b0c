// The three-way import over generated levels: whatever a level holds, whatever cells a
// text editor changes in its map source after the export, and whatever other cells are
// painted in its maps, one import gives the map source with every edit of both: each
// painted cell gives the painted cell, each edited byte stays as the editor left it, and
// every other byte of the map source is as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "area/glyph_table.h"
#include "merge/cell_merge.h"
#include "reading/outline_keeper.h"
#include "support/scratch.h"
#include "tiled/commands.h"
#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

using test::ScratchFolder;

// The bytes a designer's grid row holds: glyphs of every kind, in either case, blanks and
// a few that give grass.
constexpr std::string_view kGridBytes = "WwGg $MmDdFf123456789#AaBbCc<XxYyZz!@)(0.~\xB0";

struct Cell {
  size_t block;  // index into the level's grid blocks
  int row;
  int column;
  bool operator<(const Cell& other) const {
    return std::tie(block, row, column) < std::tie(other.block, other.row, other.column);
  }
};

struct Level {
  std::string source;
  std::vector<int> areas;  // of each grid block: 0 the main area, 1 to 3 a sub-area
};

Level GenerateLevel(std::mt19937& random) {
  auto pick = [&](size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
  };
  const std::string end = pick(2) ? "\r\n" : "\n";
  Level level;
  level.source = "DEFCITY 3" + end + "NAME" + end + "Vell" + end + "ENDDEF" + end;
  std::vector<int> sub_areas = {1, 2, 3};
  std::shuffle(sub_areas.begin(), sub_areas.end(), random);
  sub_areas.resize(pick(4));
  for (int area : sub_areas) level.areas.push_back(area);
  level.areas.push_back(0);
  for (int area : level.areas) {
    level.source += (area == 0 ? "DEFMAP" : "DEFSUBMAP " + std::to_string(area)) + end;
    for (int row = 0; row < 100; ++row) {
      // Mostly full rows; some short, some longer, with notes past column 100.
      const size_t length = pick(5) == 0 ? pick(101) : 100;
      std::string line;
      for (size_t i = 0; i < length; ++i) line += kGridBytes[pick(kGridBytes.size())];
      if (length == 100 && pick(8) == 0) line += "; a note";
      level.source += line + end;
    }
  }
  level.source += "HALT" + end + "notes after the level" + end;
  return level;
}

std::string LineText(const std::string& source, const SourceLine& line) {
  return source.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
}

TEST(ThreeWayImportTest, EditsOfBothSidesOfDifferentCellsAreAllKept) {
  std::mt19937 random(20251224);
  auto pick = [&](size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("level " + std::to_string(round));
    const Level level = GenerateLevel(random);
    ScratchFolder folder;
    folder.Write("LEV1.MAP", level.source);
    const std::string name = (folder / "lev1").string();
    std::ostringstream out, errors;
    ASSERT_EQ(ExportAreas(name, {}, out, errors), kExitDone) << errors.str();

    const std::vector<GridBlock> blocks = ReadOutline(level.source).grids;
    ASSERT_EQ(blocks.size(), level.areas.size());
    // The text edits: cells each given another byte that gives another cell.
    std::set<Cell> edited, painted;
    std::vector<std::string> lines;  // the grid rows, as edited
    std::string source = level.source;
    std::vector<std::pair<size_t, char>> edits;  // offset in the map source, byte
    for (int i = static_cast<int>(pick(60)); i > 0; --i) {
      const Cell cell{pick(blocks.size()), static_cast<int>(pick(100)) + 1,
                      static_cast<int>(pick(100)) + 1};
      const GridBlock& block = blocks[cell.block];
      const SourceLine& line = block.rows[static_cast<size_t>(cell.row - 1)];
      if (cell.column > line.length || edited.contains(cell)) continue;
      const char byte = kGridBytes[pick(kGridBytes.size())];
      if (LookUpGlyph(static_cast<unsigned char>(byte), block.kind).cell ==
          block.CellAt(cell.row, cell.column)) {
        continue;
      }
      edited.insert(cell);
      edits.push_back({static_cast<size_t>(line.start + cell.column - 1), byte});
    }
    for (const auto& [at, byte] : edits) source[at] = byte;
    folder.Write("LEV1.MAP", source);

    // The paints: other cells, each given a tile of another cell.
    std::vector<std::string> maps(blocks.size());
    std::vector<std::vector<uint32_t>> gids(blocks.size());
    const TilesetLoader tilesets =
        test::TilesetsFrom({{kMainAreaTileset.file, TilesetXml(kMainAreaTileset)},
                            {kSubAreaTileset.file, TilesetXml(kSubAreaTileset)}});
    for (size_t b = 0; b < blocks.size(); ++b) {
      const int area = level.areas[b];
      maps[b] = area == 0 ? "LEV1-MAIN.tmx" : "LEV1-SUB" + std::to_string(area) + ".tmx";
      TiledMap map;
      std::string error;
      ASSERT_TRUE(ReadTmxMap(folder.Read(maps[b]), tilesets, map, error)) << error;
      gids[b] = map.layers.at(0).gids;
    }
    std::map<Cell, char> tiles;
    for (int i = static_cast<int>(pick(60)); i > 0; --i) {
      const Cell cell{pick(blocks.size()), static_cast<int>(pick(100)) + 1,
                      static_cast<int>(pick(100)) + 1};
      if (edited.contains(cell) || painted.contains(cell)) continue;
      const GridBlock& block = blocks[cell.block];
      const VellmarchTileset& tileset = TilesetOf(block.kind);
      const char tile = tileset.glyphs[pick(tileset.glyphs.size())];
      if (LookUpGlyph(static_cast<unsigned char>(tile), block.kind).cell ==
          block.CellAt(cell.row, cell.column)) {
        continue;
      }
      painted.insert(cell);
      tiles[cell] = tile;
      gids[cell.block][static_cast<size_t>((cell.row - 1) * 100 + cell.column - 1)] =
          static_cast<uint32_t>(TileIdOf(tileset, tile) + 1);
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
      std::string map = folder.Read(maps[b]);
      const std::string open = "<data encoding=\"csv\">\n";
      const size_t start = map.find(open) + open.size();
      std::string csv;
      for (size_t i = 0; i < 10000; ++i)
        csv += std::to_string(gids[b][i]) + (i < 9999 ? "," : "\n");
      map.replace(start, map.find("</data>") - start, csv);
      folder.Write(maps[b], map);
    }

    std::ostringstream imported, import_errors;
    ASSERT_EQ(ImportAreas(name, std::nullopt, {}, imported, import_errors), kExitDone)
        << import_errors.str();
    const std::string result = folder.Read("LEV1.MAP");

    // Every cell as the side that changed it made it.
    const std::vector<GridBlock> now = ReadOutline(result).grids;
    ASSERT_EQ(now.size(), blocks.size());
    const std::vector<GridBlock> wanted = ReadOutline(source).grids;
    for (size_t b = 0; b < blocks.size(); ++b) {
      for (int row = 1; row <= 100; ++row) {
        bool row_painted = false;
        for (int column = 1; column <= 100; ++column) {
          const Cell cell{b, row, column};
          const MapCell expected =
              painted.contains(cell)
                  ? LookUpGlyph(static_cast<unsigned char>(tiles[cell]), blocks[b].kind).cell
                  : wanted[b].CellAt(row, column);
          ASSERT_EQ(now[b].CellAt(row, column), expected)
              << "block " << b << ", row " << row << ", column " << column
              << (painted.contains(cell)  ? " (painted)"
                  : edited.contains(cell) ? " (edited)"
                                          : "");
          row_painted = row_painted || painted.contains(cell);
        }
        // A row without a paint keeps the editor's bytes, every one of them.
        const size_t index = static_cast<size_t>(row - 1);
        if (!row_painted) {
          ASSERT_EQ(LineText(result, now[b].rows[index]), LineText(source, wanted[b].rows[index]))
              << "block " << b << ", row " << row;
        }
      }
    }
    // An edited byte stays as the editor wrote it, also in a painted row.
    for (const Cell& cell : edited) {
      const SourceLine& line = now[cell.block].rows[static_cast<size_t>(cell.row - 1)];
      const SourceLine& before = wanted[cell.block].rows[static_cast<size_t>(cell.row - 1)];
      ASSERT_EQ(result[static_cast<size_t>(line.start + cell.column - 1)],
                source[static_cast<size_t>(before.start + cell.column - 1)]);
    }
    // Outside the grids nothing changed.
    EXPECT_EQ(result.substr(0, static_cast<size_t>(now[0].header.start)),
              source.substr(0, static_cast<size_t>(wanted[0].header.start)));
    EXPECT_EQ(result.substr(static_cast<size_t>(now.back().rows.back().end)),
              source.substr(static_cast<size_t>(wanted.back().rows.back().end)));

    // And a second import finds nothing more to do.
    std::ostringstream again, again_errors;
    ASSERT_EQ(ImportAreas(name, std::nullopt, {}, again, again_errors), kExitDone)
        << again_errors.str();
    EXPECT_TRUE(again.str().ends_with("LEV1.MAP is unchanged\n")) << again.str();
    EXPECT_EQ(folder.Read("LEV1.MAP"), result);
  }
}

}  // namespace
}  // namespace vell
