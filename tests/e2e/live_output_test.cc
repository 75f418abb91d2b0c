// The built vellmake reading a map source that arrives slowly (a FIFO): what it has drawn
// shows while it waits for more, in a terminal and in a log read through a pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/live_run.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "support/screen_text.h"

namespace vell {
namespace {

using test::Grid;
using test::GridWith;
using test::LiveRun;
using test::ScratchFolder;

// The map source LEV1.MAP as a FIFO, written by the test a piece at a time.
class SlowSource {
 public:
  explicit SlowSource(const ScratchFolder& folder) {
    if (mkfifo((folder / "LEV1.MAP").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    // Read and write: the open does not wait for the reader, and the FIFO stays open.
    fd_ = open((folder / "LEV1.MAP").c_str(), O_RDWR);
  }
  ~SlowSource() { Close(); }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The first `count` rows of a grid block, and the rest.
std::string RowsOf(const std::string& grid, int first, int count) {
  return grid.substr(static_cast<size_t>(first - 1) * 102, static_cast<size_t>(count) * 102);
}

TEST(LiveOutputTest, TheTerminalShowsTheProgressLineOfTheLastRowRead) {
  ScratchFolder folder;
  SlowSource source(folder);
  LiveRun run({"lev1"}, folder.path(), {.terminal = true});
  const std::string grid = Grid();
  source.Send("DEFSUBMAP 1\r\n" + RowsOf(grid, 1, 50));
  run.ReadUntilQuiet();
  // Row 50 is converted to its last column; the map source's line 51 is the last read.
  EXPECT_EQ(
      run.Screen().RowText(test::kProgressRow),
      test::kBullet + " Converting:     (X:50 )  (Y:100)  SUB-AREA " + test::kBullet + " Line 51");
  source.Send(RowsOf(grid, 51, 50) + "HALT\r\n");
  EXPECT_EQ(run.Wait(), 0);
}

TEST(LiveOutputTest, TheLogShowsEveryCompleteLine) {
  ScratchFolder folder;
  SlowSource source(folder);
  LiveRun run({"lev1"}, folder.path(), {.terminal = false});
  const std::string grid = GridWith(10, 5, '3');
  source.Send("DEFCITY 1\r\nNAME\r\nFirst\r\nENDDEF\r\nDEFSUBMAP 1\r\n" + RowsOf(grid, 1, 50));
  run.ReadUntilQuiet();
  EXPECT_EQ(run.output(),
            "\n"
            " " +
                test::kBullet +
                " Vellmarch - MAP Compiler; Version 1.00 (beta)\n"
                " " +
                test::kBullet +
                " Copyright (C) 2026 The vellmake developers\n"
                "\n" +
                test::kBullet + " Defining City #1, \"First\"\n" + test::kBullet +
                " First Saved: LEV1.CTY\n" + test::kSeparator + "\n" + test::kBullet +
                " Defining Sub-Area #1\n" + test::kSeparator + "\n" + test::kBullet +
                " City 3 located at 10,5.\n");
  source.Send(RowsOf(grid, 51, 50) + "HALT\r\n");
  EXPECT_EQ(run.Wait(), 0);
}

}  // namespace
}  // namespace vell
