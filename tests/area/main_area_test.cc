/*
 * Checks how the main area is converted, reported and written to LEV1.MOD. Most tests run a whole
 * compile and read the final screen and file. The progress line is gone by then, so one test calls
 * ConvertMainArea directly with a renderer that keeps the line's last state. Two failure tests put
 * an obstacle at LEV1.MOD before the run and expect an error line where the completion line would
 * be.
 */
#include "area/main_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/compile_run.h"
#include "support/map_text.h"

namespace vell {
namespace {

using test::Cell;
using test::CellBytes;
using test::Compile;
using test::CompileRun;
using test::CompileSource;
using test::Grid;
using test::GridWith;
using test::ScratchFolder;

// The completion line replaces the progress line.
constexpr int kLastRow = test::kProgressRow;

// Keeps the last state of the progress line before anything replaces it.
class ProgressRecorder : public Renderer {
 public:
  bool ShowsLiveLines() const override { return true; }
  void LeavingRow(const Console&, bool) override {}
  void Changed(const Console& console) override {
    std::span<const vell::Cell> row = console.CurrentRow();
    if (row[2].glyph == 'C' && row[3].glyph == 'o') last_.assign(row.begin(), row.end());
  }
  void Bell() override {}
  void Flush(const Console&) override {}
  void Finish(const Console&) override {}

  std::string Text() const {
    std::string text;
    for (const vell::Cell& cell : last_) text += static_cast<char>(cell.glyph);
    // Trims trailing blanks. If no row was kept, find_last_not_of gives npos, npos + 1 wraps to 0
    // and the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  const std::vector<vell::Cell>& cells() const { return last_; }

 private:
  std::vector<vell::Cell> last_;
};

// The main area's progress line never stays on the screen: the completion line replaces
// it. Its last state, before that, shows the row, the column and the line number.
TEST(MainAreaTest, TheProgressLine) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", std::string("x\r\n") + Grid());
  MapSource source;
  ASSERT_EQ(source.Open((folder / "LEV1.MAP").string()), kIoOk);
  std::string line;
  source.ReadLine(line);
  ProgressRecorder recorder;
  Console console(80, 25, recorder);
  AreaGrid grid;
  // A sink that stores nothing: returning true reports the write as done without making a file.
  struct KeepNothing : AreaSink {
    void StoreSubArea(const AreaGrid&, int16_t, Console&) override {}
    bool StoreMainArea(const AreaGrid&) override { return true; }
    std::string MainAreaFileName() const override { return "LEV1.MOD"; }
  } nowhere;
  AreaObserver no_one;
  ConvertMainArea(source, console, grid, nowhere, no_one);
  EXPECT_EQ(recorder.Text(), "\xFE Converting:     (X:100)  (Y:100)  MAIN-AREA \xFE Line: 101");
  EXPECT_EQ(recorder.cells()[54].attr, (Attr{kYellow, kBlue, false}));  // "1" of 101, column 55
  // Index 21 is column 22, the first digit of the X value, which has its own colour within the
  // yellow bar.
  EXPECT_EQ(recorder.cells()[21].attr, (Attr{kLightMagenta, kBlue, false}));
  EXPECT_EQ(recorder.cells()[79].attr, (Attr{kYellow, kBlue, false}));
}

TEST(MainAreaTest, WritesExactlyOneGridWhateverTheFileHeldBefore) {
  ScratchFolder folder;
  // 50000 bytes are more than a grid's 20000, so anything left of the old file would show in the
  // size checked below.
  folder.Write("LEV1.MOD", std::string(50000, 'x'));
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + GridWith(3, 4, '!') + "bogus\r\n");
  ASSERT_EQ(run.exit_code, 0);
  std::string file = folder.Read("LEV1.MOD");
  ASSERT_EQ(file.size(), 20000u);
  EXPECT_EQ(CellBytes(file, 3, 4), Cell(10, 4));
  EXPECT_EQ(CellBytes(file, 1, 1), Cell(2, 0));
}

TEST(MainAreaTest, ShowsTheCompletionBarAndABlankLineBelowIt) {
  CompileRun run = Compile("DEFMAP\r\n" + Grid());
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(kLastRow), "\u25A0 Initialization Completed: LEV1.MOD was Written.");
  for (int column = 1; column <= 80; ++column) {
    ASSERT_EQ(run.At(column, kLastRow).attr, (Attr{kYellow, kBlue, false})) << column;
  }
  EXPECT_EQ(run.Row(kLastRow + 1), "");
  EXPECT_EQ(run.At(64, kLastRow + 1).attr, (Attr{kLightGrey, kBlack, false}));
  // Black ends at column 64; from column 65 the row has the screen's background colour.
  EXPECT_EQ(run.At(65, kLastRow + 1).attr.background, kScreenColor);
  EXPECT_EQ(run.screen->console().row(), kLastRow + 1);
  EXPECT_EQ(run.screen->console().column(), 1);
  EXPECT_EQ(run.screen->console().attr(), (Attr{kLightGrey, kBlack, false}));
}

TEST(MainAreaTest, ABlockCutShortShowsItsMessageAndLeavesAnEarlierFile) {
  ScratchFolder folder;
  folder.Write("LEV1.MOD", "earlier run");
  std::string grid = Grid();
  // 99 lines of 102 bytes: one row short of a block.
  grid.resize(99 * 102);
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + grid);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kLastRow), "\u25A0 Unexpected EOF - I need 100 lines x 100 colums");
  EXPECT_EQ(run.At(1, kLastRow).attr.color, kLightRed);
  EXPECT_EQ(folder.Read("LEV1.MOD"), "earlier run");
}

TEST(MainAreaTest, AFileThatCannotBeCreatedGivesOnlyTheErrorLine) {
  ScratchFolder folder;
  // A directory with this name makes creating the file fail, whatever rights the test runs with.
  std::filesystem::create_directory(folder / "LEV1.MOD");
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kLastRow), "Error writing LEV1.MOD");
  EXPECT_EQ(run.At(1, kLastRow).attr, (Attr{kYellow, kBlack, false}));
  EXPECT_EQ(run.At(80, kLastRow).attr.background, kBlack);
  EXPECT_EQ(run.screen->Text().find("Initialization"), std::string::npos);
}

TEST(MainAreaTest, AWriteThatFailsGivesOnlyTheErrorLine) {
  ScratchFolder folder;
  // /dev/full can be opened but refuses data as a full disk does, so this reaches the failure that
  // comes after a successful open.
  std::filesystem::create_symlink("/dev/full", folder / "LEV1.MOD");
  CompileRun run = CompileSource(folder, "DEFMAP\r\n" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kLastRow), "Error writing LEV1.MOD");
  EXPECT_EQ(run.screen->Text().find("Initialization"), std::string::npos);
}

TEST(MainAreaTest, LinesAfterTheBlockAreNeverRead) {
  // If the line after the grid were read as a command, its sub-area 9 would be out of range and
  // reported.
  CompileRun run = Compile("DEFMAP\r\n" + Grid() + "DEFSUBMAP 9\r\n\x1b[2J");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.screen->Text().find("Invalid"), std::string::npos);
}

}  // namespace
}  // namespace vell
