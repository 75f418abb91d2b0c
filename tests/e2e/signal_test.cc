// Signals to the built vellmake: Ctrl-C wherever it waits or loops, SIGTERM and SIGHUP that
// end it and leave the terminal as the shell expects it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/live_run.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "support/vterm_screen.h"

namespace vell {
namespace {

using test::LiveRun;
using test::ScratchFolder;

const std::string kBannerEnd = "developers\n\n";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A map source that never ends: its first line goes on for ever.
TEST(SignalTest, CtrlCStopsAMapSourceThatNeverEnds) {
  ScratchFolder folder;
  std::filesystem::create_symlink("/dev/zero", folder / "LEV1.MAP");
  LiveRun run({"lev1"}, folder.path(), {});
  ASSERT_TRUE(run.ReadUntil(kBannerEnd));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 255);
  EXPECT_TRUE(EndsWith(run.output(), kBannerEnd + "^C\n")) << run.output();
}

// Standard output is a pipe nobody reads: the write that fills it never completes.
TEST(SignalTest, CtrlCStopsAWriteThatNeverCompletes) {
  ScratchFolder folder;
  std::string source;
  for (int i = 0; i < 1000; ++i) source += "DEFCITY 1\r\nNAME\r\nCity\r\nENDDEF\r\n";
  folder.Write("LEV1.MAP", source + "HALT\r\n");
  constexpr int kPipeSize = 4096;
  LiveRun run({"lev1"}, folder.path(), {.pipe_size = kPipeSize});
  // The pipe full, and the program asleep in its write.
  int unread = -1;
  for (int i = 0; i < 500; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int now = 0;
    ioctl(run.output_fd(), FIONREAD, &now);
    if (now > 0 && now == unread && run.Sleeping()) break;
    unread = now;
  }
  ASSERT_GT(unread, kPipeSize / 2);
  ASSERT_TRUE(run.Sleeping());
  run.Signal(SIGINT);
  // Ends without a reader: the report of the stop does not wait on the same output.
  EXPECT_EQ(run.Wait(std::chrono::milliseconds(5000), /*reading=*/false), 255);
}

class EndingSignalTest : public testing::TestWithParam<int> {};

// Killed while its progress line is on the screen in yellow on blue: what the shell writes
// next shows in the terminal's own colours.
TEST_P(EndingSignalTest, EndsByTheSignalInTheTerminalsOwnColours) {
  ScratchFolder folder;
  ASSERT_EQ(mkfifo((folder / "LEV1.MAP").c_str(), 0600), 0);
  const int source = open((folder / "LEV1.MAP").c_str(), O_RDWR);
  LiveRun run({"lev1"}, folder.path(), {.terminal = true});
  const std::string rows = test::Grid().substr(0, 10 * 102);
  const std::string text = "DEFSUBMAP 1\r\n" + rows;
  ASSERT_EQ(write(source, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  run.ReadUntilQuiet();
  ASSERT_EQ(run.Screen().At(1, 8).background, 1);  // the progress line is drawn
  run.Signal(GetParam());
  EXPECT_EQ(run.Wait(), 128 + GetParam());
  close(source);

  test::VtermScreen terminal(80, 25);
  terminal.Feed(run.output() + "$");
  const test::ScreenSnapshot screen = terminal.Snapshot();
  const test::SeenCell& prompt = screen.At(screen.cursor_column - 1, screen.cursor_row);
  EXPECT_EQ(prompt.glyph, "$");
  EXPECT_EQ(prompt.color, -1);
  EXPECT_EQ(prompt.background, -1);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sighup");
                         });

}  // namespace
}  // namespace vell
