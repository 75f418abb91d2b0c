// Area conversions of the built vellmake, seen in a terminal and in a log.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/compile_run.h"
#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::CompileIn;
using test::CompileRun;
using test::Difference;
using test::Grid;
using test::GridWith;
using test::RunInTerminal;
using test::RunLogged;
using test::ScratchFolder;
using test::SnapshotOf;
using test::TerminalRun;

// A map source and whatever must stand in its folder beforehand. By default prepare does nothing;
// the cases with failing writes use it to put an obstacle at an output's name.
struct AreaCase {
  std::string name;
  std::string source;
  std::function<void(const ScratchFolder&)> prepare = [](const ScratchFolder&) {};
};

void PrintTo(const AreaCase& c, std::ostream* out) { *out << c.name; }

// One full row of an area, 100 cells wide.
std::string RowOf(char glyph) { return std::string(100, glyph); }

class AreaScreenTest : public testing::TestWithParam<AreaCase> {};

// The terminal ends on exactly the screen the model holds, and the files are the same.
TEST_P(AreaScreenTest, TerminalEqualsVirtualScreen) {
  ScratchFolder terminal_folder;
  ScratchFolder model_folder;
  // Both folders get the same obstacles and the same source, so a difference can come only from
  // how the two runs behave.
  for (const ScratchFolder* folder : {&terminal_folder, &model_folder}) {
    GetParam().prepare(*folder);
    folder->Write("LEV1.MAP", GetParam().source);
  }
  // The first run is the built program in a terminal, the second the same compile inside this
  // process, drawn on the model screen.
  TerminalRun terminal = RunInTerminal({"lev1"}, terminal_folder.path());
  CompileRun model = CompileIn(model_folder, {"lev1"});
  EXPECT_EQ(terminal.exit_code, model.exit_code);
  EXPECT_EQ(Difference(SnapshotOf(model.screen->console()), terminal.screen), "");
  for (const char* name : {"LEV1.SUB", "LEV1.MOD"}) {
    ASSERT_EQ(terminal_folder.Exists(name), model_folder.Exists(name)) << name;
    // An output's name may belong to a folder or to a link to /dev/full. Neither has contents to
    // compare, and reading /dev/full would yield zero bytes without end.
    if (std::filesystem::is_regular_file(terminal_folder / name)) {
      EXPECT_EQ(terminal_folder.Read(name), model_folder.Read(name)) << name;
    }
  }
}

// A grid row is 100 glyphs and a line end, 102 bytes, so the end-of-file cases cut the source
// after 60 of its 100 rows. A folder in place of an output makes opening it fail, while /dev/full
// can be opened and fails on writing.
INSTANTIATE_TEST_SUITE_P(
    Areas, AreaScreenTest,
    testing::Values(
        AreaCase{"LastProgressLine", "DEFSUBMAP 1\r\n" + Grid() + "HALT\r\n"},
        AreaCase{"RowOfExits",
                 "DEFSUBMAP 2\r\n" + Grid(std::vector<std::string>(100, RowOf('<'))) + "HALT\r\n"},
        AreaCase{"CityInTheLastCell", "DEFSUBMAP 3\r\n" + GridWith(100, 100, '7') + "HALT\r\n"},
        AreaCase{"Cities",
                 "DEFSUBMAP 1\r\n" + GridWith(12, 57, '4') + "DEFMAP\r\n" + GridWith(1, 1, '1')},
        AreaCase{"Completion", "DEFMAP\r\n" + Grid({"WGMDF#ABC<XYZ!@)($ 123"})},
        AreaCase{"ErrorWritingSub", "DEFSUBMAP 1\r\n" + Grid() + "HALT\r\n",
                 [](const ScratchFolder& f) { std::filesystem::create_directory(f / "LEV1.SUB"); }},
        AreaCase{"SubEndOfFile", "DEFSUBMAP 1\r\n" + Grid().substr(0, 60 * 102)},
        AreaCase{"MainEndOfFile", "DEFMAP\r\n" + Grid().substr(0, 60 * 102)},
        AreaCase{"ErrorWritingMod", "DEFMAP\r\n" + Grid(),
                 [](const ScratchFolder& f) { std::filesystem::create_directory(f / "LEV1.MOD"); }},
        AreaCase{"FullDiskMod", "DEFMAP\r\n" + Grid(),
                 [](const ScratchFolder& f) {
                   // Writes to /dev/full fail with "no space left on device", which stands in for
                   // a full disk.
                   std::filesystem::create_symlink("/dev/full", f / "LEV1.MOD");
                 }},
        AreaCase{"FullDiskSub", "DEFSUBMAP 1\r\n" + Grid(),
                 [](const ScratchFolder& f) {
                   std::filesystem::create_symlink("/dev/full", f / "LEV1.SUB");
                 }},
        AreaCase{"ManyCitiesScroll",
                 [] {
                   std::vector<std::string> rows(100, RowOf('G'));
                   // Puts 40 cities on a slanting line, at row 1 column 1, row 3 column 2 and so
                   // on to row 79 column 40. With the same rows used for both areas, the city
                   // messages run past the bottom of a 25-row screen.
                   for (int r = 0; r < 40; ++r)
                     rows[static_cast<size_t>(r * 2)][static_cast<size_t>(r)] = '5';
                   return "DEFSUBMAP 1\r\n" + Grid(rows) + "DEFMAP\r\n" + Grid(rows);
                 }()}),
    [](const testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST(AreaTerminalTest, TheProgressLineInItsColours) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + Grid() + "HALT\r\n");
  TerminalRun run = RunInTerminal({"lev1"}, folder.path());
  EXPECT_EQ(run.screen.RowText(8),
            "\u25A0 Converting:     (X:100)  (Y:100)  SUB-AREA \u25A0 Line 101");
  EXPECT_EQ(run.screen.At(1, 8).color, 14);
  EXPECT_EQ(run.screen.At(1, 8).background, 1);
  // Columns 22 and 31 hold the first digits of X and Y, which have a colour of their own. Column
  // 53, the first digit of the line number, has the colour of the rest.
  EXPECT_EQ(run.screen.At(22, 8).color, 13);
  EXPECT_EQ(run.screen.At(31, 8).color, 13);
  EXPECT_EQ(run.screen.At(53, 8).color, 14);
  // The blue background runs on past the end of the text to the last column.
  EXPECT_EQ(run.screen.At(80, 8).background, 1);
}

TEST(AreaTerminalTest, TheCompletionBarIsFullWidthYellowOnBlue) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFMAP\r\n" + Grid());
  // A terminal wider than 80 columns shows whether the bar follows the real width.
  TerminalRun run = RunInTerminal({"lev1"}, folder.path(), 100, 30);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.screen.RowText(8), "\u25A0 Initialization Completed: LEV1.MOD was Written.");
  EXPECT_EQ(run.screen.At(1, 8).color, 14);
  EXPECT_EQ(run.screen.At(100, 8).background, 1);  // the terminal's own width
  // The blue ends with the bar's own row and must not run into the next one.
  EXPECT_EQ(run.screen.At(64, 9).background, 0);
  EXPECT_EQ(run.screen.At(65, 9).background, -1);
  // The cursor is left at the start of the row below the bar, where a shell can go on writing.
  EXPECT_EQ(run.screen.cursor_row, 9);
  EXPECT_EQ(run.screen.cursor_column, 1);
}

TEST(AreaTerminalTest, ShowsLittleMoreThanTheFinalScreen) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + Grid() + "DEFSUBMAP 2\r\n" + Grid() +
                               "DEFSUBMAP 3\r\n" + Grid() + "DEFMAP\r\n" + Grid());
  TerminalRun run = RunInTerminal({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  // Every one of the 40000 cell updates drawn would be hundreds of kilobytes.
  EXPECT_LT(run.bytes.size(), 32u * 1024u);
}

// In a log, lines that are overwritten in place would pile up, so the progress line is left out,
// while headers, city messages and the completion line remain.
TEST(AreaLogTest, ShowsHeadersCitiesAndCompletionWithoutTheProgressLine) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + GridWith(12, 57, '4') + "DEFMAP\r\n" + Grid());
  test::LoggedRun run = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  const std::string& separator = test::kSeparator;
  const std::string expected_tail = separator + "\n\u25A0 Defining Sub-Area #1\n" + separator +
                                    "\n\u25A0 City 4 located at 12,57.\n" + separator +
                                    "\n\u25A0 Defining Main-Area\n" + separator +
                                    "\n\u25A0 Initialization Completed: LEV1.MOD was Written.\n";
  // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
  // and substr would throw instead of reporting a failed check.
  ASSERT_GE(run.output.size(), expected_tail.size());
  EXPECT_EQ(run.output.substr(run.output.size() - expected_tail.size()), expected_tail);
  EXPECT_EQ(run.output.find("Converting"), std::string::npos);
  // No escape character at all, so neither colours nor cursor moves reach the log.
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace vell
