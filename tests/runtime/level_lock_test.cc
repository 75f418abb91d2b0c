#include "runtime/level_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;
using namespace std::chrono_literals;

// Takes the lock of `base_name` on a thread of its own, counting how often it had to say so.
class Waiter {
 public:
  explicit Waiter(const BaseName& base_name)
      : thread_([this, base_name] {
          lock_.Take(base_name, [this] { ++notices_; });
          taken_ = true;
        }) {}
  ~Waiter() { thread_.join(); }
  bool taken() const { return taken_; }
  int notices() const { return notices_; }
  // Waits a while for the lock to be taken.
  bool TakenWithin(std::chrono::milliseconds time) const {
    for (auto end = std::chrono::steady_clock::now() + time;
         !taken_ && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(5ms);
    }
    return taken_;
  }

 private:
  LevelLock lock_;
  std::atomic<int> notices_{0};
  std::atomic<bool> taken_{false};
  std::thread thread_;
};

TEST(LevelLockTest, ASecondTakerWaitsSaysSoOnceAndGetsItWhenItIsReleased) {
  ScratchFolder folder;
  LevelLock first;
  first.Take(BaseName("LEV1", folder.path()), [] { FAIL() << "nobody held it"; });
  ASSERT_TRUE(first.held());
  Waiter second(BaseName("LEV1", folder.path()));
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(second.taken());
  first.Release();
  EXPECT_TRUE(second.TakenWithin(5s));
  EXPECT_EQ(second.notices(), 1);
}

// The lock is the level's, however its folder is named; another level has its own.
TEST(LevelLockTest, OneLockALevelWhateverPathLeadsToItsFolder) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "levels");
  std::filesystem::create_directory_symlink("levels", folder / "other");
  LevelLock first;
  first.Take(BaseName("LEV1", folder / "levels"), [] {});
  {
    Waiter another_level(BaseName("LEV2", folder / "levels"));
    EXPECT_TRUE(another_level.TakenWithin(5s));
    EXPECT_EQ(another_level.notices(), 0);
  }
  Waiter same_level(BaseName("LEV1", folder / "other"));
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(same_level.taken());
  first.Release();
  EXPECT_TRUE(same_level.TakenWithin(5s));
}

TEST(LevelLockTest, TheNoticeNamesTheMapSource) {
  EXPECT_EQ(WaitingNotice(BaseName("LEV1", ".")), "Waiting: another run is compiling LEV1.MAP");
}

}  // namespace
}  // namespace vell
