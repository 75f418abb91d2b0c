// velltiled with Tiled itself: Tiled reads the exported maps cell by cell, writes painted
// maps back in its own formats, and the imported level compiles to the painted cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/expected_glyphs.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using nlohmann::json;
using test::ExpectedCell;
using test::LoggedRun;
using test::RunTiled;
using test::RunVelltiled;
using test::ScratchFolder;

struct AreaMap {
  std::string map;  // LEV1-SUB1 ...
  int header_line;  // the line of its DEFSUBMAP or DEFMAP in the example level
  int number;       // 1 to 3, 0 for the main area
  bool main_area;
};
const std::vector<AreaMap> kAreas = {{"LEV1-SUB1", 70, 1, false},
                                     {"LEV1-SUB2", 171, 2, false},
                                     {"LEV1-SUB3", 272, 3, false},
                                     {"LEV1-MAIN", 373, 0, true}};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

class TiledClientTest : public testing::Test {
 protected:
  void SetUp() override {
    if (test::TiledPath().empty())
      GTEST_SKIP()
          << "Tiled is not installed (scripts/deps.sh test installs it: apt-get install tiled)";
    folder_.Write("LEV1.MAP", test::ExampleSource());
    LoggedRun exported = RunVelltiled(folder_.path(), {"export", "lev1"});
    ASSERT_EQ(exported.exit_code, 0) << exported.errors;
    // The glyph of each tile, as Tiled reads the tileset.
    Tiled({"--export-tileset", "json", "vellmarch.tsx", "tileset.json"});
    const json tileset = json::parse(folder_.Read("tileset.json"));
    ASSERT_EQ(tileset["tilecount"], 27);
    ASSERT_EQ(tileset["image"], "vellmarch.png");
    for (const json& tile : tileset["tiles"]) {
      for (const json& property : tile["properties"]) {
        if (property["name"] == "glyph")
          glyphs_[tile["id"].get<int>()] = property["value"].get<std::string>()[0];
      }
    }
    ASSERT_EQ(glyphs_.size(), 27u);
  }

  void Tiled(const std::vector<std::string>& arguments) {
    LoggedRun run = RunTiled(folder_.path(), arguments);
    ASSERT_EQ(run.exit_code, 0) << "tiled: " << run.errors;
  }

  // A map as Tiled reads it, as Tiled's JSON.
  json TiledReading(const std::string& map) {
    Tiled({"--export-map", "json", map, "read.json"});
    return json::parse(folder_.Read("read.json"));
  }

  char GlyphOfGid(uint32_t gid) { return glyphs_.at(static_cast<int>(gid) - 1); }
  uint32_t GidOfGlyph(char glyph) {
    for (const auto& [id, tile] : glyphs_) {
      if (tile == glyph) return static_cast<uint32_t>(id + 1);
    }
    ADD_FAILURE() << "no tile " << glyph;
    return 0;
  }

  ScratchFolder folder_;
  std::map<int, char> glyphs_;
};

TEST_F(TiledClientTest, TiledReadsEveryCellAsTheCompileDoes) {
  const std::vector<std::string> source = Lines(test::ExampleSource());
  for (const AreaMap& area : kAreas) {
    const json map = TiledReading(area.map + ".tmx");
    EXPECT_EQ(map["width"], 100);
    EXPECT_EQ(map["height"], 100);
    EXPECT_EQ(map["orientation"], "orthogonal");
    EXPECT_EQ(map["infinite"], false);
    ASSERT_EQ(map["layers"].size(), 1u);
    EXPECT_EQ(map["layers"][0]["type"], "tilelayer");
    EXPECT_EQ(map["tilesets"], json::parse(R"([{"firstgid": 1, "source": "vellmarch.tsx"}])"));
    const json& data = map["layers"][0]["data"];
    ASSERT_EQ(data.size(), 10000u) << area.map;
    for (int row = 1; row <= 100; ++row) {
      const std::string& line = source[static_cast<size_t>(area.header_line + row - 1)];
      for (int column = 1; column <= 100; ++column) {
        const char tile = GlyphOfGid(data[static_cast<size_t>((row - 1) * 100 + column - 1)]);
        const auto byte = static_cast<unsigned char>(line[static_cast<size_t>(column - 1)]);
        ASSERT_EQ(ExpectedCell(static_cast<unsigned char>(tile), area.main_area),
                  ExpectedCell(byte, area.main_area))
            << area.map << " row " << row << ", column " << column << ": tile " << tile;
      }
    }
  }
}

TEST_F(TiledClientTest, MapsTiledWritesBackCompileToThePaintedCells) {
  struct Paint {
    int row, column;
    char glyph;
    int kind, detail;  // the cell it gives
  };
  // Each area painted, then saved by Tiled in another layer format.
  struct Edit {
    AreaMap area;
    std::vector<Paint> paint;
    std::string encoding, compression;  // how the layer data is handed to Tiled
    std::string saved_as;               // what Tiled writes: tmx, or tmj with the tileset embedded
  };
  const std::vector<Edit> edits = {
      {kAreas[0], {{1, 1, '$', 2, 3}, {1, 2, '1', 6, 1}}, "base64", "", "tmx"},
      {kAreas[1], {{5, 50, '<', 9, 0}}, "base64", "zlib", "tmx"},
      {kAreas[2], {{100, 100, 'X', 10, 1}, {99, 7, ')', 15, 0}}, "base64", "gzip", "tmj"},
      {kAreas[3],
       {{26, 10, 'W', 1, 0}, {26, 11, 'B', 8, 2}, {50, 50, '7', 6, 7}},
       "csv",
       "",
       "tmx"},
  };
  for (const Edit& edit : edits) {
    json map = TiledReading(edit.area.map + ".tmx");
    std::vector<uint32_t> gids = map["layers"][0]["data"].get<std::vector<uint32_t>>();
    for (const Paint& paint : edit.paint)
      gids[static_cast<size_t>((paint.row - 1) * 100 + paint.column - 1)] = GidOfGlyph(paint.glyph);
    json& layer = map["layers"][0];
    if (edit.encoding == "csv") {
      layer["data"] = gids;
    } else {
      const std::string bytes = test::GidBytes(gids);
      layer["encoding"] = "base64";
      layer["compression"] = edit.compression;
      layer["data"] = test::Base64(edit.compression == "zlib"   ? test::Zlib(bytes)
                                   : edit.compression == "gzip" ? test::Gzip(bytes)
                                                                : bytes);
    }
    folder_.Write("painted.json", map.dump(1));
    std::filesystem::remove(folder_ / (edit.area.map + ".tmx"));
    if (edit.saved_as == "tmx") {
      Tiled({"--export-map", "tmx", "painted.json", edit.area.map + ".tmx"});
      const std::string saved = folder_.Read(edit.area.map + ".tmx");
      // Tiled's own encoding of the data, not ours.
      const std::string data =
          edit.encoding == "csv" ? "<data encoding=\"csv\">"
          : edit.compression.empty()
              ? "<data encoding=\"base64\">"
              : "<data encoding=\"base64\" compression=\"" + edit.compression + "\">";
      EXPECT_NE(saved.find(data), std::string::npos) << edit.area.map << saved.substr(0, 600);
      EXPECT_NE(saved.find("tiledversion=\"1."), std::string::npos) << edit.area.map;
    } else {
      Tiled({"--export-map", "json", "--embed-tilesets", "painted.json", edit.area.map + ".tmj"});
      const json saved = json::parse(folder_.Read(edit.area.map + ".tmj"));
      EXPECT_EQ(saved["layers"][0]["compression"], edit.compression);
      EXPECT_FALSE(saved["tilesets"][0].contains("source")) << "the tileset is embedded";
      EXPECT_EQ(saved["tilesets"][0]["tiles"].size(), 27u);
    }
  }

  LoggedRun imported = RunVelltiled(folder_.path(), {"import", "lev1"});
  ASSERT_EQ(imported.exit_code, 0) << imported.errors;
  EXPECT_EQ(imported.output,
            "LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of LEV1.MAP: 1 row changed\n"
            "LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP: 1 row changed\n"
            "LEV1-SUB3.tmj: Sub-Area 3, lines 273 to 372 of LEV1.MAP: 2 rows changed\n"
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 2 rows changed\n"
            "Wrote LEV1.MAP\n");

  // Every line of the map source is as it was, but for the painted cells.
  std::vector<std::string> expected = Lines(test::ExampleSource());
  for (const Edit& edit : edits) {
    for (const Paint& paint : edit.paint) {
      expected[static_cast<size_t>(edit.area.header_line + paint.row - 1)]
              [static_cast<size_t>(paint.column - 1)] = paint.glyph;
    }
  }
  EXPECT_EQ(Lines(folder_.Read("LEV1.MAP")), expected);
  EXPECT_TRUE(folder_.Read("LEV1.MAP").ends_with("\r\n"));

  // The built vellmake compiles the painted cells; every other cell is what the example
  // level gives.
  ScratchFolder original;
  original.Write("LEV1.MAP", test::ExampleSource());
  ASSERT_EQ(test::RunLogged({"lev1"}, original.path()).exit_code, 0);
  LoggedRun compiled = test::RunLogged({"lev1"}, folder_.path());
  ASSERT_EQ(compiled.exit_code, 0) << compiled.output;
  std::string sub = original.Read("LEV1.SUB"), main = original.Read("LEV1.MOD");
  for (const Edit& edit : edits) {
    std::string& record = edit.area.main_area ? main : sub;
    const size_t start = static_cast<size_t>(std::max(edit.area.number - 1, 0)) * 20000;
    for (const Paint& paint : edit.paint) {
      record.replace(start + static_cast<size_t>((paint.row - 1) * 200 + (paint.column - 1) * 2), 2,
                     test::Cell(paint.kind, paint.detail));
    }
  }
  EXPECT_EQ(folder_.Read("LEV1.SUB"), sub);
  EXPECT_EQ(folder_.Read("LEV1.MOD"), main);
  EXPECT_EQ(test::CellBytes(folder_.Read("LEV1.MOD"), 26, 11), test::Cell(8, 2));
}

}  // namespace
}  // namespace vell
