// The built vellmake with its output going to a pipe, as a build script runs it.

#include <gtest/gtest.h>

#include <string>

#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::RunLogged;
using test::ScratchFolder;

// The log of a run is compared whole, from this banner to the last line, so an extra, missing or
// reordered line fails a test. Most tests pass a source through RunOn or RunLogged and check the
// exit code with the text. The last two need a standard output that refuses writes, so they start
// the program through the shell instead. A change to the banner's wording has to be made here too,
// or nearly every test in the file fails.
const std::string kBanner =
    "\n"
    " \u25A0 Vellmarch - MAP Compiler; Version 1.00 (beta)\n"
    " \u25A0 Copyright (C) 2026 The vellmake developers\n"
    "\n";

// The scratch folder is local to this function, so a test that looks at the level files after the
// run makes its own folder and calls RunLogged itself.
LoggedRun RunOn(const std::string& map_source, std::vector<std::string> arguments = {"lev1"}) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", map_source);
  return RunLogged(arguments, folder.path());
}

TEST(LogModeTest, HaltShowsOnlyTheBanner) {
  // The word after HALT is ignored, and no DEFMAP is asked for once HALT is read.
  LoggedRun run = RunOn("HALT now\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kBanner);
  EXPECT_EQ(run.errors, "");
}

TEST(LogModeTest, UsageWithoutAnArgument) {
  // The empty list replaces the default "lev1", so the program gets no argument at all, although a
  // readable LEV1.MAP is there.
  LoggedRun run = RunOn("HALT", {});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, kBanner + " \u25A0 USAGE: VELLMAKE LEVx[.MAP]\n");
}

TEST(LogModeTest, UsageForAnEmptyArgument) {
  LoggedRun run = RunOn("HALT", {""});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, kBanner + " \u25A0 USAGE: VELLMAKE LEVx[.MAP]\n");
}

TEST(LogModeTest, UnreadableMapSource) {
  ScratchFolder folder;
  // The message shows the name the program made of the argument: upper case, with .MAP added.
  LoggedRun run = RunLogged({"lev7"}, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, kBanner + "Error reading: LEV7.MAP\n");
}

TEST(LogModeTest, AFolderAsMapSourceIsAFatalError) {
  ScratchFolder folder;
  // A folder has the right name but cannot be read as a file. The run ends with the runtime
  // error's number, 5, as its exit code, unlike the 1 for a missing file.
  std::filesystem::create_directory(folder / "LEV1.MAP");
  LoggedRun run = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(run.output, kBanner + "Runtime error 005 at 0001:0001.\n");
}

TEST(LogModeTest, DriverMessagesAndExitCodes) {
  struct Case {
    std::string source;
    std::string message;
  };
  // The cases cover an empty source, an unknown command, a source that ends before DEFMAP and two
  // numbers out of range. 65537 is one that would become the valid sub-area 1 if it were cut to 16
  // bits (65537 - 65536), so it must be refused before that.
  for (const Case& c : {
           Case{"", "Invalid Command:"},  // the log drops trailing blanks
           Case{";note", "Invalid Command: ;NOTE"},
           Case{"ENDDEF\n", "Error: DEFMAP expected, got EOF"},
           Case{"DEFCITY 10", "\u25A0 Invalid City # (0-9)"},
           Case{"DEFSUBMAP 65537", "\u25A0 Invalid SubArea # (1-3)"},
       }) {
    LoggedRun run = RunOn(c.source);
    EXPECT_EQ(run.exit_code, 1) << c.source;
    EXPECT_EQ(run.output, kBanner + c.message + "\n") << c.source;
  }
}

TEST(LogModeTest, LeadingBlanksLowerCaseAndAHexadecimalCityNumber) {
  ScratchFolder folder;
  // The block has no NAME, which is why the expected log has two blanks before "Saved" and no
  // "Defining City" line.
  folder.Write("LEV1.MAP", "  defcity $9\r\nEndDef\r\n");
  LoggedRun run = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, kBanner + "\u25A0  Saved: LEV1.CTY\nError: DEFMAP expected, got EOF\n");
  // $9 is read as 9, and record 9 is the tenth, so the file is ten records long. It stays although
  // the run then fails for want of DEFMAP.
  EXPECT_EQ(folder.Read("LEV1.CTY").size(), 10u * 1899u);
}

TEST(LogModeTest, AnEscapeByteInACommandIsShownAsItsGlyph) {
  LoggedRun run = RunOn("\x1b]2\x07\x1b[2J\r\n");
  EXPECT_EQ(run.exit_code, 1);
  // The bell byte rings (nothing in a log); the escapes are arrows.
  EXPECT_EQ(run.output, kBanner + "Invalid Command: \u2190]2\u2190[2J\n");
  // No raw escape may reach the log, or a terminal showing it would obey the sequence, here one
  // that clears the screen.
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(LogModeTest, AClosedOutputIsAFatalConsoleError) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "HALT");
  // /dev/full as standard output: every write fails.
  std::string command = "cd '" + folder.path().string() + "' && '" + test::VellmakePath() +
                        "' lev1 >/dev/full 2>/dev/null";
  // std::system returns a wait status, not an exit code, so ExitCodeOf has to unpack it before the
  // comparison.
  int status = std::system(command.c_str());
  EXPECT_EQ(test::ExitCodeOf(status), 101);
}

// The banner's first line cannot be written: the run stops there, before any record.
TEST(LogModeTest, AFailedConsoleWriteStopsTheRunWhereItHappens) {
  ScratchFolder folder;
  // The source defines both a city and a sub-area, so a run that went on past the failed write
  // would leave LEV1.CTY or LEV1.SUB behind.
  folder.Write("LEV1.MAP", "DEFCITY 1\r\nENDDEF\r\nDEFSUBMAP 1\r\n" + test::Grid() + "HALT\r\n");
  std::string command = "cd '" + folder.path().string() + "' && '" + test::VellmakePath() +
                        "' lev1 >/dev/full 2>/dev/null";
  EXPECT_EQ(test::ExitCodeOf(std::system(command.c_str())), 101);
  EXPECT_FALSE(folder.Exists("LEV1.CTY"));
  EXPECT_FALSE(folder.Exists("LEV1.SUB"));
}

}  // namespace
}  // namespace vell
