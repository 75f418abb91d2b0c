// Two runs on one level: the second waits for the first, says so, and then compiles. The
// lock is the level's, not its map source's: it holds while the map source is replaced by a
// rename, and velltiled import takes it too.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "support/live_run.h"
#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "support/screen_text.h"
#include "support/syscall_fault.h"

namespace vell {
namespace {

using test::LiveRun;
using test::ScratchFolder;
using test::SyscallFault;
using Call = SyscallFault::Call;
using namespace std::chrono_literals;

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

// Replaces the map source by a rename, as an editor saves it or velltiled imports into it.
void ReplaceByRename(const ScratchFolder& folder, const std::string& bytes) {
  folder.Write("LEV1.MAP.new", bytes);
  ASSERT_EQ(std::rename((folder / "LEV1.MAP.new").c_str(), (folder / "LEV1.MAP").c_str()), 0);
}

// A run holds the lock, held back at the rename that stores its sub-area, when the map source
// is replaced and a second run starts: the second waits for the first, and its sub-area, from
// the new map source, is the one that stays.
TEST(LevelLockTest, TheLockHoldsWhenTheMapSourceIsReplaced) {
  if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n" + test::GridWith(1, 1, 'W') + "HALT\r\n");
  folder.Write("LEV1.SUB", std::string(20000, '\x22'));
  std::promise<void> renaming;
  std::promise<void> go_on;
  std::shared_future<void> gone_on = go_on.get_future().share();
  SyscallFault held{"LEV1.SUB", Call::kRename};
  held.delay = 1ms;
  held.reached = [&renaming, gone_on] {
    renaming.set_value();
    gone_on.wait_for(10s);
  };
  std::future<test::FaultRun> first = std::async(
      std::launch::async, [&] { return test::RunWithFault({"lev1"}, folder.path(), held); });
  ASSERT_EQ(renaming.get_future().wait_for(10s), std::future_status::ready);

  ReplaceByRename(folder, "DEFSUBMAP 1\r\n" + test::GridWith(1, 1, 'D') + "HALT\r\n");
  LiveRun second({"lev1"}, folder.path(), {});
  const bool waited = second.ReadUntil(kWaiting, 3s);
  go_on.set_value();
  EXPECT_TRUE(waited) << second.output();
  EXPECT_EQ(second.Wait(), 0) << second.output();
  const test::FaultRun first_run = first.get();
  EXPECT_EQ(first_run.exit_code, 0) << first_run.output;
  EXPECT_EQ(test::CellBytes(folder.Read("LEV1.SUB"), 1, 1), test::Cell(4, 0));  // the door
}

// Two imports into one map source, started together again and again, each slowed at the
// rename that puts its map source in place: the second waits for the first and reads what it
// wrote, so neither change is lost.
TEST(LevelLockTest, TwoImportsAtOnceKeepBothChanges) {
  if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  ScratchFolder folder;
  const std::string source =
      "DEFSUBMAP 1\r\n" + test::Grid() + "DEFMAP\r\n" + test::Grid() + "HALT\r\n";
  folder.Write("LEV1.MAP", source);
  ASSERT_EQ(test::RunLogged(test::VelltiledPath(), {"export", "lev1"}, folder.path()).exit_code, 0);
  // Each map paints its first cell as a wall (tile 1).
  std::map<std::string, std::string> painted;
  for (const std::string map : {"LEV1-SUB1.tmx", "LEV1-MAIN.tmx"}) {
    std::string text = folder.Read(map);
    const size_t data = text.find("<data encoding=\"csv\">\n") + 22;
    text.replace(data, text.find(',', data) - data, "1");
    painted[map] = text;
  }
  SyscallFault slow{"LEV1.MAP", Call::kRename};
  slow.delay = 30ms;
  for (int round = 0; round < 12; ++round) {
    // The maps as painted, each again with the record of its export: an import records in
    // the map what it wrote, and the map source put back would be an edit of its own.
    folder.Write("LEV1.MAP", source);
    for (const auto& [map, text] : painted) folder.Write(map, text);
    std::vector<std::future<test::FaultRun>> imports;
    for (const std::string map : {"LEV1-SUB1.tmx", "LEV1-MAIN.tmx"}) {
      imports.push_back(std::async(std::launch::async, [&, map] {
        return test::RunWithFault({"import", map}, folder.path(), slow, test::VelltiledPath());
      }));
    }
    for (auto& import : imports) {
      const test::FaultRun run = import.get();
      EXPECT_EQ(run.exit_code, 0) << run.errors;
    }
    const std::string now = folder.Read("LEV1.MAP");
    ASSERT_EQ(now.substr(13, 2), "WG") << "round " << round << ": the sub-area's change is lost";
    ASSERT_EQ(now.substr(13 + 10200 + 8, 2), "WG")
        << "round " << round << ": the main area's change is lost";
  }
}

}  // namespace
}  // namespace vell
