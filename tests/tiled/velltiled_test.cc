// The built velltiled, as a level designer runs it: the command line, export and import,
// round trips, and broken maps that must leave the map source as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "support/small_disk.h"
#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

using test::Base64;
using test::GidBytes;
using test::Gids;
using test::LoggedRun;
using test::RunVelltiled;
using test::ScratchFolder;
using test::TmxWithData;
using test::TmxWithGids;
using test::Zlib;

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The global tile ids of an exported map, read back.
std::vector<uint32_t> GidsOf(const ScratchFolder& folder, const std::string& map) {
  TiledMap read;
  std::string error;
  auto tileset = [](const std::string&, std::string& bytes, std::string&) {
    bytes = TilesetXml();
    return true;
  };
  EXPECT_TRUE(ReadTmxMap(folder.Read(map), tileset, read, error)) << map << ": " << error;
  return read.gids;
}

uint32_t Gid(char glyph) { return static_cast<uint32_t>(TileIdOfGlyph(glyph) + 1); }

// Line `number` (from 1) of `text`, without its CR LF.
std::string LineOf(const std::string& text, int number) {
  size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

TEST(VelltiledTest, HelpAndVersion) {
  ScratchFolder folder;
  LoggedRun help = RunVelltiled(folder.path(), {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: velltiled export [OPTION]... LEVEL\n"))
      << help.output;
  EXPECT_NE(help.output.find("  -n, --dry-run    import: show the rows that would change"),
            std::string::npos);
  LoggedRun version = RunVelltiled(folder.path(), {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "velltiled 1.00\n");
}

TEST(VelltiledTest, AWrongCommandLineExitsWithTwo) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : {
           Case{{}, "export or import?"},
           Case{{"paint", "lev1"}, "'paint' is no command: export or import"},
           Case{{"export"}, "which level?"},
           Case{{"import", ""}, "which level?"},
           Case{{"export", "lev1", "lev2"}, "one level at a time"},
           Case{{"--bogus", "export", "lev1"}, "unknown option --bogus"},
           Case{{"export", "-q", "lev1"}, "unknown option -q"},
           Case{{"export", "--area", "4", "lev1"}, "--area wants main, 1, 2 or 3, not '4'"},
           Case{{"export", "lev1", "--area"}, "--area wants main, 1, 2 or 3"},
           Case{{"export", "--dry-run", "lev1"}, "--dry-run is for import"},
           Case{{"import", "--force", "lev1"}, "--force is for export"},
           Case{{"import", "--area", "1", "LEV1-SUB2.tmx"},
                "--area 1 and the map LEV1-SUB2.tmx name different areas"},
       }) {
    LoggedRun run = RunVelltiled(folder.path(), c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.message;
    EXPECT_EQ(run.errors,
              "velltiled: " + c.message + "\nTry 'velltiled --help' for more information.\n");
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"LEV1.MAP"});
}

TEST(VelltiledTest, ExportWritesAMapOfEachAreaBesideTheMapSource) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "levels");
  folder.Write("levels/lev1.map", test::ExampleSource());  // found as vellmake finds it
  LoggedRun run = RunVelltiled(folder.path(), {"export", "levels/lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output,
            "Wrote levels/LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of levels/lev1.map\n"
            "Wrote levels/LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of levels/lev1.map\n"
            "Wrote levels/LEV1-SUB3.tmx: Sub-Area 3, lines 273 to 372 of levels/lev1.map\n"
            "Wrote levels/LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of levels/lev1.map\n"
            "Wrote levels/vellmarch.tsx and levels/vellmarch.png: the tileset\n");
  EXPECT_EQ(
      Names(folder / "levels"),
      (std::vector<std::string>{"LEV1-MAIN.tmx", "LEV1-SUB1.tmx", "LEV1-SUB2.tmx", "LEV1-SUB3.tmx",
                                "lev1.map", "vellmarch.png", "vellmarch.tsx"}));
  EXPECT_EQ(folder.Read("levels/vellmarch.tsx"), TilesetXml());
  // Row 26 of the main area starts with six cells of water, then grass.
  const std::vector<uint32_t> main = GidsOf(folder, "levels/LEV1-MAIN.tmx");
  ASSERT_EQ(main.size(), 10000u);
  EXPECT_EQ(main[25 * 100 + 5], Gid('W'));
  EXPECT_EQ(main[25 * 100 + 6], Gid('G'));
  EXPECT_EQ(folder.Read("levels/lev1.map"), test::ExampleSource());
}

TEST(VelltiledTest, AnExistingMapIsReplacedOnlyWithForce) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  folder.Write("LEV1-SUB2.tmx", "painted, not yet imported");
  LoggedRun refused = RunVelltiled(folder.path(), {"export", "lev1"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.errors, "velltiled: LEV1-SUB2.tmx exists; export --force replaces it\n");
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"LEV1-SUB2.tmx", "LEV1.MAP"}));
  EXPECT_EQ(folder.Read("LEV1-SUB2.tmx"), "painted, not yet imported");

  // One area only: the others are not looked at.
  LoggedRun one = RunVelltiled(folder.path(), {"export", "--area", "main", "lev1"});
  EXPECT_EQ(one.exit_code, 0) << one.errors;
  EXPECT_EQ(one.output,
            "Wrote LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP\n"
            "Wrote vellmarch.tsx and vellmarch.png: the tileset\n");

  LoggedRun forced = RunVelltiled(folder.path(), {"export", "--force", "-a", "2", "lev1"});
  EXPECT_EQ(forced.exit_code, 0) << forced.errors;
  EXPECT_EQ(forced.output,
            "Wrote LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP\n"
            "vellmarch.tsx and vellmarch.png are up to date\n");
  EXPECT_EQ(GidsOf(folder, "LEV1-SUB2.tmx").size(), 10000u);
}

// Every byte a grid line can hold, in rows of 100: (byte / 100 + 1, byte % 100 + 1).
std::vector<std::string> EveryByteRows(char fill) {
  std::vector<std::string> rows(100, std::string(100, fill));
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == '\r' || byte == '\n' || byte == 0x1A) continue;  // they end a line, or the file
    rows[static_cast<size_t>(byte / 100)][static_cast<size_t>(byte % 100)] =
        static_cast<char>(byte);
  }
  return rows;
}

std::string Joined(const std::vector<std::string>& rows, const std::string& end) {
  std::string text;
  for (const std::string& row : rows) text += row + end;
  return text;
}

// Export, then import without painting anything: the map source keeps every byte.
TEST(VelltiledTest, ARoundTripKeepsEveryByte) {
  std::vector<std::string> odd_rows(100, std::string(100, 'm'));
  odd_rows[0] = "";                                    // an empty line: grass
  odd_rows[1] = "wW gG 0";                             // short, lower case, blanks
  odd_rows[2] = std::string(300, 'F');                 // longer than 255 bytes
  odd_rows[3] = std::string(100, 'd') + "; a note";    // something after column 100
  odd_rows[4] = "ABC$<abc" + std::string(92, '\xB0');  // entrances in a sub-area are grass
  std::string last_rows = Joined(EveryByteRows('#'), "\r\n");
  last_rows.resize(last_rows.size() - 2);  // the map source ends without a line end
  struct Case {
    std::string name;
    std::string source;
  };
  for (const Case& c : {
           Case{"the example level", test::ExampleSource()},
           Case{"every byte, every line end",
                "DEFCITY 1\r\nNAME\r\nTown\r\nENDDEF\r\n"
                "DEFSUBMAP 1\r\n" +
                    Joined(EveryByteRows('G'), "\r\n") +
                    "enddef\n"
                    "defsubmap $2\n" +
                    Joined(odd_rows, "\n") + "DEFSUBMAP 3\r" + Joined(EveryByteRows('<'), "\r") +
                    "DEFMAP\r\n" + last_rows},
           Case{"lines after the main area",
                "DEFMAP\r\n" + Joined(EveryByteRows('W'), "\r\n") + "HALT\r\nnotes\r\n\x1A\x01"},
       }) {
    ScratchFolder folder;
    folder.Write("LEV1.MAP", c.source);
    LoggedRun exported = RunVelltiled(folder.path(), {"export", "lev1"});
    ASSERT_EQ(exported.exit_code, 0) << c.name << ": " << exported.errors;
    LoggedRun imported = RunVelltiled(folder.path(), {"import", "lev1"});
    EXPECT_EQ(imported.exit_code, 0) << c.name << ": " << imported.errors;
    EXPECT_TRUE(imported.output.ends_with("LEV1.MAP is unchanged\n")) << c.name << imported.output;
    EXPECT_EQ(imported.output.find(" changed\n"), std::string::npos) << c.name;
    EXPECT_EQ(folder.Read("LEV1.MAP"), c.source) << c.name;
  }
}

// The example level with a painted main area: "W" at row 26, column 10 and an entrance
// "B" at row 26, column 11; and "$" at row 5, column 50 of sub-area 2.
class PaintedLevelTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("LEV1.MAP", test::ExampleSource());
    ASSERT_EQ(RunVelltiled(folder_.path(), {"export", "lev1"}).exit_code, 0);
    std::vector<uint32_t> main = GidsOf(folder_, "LEV1-MAIN.tmx");
    main[25 * 100 + 9] = Gid('W');
    main[25 * 100 + 10] = Gid('B');
    folder_.Write("LEV1-MAIN.tmx", TmxWithGids(main));
    std::vector<uint32_t> sub = GidsOf(folder_, "LEV1-SUB2.tmx");
    sub[4 * 100 + 49] = Gid('$');
    // As Tiled saves base64 zlib data.
    folder_.Write("LEV1-SUB2.tmx",
                  TmxWithData("<data encoding=\"base64\" compression=\"zlib\">\n   " +
                              Base64(Zlib(GidBytes(sub))) + "\n  </data>"));
  }
  ScratchFolder folder_;
};

TEST_F(PaintedLevelTest, DryRunShowsTheRowsAndWritesNothing) {
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "--dry-run", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  const std::string source = test::ExampleSource();
  std::string main_row = LineOf(source, 373 + 26);
  std::string sub_row = LineOf(source, 171 + 5);
  std::string new_main_row = main_row, new_sub_row = sub_row;
  new_main_row.replace(9, 2, "WB");
  new_sub_row[49] = '$';
  EXPECT_EQ(run.output,
            "LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of LEV1.MAP: no change\n"
            "LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP: 1 row would change\n"
            "  row 5, line 176:\n"
            "  - " +
                sub_row +
                "\n"
                "  + " +
                new_sub_row +
                "\n"
                "LEV1-SUB3.tmx: Sub-Area 3, lines 273 to 372 of LEV1.MAP: no change\n"
                "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 1 row would change\n"
                "  row 26, line 399:\n"
                "  - " +
                main_row +
                "\n"
                "  + " +
                new_main_row +
                "\n"
                "LEV1.MAP is not written (--dry-run)\n");
  EXPECT_EQ(folder_.Read("LEV1.MAP"), source);
}

TEST_F(PaintedLevelTest, ImportChangesThePaintedCellsAndNothingElse) {
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.output.find("LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 1 row "
                            "changed\n"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(run.output.ends_with("Wrote LEV1.MAP\n")) << run.output;
  std::string expected = test::ExampleSource();
  size_t main_row = 0, sub_row = 0;
  for (int i = 1; i < 373 + 26; ++i) main_row = expected.find("\r\n", main_row) + 2;
  for (int i = 1; i < 171 + 5; ++i) sub_row = expected.find("\r\n", sub_row) + 2;
  expected.replace(main_row + 9, 2, "WB");
  expected[sub_row + 49] = '$';
  EXPECT_EQ(folder_.Read("LEV1.MAP"), expected);
  EXPECT_EQ(
      Names(folder_.path()),
      (std::vector<std::string>{"LEV1-MAIN.tmx", "LEV1-SUB1.tmx", "LEV1-SUB2.tmx", "LEV1-SUB3.tmx",
                                "LEV1.MAP", "vellmarch.png", "vellmarch.tsx"}));
}

TEST_F(PaintedLevelTest, OneMapNamedOnTheCommandLine) {
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "LEV1-SUB2.tmx"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output,
            "LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP: 1 row changed\n"
            "Wrote LEV1.MAP\n");
  const std::string source = folder_.Read("LEV1.MAP");
  EXPECT_EQ(LineOf(source, 176)[49], '$');
  EXPECT_EQ(LineOf(source, 399), LineOf(test::ExampleSource(), 399));  // the main area as it was
}

TEST_F(PaintedLevelTest, AMapThatCannotBeUsedWritesNothing) {
  // The main area is fine, sub-area 1 is not: the main area is not written either.
  folder_.Write("LEV1-SUB1.tmx", TmxWithGids(Gids('G', {{3, 4, 'A'}})));
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors,
            "velltiled: LEV1-SUB1.tmx: row 3, column 4 (x 3, y 2 in Tiled): the tile \"A\" "
            "(entrance to sub-area 1) is for the main area only, not for a sub-area\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(folder_.Read("LEV1.MAP"), test::ExampleSource());
}

TEST(VelltiledTest, BrokenMapsLeaveTheMapSourceUntouched) {
  const std::string good_csv = [] {
    std::string csv;
    for (int i = 0; i < 10000; ++i) csv += i ? ",2" : "2";
    return csv;
  }();
  const std::string good = TmxWithData("<data encoding=\"csv\">" + good_csv + "</data>");
  auto edit = [](std::string map, const std::string& from, const std::string& to) {
    map.replace(map.find(from), from.size(), to);
    return map;
  };
  auto edited = [&](const std::string& from, const std::string& to) {
    return edit(good, from, to);
  };
  const std::string zlib = Base64(Zlib(GidBytes(Gids('G'))));
  struct Case {
    std::string name;
    std::string file;
    std::string content;
    std::string error;
  };
  const std::string at = "LEV1-SUB1.tmx: row 1, column 2 (x 1, y 0 in Tiled): ";
  for (const Case& c : {
           Case{"wrong size", "LEV1-SUB1.tmx",
                edited("width=\"100\" height", "width=\"99\" height"),
                "LEV1-SUB1.tmx: the map is 99 by 100 tiles (width by height), not 100 by 100"},
           Case{"a tile from another tileset", "LEV1-SUB1.tmx",
                edit(edited("<tileset firstgid=\"1\" source=\"vellmarch.tsx\"/>",
                            "<tileset firstgid=\"1\" source=\"vellmarch.tsx\"/><tileset "
                            "firstgid=\"28\" name=\"trees\"/>"),
                     "csv\">2,2,", "csv\">2,28,"),
                at + "tile 0 of the tileset \"trees\" is not a vellmarch tile (it has no \"glyph\" "
                     "of the vellmarch tileset)"},
           Case{"flipped", "LEV1-SUB1.tmx", edited("csv\">2,2,", "csv\">2,2147483650,"),
                at + "the tile is flipped or rotated"},
           Case{"an empty cell", "LEV1-SUB1.tmx", edited("csv\">2,2,", "csv\">2,0,"),
                at + "the cell is empty; every cell of an area needs a tile"},
           Case{"two layers", "LEV1-SUB1.tmx",
                edited("</map>",
                       "<layer id=\"2\" name=\"more\" width=\"100\" height=\"100\"/></map>"),
                "LEV1-SUB1.tmx: the map has 2 layers (tile layer, tile layer), not one tile layer"},
           Case{"malformed XML", "LEV1-SUB1.tmx", edited("</layer>", "</layre>"),
                "LEV1-SUB1.tmx: not XML: line 6, column 4: Start-end tags mismatch"},
           Case{"truncated base64", "LEV1-SUB1.tmx",
                TmxWithData("<data encoding=\"base64\" compression=\"zlib\">" +
                            zlib.substr(0, zlib.size() / 4 * 4 - 3) + "</data>"),
                "LEV1-SUB1.tmx: base64 data is cut short"},
           Case{"a zlib bomb", "LEV1-SUB1.tmx",
                TmxWithData("<data encoding=\"base64\" compression=\"zlib\">" +
                            Base64(Zlib(std::string(8 << 20, '\x02'))) + "</data>"),
                "LEV1-SUB1.tmx: the compressed data unpacks to more than 40000 bytes"},
           Case{"malformed JSON", "LEV1-SUB1.tmj", "{\"width\": 100,",
                "LEV1-SUB1.tmj: not JSON: parse error at line 1, column 15: syntax error while "
                "parsing object key - unexpected end of input; expected string literal"},
           Case{"a missing tileset", "LEV1-SUB1.tmx", edited("vellmarch.tsx", "terrain.tsx"),
                "LEV1-SUB1.tmx: its tileset terrain.tsx: No such file or directory"},
           Case{"too large a file", "LEV1-SUB1.tmx", good + std::string(17 << 20, ' '),
                "LEV1-SUB1.tmx: longer than 16 MiB, more than any file of a level can be"},
       }) {
    ScratchFolder folder;
    const std::string source = "DEFSUBMAP 1\r\n" + test::Grid();
    folder.Write("LEV1.MAP", source);
    folder.Write("vellmarch.tsx", TilesetXml());
    folder.Write(c.file, c.content);
    LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.errors, "velltiled: " + c.error + "\n") << c.name;
    EXPECT_EQ(run.output, "") << c.name;
    EXPECT_EQ(folder.Read("LEV1.MAP"), source) << c.name;
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{c.file, "LEV1.MAP", "vellmarch.tsx"}))
        << c.name;
  }
}

TEST(VelltiledTest, LevelsThatCannotBeExportedOrImported) {
  const std::string cut = "DEFSUBMAP 2\r\n" + test::Grid().substr(0, 102 * 60);
  struct Case {
    std::string name;
    std::string source;  // "" for none
    std::vector<std::string> files;
    std::vector<std::string> arguments;
    std::string error;
  };
  for (const Case& c : {
           Case{"no map source", "", {}, {"export", "lev1"}, "LEV1.MAP: no such file"},
           Case{"no grid block",
                "DEFCITY 1\r\nENDDEF\r\nHALT\r\n",
                {},
                {"export", "lev1"},
                "LEV1.MAP has no DEFSUBMAP or DEFMAP block"},
           Case{"no such area",
                "DEFMAP\r\n" + test::Grid(),
                {},
                {"import", "-a", "2", "lev1"},
                "LEV1.MAP has no DEFSUBMAP 2 block"},
           Case{"a block cut short",
                cut,
                {},
                {"export", "lev1"},
                "LEV1.MAP: the DEFSUBMAP 2 block at line 1 has 60 of its 100 grid lines: the map "
                "source ends inside it"},
           Case{"a block cut short, imported",
                cut,
                {"LEV1-SUB2.tmx"},
                {"import", "lev1"},
                "LEV1.MAP: the DEFSUBMAP 2 block at line 1 has 60 of its 100 grid lines: the map "
                "source ends inside it"},
           Case{"no maps",
                "DEFSUBMAP 1\r\n" + test::Grid() + "DEFMAP\r\n" + test::Grid(),
                {},
                {"import", "lev1"},
                "no Tiled map of LEV1.MAP to import: LEV1-SUB1.tmx, LEV1-MAIN.tmx do not exist "
                "(velltiled export writes them)"},
           Case{"no map of the area asked for",
                "DEFMAP\r\n" + test::Grid(),
                {},
                {"import", "--area", "main", "lev1"},
                "LEV1-MAIN.tmx: no such file"},
           Case{"the map named is not there",
                "DEFMAP\r\n" + test::Grid(),
                {},
                {"import", "LEV1-MAIN.tmj"},
                "LEV1-MAIN.tmj: no such file"},
           Case{"a map in both formats",
                "DEFMAP\r\n" + test::Grid(),
                {"LEV1-MAIN.tmx", "LEV1-MAIN.tmj"},
                {"import", "lev1"},
                "both LEV1-MAIN.tmx and LEV1-MAIN.tmj exist; import reads one map an area: remove "
                "the one that is not wanted, or name the map to import"},
       }) {
    ScratchFolder folder;
    if (!c.source.empty()) folder.Write("LEV1.MAP", c.source);
    for (const std::string& file : c.files) folder.Write(file, TmxWithGids(Gids('W')));
    LoggedRun run = RunVelltiled(folder.path(), c.arguments);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.errors, "velltiled: " + c.error + "\n") << c.name;
    EXPECT_EQ(run.output, "") << c.name;
    if (!c.source.empty()) {
      EXPECT_EQ(folder.Read("LEV1.MAP"), c.source) << c.name;
    }
  }
}

// A sub-area drawn twice: the level keeps the last drawing, and that is the one exported
// and imported.
TEST(VelltiledTest, TheLastBlockOfAnAreaIsTheOneExported) {
  ScratchFolder folder;
  const std::string source =
      "DEFSUBMAP 1\r\n" + test::Grid({}, 'M') + "DEFSUBMAP 1\r\n" + test::Grid({}, 'D');
  folder.Write("LEV1.MAP", source);
  LoggedRun exported = RunVelltiled(folder.path(), {"export", "lev1"});
  EXPECT_EQ(exported.exit_code, 0) << exported.errors;
  EXPECT_EQ(exported.output,
            "Wrote LEV1-SUB1.tmx: Sub-Area 1, lines 103 to 202 of LEV1.MAP (the last of its 2 "
            "DEFSUBMAP 1 blocks, the one the level keeps)\n"
            "Wrote vellmarch.tsx and vellmarch.png: the tileset\n");
  EXPECT_EQ(GidsOf(folder, "LEV1-SUB1.tmx"), Gids('D'));
  folder.Write("LEV1-SUB1.tmx", TmxWithGids(Gids('D', {{1, 1, 'W'}})));
  ASSERT_EQ(RunVelltiled(folder.path(), {"import", "lev1"}).exit_code, 0);
  std::string expected = source;
  expected[13 + 102 * 100 + 13] = 'W';
  EXPECT_EQ(folder.Read("LEV1.MAP"), expected);
}

// A disk that runs full while the new map source is written: the old one stays whole.
TEST(VelltiledTest, AFullDiskLeavesTheMapSourceAsItWas) {
  test::SmallDisk disk(256);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const ScratchFolder& folder = disk.folder();
  const std::string source = "DEFMAP\r\n" + test::Grid();
  folder.Write("LEV1.MAP", source);
  folder.Write("vellmarch.tsx", TilesetXml());
  folder.Write("LEV1-MAIN.tmx", TmxWithGids(Gids('G', {{1, 1, 'W'}})));
  disk.Fill();
  LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "velltiled: LEV1.MAP: No space left on device; it is left as it was\n");
  EXPECT_EQ(folder.Read("LEV1.MAP"), source);
  EXPECT_EQ(Names(folder.path()),
            (std::vector<std::string>{"LEV1-MAIN.tmx", "LEV1.MAP", "filler", "vellmarch.tsx"}));
}

}  // namespace
}  // namespace vell
