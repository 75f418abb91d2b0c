// The built vellmake against files that cannot be written: a folder where a file should
// be, a full device, a full disk, a system call that fails or a kill while a file is being
// replaced, an output name that leads to the map source. Each failure stops with its own
// message or fatal error, the file being written keeps its old bytes, no temporary file is
// left, and no file the run was not asked to write changes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/map_text.h"
#include "support/record_bytes.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "support/small_disk.h"
#include "support/syscall_fault.h"

namespace vell {
namespace {

using test::Grid;
using test::GridWith;
using test::LoggedRun;
using test::RecordOf;
using test::RunLogged;
using test::ScratchFolder;
using test::SmallDisk;
using test::SyscallFault;
using test::TextAt;

const std::string kCity2 = "DEFCITY 2\r\nNAME\r\nSecond\r\nENDDEF\r\n";
// A whole level: city 2, sub-area 2 and the main area.
const std::string kLevel = kCity2 + "DEFSUBMAP 2\r\n" + GridWith(1, 1, 'W') + "DEFMAP\r\n" + Grid();

// Earlier runs' files: every byte known, so that any change shows.
const std::string kOldCities(18990, '\x11');
const std::string kOldSubAreas(60000, '\x22');
const std::string kOldMain(20000, '\x33');

// The names in `folder`: a temporary file left behind shows here.
const std::set<std::string> kLevelFiles = {"LEV1.MAP", "LEV1.CTY", "LEV1.SUB", "LEV1.MOD"};

void WriteOldFiles(const ScratchFolder& folder) {
  folder.Write("LEV1.CTY", kOldCities);
  folder.Write("LEV1.SUB", kOldSubAreas);
  folder.Write("LEV1.MOD", kOldMain);
}

const std::string& OldBytes(const std::string& name) {
  return name == "LEV1.CTY" ? kOldCities : name == "LEV1.SUB" ? kOldSubAreas : kOldMain;
}

// What kLevel leaves in each file over the old files: its own record, the other bytes old.
void ExpectWritten(const ScratchFolder& folder, const std::string& name) {
  const std::string bytes = folder.Read(name);
  if (name == "LEV1.CTY") {
    ASSERT_EQ(bytes.size(), kOldCities.size());
    EXPECT_EQ(bytes.substr(0, 3798), kOldCities.substr(0, 3798));
    EXPECT_EQ(TextAt(RecordOf(bytes, 2), 0), "Second");
    EXPECT_EQ(bytes.substr(5697), kOldCities.substr(5697));
  } else if (name == "LEV1.SUB") {
    ASSERT_EQ(bytes.size(), kOldSubAreas.size());
    EXPECT_EQ(bytes.substr(0, 20000), kOldSubAreas.substr(0, 20000));
    EXPECT_EQ(bytes.substr(20000, 2), test::Cell(1, 0));
    EXPECT_EQ(bytes.substr(40000), kOldSubAreas.substr(40000));
  } else {
    ASSERT_EQ(bytes.size(), 20000u);
    EXPECT_EQ(bytes.substr(0, 2), test::Cell(2, 0));
  }
}

std::string LastLine(const std::string& log) {
  size_t end = log.find_last_not_of('\n');
  size_t start = log.rfind('\n', end);
  return log.substr(start + 1, end - start);
}

struct FaultCase {
  std::string name;
  std::string file;  // the output file replaced
  std::string by;    // "folder", or "full" for a link to /dev/full
  int exit_code;
  std::string last_line;
  std::vector<std::string> untouched;  // files the run had not reached
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultTest : public testing::TestWithParam<FaultCase> {};

// The level writes city 2 and sub-area 2 before the main area; every other record of
// the earlier files keeps its bytes whatever fails, and so does every file not reached.
TEST_P(FaultTest, StopsWithItsMessageAndTouchesNothingElse) {
  const FaultCase& c = GetParam();
  ScratchFolder folder;
  WriteOldFiles(folder);
  std::filesystem::remove(folder / c.file);
  if (c.by == "folder") std::filesystem::create_directory(folder / c.file);
  if (c.by == "full") std::filesystem::create_symlink("/dev/full", folder / c.file);
  folder.Write("LEV1.MAP", kLevel);

  LoggedRun run = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_EQ(LastLine(run.output), c.last_line);
  EXPECT_EQ(run.output.find("Initialization"), std::string::npos);
  if (c.by == "folder") {
    EXPECT_TRUE(std::filesystem::is_empty(folder / c.file));
  }
  for (const std::string& name : c.untouched) {
    EXPECT_EQ(folder.Read(name), name == "LEV1.SUB" ? kOldSubAreas : kOldMain) << name;
  }
  if (c.file != "LEV1.CTY") {
    const std::string cities = folder.Read("LEV1.CTY");
    EXPECT_EQ(cities.substr(0, 3798), kOldCities.substr(0, 3798));
    EXPECT_EQ(TextAt(RecordOf(cities, 2), 0), "Second");
    EXPECT_EQ(cities.substr(5697), kOldCities.substr(5697));
  }
  if (c.file == "LEV1.MOD") {
    const std::string sub_areas = folder.Read("LEV1.SUB");
    EXPECT_EQ(sub_areas.substr(0, 20000), kOldSubAreas.substr(0, 20000));
    EXPECT_EQ(sub_areas.substr(20000, 2), test::Cell(1, 0));
    EXPECT_EQ(sub_areas.substr(40000), kOldSubAreas.substr(40000));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FaultTest,
    testing::Values(
        FaultCase{"CityFileIsAFolder",
                  "LEV1.CTY",
                  "folder",
                  1,
                  "\u25A0 Error writing: LEV1.CTY",
                  {"LEV1.SUB", "LEV1.MOD"}},
        FaultCase{"SubAreaFileIsAFolder",
                  "LEV1.SUB",
                  "folder",
                  1,
                  "\u25A0 Error writing: LEV1.SUB",
                  {"LEV1.MOD"}},
        FaultCase{"MainAreaFileIsAFolder", "LEV1.MOD", "folder", 1, "Error writing LEV1.MOD", {}},
        FaultCase{"CityFileIsAFullDevice",
                  "LEV1.CTY",
                  "full",
                  101,
                  "Runtime error 101 at 0002:0002.",
                  {"LEV1.SUB", "LEV1.MOD"}},
        FaultCase{"SubAreaFileIsAFullDevice",
                  "LEV1.SUB",
                  "full",
                  101,
                  "Runtime error 101 at 0003:0002.",
                  {"LEV1.MOD"}},
        FaultCase{
            "MainAreaFileIsAFullDevice", "LEV1.MOD", "full", 1, "Error writing LEV1.MOD", {}}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(MapSourceFaultTest, AFolderIsAFatalReadError) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "LEV1.MAP");
  LoggedRun run = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(LastLine(run.output), "Runtime error 005 at 0001:0001.");
}

// A disk with no room left: records rewritten in place need none, new ones fail.
class FullDiskTest : public testing::Test {
 protected:
  FullDiskTest() : disk_(256) {}
  void SetUp() override {
    if (!disk_.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  }
  const ScratchFolder& folder() const { return disk_.folder(); }
  LoggedRun RunFull(const std::string& source) {
    folder().Write("LEV1.MAP", source);
    disk_.Fill();
    return RunLogged({"lev1"}, folder().path());
  }
  SmallDisk disk_;
};

// The new content of a file goes to a temporary file first, which needs room: a full disk
// stops the run at the first record that changes, and every file keeps its old bytes.
TEST_F(FullDiskTest, EveryFileStaysAsItWas) {
  WriteOldFiles(folder());
  LoggedRun run = RunFull(kLevel);
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(LastLine(run.output), "Runtime error 101 at 0002:0002.");
  for (const std::string name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    EXPECT_EQ(folder().Read(name), OldBytes(name)) << name;
  }
  std::set<std::string> expected = kLevelFiles;
  expected.insert("filler");
  EXPECT_EQ(test::NamesIn(folder().path()), expected);
}

// Records that would not change are not written again, so a level compiled before can be
// compiled again on a full disk.
TEST_F(FullDiskTest, AnUnchangedLevelCompilesAgain) {
  folder().Write("LEV1.MAP", kLevel);
  ASSERT_EQ(RunLogged({"lev1"}, folder().path()).exit_code, 0);
  const std::string cities = folder().Read("LEV1.CTY");
  LoggedRun run = RunFull(kLevel);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(folder().Read("LEV1.CTY"), cities);
  EXPECT_EQ(folder().Read("LEV1.MOD").size(), 20000u);
}

TEST_F(FullDiskTest, ACityPastTheEndIsAFatalWriteErrorAndTheFileStays) {
  folder().Write("LEV1.CTY", kOldCities.substr(0, 1899));
  LoggedRun run = RunFull("DEFCITY 9\r\nNAME\r\nFar\r\nENDDEF\r\nHALT\r\n");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(LastLine(run.output), "Runtime error 101 at 0002:0002.");
  EXPECT_EQ(folder().Read("LEV1.CTY"), kOldCities.substr(0, 1899));
  EXPECT_EQ(test::NamesIn(folder().path()),
            (std::set<std::string>{"LEV1.MAP", "LEV1.CTY", "filler"}));
}

TEST_F(FullDiskTest, ANewSubAreaFileIsAFatalWriteErrorAndIsNotMade) {
  LoggedRun run = RunFull("DEFSUBMAP 1\r\n" + Grid() + "HALT\r\n");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(LastLine(run.output), "Runtime error 101 at 0003:0002.");
  EXPECT_EQ(test::NamesIn(folder().path()), (std::set<std::string>{"LEV1.MAP", "filler"}));
}

TEST_F(FullDiskTest, ANewMainAreaFileIsAnErrorWritingAndIsNotMade) {
  LoggedRun run = RunFull("DEFMAP\r\n" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(LastLine(run.output), "Error writing LEV1.MOD");
  EXPECT_EQ(test::NamesIn(folder().path()), (std::set<std::string>{"LEV1.MAP", "filler"}));
}

// A system call that fails, or a kill, at each step of replacing each file. The level writes
// city 2, then sub-area 2, then the main area; the files before the one that fails are
// written, the one that fails and those after it keep their old bytes.
struct StepCase {
  std::string name;
  std::string file;
  SyscallFault::Call call;
  int error;  // 0: killed there
  int exit_code;
  std::string last_line;  // of the log; not looked at after a kill
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class StepFaultTest : public testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override {
    if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  }
};

TEST_P(StepFaultTest, LeavesTheOldFileAndNoTemporaryFile) {
  const StepCase& c = GetParam();
  ScratchFolder folder;
  WriteOldFiles(folder);
  folder.Write("LEV1.MAP", kLevel);
  test::FaultRun run = test::RunWithFault({"lev1"}, folder.path(), {c.file, c.call, c.error});
  ASSERT_TRUE(run.hit) << "the run never made that call";
  EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
  if (c.error != 0) {
    EXPECT_EQ(LastLine(run.output), c.last_line);
  }
  EXPECT_EQ(test::NamesIn(folder.path()), kLevelFiles);
  bool reached = false;
  for (const std::string name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    reached = reached || name == c.file;
    if (reached) {
      EXPECT_EQ(folder.Read(name), OldBytes(name)) << name;
    } else {
      ExpectWritten(folder, name);
    }
  }
}

using Call = SyscallFault::Call;
constexpr int kKilled = 128 + 9;

INSTANTIATE_TEST_SUITE_P(
    Steps, StepFaultTest,
    testing::Values(
        StepCase{"CityOpen", "LEV1.CTY", Call::kOpen, EACCES, 1, "\u25A0 Error writing: LEV1.CTY"},
        StepCase{"CityWrite", "LEV1.CTY", Call::kWrite, ENOSPC, 101,
                 "Runtime error 101 at 0002:0002."},
        StepCase{"CityLink", "LEV1.CTY", Call::kLink, EIO, 101, "Runtime error 101 at 0002:0003."},
        StepCase{"CityRename", "LEV1.CTY", Call::kRename, EIO, 101,
                 "Runtime error 101 at 0002:0003."},
        StepCase{"CityKilledWhileWriting", "LEV1.CTY", Call::kWrite, 0, kKilled, ""},
        StepCase{"CityKilledBeforeTheLink", "LEV1.CTY", Call::kLink, 0, kKilled, ""},
        StepCase{"SubAreaOpen", "LEV1.SUB", Call::kOpen, EACCES, 1,
                 "\u25A0 Error writing: LEV1.SUB"},
        StepCase{"SubAreaWrite", "LEV1.SUB", Call::kWrite, ENOSPC, 101,
                 "Runtime error 101 at 0003:0002."},
        StepCase{"SubAreaLink", "LEV1.SUB", Call::kLink, EIO, 101,
                 "Runtime error 101 at 0003:0003."},
        StepCase{"SubAreaRename", "LEV1.SUB", Call::kRename, EIO, 101,
                 "Runtime error 101 at 0003:0003."},
        StepCase{"SubAreaKilledWhileWriting", "LEV1.SUB", Call::kWrite, 0, kKilled, ""},
        StepCase{"MainAreaOpen", "LEV1.MOD", Call::kOpen, EACCES, 1, "Error writing LEV1.MOD"},
        StepCase{"MainAreaWrite", "LEV1.MOD", Call::kWrite, ENOSPC, 1, "Error writing LEV1.MOD"},
        StepCase{"MainAreaLink", "LEV1.MOD", Call::kLink, EIO, 1, "Error writing LEV1.MOD"},
        StepCase{"MainAreaRename", "LEV1.MOD", Call::kRename, EIO, 1, "Error writing LEV1.MOD"},
        StepCase{"MainAreaKilledWhileWriting", "LEV1.MOD", Call::kWrite, 0, kKilled, ""},
        StepCase{"MainAreaKilledBeforeTheLink", "LEV1.MOD", Call::kLink, 0, kKilled, ""}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// Where no temporary file can be made beside a file, it is updated in place, as it always was.
TEST(TemporaryFileFaultTest, NoTemporaryFileMeansAnUpdateInPlace) {
  if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  for (const std::string name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    ScratchFolder folder;
    WriteOldFiles(folder);
    folder.Write("LEV1.MAP", kLevel);
    struct stat before;
    ASSERT_EQ(stat((folder / name).c_str(), &before), 0);
    test::FaultRun run =
        test::RunWithFault({"lev1"}, folder.path(), {name, Call::kOpenTemp, EACCES});
    ASSERT_TRUE(run.hit) << name;
    EXPECT_EQ(run.exit_code, 0) << name << run.output;
    ExpectWritten(folder, name);
    struct stat after;
    ASSERT_EQ(stat((folder / name).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << name << " was replaced, not updated in place";
    EXPECT_EQ(test::NamesIn(folder.path()), kLevelFiles);
  }
}

// A file with a second name is updated where it stands, and a write that fails there, all
// at once or after part of its bytes (a disk that runs full in the middle), puts back what it
// overwrote and the old length: both names show the old file, whole.
struct InPlaceCase {
  std::string name;
  std::string file;
  std::string old_bytes;  // the file before the run
  size_t stored;          // bytes the write stores before the disk is full; 0: none
  int exit_code;
  std::string last_line;
};

void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

class InPlaceFaultTest : public testing::TestWithParam<InPlaceCase> {
 protected:
  void SetUp() override {
    if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  }
};

TEST_P(InPlaceFaultTest, AFailedWriteLeavesTheOldBytesWhole) {
  const InPlaceCase& c = GetParam();
  ScratchFolder folder;
  WriteOldFiles(folder);
  folder.Write(c.file, c.old_bytes);
  std::filesystem::create_hard_link(folder / c.file, folder / "SECOND.NAME");
  folder.Write("LEV1.MAP", kLevel);
  SyscallFault fault{c.file, Call::kWrite, ENOSPC};
  fault.stored = c.stored;
  test::FaultRun run = test::RunWithFault({"lev1"}, folder.path(), fault);
  ASSERT_TRUE(run.hit) << "the run never wrote " << c.file;
  EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
  EXPECT_EQ(LastLine(run.output), c.last_line);
  EXPECT_EQ(folder.Read(c.file), c.old_bytes);
  EXPECT_EQ(folder.Read("SECOND.NAME"), c.old_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    HardLinks, InPlaceFaultTest,
    testing::Values(
        // City 2 lies in the middle of the file: its first 1000 bytes get through.
        InPlaceCase{"CityRecordHalfWritten", "LEV1.CTY", kOldCities, 1000, 101,
                    "Runtime error 101 at 0002:0002."},
        // Sub-area 2 lengthens a file of one record: 480 bytes of it get through.
        InPlaceCase{"SubAreaAppendedHalfway", "LEV1.SUB", kOldSubAreas.substr(0, 20000), 480, 101,
                    "Runtime error 101 at 0003:0002."},
        // The main-area file was emptied before it was written.
        InPlaceCase{"MainAreaNotWritten", "LEV1.MOD", kOldMain, 0, 1, "Error writing LEV1.MOD"},
        // A longer main-area file is cut to 20000 bytes only once they are written.
        InPlaceCase{"LongerMainAreaHalfWritten", "LEV1.MOD", std::string(30000, '\x44'), 5000, 1,
                    "Error writing LEV1.MOD"}),
    [](const testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

// Two changes of the city file in one run: the first keeps the old file as the spare, the
// second writes into the spare and exchanges the two names again.
const std::string kTwoCities = kCity2 + "DEFCITY 3\r\nNAME\r\nThird\r\nENDDEF\r\nHALT\r\n";

// What kTwoCities leaves in the city file over kOldCities.
void ExpectTwoCities(const std::string& cities) {
  ASSERT_EQ(cities.size(), kOldCities.size());
  EXPECT_EQ(cities.substr(0, 3798), kOldCities.substr(0, 3798));
  EXPECT_EQ(TextAt(RecordOf(cities, 2), 0), "Second");
  EXPECT_EQ(TextAt(RecordOf(cities, 3), 0), "Third");
  EXPECT_EQ(cities.substr(7596), kOldCities.substr(7596));
}

class SpareTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
    WriteOldFiles(folder_);
    folder_.Write("LEV1.MAP", kTwoCities);
  }
  ScratchFolder folder_;
};

// Killed after the last exchange, as the spare is removed: the city file is whole and new,
// the spare is left, and the next run of the level removes it.
TEST_F(SpareTest, AKillBeforeTheSpareIsRemovedLeavesItToTheNextRun) {
  test::FaultRun run = test::RunWithFault({"lev1"}, folder_.path(), {"LEV1.CTY", Call::kUnlink, 0});
  ASSERT_TRUE(run.hit);
  EXPECT_EQ(run.exit_code, kKilled);
  ExpectTwoCities(folder_.Read("LEV1.CTY"));
  std::set<std::string> left = kLevelFiles;
  left.insert(".LEV1.CTY.spare");
  EXPECT_EQ(test::NamesIn(folder_.path()), left);
  EXPECT_EQ(folder_.Read(".LEV1.CTY.spare").size(), kOldCities.size());

  LoggedRun next = RunLogged({"lev1"}, folder_.path());
  EXPECT_EQ(next.exit_code, 0) << next.output;
  ExpectTwoCities(folder_.Read("LEV1.CTY"));
  EXPECT_EQ(test::NamesIn(folder_.path()), kLevelFiles);
}

// A reader (the game, vellview) that opened the city file before the run still reads the
// old file, whole, after the run: it became the spare, and the spare it holds open is not
// written into.
TEST_F(SpareTest, AReaderKeepsTheOldFileWhole) {
  const int reader = open((folder_ / "LEV1.CTY").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  LoggedRun run = RunLogged({"lev1"}, folder_.path());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::string seen(kOldCities.size() + 1, '\0');
  const ssize_t length = pread(reader, seen.data(), seen.size(), 0);
  close(reader);
  ASSERT_EQ(length, static_cast<ssize_t>(kOldCities.size()));
  seen.resize(static_cast<size_t>(length));
  EXPECT_EQ(seen, kOldCities);
  ExpectTwoCities(folder_.Read("LEV1.CTY"));
  EXPECT_EQ(test::NamesIn(folder_.path()), kLevelFiles);
}

// A file system that cannot exchange two names (every such call fails as it does there): each
// file is replaced by rename, as before, and no spare is made.
TEST_F(SpareTest, WithoutExchangesEveryFileIsRenamedIntoPlace) {
  folder_.Write("LEV1.MAP", kCity2 + "DEFCITY 3\r\nNAME\r\nThird\r\nENDDEF\r\nDEFSUBMAP 2\r\n" +
                                GridWith(1, 1, 'W') + "DEFMAP\r\n" + Grid());
  SyscallFault fault{"LEV1.CTY", Call::kExchange, EINVAL};
  fault.every = true;
  test::FaultRun run = test::RunWithFault({"lev1"}, folder_.path(), fault);
  ASSERT_TRUE(run.hit);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  ExpectTwoCities(folder_.Read("LEV1.CTY"));
  ExpectWritten(folder_, "LEV1.SUB");
  ExpectWritten(folder_, "LEV1.MOD");
  EXPECT_EQ(test::NamesIn(folder_.path()), kLevelFiles);
}

// An output name that leads back to the map source: the map source is never written.
struct SameFileCase {
  std::string name;
  std::string file;
  bool symbolic;
  std::string last_line;
};

void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }

class SameFileTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, TheMapSourceIsNeverWritten) {
  const SameFileCase& c = GetParam();
  ScratchFolder folder;
  folder.Write("LEV1.MAP", kLevel);
  if (c.symbolic) {
    std::filesystem::create_symlink("LEV1.MAP", folder / c.file);
  } else {
    std::filesystem::create_hard_link(folder / "LEV1.MAP", folder / c.file);
  }
  LoggedRun run = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(LastLine(run.output), c.last_line);
  EXPECT_EQ(folder.Read("LEV1.MAP"), kLevel);
  EXPECT_EQ(std::filesystem::is_symlink(folder / c.file), c.symbolic);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SameFileTest,
    testing::Values(
        SameFileCase{"CityFileSymbolicLink", "LEV1.CTY", true, "\u25A0 Error writing: LEV1.CTY"},
        SameFileCase{"CityFileHardLink", "LEV1.CTY", false, "\u25A0 Error writing: LEV1.CTY"},
        SameFileCase{"SubAreaFileSymbolicLink", "LEV1.SUB", true, "\u25A0 Error writing: LEV1.SUB"},
        SameFileCase{"SubAreaFileHardLink", "LEV1.SUB", false, "\u25A0 Error writing: LEV1.SUB"},
        SameFileCase{"MainAreaFileSymbolicLink", "LEV1.MOD", true, "Error writing LEV1.MOD"},
        SameFileCase{"MainAreaFileHardLink", "LEV1.MOD", false, "Error writing LEV1.MOD"}),
    [](const testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vell
