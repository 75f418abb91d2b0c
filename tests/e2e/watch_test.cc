// vellmake --watch as a designer uses it beside the game: the built vellmake in a
// pseudo-terminal (its screen read through the libvterm terminal emulator) and in a pipe,
// while the test saves the map source the ways editors do.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "support/live_run.h"
#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using std::chrono::milliseconds;
using test::LiveRun;
using test::ScratchFolder;

// A level of one city named `name` and the main area; with `broken`, a command that is
// none stops its compile after the city.
std::string Level(const std::string& name, bool broken = false) {
  return "DEFCITY 1\r\nNAME\r\n" + name + "\r\nENDDEF\r\n" + (broken ? "TELEPORT\r\n" : "") +
         "DEFMAP\r\n" + test::GridWith(10, 10, '1');
}

// As an editor that writes a new file and renames it into place.
void SaveByRename(const ScratchFolder& folder, const std::string& bytes) {
  folder.Write("LEV1.MAP.new", bytes);
  std::filesystem::rename(folder / "LEV1.MAP.new", folder / "LEV1.MAP");
}

// As an editor that writes the file itself, from its start.
void SaveInPlace(const ScratchFolder& folder, const std::string& bytes) {
  const int fd = open((folder / "LEV1.MAP").c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Reads until `part` has come `times` times; false when it has not within 10 s.
bool ReadUntilCount(LiveRun& run, const std::string& part, size_t times) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Count(run.output(), part) < times) {
    if (std::chrono::steady_clock::now() > end) return false;
    run.ReadUntilQuiet(milliseconds(30));
  }
  return true;
}

// The city name city 1's record holds.
std::string CityName(const ScratchFolder& folder) {
  const std::string record = folder.Read("LEV1.CTY").substr(1899);
  return record.substr(1, static_cast<size_t>(static_cast<unsigned char>(record[0])));
}

const char* const kWatching = "; watching for saves, Ctrl-C ends ";

TEST(WatchTest, InATerminalEachSaveRedrawsTheCompileScreen) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", Level("Alpha"));
  LiveRun run({"--watch", "lev1"}, folder.path(), {.terminal = true, .width = 80, .height = 30});
  ASSERT_TRUE(ReadUntilCount(run, kWatching, 1)) << run.output();
  std::string screen = run.Screen().Text();
  EXPECT_NE(screen.find("\u25A0 Defining City #1, \"Alpha\""), std::string::npos) << screen;
  EXPECT_TRUE(std::regex_search(
      screen, std::regex("\n\u2500\u2500\u2500 LEV1\\.MAP, compiled at [0-2][0-9]:[0-5][0-9]:[0-6]"
                         "[0-9]; watching for saves, Ctrl-C ends (?:\u2500)+\n")))
      << screen;
  EXPECT_EQ(CityName(folder), "Alpha");

  // A save by rename, then one in place: each compiles, on a screen drawn anew.
  SaveByRename(folder, Level("Beta"));
  ASSERT_TRUE(ReadUntilCount(run, kWatching, 2)) << run.output();
  screen = run.Screen().Text();
  EXPECT_NE(screen.find("\"Beta\""), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Alpha"), std::string::npos) << screen;
  EXPECT_EQ(CityName(folder), "Beta");
  SaveInPlace(folder, Level("Gamma"));
  ASSERT_TRUE(ReadUntilCount(run, kWatching, 3)) << run.output();
  EXPECT_EQ(CityName(folder), "Gamma");

  // A burst of five saves is one compile, of the last.
  for (int i = 1; i <= 5; ++i) {
    SaveInPlace(folder, Level("Delta " + std::to_string(i)));
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_TRUE(ReadUntilCount(run, kWatching, 4)) << run.output();
  run.ReadUntilQuiet(milliseconds(800));
  EXPECT_EQ(Count(run.output(), kWatching), 4u);
  EXPECT_EQ(CityName(folder), "Delta 5");

  // A broken save shows where the compile stopped; its fix compiles whole again.
  SaveByRename(folder, Level("Epsilon", /*broken=*/true));
  ASSERT_TRUE(ReadUntilCount(run, kWatching, 5)) << run.output();
  screen = run.Screen().Text();
  EXPECT_NE(screen.find("Invalid Command: TELEPORT"), std::string::npos) << screen;
  SaveByRename(folder, Level("Epsilon"));
  ASSERT_TRUE(ReadUntilCount(run, kWatching, 6)) << run.output();
  screen = run.Screen().Text();
  EXPECT_EQ(screen.find("Invalid Command"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Initialization Completed: LEV1.MOD was Written."), std::string::npos)
      << screen;

  // Ctrl-C, as the terminal sends it: the watch ends, with exit code 0.
  ASSERT_EQ(write(run.output_fd(), "\x03", 1), 1);
  EXPECT_EQ(run.Wait(), 0);
}

// In a log: a separator line naming the map source and the time before each run, then
// its log as `vellmake LEVEL` writes it; a map source removed is said to be, and followed
// when it comes back.
TEST(WatchTest, InALogEachRunIsASeparatorAndTheLog) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", Level("Alpha"));
  ScratchFolder alone;
  alone.Write("LEV1.MAP", Level("Alpha"));
  const std::string log = test::RunLogged({"lev1"}, alone.path()).output;

  LiveRun run({"--watch", "lev1"}, folder.path(), {});
  const std::regex separator(
      // 78 columns in all.
      "\u2500\u2500\u2500 LEV1\\.MAP, [0-2][0-9]:[0-5][0-9]:[0-6][0-9] (?:\u2500){55}\n");
  ASSERT_TRUE(run.ReadUntil("LEV1.MOD was Written.\n")) << run.output();
  std::smatch first;
  ASSERT_TRUE(std::regex_search(run.output(), first, separator)) << run.output();
  EXPECT_EQ(first.position(0), 0);
  EXPECT_EQ(run.output().substr(static_cast<size_t>(first.length(0))), log);

  std::filesystem::remove(folder / "LEV1.MAP");
  ASSERT_TRUE(run.ReadUntil("; watching for it to come back ")) << run.output();
  EXPECT_TRUE(std::regex_search(
      run.output(), std::regex("\n\u2500\u2500\u2500 LEV1\\.MAP, removed at [0-9:]{8}; watching "
                               "for it to come back (?:\u2500)+\n$")))
      << run.output();
  SaveByRename(folder, Level("Alpha"));
  ASSERT_TRUE(ReadUntilCount(run, "LEV1.MOD was Written.\n", 2)) << run.output();
  const std::string output = run.output();
  EXPECT_TRUE(output.ends_with(log)) << output;
  EXPECT_EQ(std::distance(std::sregex_iterator(output.begin(), output.end(), separator),
                          std::sregex_iterator()),
            2);

  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 0);
}

TEST(WatchTest, TheCheckToo) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", Level("Alpha", /*broken=*/true));
  LiveRun run({"--check", "--watch", "LEV1.MAP"}, folder.path(), {});
  ASSERT_TRUE(run.ReadUntil("1 error, 0 warnings\n")) << run.output();
  EXPECT_EQ(Count(run.output(), "LEV1.MAP:"), 1u) << run.output();
  EXPECT_NE(run.output().find("LEV1.MAP:5:1: error: "), std::string::npos) << run.output();
  SaveInPlace(folder, Level("Alpha"));
  // The second run finds nothing: its separator, and nothing after it.
  ASSERT_TRUE(ReadUntilCount(run, "\u2500\u2500\u2500 LEV1.MAP, ", 2)) << run.output();
  run.ReadUntilQuiet(milliseconds(300));
  EXPECT_TRUE(std::regex_search(run.output(),
                                std::regex("0 warnings\n\u2500\u2500\u2500 LEV1\\.MAP, [0-9:]{8} "
                                           "(?:\u2500)+\n$")))
      << run.output();
  EXPECT_FALSE(folder.Exists("LEV1.CTY"));
  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 0);
}

}  // namespace
}  // namespace vell
