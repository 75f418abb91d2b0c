// velltiled import rewriting the map source: it keeps the file's owner and its other names,
// never writes over what another program saved meanwhile, and a write that fails leaves the
// old text whole.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "support/syscall_fault.h"

namespace vell {
namespace {

using test::ScratchFolder;
using test::SyscallFault;
using Call = SyscallFault::Call;
using namespace std::chrono_literals;

const std::string kSource = "DEFMAP\r\n" + test::Grid() + "HALT\r\n";
// kSource with the first cell of the main area a wall, as the painted map gives it.
const std::string kImported = "DEFMAP\r\nW" + test::Grid().substr(1) + "HALT\r\n";

// A level whose main-area map, exported, has its first cell painted a wall.
class MapSourceRewriteTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("LEV1.MAP", kSource);
    ASSERT_EQ(test::RunLogged(test::VelltiledPath(), {"export", "lev1"}, folder_.path()).exit_code,
              0);
    std::string map = folder_.Read("LEV1-MAIN.tmx");
    const size_t data = map.find("<data encoding=\"csv\">\n") + 22;
    map.replace(data, map.find(',', data) - data, "1");
    folder_.Write("LEV1-MAIN.tmx", map);
    painted_ = map;
  }

  test::LoggedRun Import() {
    return test::RunLogged(test::VelltiledPath(), {"import", "lev1"}, folder_.path());
  }

  struct stat StatusOf(const std::string& name) const {
    struct stat status = {};
    EXPECT_EQ(stat((folder_ / name).c_str(), &status), 0) << name;
    return status;
  }

  ScratchFolder folder_;
  std::string painted_;  // the painted map, with the record of its export
};

// An editor saves the map source (by rename) while import writes its own: the import stops,
// and what the editor saved stays.
TEST_F(MapSourceRewriteTest, WhatAnEditorSavedMeanwhileIsKept) {
  if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  const std::string edited = kSource + "; saved by the editor\r\n";
  SyscallFault slow{"LEV1.MAP", Call::kWrite};
  slow.delay = 1ms;
  slow.reached = [&] {
    folder_.Write("LEV1.MAP.saving", edited);
    std::rename((folder_ / "LEV1.MAP.saving").c_str(), (folder_ / "LEV1.MAP").c_str());
  };
  const test::FaultRun run =
      test::RunWithFault({"import", "lev1"}, folder_.path(), slow, test::VelltiledPath());
  ASSERT_TRUE(run.hit);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors,
            "velltiled: LEV1.MAP: it changed after it was read (another program wrote it "
            "meanwhile); it is left as it was\n");
  EXPECT_EQ(folder_.Read("LEV1.MAP"), edited);
  EXPECT_EQ(Import().exit_code, 0);
  EXPECT_EQ(folder_.Read("LEV1.MAP"), kImported + "; saved by the editor\r\n");
}

// A map source of another user (in a shared folder) keeps its owner and group; a second
// name of it shows the new text.
TEST_F(MapSourceRewriteTest, KeepsTheOwnerAndEveryName) {
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((folder_ / "LEV1.MAP").c_str(), 65534, 65534), 0);
  }
  std::filesystem::create_hard_link(folder_ / "LEV1.MAP", folder_ / "level-one.map");
  const test::LoggedRun run = Import();
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(folder_.Read("LEV1.MAP"), kImported);
  EXPECT_EQ(folder_.Read("level-one.map"), kImported);
  EXPECT_EQ(StatusOf("LEV1.MAP").st_ino, StatusOf("level-one.map").st_ino);
  std::filesystem::remove(folder_ / "level-one.map");

  // The map source and the map as before the import: the import recorded in the map what
  // it wrote, and the map source put back alone would be an edit of its own, kept.
  folder_.Write("LEV1.MAP", kSource);
  folder_.Write("LEV1-MAIN.tmx", painted_);
  if (root) {
    ASSERT_EQ(chown((folder_ / "LEV1.MAP").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(Import().exit_code, 0);
  EXPECT_EQ(folder_.Read("LEV1.MAP"), kImported);
  if (root) {
    EXPECT_EQ(StatusOf("LEV1.MAP").st_uid, 65534u);
    EXPECT_EQ(StatusOf("LEV1.MAP").st_gid, 65534u);
  }
}

// The map source with a second name is written where it stands; the disk runs full after
// part of the new text: the old text comes back, whole, under both names.
TEST_F(MapSourceRewriteTest, AWriteInPlaceThatFailsLeavesTheOldText) {
  if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  std::filesystem::create_hard_link(folder_ / "LEV1.MAP", folder_ / "level-one.map");
  SyscallFault full{"LEV1.MAP", Call::kWrite, ENOSPC};
  full.stored = 4000;
  const test::FaultRun run =
      test::RunWithFault({"import", "lev1"}, folder_.path(), full, test::VelltiledPath());
  ASSERT_TRUE(run.hit);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "velltiled: LEV1.MAP: No space left on device; it is left as it was\n");
  EXPECT_EQ(folder_.Read("LEV1.MAP"), kSource);
  EXPECT_EQ(folder_.Read("level-one.map"), kSource);
}

}  // namespace
}  // namespace vell
