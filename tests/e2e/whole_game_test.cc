// A game of many levels: vellmake --all on a folder of them, the check of several map
// sources at once, and the plain compile given more than one level. The built vellmake,
// its output going to pipes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/live_run.h"
#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::RunLogged;
using test::ScratchFolder;

std::string Name(int number) { return (number < 10 ? "LEV0" : "LEV") + std::to_string(number); }

// Level n: a city named after it, a sub-area with its digit, and the main area; level 13
// stops at a command that is none, after its city.
std::string GeneratedLevel(int number) {
  const int city = number % 9 + 1;
  std::string source = "DEFCITY " + std::to_string(city) + "\r\nNAME\r\nTown " +
                       std::to_string(number) + "\r\nBANK\r\nENDDEF\r\n";
  if (number == 13) return source + "TELEPORT\r\nDEFMAP\r\n" + test::Grid();
  source += "DEFSUBMAP " + std::to_string(number % 3 + 1) + "\r\n" +
            test::GridWith(number, 50, static_cast<char>('0' + city), 'M');
  return source + "DEFMAP\r\n" + test::GridWith(50, number, static_cast<char>('0' + city));
}

void WriteGame(const ScratchFolder& folder) {
  for (int number = 1; number <= 20; ++number)
    folder.Write(Name(number) + ".MAP", GeneratedLevel(number));
}

// Every log as `vellmake LEVEL` prints it alone, in the order of the levels, then the
// summary; the exit code is the broken level's.
TEST(AllTest, TwentyLevelsOneBrokenEveryLogWholeAndInOrderWithAnyNumberOfJobs) {
  ScratchFolder alone;
  WriteGame(alone);
  std::string expected;
  for (int number = 1; number <= 20; ++number) {
    const LoggedRun run = RunLogged({Name(number)}, alone.path());
    EXPECT_EQ(run.exit_code, number == 13 ? 1 : 0) << number;
    expected += run.output;
  }
  expected += "\n";
  for (int number = 1; number <= 20; ++number) {
    expected += Name(number) + ".MAP  " +
                (number == 13 ? "exit code 1: Invalid Command: TELEPORT" : "compiled") + "\n";
  }
  expected += "20 map sources: 19 compiled, 1 failed\n";

  for (const std::vector<std::string>& jobs :
       {std::vector<std::string>{}, {"-j", "1"}, {"-j", "8"}, {"--jobs=3"}}) {
    ScratchFolder game;
    WriteGame(game);
    std::vector<std::string> arguments = {"--all"};
    arguments.insert(arguments.end(), jobs.begin(), jobs.end());
    const LoggedRun all = RunLogged(arguments, game.path());
    const std::string shown = jobs.empty() ? "one a core" : jobs.back();
    EXPECT_EQ(all.exit_code, 1) << shown;
    EXPECT_EQ(all.output, expected) << shown;
    EXPECT_EQ(all.errors, "") << shown;
    // The level files, as each compile alone writes them.
    for (int number = 1; number <= 20; ++number) {
      for (const char* extension : {".CTY", ".SUB", ".MOD"}) {
        const std::string file = Name(number) + extension;
        ASSERT_EQ(game.Exists(file), alone.Exists(file)) << file << ", " << shown;
        if (game.Exists(file)) {
          EXPECT_EQ(game.Read(file), alone.Read(file)) << file;
        }
      }
    }
  }
  EXPECT_FALSE(alone.Exists("LEV13.MOD"));
}

TEST(AllTest, AFolderByNameNamesItsMapSourcesAndAnEmptyOrMissingOneIsSaidSo) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "levels/empty");
  folder.Write("levels/b.map", "HALT\r\n");
  folder.Write("levels/A.MAP", test::ExampleSource());
  folder.Write("levels/notes.txt", "not a map source\n");
  const LoggedRun all = RunLogged({"--all", "levels", "-j", "2"}, folder.path());
  EXPECT_EQ(all.exit_code, 0);
  EXPECT_TRUE(
      all.output.ends_with("\nlevels/A.MAP  compiled\nlevels/b.map  compiled\n"
                           "2 map sources: 2 compiled, 0 failed\n"))
      << all.output;
  // Each compiled as the compile names it, beside its map source.
  EXPECT_TRUE(folder.Exists("levels/A.MOD"));
  EXPECT_NE(all.output.find("\u25A0 Old Harbor Saved: levels/A.CTY\n"), std::string::npos)
      << all.output;

  const LoggedRun empty = RunLogged({"--all", "levels/empty"}, folder.path());
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.output, "");
  EXPECT_EQ(empty.errors, "vellmake: levels/empty: no map source (LEVEL.MAP) to compile\n");
  const LoggedRun missing = RunLogged({"--all", "nowhere"}, folder.path());
  EXPECT_EQ(missing.exit_code, 3);
  EXPECT_EQ(missing.errors, "vellmake: nowhere: no such folder\n");
}

// Ctrl-C while a compile waits (here for the lock another run holds on its level): it
// stops as Ctrl-C stops a compile, no other is started, the logs so far are shown whole
// and the total says what was not compiled.
TEST(AllTest, CtrlCStartsNoMoreAndTheTotalSaysWhatWasNotCompiled) {
  ScratchFolder folder;
  for (const char* name : {"LEV1.MAP", "LEV2.MAP", "LEV3.MAP"})
    folder.Write(name, test::ExampleSource());
  const int other_run = open((folder / "LEV2.MAP").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other_run, LOCK_EX), 0);
  test::LiveRun run({"--all", "-j", "1"}, folder.path(), {});
  ASSERT_TRUE(run.ReadUntil("\u25A0 Waiting: another run is compiling LEV2.MAP\n")) << run.output();
  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 255);
  close(other_run);
  EXPECT_TRUE(
      run.output().ends_with("^C\n\nLEV1.MAP  compiled\nLEV2.MAP  exit code 255: ^C\n"
                             "3 map sources: 1 compiled, 1 failed, 1 not compiled "
                             "(Ctrl-C)\n"))
      << run.output();
  EXPECT_TRUE(folder.Exists("LEV1.MOD"));
  EXPECT_FALSE(folder.Exists("LEV3.CTY"));
}

// Several levels and map sources: each report in turn, as it is alone, then the total;
// a map source that cannot be read is named and the others checked; the exit code is the
// highest.
TEST(CheckSeveralTest, OneReportALevelThenATotal) {
  ScratchFolder folder;
  folder.Write("CLEAN.MAP", test::ExampleSource());
  folder.Write("WARNS.MAP", "HALT\r\n");
  std::filesystem::create_directories(folder / "levels");
  folder.Write("levels/lower.map", "ENDDEF\r\n");
  std::string expected;
  for (const char* one : {"clean", "warns", "levels/lower.map"})
    expected += RunLogged({"--check", one}, folder.path()).output;
  expected += "4 map sources: 1 error, 1 warning; 1 could not be read\n";
  const LoggedRun run =
      RunLogged({"--check", "clean", "warns", "levels/lower.map", "missing"}, folder.path());
  EXPECT_EQ(run.exit_code, 2);  // the missing one's: file not found
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, "vellmake: MISSING.MAP: no such file\n");
  // A path ending in .MAP is that file, as typed; in the report too.
  EXPECT_NE(run.output.find("levels/lower.map:1:1: error: "), std::string::npos) << run.output;
  const LoggedRun typed = RunLogged({"--check", "levels/LOWER.MAP"}, folder.path());
  EXPECT_EQ(typed.exit_code, 2);
  EXPECT_EQ(typed.errors, "vellmake: levels/LOWER.MAP: no such file\n");

  // --werror makes the warning an error: the highest exit code is then 1.
  const LoggedRun werror = RunLogged({"--check", "--werror", "clean", "WARNS.MAP"}, folder.path());
  EXPECT_EQ(werror.exit_code, 1);
  EXPECT_TRUE(werror.output.ends_with("\n2 map sources: 1 error, 0 warnings\n")) << werror.output;

  // --check --all: every map source of the folder.
  const LoggedRun all = RunLogged({"--check", "--all"}, folder.path());
  EXPECT_EQ(all.exit_code, 0);
  EXPECT_EQ(all.output, RunLogged({"--check", "CLEAN.MAP", "WARNS.MAP"}, folder.path()).output);
}

TEST(CheckSeveralTest, JsonIsOneDocumentOfTheirReports) {
  ScratchFolder folder;
  folder.Write("WARNS.MAP", "HALT\r\n");
  folder.Write("BROKEN.MAP", test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"));
  const LoggedRun run =
      RunLogged({"--check", "--format=json", "broken", "WARNS.MAP", "nope"}, folder.path());
  EXPECT_EQ(run.exit_code, 2);
  const nlohmann::json document = nlohmann::json::parse(run.output);
  ASSERT_EQ(document["files"].size(), 3u);
  EXPECT_EQ(document["files"][0],
            nlohmann::json::parse(
                RunLogged({"--check", "--format=json", "broken"}, folder.path()).output));
  EXPECT_EQ(document["files"][1]["file"], "WARNS.MAP");
  EXPECT_EQ(document["files"][1]["warnings"], 1);
  EXPECT_EQ(document["files"][2],
            (nlohmann::json{{"file", "NOPE.MAP"}, {"error", "no such file"}}));
  EXPECT_EQ(document["errors"], 1);
  EXPECT_EQ(document["warnings"], 19);
}

// SARIF: one log, one run, the results of each map source with its own file.
TEST(CheckSeveralTest, SarifIsOneLogOfTheirResults) {
  ScratchFolder folder;
  folder.Write("WARNS.MAP", "HALT\r\n");
  folder.Write("BROKEN.MAP", test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"));
  const LoggedRun run =
      RunLogged({"--check", "--format=sarif", "broken", "WARNS.MAP"}, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  const nlohmann::json log = nlohmann::json::parse(run.output);
  ASSERT_EQ(log["runs"].size(), 1u);
  const nlohmann::json& results = log["runs"][0]["results"];
  ASSERT_EQ(results.size(), 20u);
  EXPECT_EQ(results[0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
            "BROKEN.MAP");
  EXPECT_EQ(results[19]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
            "WARNS.MAP");
  EXPECT_EQ(results[19]["ruleId"], "no-main-area");
}

// The compile reads its first level only, as it always has, and after its run says on
// standard error what it ignored and how to compile several.
TEST(CompileSeveralTest, OnlyTheFirstIsCompiledAndTheRestIsSaidToBeIgnored) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", test::ExampleSource());
  folder.Write("LEV2.MAP", test::ExampleSource());
  const LoggedRun alone = RunLogged({"lev1"}, folder.path());
  std::filesystem::remove(folder / "LEV1.MOD");
  const LoggedRun run = RunLogged({"lev1", "lev2", "LEV3"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, alone.output);
  EXPECT_EQ(run.errors,
            "vellmake: lev2 LEV3 were ignored: the compile reads only its first level; vellmake "
            "--all [FOLDER] compiles every map source of a folder\n");
  EXPECT_TRUE(folder.Exists("LEV1.MOD"));
  EXPECT_FALSE(folder.Exists("LEV2.MOD"));
}

}  // namespace
}  // namespace vell
