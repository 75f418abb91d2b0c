// velltiled with Tiled itself: Tiled reads the exported maps cell by cell, both tilesets
// and the world; maps that Tiled paints and saves (TMX and JSON, with a layer of notes
// added) import with every edit kept; the extension, run by Tiled on each save, imports
// the map and shows the problems of its area, each selecting its cell.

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
#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using nlohmann::json;
using test::ExpectedCell;
using test::LoggedRun;
using test::RenameInWorld;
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

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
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
    // The glyph of each tile, as Tiled reads each tileset.
    for (const VellmarchTileset* tileset : {&kMainAreaTileset, &kSubAreaTileset}) {
      Tiled({"--export-tileset", "json", tileset->file, "tileset.json"});
      tilesets_[tileset->file] = json::parse(folder_.Read("tileset.json"));
      for (const json& tile : tilesets_[tileset->file]["tiles"]) {
        for (const json& property : tile["properties"]) {
          if (property["name"] == "glyph")
            glyphs_[tileset->file][tile["id"].get<int>()] = property["value"].get<std::string>()[0];
        }
      }
    }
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

  static const char* TilesetFile(const AreaMap& area) {
    return area.main_area ? kMainAreaTileset.file : kSubAreaTileset.file;
  }
  char GlyphOfGid(const AreaMap& area, uint32_t gid) {
    return glyphs_.at(TilesetFile(area)).at(static_cast<int>(gid) - 1);
  }
  uint32_t GidOfGlyph(const AreaMap& area, char glyph) {
    for (const auto& [id, tile] : glyphs_.at(TilesetFile(area))) {
      if (tile == glyph) return static_cast<uint32_t>(id + 1);
    }
    ADD_FAILURE() << "no tile " << glyph;
    return 0;
  }

  // Runs Tiled with `script` (and, when asked, the extension velltiled.js): the script
  // gets a function `report(name, value)`, whose values it finds in the JSON object the
  // test returns, and `tileOf(map, glyph)`; Tiled ends after it.
  json TiledScript(const std::string& script, bool with_extension) {
    const std::string results = (folder_ / "results.json").string();
    const std::string driver =
        "Qt.callLater(function () {\n"
        "  var results = {};\n"
        // What Tiled's objects hold now, not a reference to what they will hold.
        "  function report(name, value) { results[name] = JSON.parse(JSON.stringify(value)); }\n"
        "  function tileOf(map, glyph) {\n"
        "    var tileset = map.tilesets[0];\n"
        "    for (var id = 0; id < tileset.tileCount; ++id)\n"
        "      if (tileset.tile(id).property('glyph') == glyph) return tileset.tile(id);\n"
        "    throw new Error('no tile ' + glyph);\n"
        "  }\n"
        "  try {\n" +
        script +
        "\n  } catch (error) { results.error = String(error) + ' ' + error.stack; }\n"
        "  var file = new TextFile(" +
        json(results).dump() +
        ", TextFile.WriteOnly);\n"
        "  file.write(JSON.stringify(results));\n"
        "  file.commit();\n"
        "  Qt.callLater(function () { tiled.trigger('Quit'); });\n"
        "});\n";
    std::vector<std::pair<std::string, std::string>> scripts = {{"test-driver.js", driver}};
    if (with_extension) {
      scripts.emplace_back("velltiled.js", test::ReadFile(std::filesystem::path(VELL_SOURCE_DIR) /
                                                          "editors" / "tiled" / "velltiled.js"));
    }
    LoggedRun run = test::RunTiledWithScripts(folder_.path(), scripts);
    EXPECT_EQ(run.exit_code, 0) << "tiled: " << run.errors;
    if (!folder_.Exists("results.json")) {
      ADD_FAILURE() << "the script reported nothing: " << run.errors;
      return json::object();
    }
    json reported = json::parse(folder_.Read("results.json"));
    EXPECT_FALSE(reported.contains("error")) << reported["error"];
    return reported;
  }

  ScratchFolder folder_;
  std::map<std::string, json> tilesets_;
  std::map<std::string, std::map<int, char>> glyphs_;
};

// Each kind of area's tileset as Tiled reads it: one tile for each cell that kind of area
// holds, in the order of the tileset's glyphs, with its kind and detail.
TEST_F(TiledClientTest, TiledReadsBothTilesets) {
  for (const VellmarchTileset* tileset : {&kMainAreaTileset, &kSubAreaTileset}) {
    SCOPED_TRACE(tileset->file);
    const bool main_area = tileset == &kMainAreaTileset;
    const json& read = tilesets_.at(tileset->file);
    EXPECT_EQ(read["name"], tileset->name);
    EXPECT_EQ(read["tilecount"], tileset->tile_count());
    EXPECT_EQ(read["columns"], tileset->columns);
    EXPECT_EQ(read["image"], tileset->image_file);
    EXPECT_EQ(read["imagewidth"], tileset->columns * 32);
    EXPECT_EQ(read["imageheight"], tileset->rows() * 32);
    std::string glyphs;
    for (const auto& [id, glyph] : glyphs_.at(tileset->file)) glyphs += glyph;
    EXPECT_EQ(glyphs, main_area ? "WGMDF123456789#ABCXYZ!@)(" : "WG$MDF123456789#<XYZ!@)(");
    for (const json& tile : read["tiles"]) {
      std::map<std::string, json> properties;
      for (const json& property : tile["properties"])
        properties[property["name"]] = property["value"];
      const char glyph = properties["glyph"].get<std::string>()[0];
      const std::pair<int, int> cell = ExpectedCell(static_cast<unsigned char>(glyph), main_area);
      EXPECT_EQ(properties["kind"], cell.first) << glyph;
      EXPECT_EQ(properties["detail"], cell.second) << glyph;
    }
    // Tiled finds the picture and reads it at its size.
    const test::Picture picture = test::ReadPng(folder_.Read(tileset->image_file));
    EXPECT_EQ(picture.width, tileset->columns * 32);
    EXPECT_EQ(picture.height, tileset->rows() * 32);
  }
}

TEST_F(TiledClientTest, TiledReadsEveryCellAsTheCompileDoes) {
  const std::vector<std::string> source = Lines(test::ExampleSource());
  for (const AreaMap& area : kAreas) {
    SCOPED_TRACE(area.map);
    const json map = TiledReading(area.map + ".tmx");
    EXPECT_EQ(map["width"], 100);
    EXPECT_EQ(map["height"], 100);
    EXPECT_EQ(map["orientation"], "orthogonal");
    EXPECT_EQ(map["infinite"], false);
    ASSERT_EQ(map["layers"].size(), 1u);
    EXPECT_EQ(map["layers"][0]["type"], "tilelayer");
    EXPECT_EQ(map["tilesets"], json::array({{{"firstgid", 1}, {"source", TilesetFile(area)}}}));
    // Tiled keeps the record of the export among the map's properties.
    ASSERT_EQ(map["properties"].size(), 1u);
    EXPECT_EQ(map["properties"][0]["name"], "velltiled-base");
    EXPECT_EQ(map["properties"][0]["type"], "string");
    const json& data = map["layers"][0]["data"];
    ASSERT_EQ(data.size(), 10000u);
    for (int row = 1; row <= 100; ++row) {
      const std::string& line = source[static_cast<size_t>(area.header_line + row - 1)];
      for (int column = 1; column <= 100; ++column) {
        const char tile = GlyphOfGid(area, data[static_cast<size_t>((row - 1) * 100 + column - 1)]);
        const auto byte = static_cast<unsigned char>(line[static_cast<size_t>(column - 1)]);
        ASSERT_EQ(ExpectedCell(static_cast<unsigned char>(tile), area.main_area),
                  ExpectedCell(byte, area.main_area))
            << "row " << row << ", column " << column << ": tile " << tile;
      }
    }
  }
}

// Tiled's own renderer draws the world LEV1.world as the four maps side by side, each
// exactly as it draws the map alone, two tiles apart.
TEST_F(TiledClientTest, TheWorldShowsTheFourMapsSideBySide) {
  if (test::TmxRasterizerPath().empty())
    GTEST_SKIP() << "tmxrasterizer (Debian's tiled) is missing";
  const std::vector<std::string> scale = {"--scale", "0.125", "--no-smoothing"};
  auto render = [&](const std::string& file) {
    std::vector<std::string> arguments = scale;
    arguments.push_back(file);
    arguments.push_back("render.png");
    LoggedRun run = test::RunTmxRasterizer(folder_.path(), arguments);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    return test::ReadPng(folder_.Read("render.png"));
  };
  const test::Picture world = render("LEV1.world");
  ASSERT_EQ(world.width, 4 * 400 + 3 * 8);
  ASSERT_EQ(world.height, 400);
  const std::vector<std::string> order = {"LEV1-MAIN", "LEV1-SUB1", "LEV1-SUB2", "LEV1-SUB3"};
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const test::Picture map = render(order[i] + ".tmx");
    ASSERT_EQ(map.width, 400);
    ASSERT_EQ(map.height, 400);
    const int left = static_cast<int>(i) * 408;
    int differing = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) differing += world.At(left + x, y) != map.At(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(map.At(0, 0)[3], 255) << "the map is drawn opaque";
    if (i > 0) {
      for (int y = 0; y < 400; y += 50)
        EXPECT_EQ(world.At(left - 4, y)[3], 0) << "the space between";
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
    for (const Paint& paint : edit.paint) {
      gids[static_cast<size_t>((paint.row - 1) * 100 + paint.column - 1)] =
          GidOfGlyph(edit.area, paint.glyph);
    }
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
      EXPECT_EQ(saved["tilesets"][0]["tiles"].size(), 24u);
    }
  }
  // The world names LEV1-SUB3.tmx, which Tiled saved again as LEV1-SUB3.tmj.
  RenameInWorld(folder_.path(), "LEV1-SUB3.tmx", "LEV1-SUB3.tmj");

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

// Tiled paints two maps and adds a layer of notes to each: the main area saved as TMX, as
// Ctrl+S saves it, sub-area 2 saved as JSON. Meanwhile the map source was edited in a text
// editor, in another row of the main area. Import keeps every edit; a cell then edited in
// the map source too is a conflict that leaves every file as it was.
TEST_F(TiledClientTest, MapsPaintedAndSavedInTiledKeepTheTextEdits) {
  std::vector<std::string> lines = Lines(test::ExampleSource());
  lines[373 + 5 - 1].replace(19, 3, "MMM");  // main area, row 5, columns 20 to 22
  folder_.Write("LEV1.MAP", Joined(lines));
  const json reported =
      TiledScript("  var main = tiled.open(" + json((folder_ / "LEV1-MAIN.tmx").string()).dump() +
                      ");\n"
                      "  var edit = main.layerAt(0).edit();\n"
                      "  edit.setTile(29, 9, tileOf(main, 'D'));\n"  // row 10, column 30
                      "  edit.setTile(30, 9, tileOf(main, 'A'));\n"  // row 10, column 31
                      "  edit.apply();\n"
                      "  var notes = new ObjectGroup('notes');\n"
                      "  main.addLayer(notes);\n"
                      "  var note = new MapObject('a bridge here?');\n"
                      "  note.x = 320; note.y = 288;\n"
                      "  notes.addObject(note);\n"
                      "  tiled.trigger('Save');\n"
                      "  report('main saved', !main.modified);\n"
                      "  var sub = tiled.open(" +
                      json((folder_ / "LEV1-SUB2.tmx").string()).dump() +
                      ");\n"
                      "  var subEdit = sub.layerAt(0).edit();\n"
                      "  subEdit.setTile(0, 99, tileOf(sub, '$'));\n"  // row 100, column 1
                      "  subEdit.apply();\n"
                      "  sub.addLayer(new ObjectGroup('notes'));\n"
                      "  report('json', tiled.mapFormat('json').write(sub, " +
                      json((folder_ / "LEV1-SUB2.tmj").string()).dump() +
                      ") || 'written');\n"
                      "  tiled.close(sub);\n",
                  false);
  EXPECT_EQ(reported["main saved"], true);
  EXPECT_EQ(reported["json"], "written");
  // Tiled wrote both maps with their notes, and kept the record of each.
  const std::string tmx = folder_.Read("LEV1-MAIN.tmx");
  EXPECT_NE(tmx.find("<objectgroup"), std::string::npos);
  EXPECT_NE(tmx.find("name=\"velltiled-base\""), std::string::npos);
  const json tmj = json::parse(folder_.Read("LEV1-SUB2.tmj"));
  EXPECT_EQ(tmj["layers"].size(), 2u);
  EXPECT_EQ(tmj["properties"][0]["name"], "velltiled-base");
  // Sub-area 2 is now the JSON map: the world names it so.
  std::filesystem::remove(folder_ / "LEV1-SUB2.tmx");
  RenameInWorld(folder_.path(), "LEV1-SUB2.tmx", "LEV1-SUB2.tmj");

  LoggedRun imported = RunVelltiled(folder_.path(), {"import", "lev1"});
  ASSERT_EQ(imported.exit_code, 0) << imported.errors;
  EXPECT_EQ(imported.output,
            "LEV1-SUB2.tmj: note: only the tile layer \"Sub-Area 2\" is the area; left out: the "
            "object layer \"notes\"\n"
            "LEV1-MAIN.tmx: note: only the tile layer \"Main-Area\" is the area; left out: the "
            "object layer \"notes\"\n"
            "LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of LEV1.MAP: no change\n"
            "LEV1-SUB2.tmj: Sub-Area 2, lines 172 to 271 of LEV1.MAP: 1 row changed\n"
            "LEV1-SUB3.tmx: Sub-Area 3, lines 273 to 372 of LEV1.MAP: no change\n"
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 1 row changed; LEV1.MAP's "
            "own changes to 3 cells are kept\n"
            "Wrote LEV1.MAP\n");
  std::vector<std::string> expected = lines;
  expected[373 + 10 - 1].replace(29, 2, "DA");
  expected[171 + 100 - 1][0] = '$';
  EXPECT_EQ(Lines(folder_.Read("LEV1.MAP")), expected);

  // The painted "D" edited in the map source too, into forest: a conflict.
  expected[373 + 10 - 1][29] = 'F';
  folder_.Write("LEV1.MAP", Joined(expected));
  Tiled({"--export-map", "json", "LEV1-MAIN.tmx", "main.json"});  // as Tiled reads it now
  json main = json::parse(folder_.Read("main.json"));
  for (json& layer : main["layers"]) {
    if (layer["type"] == "tilelayer") layer["data"][9 * 100 + 29] = GidOfGlyph(kAreas[3], 'W');
  }
  folder_.Write("main.json", main.dump());
  Tiled({"--export-map", "tmx", "main.json", "LEV1-MAIN.tmx"});
  std::map<std::string, std::string> before;
  for (const char* file : {"LEV1.MAP", "LEV1-MAIN.tmx", "LEV1-SUB2.tmj", "LEV1.world"})
    before[file] = folder_.Read(file);
  LoggedRun conflict = RunVelltiled(folder_.path(), {"import", "lev1"});
  EXPECT_EQ(conflict.exit_code, 1);
  EXPECT_EQ(conflict.output, "");
  EXPECT_TRUE(conflict.errors.starts_with(
      "velltiled: LEV1-MAIN.tmx: row 10, column 30 (x 29, y 9 in Tiled): changed both in "
      "LEV1.MAP and in the map: \"D\" when they last agreed, \"F\" in LEV1.MAP now, \"W\" in the "
      "map\n"
      "velltiled: LEV1.MAP is left as it was: 1 cell was changed both in LEV1.MAP and in a map"))
      << conflict.errors;
  for (const auto& [file, bytes] : before) EXPECT_EQ(folder_.Read(file), bytes) << file;
}

// The extension velltiled.js, run by Tiled: each save of an area's map imports it and
// checks the level; each problem of that area is listed, and going to it selects its cell.
TEST_F(TiledClientTest, TheExtensionImportsOnSaveAndSelectsEachProblemsCell) {
  const std::string map = json((folder_ / "LEV1-MAIN.tmx").string()).dump();
  const json reported = TiledScript(
      "  var main = tiled.open(" + map +
          ");\n"
          "  var edit = main.layerAt(0).edit();\n"
          "  edit.setTile(5, 5, null);\n"  // an empty cell: import refuses the map
          "  edit.apply();\n"
          "  tiled.trigger('Save');\n"
          "  report('refused', velltiled.problems());\n"
          "  tiled.trigger('VelltiledNextProblem');\n"
          "  report('selected at the empty cell', tiled.activeAsset.selectedArea.boundingRect);\n"
          "  main.selectedArea.set(Qt.rect(0, 0, 0, 0));\n"  // a selection holds painting to it
          "  var fixed = main.layerAt(0).edit();\n"
          "  fixed.setTile(5, 5, tileOf(main, 'G'));\n"
          "  fixed.setTile(40, 30, tileOf(main, '7'));\n"  // a city this level does not define
          "  fixed.apply();\n"
          "  tiled.trigger('Save');\n"
          "  report('checked', velltiled.problems());\n"
          "  main.selectedArea.set(Qt.rect(0, 0, 0, 0));\n"
          "  tiled.trigger('VelltiledNextProblem');\n"
          "  report('selected at the city', tiled.activeAsset.selectedArea.boundingRect);\n"
          "  report('current layer', tiled.activeAsset.currentLayer.name);\n",
      true);
  const std::string file = (folder_ / "LEV1-MAIN.tmx").string();
  EXPECT_EQ(reported["refused"],
            json::array({{{"severity", "error"},
                          {"text",
                           "LEV1-MAIN.tmx: row 6, column 6 (x 5, y 5 in Tiled): the cell is "
                           "empty; every cell of an area needs a tile"},
                          {"fileName", file},
                          {"x", 5},
                          {"y", 5}}}));
  EXPECT_EQ(reported["selected at the empty cell"]["x"], 5);
  EXPECT_EQ(reported["selected at the empty cell"]["y"], 5);
  EXPECT_EQ(reported["selected at the empty cell"]["width"], 1);
  EXPECT_EQ(reported["checked"],
            json::array({{{"severity", "warning"},
                          {"text",
                           "LEV1.MAP:404:41: city 7 is placed here, but this map source defines "
                           "no city 7 [undefined-city]"},
                          {"fileName", file},
                          {"x", 40},
                          {"y", 30}}}));
  EXPECT_EQ(reported["selected at the city"]["x"], 40);
  EXPECT_EQ(reported["selected at the city"]["y"], 30);
  EXPECT_EQ(reported["selected at the city"]["height"], 1);
  EXPECT_EQ(reported["current layer"], "Main-Area");
  // The save was imported: the map source holds the city, and grass where the cell was
  // empty, as it always was.
  std::vector<std::string> expected = Lines(test::ExampleSource());
  expected[373 + 31 - 1][40] = '7';
  expected[373 + 6 - 1][5] = 'G';
  EXPECT_EQ(Lines(folder_.Read("LEV1.MAP")), expected);
}

}  // namespace
}  // namespace vell
