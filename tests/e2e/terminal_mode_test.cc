// The built vellmake in a pseudo-terminal, its output shown by the libvterm terminal
// emulator: what a level designer sees.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/compile_run.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::CompileIn;
using test::CompileRun;
using test::Difference;
using test::RunInTerminal;
using test::ScratchFolder;
using test::SnapshotOf;
using test::TerminalRun;

// Runs vellmake in an emulated terminal and checks both the screen it leaves and the raw bytes it
// sent. RunOn saves a source as LEV1.MAP in the caller's folder and runs there; tests that need no
// source, or a pipe in its place, call RunInTerminal themselves. Screen positions are column
// first, then row, both from 1. One parameterised test also compares the terminal's screen with
// that of an in-process run.
TerminalRun RunOn(const ScratchFolder& folder, const std::string& map_source,
                  std::vector<std::string> arguments = {"lev1"}) {
  folder.Write("LEV1.MAP", map_source);
  return RunInTerminal(arguments, folder.path());
}

TEST(TerminalModeTest, BannerAndUsageInTheirColours) {
  ScratchFolder folder;
  TerminalRun run = RunInTerminal({}, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.RowText(2), " \u25A0 Vellmarch - MAP Compiler; Version 1.00 (beta)");
  // Column 2 holds the square and column 3 the space after it, and both carry the colour.
  EXPECT_EQ(run.screen.At(2, 2).color, 13);
  EXPECT_EQ(run.screen.At(2, 3).color, 13);
  EXPECT_EQ(run.screen.At(2, 2).background, -1);  // the terminal's own background
  EXPECT_EQ(run.screen.RowText(5), " \u25A0 USAGE: VELLMAKE LEVx[.MAP]");
  EXPECT_EQ(run.screen.At(2, 5).color, 11);
}

TEST(TerminalModeTest, ErrorReadingInLightRed) {
  ScratchFolder folder;
  // The folder is empty, so there is no LEV3.MAP to open.
  TerminalRun run = RunInTerminal({"lev3"}, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.screen.RowText(5), "Error reading: LEV3.MAP");
  EXPECT_EQ(run.screen.At(1, 5).color, 12);
}

TEST(TerminalModeTest, AreaHeaderColours) {
  ScratchFolder folder;
  TerminalRun run = RunOn(folder, "DEFSUBMAP 2\r\n");
  EXPECT_EQ(run.screen.At(1, 5).glyph, "\u2500");
  // The rule is still coloured at column 78 and has ended by column 79.
  EXPECT_EQ(run.screen.At(78, 5).color, 9);
  EXPECT_EQ(run.screen.At(79, 5).glyph, " ");
  EXPECT_EQ(run.screen.RowText(6), "\u25A0 Defining Sub-Area #2");
  EXPECT_EQ(run.screen.At(1, 6).color, 11);
  EXPECT_EQ(run.screen.At(1, 7).color, 9);
}

TEST(TerminalModeTest, AnEscapeByteNeverReachesTheTerminalRaw) {
  ScratchFolder folder;
  // Obeyed raw, the first sequence would clear the screen and the second would start an operating
  // system command.
  TerminalRun run = RunOn(folder, "\x1b[2J\x1b]0:title\x07\r\n");
  EXPECT_EQ(run.exit_code, 1);
  // Byte 0x1B appears as the arrow that code page 437 gives it, and the command's letters come out
  // in capitals.
  EXPECT_EQ(run.screen.RowText(5), "Invalid Command: \u2190[2J\u2190]0:TITLE");
  EXPECT_EQ(run.bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(run.bytes.find("\x1b]"), std::string::npos);
  // The banner was drawn before the bad line, so a clear that got through would have wiped this
  // row.
  EXPECT_EQ(run.screen.RowText(2), " \u25A0 Vellmarch - MAP Compiler; Version 1.00 (beta)");
}

// Whatever the terminal shows on the row where the cursor stands at start (a prompt) stays:
// nothing is drawn or erased there.
TEST(TerminalModeTest, TheStartRowIsLeftAsItWas) {
  ScratchFolder folder;
  TerminalRun run = RunOn(folder, "HALT\r\n");
  const std::string first_row = run.bytes.substr(0, run.bytes.find('\n'));
  // Carriage returns alone may come before the first newline; even a colour sequence there would
  // fail.
  EXPECT_EQ(first_row.find_first_not_of('\r'), std::string::npos) << first_row;
}

TEST(TerminalModeTest, TheColoursAreRestoredAtTheEnd) {
  ScratchFolder folder;
  TerminalRun run = RunOn(folder, "bogus\r\n");
  // The reset must be the last thing sent, because text after it could set a colour again.
  EXPECT_EQ(run.bytes.substr(run.bytes.size() - 4), "\x1b[0m");
}

// The final terminal screen equals the virtual screen of the same run in-process.
struct SourceCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  std::string name;
  std::string source;
};

// GoogleTest finds this by its name and argument type, and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class SameScreenTest : public testing::TestWithParam<SourceCase> {};

TEST_P(SameScreenTest, TerminalEqualsVirtualScreen) {
  ScratchFolder folder;
  TerminalRun terminal = RunOn(folder, GetParam().source);
  // Reads the LEV1.MAP that RunOn has just written, so the terminal run has to come first.
  CompileRun model = CompileIn(folder, {"lev1"});
  EXPECT_EQ(terminal.exit_code, model.exit_code);
  // An empty string means that the two screens agree.
  EXPECT_EQ(Difference(SnapshotOf(model.screen->console()), terminal.screen), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SameScreenTest,
    testing::Values(SourceCase{"Halt", "HALT\r\n"}, SourceCase{"Empty", ""},
                    SourceCase{"Note", ";note\r\n"},
                    SourceCase{"City", "  defcity 2\r\nENDDEF\r\n"},
                    SourceCase{"InvalidSubArea", "DEFSUBMAP 65537\r\n"},
                    SourceCase{"SubAreaHeader", "DEFSUBMAP 1\r\n"},
                    SourceCase{"LongLine", std::string(255, 'x') + "\r\n"},
                    // Enough lines to scroll the 25-row screen.
                    SourceCase{"Scrolling",
                               [] {
                                 std::string s;
                                 // With the four lines below that makes 33 source lines, and the
                                 // sub-area headers are drawn late in the run.
                                 for (int i = 0; i < 30; ++i) s += "ENDDEF\r\n";
                                 return s + "DEFSUBMAP 1\r\nENDDEF\r\nDEFSUBMAP 2\r\n";
                               }()}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST(TerminalModeTest, CtrlCStopsWithItsMarkAndExitCode255) {
  ScratchFolder folder;
  ASSERT_EQ(mkfifo((folder / "LEV1.MAP").c_str(), 0600), 0);
  // Holding the pipe open for writing and never writing keeps vellmake waiting for data.
  int writer = -1;
  // The descriptor is kept outside the callback so that the pipe stays open until the run is over;
  // closed earlier, it would give vellmake an end of file.
  TerminalRun run =
      RunInTerminal({"lev1"}, folder.path(), 80, 25, [&](int master, const std::string&) {
        // Opening for reading and writing does not wait for the other end of the pipe, as opening
        // for writing alone would.
        writer = open((folder / "LEV1.MAP").c_str(), O_RDWR);
        // Gives vellmake time to start and reach its read before the key arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        char interrupt = 3;  // Ctrl-C, which the terminal turns into SIGINT
        ASSERT_EQ(write(master, &interrupt, 1), 1);
      });
  // Still -1 if the callback never ran or the pipe could not be opened.
  if (writer >= 0) close(writer);
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.screen.RowText(5), "^C");
  EXPECT_EQ(run.screen.RowText(6), "");
}

}  // namespace
}  // namespace vell
