/*
 * Compiles small map sources against a screen held in memory and checks what a user would notice:
 * the text, its colours, the cursor's place and the exit code. Compile and CompileSource are given
 * the source text, while CompileIn is given arguments and runs in a folder the test has prepared.
 * The CompileRun they return is read by rows and columns counted from 1, with messages starting at
 * kFirstMessageRow, below the banner. DriverStopTest puts a table of sources through one body, as
 * these runs differ just in their message. The memory test calls RunCompile itself, because it
 * needs a renderer that fails.
 */
#include "driver/command_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "runtime/ctrl_break.h"
#include "support/compile_run.h"

namespace vell {
namespace {

using test::Compile;
using test::CompileIn;
using test::CompileRun;
using test::CompileSource;
using test::ScratchFolder;

using test::kBullet;
using test::kFirstMessageRow;

TEST(CommandDriverTest, ShowsTheBannerInLightMagenta) {
  CompileRun run = Compile("HALT\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Row(1), "");
  EXPECT_EQ(run.Row(2), " " + kBullet + " Vellmarch - MAP Compiler; Version 1.00 (beta)");
  // The prefix is five bytes long, because the bullet takes three in UTF-8. The words after it are
  // not fixed here, just that there are some.
  EXPECT_EQ(run.Row(3).substr(0, 5), " " + kBullet + " ");
  EXPECT_GT(run.Row(3).size(), 5u);
  EXPECT_EQ(run.Row(4), "");
  EXPECT_EQ(run.At(2, 2).attr.color, kLightMagenta);
  EXPECT_EQ(run.At(2, 3).attr.color, kLightMagenta);
  // HALT prints nothing, so the cursor still waits where the first message would go.
  EXPECT_EQ(run.screen->console().row(), kFirstMessageRow);
}

TEST(CommandDriverTest, WithoutAnArgumentShowsTheUsageInLightCyan) {
  ScratchFolder folder;
  CompileRun run = CompileIn(folder, {});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kFirstMessageRow), " " + kBullet + " USAGE: VELLMAKE LEVx[.MAP]");
  EXPECT_EQ(run.At(2, kFirstMessageRow).attr.color, kLightCyan);
}

// An empty argument names no level: no file ".MAP" is looked for.
TEST(CommandDriverTest, AnEmptyArgumentShowsTheUsage) {
  ScratchFolder folder;
  // If the empty argument were taken as a level name, this file would be found and its HALT would
  // end the run with 0 instead of 1.
  folder.Write(".MAP", "HALT\r\n");
  CompileRun run = CompileIn(folder, {""});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kFirstMessageRow), " " + kBullet + " USAGE: VELLMAKE LEVx[.MAP]");
}

// Memory that runs out in the middle of the run (here while a line is shown) is the runtime
// error for memory, with its report.
TEST(CommandDriverTest, MemoryThatRunsOutIsRuntimeError203) {
  // Fails once, in the middle of showing a line, by throwing from the call the console makes as
  // the cursor leaves a row.
  class ShortOfMemory : public Renderer {
   public:
    bool ShowsLiveLines() const override { return true; }
    void LeavingRow(const Console& console, bool) override {
      // The index counts from 0, so this is the third cell. The banner's lines begin with a space
      // before the bullet and have a space here, so they pass.
      if (console.CurrentRow()[2].glyph == 'D' && !failed_) {  // "■ Defining City #1"
        // Set before the throw, so that the error report can still be shown through this same
        // renderer without failing again.
        failed_ = true;
        throw std::bad_alloc();
      }
    }
    void Changed(const Console&) override {}
    void Bell() override {}
    void Flush(const Console&) override {}
    void Finish(const Console&) override {}

   private:
    bool failed_ = false;
  };
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFCITY 1\r\nNAME\r\nOne\r\nENDDEF\r\nHALT\r\n");
  ShortOfMemory renderer;
  Console console(80, 25, renderer);
  EXPECT_EQ(RunCompile({{"lev1"}}, console, folder.path()), 203);
  std::string report;
  // The report ended its line, so it stands one row above the cursor. Its glyphs are plain ASCII,
  // which makes the cast to char lossless, and the blanks that fill the row are trimmed before
  // comparing.
  for (const Cell& cell : console.Row(console.row() - 1)) report += static_cast<char>(cell.glyph);
  EXPECT_EQ(report.substr(0, report.find_last_not_of(' ') + 1), "Runtime error 203 at 0004:0002.");
  EXPECT_FALSE(folder.Exists("LEV1.CTY"));
}

TEST(CommandDriverTest, AMissingMapSourceIsAnErrorReadingInLightRed) {
  ScratchFolder folder;
  // The level is shown in upper case with .MAP added, and the second argument changes nothing.
  CompileRun run = CompileIn(folder, {"lev9", "ignored"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.Row(kFirstMessageRow), "Error reading: LEV9.MAP");
  EXPECT_EQ(run.At(1, kFirstMessageRow).attr.color, kLightRed);
}

TEST(CommandDriverTest, TheArgumentIsUsedAsTypedApartFromCase) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "HALT");
  CompileRun run = CompileIn(folder, {"LEV1.MAP"});
  // The extension is added even to a name that has one, so the LEV1.MAP written above is not the
  // file looked for.
  EXPECT_EQ(run.Row(kFirstMessageRow), "Error reading: LEV1.MAP.MAP");
}

TEST(CommandDriverTest, AMapSourceInAnotherFolderKeepsTheFolderName) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "levels");
  CompileRun run = CompileIn(folder, {"levels/lev2"});
  // Upper case applies to the last part of the path; the folder is shown as typed.
  EXPECT_EQ(run.Row(kFirstMessageRow), "Error reading: levels/LEV2.MAP");
  // The file's name is in lower case and is still found, so the lookup ignores case.
  folder.Write("levels/lev2.map", "HALT");
  EXPECT_EQ(CompileIn(folder, {"levels/lev2"}).exit_code, 0);
}

TEST(CommandDriverTest, HaltEndsTheRunAtOnceWithNothingPrinted) {
  // HALT counts as the first word of its line: leading spaces, lower case, a semicolon or a
  // missing line end do not matter. The second source shows that nothing after it is read, or
  // "bogus" would stop the run with a message.
  for (const char* source : {"HALT", "HALT now\r\nbogus\r\n", "  halt", "Halt;"}) {
    CompileRun run = Compile(source);
    EXPECT_EQ(run.exit_code, 0) << source;
    EXPECT_EQ(run.Row(kFirstMessageRow), "") << source;
    EXPECT_EQ(run.screen->console().row(), kFirstMessageRow) << source;
  }
}

// One source that stops the compile, with the row of text it must end on. The name becomes part of
// the test's name, so it may hold letters, digits and underscores but no spaces.
struct StopCase {
  std::string name;
  std::string source;
  std::string message;
};

// GoogleTest finds this by the type's namespace and shows the name in a failure in place of the
// struct's raw bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class DriverStopTest : public testing::TestWithParam<StopCase> {};

// Each stop's message is the last line shown, in the colour the output before it left
// (light magenta, while no block has run), and the run exits with 1.
TEST_P(DriverStopTest, StopsWithItsMessage) {
  CompileRun run = Compile(GetParam().source);
  EXPECT_EQ(run.exit_code, 1);
  // The message ended its line, so it stands one row above the cursor.
  int row = run.screen->console().row() - 1;
  EXPECT_EQ(run.Row(row), GetParam().message);
  EXPECT_EQ(run.Row(row + 1), "");
  EXPECT_EQ(run.screen->console().column(), 1);
}

// Block numbers are checked before they are narrowed: 256 would be city 0 in 8 bits and 65537
// sub-area 1 in 16 bits, yet both are refused. Control-Z ends the source, so the HALT behind it is
// not seen. In the case of byte 255, DEFSUBMAP and 250 spaces fill 259 bytes, which puts the 2 at
// byte 260.
INSTANTIATE_TEST_SUITE_P(
    Messages, DriverStopTest,
    testing::Values(
        // A row's text ends at its last glyph: "Invalid Command: " shows as below.
        StopCase{"AnEmptySource", "", "Invalid Command:"},
        StopCase{"ABlankLine", "\r\n", "Invalid Command:"},
        StopCase{"OnlySeparators", "   \t;;\r\nHALT\r\n", "Invalid Command:"},
        StopCase{"ASemicolonLine", ";note\r\n", "Invalid Command: ;NOTE"},
        StopCase{"ANumberJoinedToTheCommand", "DEFCITY2\r\n", "Invalid Command: DEFCITY2"},
        StopCase{"AnUnknownWord", "define\r\nHALT\r\n", "Invalid Command: DEFINE"},
        StopCase{"EnddefAtTheEnd", "ENDDEF", "Error: DEFMAP expected, got EOF"},
        StopCase{"EnddefBeforeControlZ",
                 "ENDDEF\r\n\x1A"
                 "HALT\r\n",
                 "Error: DEFMAP expected, got EOF"},
        StopCase{"AnUnknownWordAfterEnddefs", "enddef\r\nENDDEF\r\nbogus\r\n",
                 "Invalid Command: BOGUS"},
        StopCase{"CityTen", "DEFCITY 10\r\n", kBullet + " Invalid City # (0-9)"},
        StopCase{"CityMinusOne", "DEFCITY -1\r\n", kBullet + " Invalid City # (0-9)"},
        StopCase{"City256", "DEFCITY 256\r\n", kBullet + " Invalid City # (0-9)"},
        StopCase{"CityHexMinusOne", "DEFCITY $FFFFFFFF\r\n", kBullet + " Invalid City # (0-9)"},
        StopCase{"DefsubmapWithoutANumber", "DEFSUBMAP\r\n", kBullet + " Invalid SubArea # (1-3)"},
        StopCase{"SubAreaZero", "DEFSUBMAP 0\r\n", kBullet + " Invalid SubArea # (1-3)"},
        StopCase{"SubAreaFour", "DEFSUBMAP 4\r\n", kBullet + " Invalid SubArea # (1-3)"},
        StopCase{"SubArea65537", "DEFSUBMAP 65537\r\n", kBullet + " Invalid SubArea # (1-3)"},
        StopCase{"TheLastWordCounts", "DEFSUBMAP 2 ; two\r\n",
                 kBullet + " Invalid SubArea # (1-3)"},
        // Only the first 255 bytes of a line count: the 2 is past them.
        StopCase{"ANumberPastByte255", "DEFSUBMAP" + std::string(250, ' ') + "2\r\n",
                 kBullet + " Invalid SubArea # (1-3)"},
        StopCase{"AnEscapeShownAsItsGlyph", "\x1b[2J\r\n", "Invalid Command: \u2190[2J"}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST(CommandDriverTest, StopMessagesKeepTheColourTheOutputLeft) {
  CompileRun run = Compile("bogus\r\n");
  EXPECT_EQ(run.At(1, kFirstMessageRow).attr.color, kLightMagenta);
}

TEST(CommandDriverTest, ALineTooLongIsReadAsItsFirst255Characters) {
  ScratchFolder folder;
  // HALT and 251 spaces make exactly 255 characters, so the x is the first one dropped.
  CompileRun run = CompileSource(folder, "HALT" + std::string(251, ' ') + "x\r\n");
  EXPECT_EQ(run.exit_code, 0);
  run = CompileSource(folder, std::string(255, 'a') + "b\r\nHALT\r\n");
  // "Invalid Command: " takes 17 of the 80 columns and leaves 63 for the word. The 255 letters
  // then wrap as 63 + 80 + 80 + 32, and the last row ends without the B.
  EXPECT_EQ(run.Row(kFirstMessageRow), "Invalid Command: " + std::string(63, 'A'));
  EXPECT_EQ(run.Row(kFirstMessageRow + 1), std::string(80, 'A'));
  EXPECT_EQ(run.Row(kFirstMessageRow + 3), std::string(32, 'A'));
}

TEST(CommandDriverTest, ShowsTheAreaHeaderBeforeASubArea) {
  CompileRun run = Compile("  defsubmap   3  \r\n");
  const std::string& separator = test::kSeparator;
  EXPECT_EQ(run.Row(kFirstMessageRow), separator);
  EXPECT_EQ(run.Row(kFirstMessageRow + 1), kBullet + " Defining Sub-Area #3");
  EXPECT_EQ(run.Row(kFirstMessageRow + 2), separator);
  EXPECT_EQ(run.At(78, kFirstMessageRow).attr.color, kLightBlue);
  // The separator is 78 columns wide and stops short of the screen's edge.
  EXPECT_EQ(run.At(79, kFirstMessageRow).glyph, ' ');
  EXPECT_EQ(run.At(1, kFirstMessageRow + 1).attr.color, kLightCyan);
  EXPECT_EQ(run.At(1, kFirstMessageRow + 2).attr.color, kLightBlue);
}

TEST(CommandDriverTest, BlockNumbersAcceptEveryNumberForm) {
  // A sign, a hexadecimal $, a closing semicolon, a tab as separator and leading zeros all lead to
  // 3.
  for (const char* line : {"DEFSUBMAP +3", "DEFSUBMAP $3", "DEFSUBMAP 3;", "DEFSUBMAP\t003"}) {
    CompileRun run = Compile(std::string(line) + "\r\n");
    EXPECT_EQ(run.Row(kFirstMessageRow + 1), kBullet + " Defining Sub-Area #3") << line;
  }
}

TEST(CommandDriverTest, AMapSourceThatIsAFolderIsAFatalReadError) {
  ScratchFolder folder;
  // Unlike a missing file, which gives "Error reading" and exit code 1, a folder of that name ends
  // in a runtime error, whose number is also the exit code.
  std::filesystem::create_directory(folder / "LEV1.MAP");
  CompileRun run = CompileIn(folder);
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(run.Row(kFirstMessageRow), "Runtime error 005 at 0001:0001.");
}

TEST(CommandDriverTest, CtrlBreakShowsItsMarkAndExitsWith255) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "HALT");
  // Requested before the run starts, so the break is noticed before the banner is shown and ^C
  // stands on row 1. The source by itself would have ended with 0.
  RequestCtrlBreak();
  CompileRun run = CompileIn(folder);
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.Row(1), "^C");
  EXPECT_EQ(run.screen->console().row(), 2);
}

}  // namespace
}  // namespace vell
