// Two runs on one level: the second waits for the first, says so, and then compiles.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "support/live_run.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "support/screen_text.h"

namespace vell {
namespace {

using test::LiveRun;
using test::ScratchFolder;

const std::string kWaiting = test::kBullet + " Waiting: another run is compiling LEV1.MAP\n";

// Holds the lock a run of vellmake holds on the level while it compiles.
class OtherRun {
 public:
  explicit OtherRun(const ScratchFolder& folder)
      : fd_(open((folder / "LEV1.MAP").c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
  }
  ~OtherRun() { End(); }
  void End() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST(LevelLockTest, ASecondRunWaitsSaysSoThenCompiles) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFCITY 2\r\nNAME\r\nSecond\r\nENDDEF\r\nDEFMAP\r\n" + test::Grid());
  OtherRun other(folder);
  LiveRun run({"lev1"}, folder.path(), {});
  ASSERT_TRUE(run.ReadUntil(kWaiting)) << run.output();
  run.ReadUntilQuiet();
  // Waiting before its first record, asleep between its looks at the lock (a busy machine
  // may catch it looking, so it is watched a while): nothing written yet.
  bool slept = false;
  for (int look = 0; look < 20 && !slept; ++look) {
    slept = run.Sleeping();
    if (!slept) usleep(10000);
  }
  EXPECT_TRUE(slept);
  EXPECT_FALSE(folder.Exists("LEV1.CTY"));
  other.End();
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_NE(run.output().find(kWaiting + test::kBullet + " Second Saved: LEV1.CTY\n"),
            std::string::npos)
      << run.output();
  EXPECT_EQ(folder.Read("LEV1.CTY").size(), 3u * 1899u);
  EXPECT_EQ(folder.Read("LEV1.MOD").size(), 20000u);
}

TEST(LevelLockTest, CtrlCStopsTheWait) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFCITY 2\r\nENDDEF\r\nHALT\r\n");
  OtherRun other(folder);
  LiveRun run({"lev1"}, folder.path(), {});
  ASSERT_TRUE(run.ReadUntil(kWaiting)) << run.output();
  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 255);
  EXPECT_EQ(run.output().substr(run.output().size() - kWaiting.size() - 3), kWaiting + "^C\n");
  EXPECT_FALSE(folder.Exists("LEV1.CTY"));
}

}  // namespace
}  // namespace vell
