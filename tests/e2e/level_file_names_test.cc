// The names of the level files: a base name as long as the system allows, and a level file
// that is a symbolic link to a file not made yet.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/map_text.h"
#include "support/record_bytes.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::Grid;
using test::GridWith;
using test::RecordOf;
using test::ScratchFolder;
using test::TextAt;

std::string Cities(const std::string& second_name) {
  return "DEFCITY 2\r\nNAME\r\n" + second_name + "\r\nENDDEF\r\nDEFCITY 3\r\nNAME\r\nThird\r\n" +
         "ENDDEF\r\n";
}

class LongNameTest : public testing::TestWithParam<size_t> {};

// A base name whose map source's name is up to 255 bytes long: every file is made, replaced
// and updated again, its hidden names shortened to fit.
TEST_P(LongNameTest, CompilesAndRecompiles) {
  const std::string base(GetParam(), 'L');
  ScratchFolder folder;
  const std::string level = "DEFSUBMAP 1\r\n" + Grid() + "DEFMAP\r\n" + GridWith(1, 1, 'W');
  for (const std::string name : {"First", "Second"}) {
    folder.Write(base + ".MAP", Cities(name) + level);
    const test::LoggedRun run = test::RunLogged({base}, folder.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string cities = folder.Read(base + ".CTY");
    ASSERT_EQ(cities.size(), 4u * 1899u);
    EXPECT_EQ(TextAt(RecordOf(cities, 2), 0), name);
    EXPECT_EQ(TextAt(RecordOf(cities, 3), 0), "Third");
    EXPECT_EQ(folder.Read(base + ".SUB").size(), 20000u);
    EXPECT_EQ(folder.Read(base + ".MOD").substr(0, 2), test::Cell(1, 0));
    EXPECT_EQ(test::NamesIn(folder.path()),
              (std::set<std::string>{base + ".MAP", base + ".CTY", base + ".SUB", base + ".MOD"}));
  }
}

INSTANTIATE_TEST_SUITE_P(BaseNameLengths, LongNameTest, testing::Values(244, 248, 251));

class LongTiledNameTest : public testing::TestWithParam<size_t> {};

// velltiled export writes maps whose names ("<base>-SUB1.tmx") are up to 255 bytes long.
TEST_P(LongTiledNameTest, ExportWritesTheMaps) {
  const std::string base(GetParam(), 'L');
  ScratchFolder folder;
  folder.Write(base + ".MAP", "DEFSUBMAP 1\r\n" + Grid() + "DEFMAP\r\n" + Grid());
  for (int time = 0; time < 2; ++time) {
    const test::LoggedRun run =
        test::RunLogged(test::VelltiledPath(), {"export", "--force", base}, folder.path());
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_TRUE(folder.Exists(base + "-SUB1.tmx"));
    EXPECT_TRUE(folder.Exists(base + "-MAIN.tmx"));
  }
}

INSTANTIATE_TEST_SUITE_P(BaseNameLengths, LongTiledNameTest, testing::Values(240, 246));

class LinkToNoFileTest : public testing::TestWithParam<std::string> {};

// A level file that is a symbolic link to a file not made yet: the file is made where the
// link leads, and the link stays, for each of the three.
TEST_P(LinkToNoFileTest, TheFileIsMadeWhereTheLinkLeads) {
  const std::string& name = GetParam();
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "out");
  std::filesystem::create_symlink("out/" + name, folder / name);
  folder.Write("LEV1.MAP",
               Cities("Second") + "DEFSUBMAP 2\r\n" + Grid() + "DEFMAP\r\n" + GridWith(1, 1, 'W'));
  const test::LoggedRun run = test::RunLogged({"lev1"}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / name));
  const size_t sizes = name == "LEV1.CTY" ? 4 * 1899 : name == "LEV1.SUB" ? 40000 : 20000;
  EXPECT_EQ(folder.Read("out/" + name).size(), sizes);
  EXPECT_EQ(test::NamesIn(folder / "out"), std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Files, LinkToNoFileTest,
                         testing::Values("LEV1.CTY", "LEV1.SUB", "LEV1.MOD"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(5);
                         });

}  // namespace
}  // namespace vell
