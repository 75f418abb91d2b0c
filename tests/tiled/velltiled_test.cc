// The built velltiled, as a level designer runs it: the command line, export and import,
// round trips, and broken maps that must leave the map source as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reading/outline_keeper.h"
#include "support/example_level.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "support/small_disk.h"
#include "tiled/block_tiles.h"
#include "tiled/map_base.h"
#include "tiled/tile_set.h"
#include "tiled/tiled_run.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

using test::Base64;
using test::GidBytes;
using test::Gids;
using test::LoggedRun;
using test::PaintedCell;
using test::RenameInWorld;
using test::RunVelltiled;
using test::ScratchFolder;
using test::TmxWithData;
using test::TmxWithGids;
using test::Zlib;

// A folder is listed in no set order, so the names are sorted before they are compared. The
// listing takes in whatever the folder holds, so a temporary file that a run leaves behind fails
// the comparison.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// In the byte order Names() gives: "-" sorts before "." and upper case before lower. One test
// replaces entry 4, the map source, by its index, so a new name has to keep that place in mind.
const std::vector<std::string> kExported = {
    "LEV1-MAIN.tmx",     "LEV1-SUB1.tmx",    "LEV1-SUB2.tmx",      "LEV1-SUB3.tmx",
    "LEV1.MAP",          "LEV1.world",       "vellmarch-main.png", "vellmarch-main.tsx",
    "vellmarch-sub.png", "vellmarch-sub.tsx"};

// The global tile ids of an exported map, read back.
std::vector<uint32_t> GidsOf(const ScratchFolder& folder, const std::string& map) {
  // The tilesets come from memory and not from the folder, so the map is read even where a test
  // has not exported them. When the read fails or finds no layer, the answer can be empty; callers
  // check for 10000 ids before they index.
  TiledMap read;
  std::string error;
  const TilesetLoader tilesets =
      test::TilesetsFrom({{kMainAreaTileset.file, TilesetXml(kMainAreaTileset)},
                          {kSubAreaTileset.file, TilesetXml(kSubAreaTileset)}});
  EXPECT_TRUE(ReadTmxMap(folder.Read(map), tilesets, read, error)) << map << ": " << error;
  return read.layers.empty() ? std::vector<uint32_t>() : read.layers[0].gids;
}

// Tile ids count from 0 and a map's gids from its tileset's first gid, which is 1 in exported
// maps; hence the 1 added here.
uint32_t Gid(char glyph, AreaKind kind) {
  return static_cast<uint32_t>(TileIdOf(TilesetOf(kind), glyph) + 1);
}

// The exported map `map` with `cells` painted in, as Tiled saves a painted map: only the
// CSV of its tile layer changes, its record stays.
void Paint(const ScratchFolder& folder, const std::string& map, AreaKind kind,
           const std::vector<PaintedCell>& cells) {
  // Starts from the ids the map holds now, so cells painted by an earlier call stay painted. The
  // map must have its tiles as CSV: one saved as base64 lacks the opening tag searched for below.
  std::vector<uint32_t> gids = GidsOf(folder, map);
  // A failed ASSERT leaves this function and not the test that called it, which then goes on with
  // the map as it was.
  ASSERT_EQ(gids.size(), 10000u);
  // Rows and columns count from 1 and the ids lie row by row: row 26, column 10 is index 25 * 100
  // + 9 = 2509.
  for (const PaintedCell& cell : cells)
    gids[static_cast<size_t>((cell.row - 1) * 100 + cell.column - 1)] = Gid(cell.glyph, kind);
  std::string text = folder.Read(map);
  const std::string open = "<data encoding=\"csv\">\n";
  const size_t start = text.find(open) + open.size();
  std::string csv;
  // Commas part the numbers, with a line break after the comma at the end of each row of 100; the
  // very last number has a line break and no comma.
  for (size_t i = 0; i < gids.size(); ++i)
    csv += std::to_string(gids[i]) + (i + 1 == gids.size() ? "\n" : i % 100 == 99 ? ",\n" : ",");
  // Replaces the text from the first number up to the closing tag, and with it nothing of the
  // property that holds the record.
  text.replace(start, text.find("</data>") - start, csv);
  folder.Write(map, text);
}

// Line `number` (from 1) of `text`, without its CR LF, and `text` with it replaced.
std::string LineOf(const std::string& text, int number) {
  size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}
std::string WithLine(std::string text, int number, const std::string& line) {
  // Works on its own copy of the text. The CR LF stays, so lines keep their numbers even when the
  // new one has another length.
  size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
  return text.replace(start, text.find("\r\n", start) - start, line);
}
// Line `number` of `text` with `glyphs` from column `column` (from 1).
std::string EditedLine(const std::string& text, int number, int column, const std::string& glyphs) {
  // Writes over as many bytes as `glyphs` has, so the line keeps its length: "WB" at column 10
  // replaces columns 10 and 11. The line has to reach that far.
  return LineOf(text, number).replace(static_cast<size_t>(column - 1), glyphs.size(), glyphs);
}

// The example level's main area: DEFMAP at line 373, row r at line 373 + r; sub-area 2's
// block starts at line 171.
constexpr int kMainHeader = 373;
constexpr int kSub2Header = 171;

TEST(VelltiledTest, HelpAndVersion) {
  ScratchFolder folder;
  LoggedRun help = RunVelltiled(folder.path(), {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // The start of the help and two of its lines are compared, not the whole, so options can be
  // added without changing this test. The version is compared in full.
  EXPECT_TRUE(help.output.starts_with("Usage: velltiled export [OPTION]... LEVEL\n"))
      << help.output;
  EXPECT_NE(help.output.find("  -n, --dry-run    import: show the rows that would change"),
            std::string::npos);
  EXPECT_NE(help.output.find("      --theirs     import: a cell changed on both sides takes the "
                             "map's tile\n"),
            std::string::npos);
  LoggedRun version = RunVelltiled(folder.path(), {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "velltiled 1.00\n");
}

// A help or version that cannot be written is not given: exit 1, and a message says why.
TEST(VelltiledTest, HelpIntoAFullDeviceFails) {
  ScratchFolder folder;
  for (const char* option : {"--help", "--version"}) {
    // Writing to /dev/full fails with "no space left on device". A program that buffers its output
    // may learn of this only when it flushes, so the error has to be looked for at the end as
    // well. The shell redirects standard output alone, which leaves standard error free for the
    // message.
    LoggedRun run = test::RunLogged(
        "/bin/sh", {"-c", std::string(VELLTILED_PATH) + " " + option + " > /dev/full"},
        folder.path());
    EXPECT_EQ(run.exit_code, 1) << option;
    EXPECT_EQ(run.errors, "velltiled: cannot write to standard output\n") << option;
  }
}

TEST(VelltiledTest, AWrongCommandLineExitsWithTwo) {
  ScratchFolder folder;
  // The level exists, so no case can fail for want of it, and the message must come from the
  // command line itself.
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
           Case{{"export", "--theirs", "lev1"}, "--theirs is for import"},
           Case{{"export", "--ours", "lev1"}, "--ours is for import"},
           Case{{"import", "--theirs", "--ours", "lev1"}, "--theirs or --ours, not both"},
           Case{{"import", "--force", "lev1"}, "--force is for export"},
           Case{{"import", "--area", "1", "LEV1-SUB2.tmx"},
                "--area 1 and the map LEV1-SUB2.tmx name different areas"},
       }) {
    LoggedRun run = RunVelltiled(folder.path(), c.arguments);
    // Exit code 2 is for a command line that makes no sense; a run that starts and then fails ends
    // with 1, as the tests below check.
    EXPECT_EQ(run.exit_code, 2) << c.message;
    EXPECT_EQ(run.errors,
              "velltiled: " + c.message + "\nTry 'velltiled --help' for more information.\n");
    EXPECT_EQ(run.output, "");
  }
  // None of these runs has exported anything. In the last case the map it names does not exist
  // either: the two areas are compared before the file is looked for.
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"LEV1.MAP"});
}

TEST(VelltiledTest, ExportWritesAMapOfEachAreaBesideTheMapSource) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "levels");
  // The level is given without its ending and the file is in lower case. The maps are named in
  // upper case all the same, while the messages show the source by the name it was found under.
  folder.Write("levels/lev1.map", test::ExampleSource());  // found as vellmake finds it
  LoggedRun run = RunVelltiled(folder.path(), {"export", "levels/lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  // The maps come in the order of their blocks in the source. A block is a header and 100 rows, so
  // the first lines, 71, 172, 273 and 374, lie 101 apart.
  EXPECT_EQ(run.output,
            "Wrote levels/LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of levels/lev1.map\n"
            "Wrote levels/LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of levels/lev1.map\n"
            "Wrote levels/LEV1-SUB3.tmx: Sub-Area 3, lines 273 to 372 of levels/lev1.map\n"
            "Wrote levels/LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of levels/lev1.map\n"
            "Wrote levels/vellmarch-sub.tsx and levels/vellmarch-sub.png: the tileset of the "
            "sub-areas\n"
            "Wrote levels/vellmarch-main.tsx and levels/vellmarch-main.png: the tileset of the "
            "main area\n"
            "Wrote levels/LEV1.world: the maps side by side, for Map > Load World in Tiled\n");
  // The one difference from kExported is the lower-case name, which sorts behind the upper-case
  // ones; hence the new sort.
  std::vector<std::string> expected = kExported;
  expected[4] = "lev1.map";
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder / "levels"), expected);
  EXPECT_EQ(folder.Read("levels/vellmarch-main.tsx"), TilesetXml(kMainAreaTileset));
  EXPECT_EQ(folder.Read("levels/vellmarch-sub.tsx"), TilesetXml(kSubAreaTileset));
  // Row 26 of the main area starts with six cells of water, then grass.
  const std::vector<uint32_t> main = GidsOf(folder, "levels/LEV1-MAIN.tmx");
  ASSERT_EQ(main.size(), 10000u);
  // Index 25 * 100 + 5 is row 26, column 6, the last cell of water; the next index is column 7,
  // the first of grass.
  EXPECT_EQ(main[25 * 100 + 5], Gid('W', AreaKind::kMainArea));
  EXPECT_EQ(main[25 * 100 + 6], Gid('G', AreaKind::kMainArea));
  EXPECT_NE(folder.Read("levels/LEV1-MAIN.tmx").find("source=\"vellmarch-main.tsx\""),
            std::string::npos);
  EXPECT_NE(folder.Read("levels/LEV1-SUB2.tmx").find("source=\"vellmarch-sub.tsx\""),
            std::string::npos);
  EXPECT_EQ(folder.Read("levels/lev1.map"), test::ExampleSource());

  // Each map records the rows it was exported from.
  TiledMap map;
  std::string error;
  ASSERT_TRUE(ReadTmxMap(folder.Read("levels/LEV1-MAIN.tmx"),
                         test::TilesetsFrom({{"vellmarch-main.tsx", TilesetXml(kMainAreaTileset)}}),
                         map, error))
      << error;
  // Fatal, as the record is dereferenced below. It is read back with DecodeBase, so the test does
  // not depend on how the record is packed.
  ASSERT_TRUE(map.base);
  MapBase base;
  ASSERT_TRUE(DecodeBase(*map.base, base, error)) << error;
  // Area 0 is the main area; sub-areas go by their own numbers.
  EXPECT_EQ(base.area, 0);
  ASSERT_EQ(base.rows.size(), 100u);
  // The record keeps the bytes of the source line and not the glyphs of its tiles. Only the first
  // 100 bytes are compared, the part of a line that is drawn.
  EXPECT_EQ(base.rows[25], LineOf(test::ExampleSource(), kMainHeader + 26).substr(0, 100));
}

TEST(VelltiledTest, TheWorldPlacesTheMapsSideBySide) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  ASSERT_EQ(RunVelltiled(folder.path(), {"export", "lev1"}).exit_code, 0);
  // A map is 100 tiles of 32 pixels wide and high, which makes 3200.
  const std::string map = R"(        {
            "fileName": "LEV1-%s.tmx",
            "height": 3200,
            "width": 3200,
            "x": %d,
            "y": 0
        })";
  auto entry = [&](const char* area, int x) {
    char text[256];
    std::snprintf(text, sizeof text, map.c_str(), area, x);
    return std::string(text);
  };
  // The maps start 3264 pixels apart, their width and a gap of 64, or two tiles: 0, 3264, 6528,
  // 9792. The main area comes first here, though export writes its map last.
  EXPECT_EQ(folder.Read("LEV1.world"), "{\n    \"maps\": [\n" + entry("MAIN", 0) + ",\n" +
                                           entry("SUB1", 3264) + ",\n" + entry("SUB2", 6528) +
                                           ",\n" + entry("SUB3", 9792) +
                                           "\n    ],\n    \"onlyShowAdjacentMaps\": false,\n"
                                           "    \"type\": \"world\"\n}\n");
}

// Export writes what changed and only that: a map, tileset or world that holds its bytes
// already is left as it is (Tiled, which watches the files it has open, sees no change);
// a map that differs is replaced only with --force.
TEST(VelltiledTest, ExportWritesOnlyWhatChanged) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  // Differs from what export would write, as a map with unsaved work would, so it must not be
  // replaced without --force.
  folder.Write("LEV1-SUB2.tmx", "painted, not yet imported");
  LoggedRun refused = RunVelltiled(folder.path(), {"export", "lev1"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.errors, "velltiled: LEV1-SUB2.tmx exists; export --force replaces it\n");
  // The conflict is found before the first file is written: LEV1-SUB1.tmx comes earlier in the
  // order, and is not there either.
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"LEV1-SUB2.tmx", "LEV1.MAP"}));
  EXPECT_EQ(folder.Read("LEV1-SUB2.tmx"), "painted, not yet imported");

  // One area only: the others are not looked at.
  LoggedRun one = RunVelltiled(folder.path(), {"export", "--area", "main", "lev1"});
  EXPECT_EQ(one.exit_code, 0) << one.errors;
  EXPECT_EQ(one.output,
            "Wrote LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP\n"
            "Wrote vellmarch-main.tsx and vellmarch-main.png: the tileset of the main area\n"
            "Wrote LEV1.world: the maps side by side, for Map > Load World in Tiled\n");

  // Now the sub-area maps are written, while the main area's map and tileset from the run before
  // already hold the right bytes. The world is written again, as its content has changed with the
  // maps that joined.
  LoggedRun forced = RunVelltiled(folder.path(), {"export", "--force", "lev1"});
  EXPECT_EQ(forced.exit_code, 0) << forced.errors;
  EXPECT_EQ(forced.output,
            "Wrote LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of LEV1.MAP\n"
            "Wrote LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP\n"
            "Wrote LEV1-SUB3.tmx: Sub-Area 3, lines 273 to 372 of LEV1.MAP\n"
            "LEV1-MAIN.tmx is up to date: Main-Area, lines 374 to 473 of LEV1.MAP\n"
            "Wrote vellmarch-sub.tsx and vellmarch-sub.png: the tileset of the sub-areas\n"
            "vellmarch-main.tsx and vellmarch-main.png are up to date\n"
            "Wrote LEV1.world: the maps side by side, for Map > Load World in Tiled\n");
  EXPECT_EQ(Names(folder.path()), kExported);

  // Again: nothing is written, not even with --force, and the files keep their times.
  struct stat before {};
  // The state of one map before the two runs that should write nothing. It is compared with its
  // state after them.
  ASSERT_EQ(stat((folder / "LEV1-SUB1.tmx").c_str(), &before), 0);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"export", "lev1"}, {"export", "--force", "lev1"}}) {
    LoggedRun again = RunVelltiled(folder.path(), arguments);
    EXPECT_EQ(again.exit_code, 0) << again.errors;
    EXPECT_EQ(again.output,
              "LEV1-SUB1.tmx is up to date: Sub-Area 1, lines 71 to 170 of LEV1.MAP\n"
              "LEV1-SUB2.tmx is up to date: Sub-Area 2, lines 172 to 271 of LEV1.MAP\n"
              "LEV1-SUB3.tmx is up to date: Sub-Area 3, lines 273 to 372 of LEV1.MAP\n"
              "LEV1-MAIN.tmx is up to date: Main-Area, lines 374 to 473 of LEV1.MAP\n"
              "vellmarch-sub.tsx and vellmarch-sub.png are up to date\n"
              "vellmarch-main.tsx and vellmarch-main.png are up to date\n"
              "LEV1.world names every map already\n");
  }
  struct stat after {};
  ASSERT_EQ(stat((folder / "LEV1-SUB1.tmx").c_str(), &after), 0);
  // A new file moved over the old one would change the inode; writing the same bytes in place
  // would change the modification time. The messages alone could not tell either from a file left
  // alone.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

// Every byte a grid line can hold, in rows of 100: (byte / 100 + 1, byte % 100 + 1).
std::vector<std::string> EveryByteRows(char fill) {
  // `fill` stands in the cells that no byte takes, including those of the three skipped bytes, so
  // that grids made with different fills can be told apart.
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
  // The last row gets a line end too; a caller that wants a source without one has to cut it off.
  for (const std::string& row : rows) text += row + end;
  return text;
}

// Export, then import without painting anything: the map source keeps every byte, and
// the maps their records.
TEST(VelltiledTest, ARoundTripKeepsEveryByte) {
  // A hundred rows of lower-case "m", of which the first five are replaced by rows of unusual
  // length or content. None of them shows as plain tiles do, so a source rewritten from the tiles
  // would lose bytes.
  std::vector<std::string> odd_rows(100, std::string(100, 'm'));
  odd_rows[0] = "";                                    // an empty line: grass
  odd_rows[1] = "wW gG 0";                             // short, lower case, blanks
  odd_rows[2] = std::string(300, 'F');                 // longer than 255 bytes
  odd_rows[3] = std::string(100, 'd') + "; a note";    // something after column 100
  odd_rows[4] = "ABC$<abc" + std::string(92, '\xB0');  // entrances in a sub-area are grass
  std::string last_rows = Joined(EveryByteRows('#'), "\r\n");
  // Takes off the two bytes of the last CR LF, so the source ends on the last glyph of its last
  // row. Import must not add a line end there.
  last_rows.resize(last_rows.size() - 2);  // the map source ends without a line end
  struct Case {
    std::string name;
    std::string source;
  };
  // The second case mixes CR LF, LF and CR between its blocks, has keywords in lower case and
  // writes an area's number as "$2". The third has text after the main area, with a 0x1A byte in
  // it. All of that has to come back as it was.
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
    // Read between the two runs, to show that an import with nothing to do leaves the map alone as
    // well, its record included.
    const std::string main_map = folder.Read("LEV1-MAIN.tmx");
    LoggedRun imported = RunVelltiled(folder.path(), {"import", "lev1"});
    EXPECT_EQ(imported.exit_code, 0) << c.name << ": " << imported.errors;
    EXPECT_TRUE(imported.output.ends_with("LEV1.MAP is unchanged\n")) << c.name << imported.output;
    // The space in front matters: "is unchanged" holds "changed" but not " changed". A row
    // reported as changed, or a note about a missing record, would show up in one of these two
    // searches.
    EXPECT_EQ(imported.output.find(" changed"), std::string::npos) << c.name;
    EXPECT_EQ(imported.output.find("note"), std::string::npos) << c.name;
    EXPECT_EQ(folder.Read("LEV1.MAP"), c.source) << c.name;
    EXPECT_EQ(folder.Read("LEV1-MAIN.tmx"), main_map) << c.name;
  }
}

// The example level with a painted main area: "W" at row 26, column 10 and an entrance
// "B" at row 26, column 11; and "$" at row 5, column 50 of sub-area 2, saved as Tiled
// saves base64 zlib data.
class PaintedLevelTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("LEV1.MAP", test::ExampleSource());
    // A fatal failure in SetUp keeps the test itself from running, so no test works on a level
    // that was not exported.
    ASSERT_EQ(RunVelltiled(folder_.path(), {"export", "lev1"}).exit_code, 0);
    Paint(folder_, "LEV1-MAIN.tmx", AreaKind::kMainArea, {{26, 10, 'W'}, {26, 11, 'B'}});
    std::vector<uint32_t> sub = GidsOf(folder_, "LEV1-SUB2.tmx");
    // Row 5, column 50 is index 4 * 100 + 49 = 449.
    sub[4 * 100 + 49] = Gid('$', AreaKind::kSubArea);
    std::string map = folder_.Read("LEV1-SUB2.tmx");
    const size_t data = map.find("  <data encoding=\"csv\">");
    // Replaces the whole element from its indentation to the end of "</data>", which is 7
    // characters long. From here on the map holds no CSV, so Paint() cannot be used on it; the
    // tests paint the main area's map instead.
    map.replace(data, map.find("</data>") + 7 - data,
                "  <data encoding=\"base64\" compression=\"zlib\">\n   " +
                    Base64(Zlib(GidBytes(sub))) + "\n  </data>");
    folder_.Write("LEV1-SUB2.tmx", map);
  }
  // googletest makes a new fixture object for each test, so no test sees what another has imported
  // or painted.
  ScratchFolder folder_;
};

TEST_F(PaintedLevelTest, DryRunShowsTheRowsAndWritesNothing) {
  const std::string main_map = folder_.Read("LEV1-MAIN.tmx");
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "--dry-run", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  const std::string source = test::ExampleSource();
  std::string main_row = LineOf(source, kMainHeader + 26);
  std::string sub_row = LineOf(source, kSub2Header + 5);
  // The rows expected after the import, made from the source itself: offset 9 is column 10 and
  // offset 49 is column 50.
  std::string new_main_row = main_row, new_sub_row = sub_row;
  new_main_row.replace(9, 2, "WB");
  new_sub_row[49] = '$';
  // Maps come in the order of the source's blocks, and those without a change are listed too. The
  // old and new rows are shown whole, under the row of the area and the line of the file.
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
  // Neither the source nor the record in the map may move, or a dry run would change what the
  // import after it does.
  EXPECT_EQ(folder_.Read("LEV1.MAP"), source);
  EXPECT_EQ(folder_.Read("LEV1-MAIN.tmx"), main_map);
}

TEST_F(PaintedLevelTest, ImportChangesThePaintedCellsAndNothingElse) {
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.output.find("LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 1 row "
                            "changed\n"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(run.output.ends_with("Wrote LEV1.MAP\n")) << run.output;
  // The expected source is the old one with three bytes exchanged in two lines, so a difference
  // anywhere else in the file fails the comparison.
  std::string expected = test::ExampleSource();
  expected = WithLine(expected, kMainHeader + 26, EditedLine(expected, kMainHeader + 26, 10, "WB"));
  expected = WithLine(expected, kSub2Header + 5, EditedLine(expected, kSub2Header + 5, 50, "$"));
  EXPECT_EQ(folder_.Read("LEV1.MAP"), expected);
  // The same names as after the export: the import has left no temporary file and no backup.
  EXPECT_EQ(Names(folder_.path()), kExported);
}

TEST_F(PaintedLevelTest, OneMapNamedOnTheCommandLine) {
  // The level is found from the map's name, and no other map takes part: the output does not
  // mention the main area, though its map is painted too.
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "LEV1-SUB2.tmx"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output,
            "LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP: 1 row changed\n"
            "Wrote LEV1.MAP\n");
  const std::string source = folder_.Read("LEV1.MAP");
  EXPECT_EQ(LineOf(source, kSub2Header + 5)[49], '$');
  // The paint in the main area's map stays there for a later import and has not reached the
  // source.
  EXPECT_EQ(LineOf(source, kMainHeader + 26),
            LineOf(test::ExampleSource(), kMainHeader + 26));  // the main area as it was
}

// The map source was edited after the export: a text edit in row 5 of the main area, a
// painted cell in row 10 of its map, and another cell edited in the same row as a paint.
// Import keeps every edit of both.
TEST_F(PaintedLevelTest, AStaleExportKeepsTheEditsOfBothSides) {
  std::string source = test::ExampleSource();
  source = WithLine(source, kMainHeader + 5, EditedLine(source, kMainHeader + 5, 20, "MMM"));
  // The same row as the paint from SetUp but another column, so rows have to be merged cell by
  // cell. Taking either side's whole row would lose an edit.
  source = WithLine(source, kMainHeader + 26, EditedLine(source, kMainHeader + 26, 40, "D"));
  folder_.Write("LEV1.MAP", source);
  // "W" and "B" are in the map already and painting them again changes nothing; they stand here to
  // show every painted cell at a glance. The new one is "7" in row 10.
  Paint(folder_, "LEV1-MAIN.tmx", AreaKind::kMainArea,
        {{10, 30, '7'}, {26, 10, 'W'}, {26, 11, 'B'}});
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "LEV1-MAIN.tmx"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  // The rows changed are 10 and 26. The source's own changes are the three cells of "MMM" and the
  // one "D", which makes the 4 kept.
  EXPECT_EQ(run.output,
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 2 rows changed; LEV1.MAP's "
            "own changes to 4 cells are kept\n"
            "Wrote LEV1.MAP\n");
  // Starts from the edited source and not from the exported one, and adds the painted cells to it.
  std::string expected = source;
  expected = WithLine(expected, kMainHeader + 10, EditedLine(expected, kMainHeader + 10, 30, "7"));
  expected = WithLine(expected, kMainHeader + 26, EditedLine(expected, kMainHeader + 26, 10, "WB"));
  EXPECT_EQ(folder_.Read("LEV1.MAP"), expected);
  // These two look at the expected text itself: they make sure it still holds the text edits at
  // columns 20 to 22 and 40, so the comparison above means what it should.
  EXPECT_EQ(LineOf(expected, kMainHeader + 5).substr(19, 3), "MMM");
  EXPECT_EQ(LineOf(expected, kMainHeader + 26)[39], 'D');
}

// A cell edited in the map source and painted in the map to another cell: named, with the
// three glyphs, and nothing is written; --theirs or --ours then decides every such cell.
TEST_F(PaintedLevelTest, ACellChangedOnBothSidesIsAConflict) {
  // SetUp has painted "W" in this cell, where the export found "G", so with "M" in the source the
  // three differ. The second conflict follows below: "W" at the export, "D" in the source and "F"
  // in the map.
  std::string source = WithLine(test::ExampleSource(), kMainHeader + 26,
                                EditedLine(test::ExampleSource(), kMainHeader + 26, 10, "M"));
  source = WithLine(source, kMainHeader + 30, EditedLine(source, kMainHeader + 30, 1, "D"));
  folder_.Write("LEV1.MAP", source);
  Paint(folder_, "LEV1-MAIN.tmx", AreaKind::kMainArea, {{30, 1, 'F'}});
  const std::string map = folder_.Read("LEV1-MAIN.tmx");
  // Imports all the maps of the level. Sub-area 2 has a paint without a conflict, yet it is not
  // written either: one conflict holds back the whole import.
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "");
  // Tiled counts from 0, so its x is the column less one and its y the row less one. A conflict
  // has a line to itself, and the way out comes once, at the end.
  EXPECT_EQ(
      run.errors,
      "velltiled: LEV1-MAIN.tmx: row 26, column 10 (x 9, y 25 in Tiled): changed both in "
      "LEV1.MAP and in the map: \"G\" when they last agreed, \"M\" in LEV1.MAP now, \"W\" in the "
      "map\n"
      "velltiled: LEV1-MAIN.tmx: row 30, column 1 (x 0, y 29 in Tiled): changed both in "
      "LEV1.MAP and in the map: \"W\" when they last agreed, \"D\" in LEV1.MAP now, \"F\" in the "
      "map\n"
      "velltiled: LEV1.MAP is left as it was: 2 cells were changed both in LEV1.MAP and in a map "
      "since they last agreed. velltiled import --theirs lev1 takes the map's tile for each, "
      "velltiled import --ours lev1 keeps LEV1.MAP's glyph; then velltiled export --force lev1 "
      "brings the maps up to date\n");
  EXPECT_EQ(folder_.Read("LEV1.MAP"), source);
  EXPECT_EQ(folder_.Read("LEV1-MAIN.tmx"), map);
  const std::string sub2 = LineOf(source, kSub2Header + 5);

  LoggedRun ours = RunVelltiled(folder_.path(), {"import", "--ours", "lev1"});
  EXPECT_EQ(ours.exit_code, 0) << ours.errors;
  // Row 26 still changes, since the "B" in column 11 was painted in the map alone. Row 30 has
  // nothing but its conflict and keeps the source's "D", so 1 row changes although 2 cells were in
  // conflict.
  EXPECT_NE(ours.output.find("LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 1 row "
                             "changed; 2 cells changed on both sides keep LEV1.MAP's glyphs "
                             "(--ours)\n"),
            std::string::npos)
      << ours.output;
  const std::string kept = folder_.Read("LEV1.MAP");
  EXPECT_EQ(LineOf(kept, kMainHeader + 26).substr(9, 2), "MB");
  EXPECT_EQ(LineOf(kept, kMainHeader + 30)[0], 'D');
  EXPECT_EQ(LineOf(kept, kSub2Header + 5)[49], '$');  // sub-area 2's paint, no conflict

  // Puts both files back before the second choice: the import has rewritten the source and brought
  // the map's record up to date, so the conflicts would be gone.
  folder_.Write("LEV1.MAP", source);
  folder_.Write("LEV1-MAIN.tmx", map);
  LoggedRun theirs = RunVelltiled(folder_.path(), {"import", "--theirs", "LEV1-MAIN.tmx"});
  EXPECT_EQ(theirs.exit_code, 0) << theirs.errors;
  // With the map's tiles taken, row 30 changes as well, which makes 2 rows.
  EXPECT_EQ(theirs.output,
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 2 rows changed; 2 cells "
            "changed on both sides take the map's tiles (--theirs)\n"
            "Wrote LEV1.MAP\n");
  EXPECT_EQ(LineOf(folder_.Read("LEV1.MAP"), kMainHeader + 26).substr(9, 2), "WB");
  EXPECT_EQ(LineOf(folder_.Read("LEV1.MAP"), kMainHeader + 30)[0], 'F');
}

// After an import the map and the map source agree on what it wrote: the same cell painted
// again imports without a conflict, and a text edit of it afterwards is kept.
TEST_F(PaintedLevelTest, AnImportBringsTheRecordUpToDate) {
  ASSERT_EQ(RunVelltiled(folder_.path(), {"import", "lev1"}).exit_code, 0);
  const std::string after_first = folder_.Read("LEV1-MAIN.tmx");
  EXPECT_NE(after_first.find("velltiled-base"), std::string::npos);
  // The record must say "W" by now, as the source does. Had it stayed at the "G" of the export,
  // the source and the map would both differ from it and from each other, and this paint would be
  // a conflict.
  Paint(folder_, "LEV1-MAIN.tmx", AreaKind::kMainArea, {{26, 10, 'D'}});
  LoggedRun again = RunVelltiled(folder_.path(), {"import", "LEV1-MAIN.tmx"});
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(LineOf(folder_.Read("LEV1.MAP"), kMainHeader + 26).substr(9, 2), "DB");

  std::string source = folder_.Read("LEV1.MAP");
  // The map still holds the "D" that the last import wrote, the same as its record. Only the
  // source has moved on, so its "F" is kept and there is nothing to write.
  source = WithLine(source, kMainHeader + 26, EditedLine(source, kMainHeader + 26, 10, "F"));
  folder_.Write("LEV1.MAP", source);
  LoggedRun edited = RunVelltiled(folder_.path(), {"import", "LEV1-MAIN.tmx"});
  EXPECT_EQ(edited.exit_code, 0) << edited.errors;
  EXPECT_EQ(edited.output,
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: no change; LEV1.MAP's own "
            "change to 1 cell is kept\n"
            "LEV1.MAP is unchanged\n");
  EXPECT_EQ(folder_.Read("LEV1.MAP"), source);
}

// Every problem of every map is named at once, and nothing is written.
TEST_F(PaintedLevelTest, EveryProblemOfEveryMapAtOnce) {
  // Sub-area 1: an entrance, which a sub-area has not; the main area: forty empty cells.
  folder_.Write("vellmarch.tsx", TilesetXml(kSharedTileset));
  // The map uses the shared tileset, which has the entrance tiles, so it reads without trouble and
  // the fault is found in the cells.
  folder_.Write("LEV1-SUB1.tmx", TmxWithGids(Gids('G', {{3, 4, 'A'}, {7, 1, 'B'}})));
  std::vector<uint32_t> main = GidsOf(folder_, "LEV1-MAIN.tmx");
  // Clears column 8 in rows 1 to 40; gid 0 is an empty cell.
  for (size_t i = 0; i < 40; ++i) main[i * 100 + 7] = 0;
  folder_.Write("LEV1-MAIN.tmx", TmxWithGids(main, "vellmarch-main.tsx"));
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "");
  std::string expected =
      "velltiled: LEV1-SUB1.tmx: row 3, column 4 (x 3, y 2 in Tiled): the tile \"A\" (entrance "
      "to sub-area 1) is for the main area only, not for a sub-area\n"
      "velltiled: LEV1-SUB1.tmx: row 7, column 1 (x 0, y 6 in Tiled): the tile \"B\" (entrance "
      "to sub-area 2) is for the main area only, not for a sub-area\n";
  // Of the main area's 40 problems 30 are listed and the other 10 counted. The limit is for each
  // map: the two problems of sub-area 1 take nothing from the 30.
  for (int row = 1; row <= 30; ++row) {
    expected += "velltiled: LEV1-MAIN.tmx: row " + std::to_string(row) + ", column 8 (x 7, y " +
                std::to_string(row - 1) +
                " in Tiled): the cell is empty; every cell of an area needs a tile\n";
  }
  expected += "velltiled: LEV1-MAIN.tmx: and 10 more problems\n";
  EXPECT_EQ(run.errors, expected);
  EXPECT_EQ(folder_.Read("LEV1.MAP"), test::ExampleSource());
}

// A designer's notes: layers beside the area's are left out, each named.
TEST_F(PaintedLevelTest, LayersBesideTheAreaAreLeftOut) {
  std::string map = folder_.Read("LEV1-MAIN.tmx");
  // A replacement of length 0 inserts without removing anything. The object layer goes before the
  // area and the image layer behind it, so the area is not simply the first layer.
  map.replace(map.find(" <layer"), 0,
              " <objectgroup id=\"2\" name=\"notes\">\n  <object id=\"1\" x=\"10\" y=\"10\"/>\n"
              " </objectgroup>\n");
  map.replace(map.find("</map>"), 0, " <imagelayer id=\"3\" name=\"sketch\"/>\n");
  folder_.Write("LEV1-MAIN.tmx", map);
  LoggedRun run = RunVelltiled(folder_.path(), {"import", "LEV1-MAIN.tmx"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output,
            "LEV1-MAIN.tmx: note: only the tile layer \"Main-Area\" is the area; left out: the "
            "object layer \"notes\" and the image layer \"sketch\"\n"
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: 1 row changed\n"
            "Wrote LEV1.MAP\n");

  // A second tile layer of vellmarch tiles is a second area: that is an error.
  map.replace(map.find("</map>"), 0,
              map.substr(map.find(" <layer"), map.find("</layer>") + 9 - map.find(" <layer")));
  // `map` is the text from before the first import, with its one layer now copied to the end; the
  // 9 takes in "</layer>" and its line break. Both layers have the same name, so the message names
  // it twice.
  folder_.Write("LEV1-MAIN.tmx", map);
  const std::string source = folder_.Read("LEV1.MAP");
  LoggedRun two = RunVelltiled(folder_.path(), {"import", "LEV1-MAIN.tmx"});
  EXPECT_EQ(two.exit_code, 1);
  EXPECT_EQ(two.errors,
            "velltiled: LEV1-MAIN.tmx: the tile layers \"Main-Area\" and \"Main-Area\" all hold "
            "vellmarch tiles; an area is one tile layer: merge them into one, or remove the "
            "others\n");
  // Compared with the source as the first import left it, since that import did write.
  EXPECT_EQ(folder_.Read("LEV1.MAP"), source);
}

// Maps exported before there were records and tilesets for each kind of area name the one
// tileset vellmarch.tsx, its tile ids those of every glyph: they import as they always did,
// each tile over the map source, with a note.
TEST(VelltiledTest, MapsExportedBeforeImportAsEver) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  // This tileset is the only one here: the two that export writes now are absent, and the old map
  // must not need them.
  folder.Write("vellmarch.tsx", TilesetXml(kSharedTileset));
  // Sub-area 2 as velltiled 1.00 exported it.
  const TileGrid tiles = TilesOfBlock(ReadOutline(test::ExampleSource()).grids.at(1));
  std::vector<uint32_t> gids(10000);
  for (int row = 1; row <= 100; ++row) {
    for (int column = 1; column <= 100; ++column) {
      // The ids are those of the shared tileset, where "G" is tile 1 and so gid 2. Block 1,
      // counted from 0, is sub-area 2, as the source draws its sub-areas before the main area.
      gids[static_cast<size_t>((row - 1) * 100 + column - 1)] =
          static_cast<uint32_t>(TileIdOf(kSharedTileset, tiles.at(row, column)) + 1);
    }
  }
  // The one cell that differs from the source, at row 5, column 50: tile 19 has gid 20.
  gids[4 * 100 + 49] = static_cast<uint32_t>(TileIdOf(kSharedTileset, '<') + 1);  // id 19
  folder.Write("LEV1-SUB2.tmx", TmxWithGids(gids));
  // No world and no other map are in the folder. Areas without a map are passed over in silence,
  // as long as there is one map to import.
  LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  // Without a record nothing tells who changed a cell, so the map wins wherever it differs. 1 row
  // is changed and not 100: a tile that gives the same cell as the source's byte leaves that byte
  // alone.
  EXPECT_EQ(run.output,
            "LEV1-SUB2.tmx: note: it holds no record of what it was exported from (property "
            "\"velltiled-base\"), so every tile that differs from LEV1.MAP is written over it; "
            "export the map again with --force after this import to have edits of LEV1.MAP kept "
            "from then on\n"
            "LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP: 1 row changed\n"
            "Wrote LEV1.MAP\n");
  EXPECT_EQ(LineOf(folder.Read("LEV1.MAP"), kSub2Header + 5)[49], '<');
}

// Import takes the maps the world names: a map saved again as JSON and named so in the
// world is imported, and a map the world does not name is left out with a note.
TEST(VelltiledTest, ImportTakesTheMapsTheWorldNames) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  ASSERT_EQ(RunVelltiled(folder.path(), {"export", "lev1"}).exit_code, 0);
  Paint(folder, "LEV1-SUB1.tmx", AreaKind::kSubArea, {{1, 1, 'D'}});
  Paint(folder, "LEV1-SUB3.tmx", AreaKind::kSubArea, {{1, 1, 'D'}});
  // Changes the name in the world only. The file LEV1-SUB3.tmx stays, painted and ready to import,
  // and just that must not happen.
  RenameInWorld(folder.path(), "LEV1-SUB3.tmx", "notes.tmx");
  LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  // Two separate notes: one for the name in the world that is no map of the level, and one for the
  // level's map that the world does not name. Neither stops the import.
  EXPECT_EQ(run.output,
            "LEV1.world: note: \"notes.tmx\" is left out: import takes the maps of the level's "
            "areas beside the world, LEV1-MAIN.tmx to LEV1-SUB3.tmx (or .tmj)\n"
            "LEV1-SUB3.tmx: note: left out, as LEV1.world does not name it\n"
            "LEV1-SUB1.tmx: Sub-Area 1, lines 71 to 170 of LEV1.MAP: 1 row changed\n"
            "LEV1-SUB2.tmx: Sub-Area 2, lines 172 to 271 of LEV1.MAP: no change\n"
            "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: no change\n"
            "Wrote LEV1.MAP\n");
  EXPECT_EQ(LineOf(folder.Read("LEV1.MAP"), 71)[0], 'D');
  EXPECT_EQ(LineOf(folder.Read("LEV1.MAP"), 273), LineOf(test::ExampleSource(), 273));

  // The world names a map that is not there, and a map of an area the level does not draw.
  RenameInWorld(folder.path(), "LEV1-SUB1.tmx", "LEV1-SUB1.tmj");
  // The source now draws sub-area 1 and the main area only, while the world still names a map of
  // sub-area 2.
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + test::Grid() + "DEFMAP\r\n" + test::Grid());
  LoggedRun broken = RunVelltiled(folder.path(), {"import", "LEV1.world"});
  EXPECT_EQ(broken.exit_code, 1);
  // Here the world's names are errors and not notes: a file that is missing, and an area without a
  // block. Both are reported in one run.
  EXPECT_EQ(broken.errors,
            "velltiled: LEV1-SUB1.tmj: no such file (LEV1.world names it)\n"
            "velltiled: LEV1.world names \"LEV1-SUB2.tmx\", but LEV1.MAP has no DEFSUBMAP 2 "
            "block\n");
}

TEST(VelltiledTest, BrokenMapsLeaveTheMapSourceUntouched) {
  // Ten thousand times gid 2, grass in the shared tileset, on one line; the cases below rely on
  // the text beginning with "2,2,".
  const std::string good_csv = [] {
    std::string csv;
    for (int i = 0; i < 10000; ++i) csv += i ? ",2" : "2";
    return csv;
  }();
  const std::string good = TmxWithData("<data encoding=\"csv\">" + good_csv + "</data>");
  // Unlike Edited() in the reader's tests it does not check that `from` is there: a text that is
  // missing makes replace() throw.
  auto edit = [](std::string map, const std::string& from, const std::string& to) {
    map.replace(map.find(from), from.size(), to);
    return map;
  };
  auto edited = [&](const std::string& from, const std::string& to) {
    return edit(good, from, to);
  };
  const std::string zlib = Base64(Zlib(GidBytes(Gids('G'))));
  // Well-formed JSON, so it must be refused for its depth, and before a parser that calls itself
  // for each level runs out of stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    std::string name;
    std::string file;
    std::string content;
    std::string error;
  };
  // The cases that edit a cell change the second number of the data: index 1, row 1, column 2.
  const std::string at = "LEV1-SUB1.tmx: row 1, column 2 (x 1, y 0 in Tiled): ";
  // The shared tileset takes gids 1 to 27, so 28 is tile 0 of "trees". 2147483650 is 2^31 + 2:
  // tile 2 with the highest bit set, which TMX uses for a horizontal flip. A base64 text cut to a
  // length one more than a multiple of 4 cannot be complete. The 8 MiB of one repeated byte
  // compress to very little, so the limit has to apply to the unpacked size. The 17 MiB of blanks
  // follow a good map, where nothing but the length is wrong.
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
                     "of the vellmarch tilesets)"},
           Case{"flipped", "LEV1-SUB1.tmx", edited("csv\">2,2,", "csv\">2,2147483650,"),
                at + "the tile is flipped or rotated"},
           Case{"an empty cell", "LEV1-SUB1.tmx", edited("csv\">2,2,", "csv\">2,0,"),
                at + "the cell is empty; every cell of an area needs a tile"},
           Case{"no tile layer of vellmarch tiles", "LEV1-SUB1.tmx",
                TmxWithGids(std::vector<uint32_t>(10000, 0)),
                "LEV1-SUB1.tmx: no tile layer of the map holds a vellmarch tile (a tile of "
                "vellmarch-sub.tsx), so it has no area to import"},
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
           Case{"JSON nested 200 000 deep", "LEV1-SUB1.tmj", "{\"width\":" + deep + "}",
                "LEV1-SUB1.tmj: its JSON nests arrays and objects more than 64 deep, deeper than "
                "any Tiled file"},
           Case{"a missing tileset", "LEV1-SUB1.tmx", edited("vellmarch.tsx", "terrain.tsx"),
                "LEV1-SUB1.tmx: its tileset terrain.tsx: No such file or directory"},
           Case{"too large a file", "LEV1-SUB1.tmx", good + std::string(17 << 20, ' '),
                "LEV1-SUB1.tmx: longer than 16 MiB, more than any file of a level can be"},
           Case{"a damaged record", "LEV1-SUB1.tmx",
                edited(" <tileset",
                       " <properties><property name=\"velltiled-base\" "
                       "value=\"AAAA\"/></properties>\n <tileset"),
                "LEV1-SUB1.tmx: its property \"velltiled-base\" is damaged (the compressed data "
                "is damaged (unknown compression method)); remove it to import the map as it is"},
           Case{"the record of another area", "LEV1-SUB1.tmx",
                edited(" <tileset", " <properties><property name=\"velltiled-base\" value=\"" +
                                        EncodeBase(2, std::vector<std::string>(100, "G")) +
                                        "\"/></properties>\n <tileset"),
                "LEV1-SUB1.tmx: its property \"velltiled-base\" is of the DEFSUBMAP 2 block, not "
                "of DEFSUBMAP 1: it was copied from another map; remove it to import the map as "
                "it is"},
           Case{"an escape sequence in a value", "LEV1-SUB1.tmx",
                edited("encoding=\"csv\"", "encoding=\"\x1B]0;owned\x07\x1B[2J\""),
                "LEV1-SUB1.tmx: the tile layer's encoding \"←]0;owned•←[2J\" is not supported: "
                "choose CSV or Base64 as the map's tile layer format"},
       }) {
    // A folder of its own for each case, or the map of one case would be imported with the next.
    ScratchFolder folder;
    const std::string source = "DEFSUBMAP 1\r\n" + test::Grid();
    folder.Write("LEV1.MAP", source);
    folder.Write("vellmarch.tsx", TilesetXml(kSharedTileset));
    folder.Write(c.file, c.content);
    LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
    EXPECT_EQ(run.exit_code, 1) << c.name;
    // The whole of standard error is compared, so a second message would fail as well as a wrong
    // one.
    EXPECT_EQ(run.errors, "velltiled: " + c.error + "\n") << c.name;
    EXPECT_EQ(run.output, "") << c.name;
    EXPECT_EQ(folder.Read("LEV1.MAP"), source) << c.name;
    // No new file may appear, temporary ones included. The map's name sorts first, whether it ends
    // in .tmx or .tmj.
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{c.file, "LEV1.MAP", "vellmarch.tsx"}))
        << c.name;
  }
}

// One large tileset named by a map many times is read once; a map that names more than
// some tens of tilesets is refused. Under a limit of 256 MB of address space, far below
// what keeping a copy of each would take.
TEST(VelltiledTest, ATilesetNamedManyTimesIsReadOnce) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + test::Grid());
  std::string big = "<tileset name=\"big\">";
  // Some 100 000 tiles of a little over 80 bytes each make 8 MiB, which stays below the 16 MiB a
  // file may have.
  for (int id = 0; big.size() < (8 << 20); ++id) {
    big += "<tile id=\"" + std::to_string(id) +
           "\"><properties><property name=\"glyph\" value=\"W\"/></properties></tile>";
  }
  folder.Write("big.tsx", big + "</tileset>");
  auto map_naming = [](int times) {
    std::string tilesets;
    // The first gids lie 300000 apart, more than the tileset has tiles, so the ranges do not
    // overlap. The highest, 89700001 with 300 tilesets, still fits an int.
    for (int i = 0; i < times; ++i)
      tilesets +=
          "<tileset firstgid=\"" + std::to_string(1 + i * 300000) + "\" source=\"big.tsx\"/>";
    // Gid 1 is tile 0 of the first tileset named, a "W". The references replace the map's own
    // tileset, from its indentation up to the line break before the layer.
    std::string map = TmxWithGids(std::vector<uint32_t>(10000, 1));
    return map.replace(map.find(" <tileset"), map.find("\n <layer") - map.find(" <tileset"),
                       tilesets);
  };
  // ulimit counts in KiB: 262144 are 256 MiB, which 32 copies of the 8 MiB text would use up
  // alone. With exec the program takes the shell's place, so the exit code is its own.
  const std::string limited =
      "ulimit -v 262144 && exec " + std::string(VELLTILED_PATH) + " import lev1";
  // 32 is the largest number of tilesets allowed; the 300 below are refused.
  folder.Write("LEV1-SUB1.tmx", map_naming(32));
  LoggedRun read = test::RunLogged("/bin/sh", {"-c", limited}, folder.path());
  EXPECT_EQ(read.exit_code, 0) << read.errors;
  // The source is all grass and the map all "W", so each of the 100 rows changes.
  EXPECT_EQ(read.output,
            "LEV1-SUB1.tmx: note: it holds no record of what it was exported from (property "
            "\"velltiled-base\"), so every tile that differs from LEV1.MAP is written over it; "
            "export the map again with --force after this import to have edits of LEV1.MAP kept "
            "from then on\n"
            "LEV1-SUB1.tmx: Sub-Area 1, lines 2 to 101 of LEV1.MAP: 100 rows changed\n"
            "Wrote LEV1.MAP\n");
  folder.Write("LEV1-SUB1.tmx", map_naming(300));
  LoggedRun refused = test::RunLogged("/bin/sh", {"-c", limited}, folder.path());
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.errors, "velltiled: LEV1-SUB1.tmx: the map names more than 32 tilesets\n");
}

TEST(VelltiledTest, LevelsThatCannotBeExportedOrImported) {
  // A row is 100 glyphs and CR LF, 102 bytes, so this keeps 60 whole rows and the source ends
  // there.
  const std::string cut = "DEFSUBMAP 2\r\n" + test::Grid().substr(0, 102 * 60);
  struct Case {
    std::string name;
    std::string source;  // "" for none
    std::vector<std::string> files;
    std::vector<std::string> arguments;
    std::string error;
  };
  // The cases stop at different points: the source, the choice of maps, or the world. The last one
  // puts a TMX map in LEV1.world, so the JSON parser stops at its first character, "<".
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
           Case{"a world that is no world",
                "DEFMAP\r\n" + test::Grid(),
                {"LEV1.world"},
                {"import", "lev1"},
                "LEV1.world: not JSON: parse error at line 1, column 1: syntax error while parsing "
                "value - invalid literal; last read: '<'"},
       }) {
    ScratchFolder folder;
    if (!c.source.empty()) folder.Write("LEV1.MAP", c.source);
    // The files hold the same good TMX map whatever their names say. In the case with both
    // formats, the .tmj would not parse as JSON, so the expected message shows that the choice is
    // refused before either map is read.
    for (const std::string& file : c.files) folder.Write(file, TmxWithGids(Gids('W')));
    LoggedRun run = RunVelltiled(folder.path(), c.arguments);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.errors, "velltiled: " + c.error + "\n") << c.name;
    EXPECT_EQ(run.output, "") << c.name;
    if (!c.source.empty()) {
      // The source is compared wherever there is one; the first case has none to compare.
      EXPECT_EQ(folder.Read("LEV1.MAP"), c.source) << c.name;
    }
  }
}

// A map source that is no plain file, or larger than a map source can usefully be, is
// refused at once: a FIFO is not waited on, and a sparse 3 GB file costs no memory.
TEST(VelltiledTest, MapSourcesVelltiledDoesNotRead) {
  ScratchFolder folder;
  // Opening a FIFO to read waits until someone opens it to write, and nobody does here. A program
  // that did not look at the kind of file first would hang and not fail.
  ASSERT_EQ(mkfifo((folder / "LEV1.MAP").c_str(), 0600), 0);
  for (const char* command : {"export", "import"}) {
    LoggedRun run = RunVelltiled(folder.path(), {command, "lev1"});
    EXPECT_EQ(run.exit_code, 1) << command;
    EXPECT_EQ(run.errors,
              "velltiled: LEV1.MAP: is not a plain file; velltiled reads and rewrites a map "
              "source that is a file\n");
  }
  std::filesystem::remove(folder / "LEV1.MAP");
  // A folder under the source's own name has a message of its own, apart from that for other
  // things that are not plain files.
  std::filesystem::create_directory(folder / "LEV1.MAP");
  EXPECT_EQ(RunVelltiled(folder.path(), {"export", "lev1"}).errors,
            "velltiled: LEV1.MAP: is a folder, not a file\n");
  std::filesystem::remove(folder / "LEV1.MAP");
  folder.Write("LEV1.MAP", "DEFMAP\r\n" + test::Grid());
  // Makes the file longer without writing to the disk. It still starts with a good block, so its
  // size is the only reason to refuse it.
  std::filesystem::resize_file(folder / "LEV1.MAP", 3ull << 30);
#if !defined(__SANITIZE_ADDRESS__)
  // 131072 KiB are 128 MiB, far less than the 3 GiB of the file. An attempt to read it whole would
  // fail for want of memory and give another message. With AddressSanitizer the run has no limit,
  // as that reserves more address space than this.
  const std::string limited =
      "ulimit -v 131072 && exec " + std::string(VELLTILED_PATH) + " export lev1";
  LoggedRun big = test::RunLogged("/bin/sh", {"-c", limited}, folder.path());
#else
  LoggedRun big = RunVelltiled(folder.path(), {"export", "lev1"});
#endif
  EXPECT_EQ(big.exit_code, 1);
  EXPECT_EQ(big.errors,
            "velltiled: LEV1.MAP: 3221225472 bytes, longer than the 1 MiB of a map source "
            "velltiled reads\n");
}

// A map source of the largest size velltiled reads, made of nothing but grid blocks of
// empty rows: only the last block of each area is kept, so it is read in little memory.
TEST(VelltiledTest, AMapSourceOfManyBlocksIsReadInLittleMemory) {
  ScratchFolder folder;
  std::string source;
  // A header of 12 bytes and 100 empty lines, 112 bytes in all, is the shortest text that holds a
  // whole block. The 8 bytes kept free in the loop below leave room for "HALT" and its line end,
  // so the source stays under 1 MiB.
  const std::string block = "DEFSUBMAP 1\n" + std::string(100, '\n');
  while (source.size() + block.size() + 8 < (1 << 20)) source += block;
  folder.Write("LEV1.MAP", source + "HALT\n");
#if !defined(__SANITIZE_ADDRESS__)
  // The limit is the 128 MiB of the test above, here for a source that has to be read and not
  // refused.
  const std::string limited =
      "ulimit -v 131072 && exec " + std::string(VELLTILED_PATH) + " export lev1";
  LoggedRun run = test::RunLogged("/bin/sh", {"-c", limited}, folder.path());
#else
  LoggedRun run = RunVelltiled(folder.path(), {"export", "lev1"});
#endif
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.output.find("Wrote LEV1-SUB1.tmx: Sub-Area 1"), std::string::npos) << run.output;
  // The source is made of equal blocks, so its length divided by that of one gives their number:
  // 9362 with blocks of 112 bytes.
  EXPECT_NE(run.output.find("the last of its " + std::to_string(source.size() / block.size()) +
                            " DEFSUBMAP 1 blocks"),
            std::string::npos)
      << run.output;
}

// A sub-area drawn twice: the level keeps the last drawing, and that is the one exported
// and imported.
TEST(VelltiledTest, TheLastBlockOfAnAreaIsTheOneExported) {
  ScratchFolder folder;
  // Different fills tell the two drawings apart: "M" in the first, "D" in the second.
  const std::string source =
      "DEFSUBMAP 1\r\n" + test::Grid({}, 'M') + "DEFSUBMAP 1\r\n" + test::Grid({}, 'D');
  folder.Write("LEV1.MAP", source);
  LoggedRun exported = RunVelltiled(folder.path(), {"export", "lev1"});
  EXPECT_EQ(exported.exit_code, 0) << exported.errors;
  EXPECT_EQ(exported.output,
            "Wrote LEV1-SUB1.tmx: Sub-Area 1, lines 103 to 202 of LEV1.MAP (the last of its 2 "
            "DEFSUBMAP 1 blocks, the one the level keeps)\n"
            "Wrote vellmarch-sub.tsx and vellmarch-sub.png: the tileset of the sub-areas\n"
            "Wrote LEV1.world: the maps side by side, for Map > Load World in Tiled\n");
  // All 10000 cells are "D", in the ids of the sub-area tileset: nothing of the first drawing is
  // in the map.
  EXPECT_EQ(GidsOf(folder, "LEV1-SUB1.tmx"), Gids('D', {}, kSubAreaTileset));
  Paint(folder, "LEV1-SUB1.tmx", AreaKind::kSubArea, {{1, 1, 'W'}});
  ASSERT_EQ(RunVelltiled(folder.path(), {"import", "lev1"}).exit_code, 0);
  std::string expected = source;
  // Skips the first header of 13 bytes, 100 rows of 102 and the second header of 13: offset 10226
  // is the first glyph of the second drawing. The first drawing stays as it is.
  expected[13 + 102 * 100 + 13] = 'W';
  EXPECT_EQ(folder.Read("LEV1.MAP"), expected);
}

// A disk that runs full while the new map source is written: the old one stays whole.
TEST(VelltiledTest, AFullDiskLeavesTheMapSourceAsItWas) {
  test::SmallDisk disk(256);
  // Skipped and not failed where the disk cannot be mounted, so the suite also runs without root.
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const ScratchFolder& folder = disk.folder();
  const std::string source = "DEFMAP\r\n" + test::Grid();
  folder.Write("LEV1.MAP", source);
  folder.Write("vellmarch.tsx", TilesetXml(kSharedTileset));
  folder.Write("LEV1-MAIN.tmx", TmxWithGids(Gids('G', {{1, 1, 'W'}})));
  // The disk is filled after the files are in place, so reading them works and the first thing to
  // fail is writing the new source.
  disk.Fill();
  LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "velltiled: LEV1.MAP: No space left on device; it is left as it was\n");
  EXPECT_EQ(folder.Read("LEV1.MAP"), source);
  // "filler" comes from Fill(). Beside it there are only the files from before, so what was
  // written of the new source has been removed again.
  EXPECT_EQ(Names(folder.path()),
            (std::vector<std::string>{"LEV1-MAIN.tmx", "LEV1.MAP", "filler", "vellmarch.tsx"}));
}

// A name from a file, shown in a message, never reaches the terminal raw: a map source
// named with an escape sequence, a tileset source holding one.
TEST(VelltiledTest, NamesFromFilesAreShownSafely) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + test::Grid());
  // The map names its tileset with an ESC and a BEL in the name. The file does not exist, so the
  // name has to be shown in the error.
  folder.Write("LEV1-SUB1.tmx", TmxWithGids(Gids('G'), "\x1B]0;x\x07.tsx"));
  LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  // The two control bytes appear as "←" and "•" and the rest of the name as it is, so the user can
  // still tell which tileset is meant.
  EXPECT_EQ(run.errors,
            "velltiled: LEV1-SUB1.tmx: its tileset ←]0;x•.tsx: No such file or directory\n");
  EXPECT_EQ(run.errors.find('\x1B'), std::string::npos);
}

// A map may name a tileset of any length: the message shows the first 255 bytes of the
// name, whether the file is missing or is not a tileset.
TEST(VelltiledTest, ALongTilesetNameIsShownCut) {
  std::string folders;
  while (folders.size() < 1200) folders += "tiles/";
  // 200 times "tiles/" is 1200 bytes, and the cut at 255 falls inside the 43rd folder, after
  // "til". The ellipsis shows that more follows.
  const std::string shown = folders.substr(0, 255) + "…";
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + test::Grid());
  // The path is long, but none of its parts is, so the file system accepts it and the second half
  // of the test can create it.
  folder.Write("LEV1-SUB1.tmx", TmxWithGids(Gids('G'), folders + "t.tsx"));
  LoggedRun run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors,
            "velltiled: LEV1-SUB1.tmx: its tileset " + shown + ": No such file or directory\n");

  // Now the tileset exists under its full name, which shows that the cut is for the message only:
  // the file is opened by the whole path.
  std::filesystem::create_directories(folder.path() / folders);
  folder.Write(folders + "t.tsx", "<map/>");
  run = RunVelltiled(folder.path(), {"import", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  // The same cut applies on this other path through the code, where the tileset is found and its
  // content is refused.
  EXPECT_EQ(run.errors, "velltiled: LEV1-SUB1.tmx: tileset " + shown +
                            ": not a Tiled tileset: its root element is <map>\n");
}

}  // namespace
}  // namespace vell
