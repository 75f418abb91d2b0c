// The built vellview, as a level designer runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/virtual_screen.h"
#include "support/compile_run.h"
#include "support/example_level.h"
#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "view/text_view.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::ScratchFolder;
using test::VellviewPath;

LoggedRun View(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
  return test::RunLogged(VellviewPath(), arguments, folder.path());
}

class VellviewTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("LEV1.MAP", test::ExampleSource());
    ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  }
  ScratchFolder folder_;
};

TEST_F(VellviewTest, HelpAndVersion) {
  LoggedRun help = View(folder_, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: vellview [OPTION]... LEVEL\n")) << help.output;
  LoggedRun version = View(folder_, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "vellview 1.00\n");
}

TEST_F(VellviewTest, AWrongCommandLineExitsWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : {
           Case{{}, "vellview: which level?"},
           Case{{"lev1", "lev2"}, "vellview: one level at a time"},
           Case{{"--bogus", "lev1"}, "vellview: unknown option --bogus"},
           Case{{"-q", "lev1"}, "vellview: unknown option -q"},
           Case{{"--city", "12", "lev1"},
                "vellview: --city wants a city number from 0 to 9, not '12'"},
           Case{{"--area", "4", "lev1"}, "vellview: --area wants main, 1, 2 or 3, not '4'"},
           Case{{"--json", "--map", "lev1"}, "vellview: --json and --map exclude each other"},
       }) {
    LoggedRun run = View(folder_, c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.message;
    EXPECT_EQ(run.errors, c.message + "\nTry 'vellview --help' for more information.\n");
    EXPECT_EQ(run.output, "");
  }
}

TEST_F(VellviewTest, ABadFileExitsWithOneAndSaysWhy) {
  folder_.Write("LEV1.MOD", std::string(20001, '\0'));
  LoggedRun run = View(folder_, {"lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "vellview: LEV1.MOD: 20001 bytes, not one 20000-byte area\n");
  EXPECT_EQ(run.output, "");
}

TEST_F(VellviewTest, MissingPartsExitWithOne) {
  EXPECT_EQ(View(folder_, {"--city", "7", "lev1"}).errors,
            "vellview: LEV1.CTY defines no city 7\n");
  EXPECT_EQ(View(folder_, {"--city", "7", "lev1"}).exit_code, 1);
  ScratchFolder empty;
  LoggedRun none = View(empty, {"lev1"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.errors,
            "vellview: no level files: LEV1.CTY, LEV1.SUB and LEV1.MOD do not exist\n");
}

TEST_F(VellviewTest, ShowsTheLevelAsPlainTextInALog) {
  LoggedRun run = View(folder_, {"lev1"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.output.starts_with("LEV1.CTY: 5 cities\n\u25A0 City 1: Old Harbor\n"))
      << run.output;
  EXPECT_NE(run.output.find("\nLEV1.SUB: 3 sub-areas\n\u25A0 Sub-Area 1\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n  City 4 at 56,51\n"), std::string::npos);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST_F(VellviewTest, TheMapWrittenBackCompilesToTheSameAreaFiles) {
  LoggedRun map = View(folder_, {"--map", "lev1"});
  ASSERT_EQ(map.exit_code, 0);
  ScratchFolder again;
  again.Write("LEV1.MAP", map.output);
  ASSERT_EQ(test::RunLogged({"lev1"}, again.path()).exit_code, 0);
  EXPECT_EQ(again.Read("LEV1.SUB"), folder_.Read("LEV1.SUB"));
  EXPECT_EQ(again.Read("LEV1.MOD"), folder_.Read("LEV1.MOD"));
}

TEST_F(VellviewTest, WritesPngsAndNamesThem) {
  std::filesystem::create_directory(folder_ / "images");
  LoggedRun run = View(folder_, {"--png", "images", "--area", "main", "lev1"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "images/LEV1-MAIN.png\n");
  EXPECT_EQ(folder_.Read("images/LEV1-MAIN.png").substr(1, 3), "PNG");
}

TEST_F(VellviewTest, TheJsonDocumentIsOneDocument) {
  LoggedRun run = View(folder_, {"--json", "--city", "1", "lev1"});
  EXPECT_EQ(run.exit_code, 0);
  // The whole output parses as one document, and nothing follows it.
  const nlohmann::json document = nlohmann::json::parse(run.output);
  EXPECT_EQ(document["Level"], "LEV1");
  ASSERT_EQ(document["Cities"].size(), 1u);
  EXPECT_EQ(document["Cities"][0]["CityNumber"], 1);
  EXPECT_EQ(document["Cities"][0]["CityName"], "Old Harbor");
  EXPECT_EQ(document["Cities"][0]["ArmorStore"]["Items"][0]["ItemName"], "Leather Armor");
  EXPECT_TRUE(document["SubAreas"].empty());
  EXPECT_TRUE(document["MainArea"].is_null());
  EXPECT_TRUE(run.output.ends_with("}\n"));
}

TEST_F(VellviewTest, ASubAreaTheFileDoesNotHoldIsNamed) {
  // Only sub-area 2 written: record 1 is zero bytes, record 3 is not there at all.
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 2\r\n" + test::Grid() + "HALT\r\n");
  ASSERT_EQ(test::RunLogged({"lev1"}, folder.path()).exit_code, 0);
  for (const char* area : {"1", "3"}) {
    LoggedRun run = View(folder, {"--area", area, "lev1"});
    EXPECT_EQ(run.exit_code, 1) << area;
    EXPECT_EQ(run.errors, std::string("vellview: LEV1.SUB holds no sub-area ") + area + "\n");
  }
  EXPECT_EQ(View(folder, {"--area", "2", "lev1"}).exit_code, 0);
  LoggedRun main = View(folder, {"--area", "main", "lev1"});
  EXPECT_EQ(main.exit_code, 1);
  EXPECT_EQ(main.errors, "vellview: LEV1.MOD does not exist\n");
}

TEST_F(VellviewTest, InATerminalItEndsOnTheScreenItsModelHolds) {
  test::TerminalRun terminal =
      test::RunInTerminal({"--area", "3", "lev1"}, folder_.path(), 120, 40, {}, VellviewPath());
  EXPECT_EQ(terminal.exit_code, 0);
  VirtualScreen model(120, 40);
  Level level;
  ASSERT_EQ(ReadLevel(BaseName("LEV1", folder_.path()), level), "");
  ShowLevel(model.console(), level, Selection{std::nullopt, 3});
  EXPECT_EQ(test::Difference(test::SnapshotOf(model.console()), terminal.screen), "");
  EXPECT_NE(terminal.screen.Text().find("\n  City 5 at 56,51\nLegend:"), std::string::npos);
}

}  // namespace
}  // namespace vell
