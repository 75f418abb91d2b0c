// The README shows the programs' real output: every run it shows ("$ COMMAND" and the
// lines after it, in an indented block) is run here, in a folder set up as the README's
// text says, and what it prints is compared with what the README shows (ShownRuns and
// Mismatch say how its "..." shorten a run).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/level_lock.h"
#include "support/example_level.h"
#include "support/map_text.h"
#include "support/readme_runs.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

const std::filesystem::path kRepository = test::ExamplesFolder().parent_path();

// Runs `command` with sh in `folder`, the built programs first on the PATH; what it
// prints on its standard output and standard error, as a terminal shows them both.
std::string RunShown(const std::string& command, const std::filesystem::path& folder) {
  const std::string programs = std::filesystem::path(test::VellmakePath()).parent_path().string();
  const test::LoggedRun run = test::RunLogged(
      "/bin/sh", {"-c", "PATH='" + programs + "':\"$PATH\"; { " + command + "\n} 2>&1"}, folder);
  return run.output;
}

void Compile(const ScratchFolder& folder, const std::string& level) {
  ASSERT_EQ(test::RunLogged({level}, folder.path()).exit_code, 0) << level;
}

void CopyExamples(const ScratchFolder& folder) {
  std::filesystem::create_directories(folder / "examples");
  for (const char* name : {"LEV1.MAP", "BROKEN.MAP"})
    std::filesystem::copy_file(test::ExamplesFolder() / name, folder / "examples" / name);
}

void CompiledExample(const ScratchFolder& folder) {
  folder.Write("LEV1.MAP", test::ExampleSource());
  Compile(folder, "lev1");
}

// The example level as the README changes it: item 2 of city 1's armor store worth 275,
// forest at row 36, column 10 of the main area.
std::string ChangedExample() {
  std::string source = test::ExampleSource();
  source.replace(source.find("ITEM 2 Chain_Mail 250 5"), 23, "ITEM 2 Chain_Mail 275 5");
  size_t row = source.find("DEFMAP\r\n");
  for (int i = 0; i < 36; ++i) row = source.find('\n', row) + 1;
  source[row + 9] = 'F';
  return source;
}

// The old version in old/, the changed one beside it.
void TwoVersions(const ScratchFolder& folder) {
  std::filesystem::create_directories(folder / "old");
  folder.Write("old/LEV1.MAP", test::ExampleSource());
  Compile(folder, "old/lev1");
  folder.Write("LEV1.MAP", ChangedExample());
  Compile(folder, "lev1");
}

void LevelsInGit(const ScratchFolder& folder) {
  CompiledExample(folder);
  folder.Write(".gitattributes",
               "*.CTY diff=vellmarch\n*.SUB diff=vellmarch\n*.MOD diff=vellmarch\n");
  RunShown(
      "git init -q . && git config diff.vellmarch.textconv vellview && git add . && "
      "git -c user.name=designer -c user.email=designer@example.org commit -qm level",
      folder.path());
  folder.Write("LEV1.MAP", ChangedExample());
  Compile(folder, "lev1");
}

// Three levels, the second with a misspelt command.
void ThreeLevels(const ScratchFolder& folder) {
  std::filesystem::create_directories(folder / "levels");
  std::string broken = test::ExampleSource();
  broken.replace(broken.find("DEFSUBMAP 2"), 11, "DEFSUBMPA 2");
  folder.Write("levels/LEV1.MAP", test::ExampleSource());
  folder.Write("levels/LEV2.MAP", broken);
  folder.Write("levels/LEV3.MAP", test::ExampleSource());
}

// The areas exported for Tiled, and two cells of the main area painted and saved there:
// row 26, columns 10 and 11, water and entrance B.
void PaintedInTiled(const ScratchFolder& folder) {
  folder.Write("LEV1.MAP", test::ExampleSource());
  RunShown("velltiled export lev1", folder.path());
  std::string map = folder.Read("LEV1-MAIN.tmx");
  size_t row = map.find("<data encoding=\"csv\">\n") + 22;
  for (int i = 1; i < 26; ++i) row = map.find('\n', row) + 1;
  size_t cell = row;
  for (int i = 1; i < 10; ++i) cell = map.find(',', cell) + 1;
  // Tile ids from 1 in the order of the main area's tileset: W is 1, B 17.
  const size_t end = map.find(',', map.find(',', cell) + 1);
  map.replace(cell, end - cell, "1,17");
  folder.Write("LEV1-MAIN.tmx", map);
}

// Cells of an exported map given tiles of its tileset (ids from 1), as Tiled saves a map
// painted: row and column from 1.
void PaintCells(const ScratchFolder& folder, const std::string& name,
                const std::vector<std::tuple<int, int, uint32_t>>& cells) {
  std::string map = folder.Read(name);
  const size_t start = map.find("<data encoding=\"csv\">\n") + 22;
  std::vector<std::string> rows;
  size_t at = start;
  while (rows.size() < 100) {
    const size_t end = map.find('\n', at);
    rows.push_back(map.substr(at, end - at));
    at = end + 1;
  }
  for (const auto& [row, column, gid] : cells) {
    std::string& line = rows[static_cast<size_t>(row - 1)];
    size_t cell = 0;
    for (int i = 1; i < column; ++i) cell = line.find(',', cell) + 1;
    line.replace(
        cell,
        line.find(',', cell) == std::string::npos ? std::string::npos : line.find(',', cell) - cell,
        std::to_string(gid));
  }
  std::string data;
  for (const std::string& row : rows) data += row + "\n";
  map.replace(start, at - start, data);
  folder.Write(name, map);
}

// The main area's row 5, columns `column` on, as a text editor changes it.
void EditRow5(const ScratchFolder& folder, int column, const std::string& glyphs) {
  std::string source = folder.Read("LEV1.MAP");
  size_t row = source.find("DEFMAP\r\n");
  for (int i = 0; i < 5; ++i) row = source.find('\n', row) + 1;
  source.replace(row + static_cast<size_t>(column - 1), glyphs.size(), glyphs);
  folder.Write("LEV1.MAP", source);
}

// The example level exported; then row 26 of the main area painted (water and entrance B
// at columns 10 and 11) and row 5 edited in the map source (mountains at columns 20 to 22).
void EditedOnBothSides(const ScratchFolder& folder) {
  PaintedInTiled(folder);
  EditRow5(folder, 20, "MMM");
}

// The example level exported; then the main area's row 5, column 21 made a mountain in the
// map source and a desert (tile 4) in the map.
void OneCellChangedOnBothSides(const ScratchFolder& folder) {
  folder.Write("LEV1.MAP", test::ExampleSource());
  RunShown("velltiled export lev1", folder.path());
  EditRow5(folder, 21, "M");
  PaintCells(folder, "LEV1-MAIN.tmx", {{5, 21, 4}});
}

// The example level exported; then sub-area 1 with an empty cell (row 3, column 4) and a
// flipped tile (row 10, column 1), the main area with forty empty cells down column 8.
void ProblemsInTwoMaps(const ScratchFolder& folder) {
  folder.Write("LEV1.MAP", test::ExampleSource());
  RunShown("velltiled export lev1", folder.path());
  PaintCells(folder, "LEV1-SUB1.tmx", {{3, 4, 0}, {10, 1, 0x80000002u}});
  std::vector<std::tuple<int, int, uint32_t>> empty;
  for (int row = 1; row <= 40; ++row) empty.emplace_back(row, 8, 0);
  PaintCells(folder, "LEV1-MAIN.tmx", empty);
}

// An import that finds another run holding the level's lock: a map source of one sub-area
// and the main area, a cell of the main area painted, and the level's lock held here for
// half a second.
void ImportWhileLocked(const ScratchFolder& folder) {
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + test::Grid({}, 'M') + "DEFMAP\r\n" + test::Grid());
  RunShown("velltiled export lev1", folder.path());
  std::string map = folder.Read("LEV1-MAIN.tmx");
  const size_t first = map.find("<data encoding=\"csv\">\n") + 22;
  map.replace(first, 1, "1");  // water at row 1, column 1
  folder.Write("LEV1-MAIN.tmx", map);
  auto held = std::make_shared<std::promise<void>>();
  std::future<void> taken = held->get_future();
  std::thread([base_name = BaseName("LEV1", folder.path()), held] {
    LevelLock lock;
    lock.Take(base_name, [] {});
    held->set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }).detach();
  taken.wait();
}

// How the folder of each run is set up, by the first command of its block.
const std::map<std::string, std::function<void(const ScratchFolder&)>> kSetUps = {
    {"vellmake --check examples/broken", CopyExamples},
    {"vellmake --check examples/broken examples/LEV1.MAP", CopyExamples},
    {"vellmake --all levels", ThreeLevels},
    {"vellview lev1", CompiledExample},
    {"vellview --area main --columns 71-90 lev1", CompiledExample},
    {"vellview --json lev1", CompiledExample},
    {"vellview --map lev1", CompiledExample},
    {"vellview --diff old/LEV1 LEV1", TwoVersions},
    {"vellview --diff --json old/LEV1 LEV1", TwoVersions},
    {"vellview --html LEV1.html LEV1", CompiledExample},
    {"vellview --diff old/LEV1 LEV1 --html LEV1-changes.html", TwoVersions},
    {"git diff LEV1.CTY LEV1.MOD", LevelsInGit},
    {"velltiled export lev1",
     [](const ScratchFolder& folder) { folder.Write("LEV1.MAP", test::ExampleSource()); }},
    {"velltiled import --dry-run lev1", PaintedInTiled},
    {"velltiled import lev1", ImportWhileLocked},
    {"velltiled import LEV1-MAIN.tmx", EditedOnBothSides},
    {"velltiled import --area main lev1", OneCellChangedOnBothSides},
    {"velltiled import LEV1.world", ProblemsInTwoMaps},
};

// Runs that a test of their own sets up and compares with the README.
const std::map<std::string, std::string> kShownElsewhere = {
    {"git merge armor", "git_merge_test.cc"},
    {"git merge grotto", "git_merge_test.cc"},
    {"vellmake --fix broken", "fix_command_test.cc"},
    {"vellmake broken >/dev/null && vellview --city 1 broken", "fix_command_test.cc"},
    {"vellmake --lsp", "language_server_test.cc"},
};

TEST(ReadmeTest, EveryRunTheReadmeShowsPrintsWhatItShows) {
  const std::string readme = test::ReadFile(kRepository / "README.md");
  const auto blocks = test::ShownRuns(readme);
  ASSERT_GE(blocks.size(), kSetUps.size());
  size_t runs = 0;
  for (const std::vector<test::ShownRun>& block : blocks) {
    // A block of commands that shows no output says what to type, not what is printed.
    if (std::all_of(block.begin(), block.end(),
                    [](const test::ShownRun& run) { return run.shown.empty(); })) {
      continue;
    }
    if (kShownElsewhere.contains(block.front().command)) continue;
    const auto set_up = kSetUps.find(block.front().command);
    if (set_up == kSetUps.end()) {
      ADD_FAILURE() << "README.md:" << block.front().line << ": '" << block.front().command
                    << "' is run by no case of this test";
      continue;
    }
    ScratchFolder folder;
    set_up->second(folder);
    // The runs of one block one after the other, in the same folder.
    for (const test::ShownRun& shown : block) {
      EXPECT_EQ(test::Mismatch(shown.shown, RunShown(shown.command, folder.path())), "")
          << "README.md:" << shown.line << ": $ " << shown.command;
      ++runs;
    }
  }
  EXPECT_GE(runs, kSetUps.size());
}

// The rules of the README's shortened runs.
TEST(ReadmeTest, DotsStandForLinesAndForTheEndsOfLines) {
  const std::string output = "one\r\ntwo\nthree four\nfive\n";
  EXPECT_EQ(test::Mismatch({"one", "two", "three four", "five"}, output), "");
  EXPECT_EQ(test::Mismatch({"one", "...", "five"}, output), "");
  EXPECT_EQ(test::Mismatch({"...", "three f...", "five"}, output), "");
  EXPECT_EQ(test::Mismatch({"one", "..."}, output), "");
  EXPECT_EQ(test::Mismatch({"one", "three four", "five"}, output),
            "line 2 of the output is 'two', the README shows 'three four'");
  EXPECT_EQ(test::Mismatch({"one", "two"}, output),
            "the output goes on after the README's last line: 'three four'");
  EXPECT_EQ(test::Mismatch({"one", "...", "six"}, output),
            "no line after the shown '...' is 'six'");
  const auto blocks = test::ShownRuns(
      "Text:\n\n    $ first\n    a\n\n    b\n    $ second\n    c\nText\n\n  $ not indented\n");
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].size(), 2u);
  EXPECT_EQ(blocks[0][0].command, "first");
  EXPECT_EQ(blocks[0][0].shown, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(blocks[0][0].line, 3);
  EXPECT_EQ(blocks[0][1].shown, std::vector<std::string>{"c"});
}

}  // namespace
}  // namespace vell
