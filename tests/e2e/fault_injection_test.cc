// The built vellmake against files that cannot be written: a folder where a file should
// be, a full device, a full disk. Each failure stops with its own message or fatal error,
// and no file the run was not asked to write changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/map_text.h"
#include "support/record_bytes.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "support/small_disk.h"

namespace vell {
namespace {

using test::Grid;
using test::GridWith;
using test::LoggedRun;
using test::RecordOf;
using test::RunLogged;
using test::ScratchFolder;
using test::SmallDisk;
using test::TextAt;

const std::string kCity2 = "DEFCITY 2\r\nNAME\r\nSecond\r\nENDDEF\r\n";
// A whole level: city 2, sub-area 2 and the main area.
const std::string kLevel = kCity2 + "DEFSUBMAP 2\r\n" + GridWith(1, 1, 'W') + "DEFMAP\r\n" + Grid();

// Earlier runs' files: every byte known, so that any change shows.
const std::string kOldCities(18990, '\x11');
const std::string kOldSubAreas(60000, '\x22');
const std::string kOldMain(20000, '\x33');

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
  folder.Write("LEV1.CTY", kOldCities);
  folder.Write("LEV1.SUB", kOldSubAreas);
  folder.Write("LEV1.MOD", kOldMain);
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

TEST_F(FullDiskTest, RecordsRewrittenInPlaceNeedNoRoom) {
  folder().Write("LEV1.CTY", kOldCities);
  folder().Write("LEV1.SUB", kOldSubAreas);
  folder().Write("LEV1.MOD", kOldMain);
  LoggedRun run = RunFull(kLevel);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::string cities = folder().Read("LEV1.CTY");
  EXPECT_EQ(cities.substr(0, 3798), kOldCities.substr(0, 3798));
  EXPECT_EQ(cities.substr(5697), kOldCities.substr(5697));
  const std::string sub_areas = folder().Read("LEV1.SUB");
  EXPECT_EQ(sub_areas.substr(0, 20000), kOldSubAreas.substr(0, 20000));
  EXPECT_EQ(sub_areas.substr(40000), kOldSubAreas.substr(40000));
  EXPECT_EQ(folder().Read("LEV1.MOD").size(), 20000u);
}

TEST_F(FullDiskTest, ACityPastTheEndIsAFatalWriteErrorAndTheRecordsBeforeStay) {
  folder().Write("LEV1.CTY", kOldCities.substr(0, 1899));
  LoggedRun run = RunFull("DEFCITY 9\r\nNAME\r\nFar\r\nENDDEF\r\nHALT\r\n");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(LastLine(run.output), "Runtime error 101 at 0002:0002.");
  EXPECT_EQ(folder().Read("LEV1.CTY").substr(0, 1899), kOldCities.substr(0, 1899));
}

TEST_F(FullDiskTest, ANewSubAreaFileIsAFatalWriteError) {
  LoggedRun run = RunFull("DEFSUBMAP 1\r\n" + Grid() + "HALT\r\n");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(LastLine(run.output), "Runtime error 101 at 0003:0002.");
}

TEST_F(FullDiskTest, ANewMainAreaFileIsAnErrorWriting) {
  LoggedRun run = RunFull("DEFMAP\r\n" + Grid());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(LastLine(run.output), "Error writing LEV1.MOD");
}

}  // namespace
}  // namespace vell
