// `vellmake --fix` as a level designer runs it: the built vellmake on a copy of the broken
// example, the compile of what it made read back with vellview, its diff applied with
// patch, and the map source replaced as a whole file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/base_name.h"
#include "runtime/level_lock.h"
#include "support/child_process.h"
#include "support/example_level.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "support/syscall_fault.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::RunLogged;
using test::ScratchFolder;

const std::filesystem::path kRepository = test::ExamplesFolder().parent_path();

std::string BrokenSource() { return test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"); }

// The output the README shows after `command`, without its indent: the lines up to the
// next blank line, or up to the next "$ " line.
std::string ReadmeShows(const std::string& command) {
  const std::string readme = test::ReadFile(kRepository / "README.md");
  const size_t start = readme.find("    $ " + command + "\n");
  if (start == std::string::npos) return "the README shows no " + command;
  std::string shown;
  for (size_t at = readme.find('\n', start) + 1; at < readme.size();) {
    const size_t end = readme.find('\n', at);
    const std::string line = readme.substr(at, end - at);
    if (line.empty() || line.starts_with("    $ ")) break;
    shown += line.substr(4) + "\n";
    at = end + 1;
  }
  return shown;
}

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The README shows a real --fix of the broken example, and the compile of what it made
// holds what the fixes meant, as vellview shows it.
TEST(FixCommandTest, FixesTheBrokenExampleAsTheReadmeShows) {
  ScratchFolder folder;
  folder.Write("BROKEN.MAP", BrokenSource());
  const LoggedRun fix = RunLogged({"--fix", "broken"}, folder.path());
  EXPECT_EQ(fix.exit_code, 0);
  EXPECT_EQ(fix.errors, "");
  EXPECT_EQ(fix.output, ReadmeShows("vellmake --fix broken"));
  EXPECT_EQ(RunLogged({"broken"}, folder.path()).exit_code, 0);
  for (const char* city : {"1", "2"}) {
    const LoggedRun shown =
        RunLogged(test::VellviewPath(), {"--city", city, "broken"}, folder.path());
    const std::string command = std::string("vellview --city ") + city + " broken";
    EXPECT_EQ(shown.output,
              ReadmeShows(city == std::string("1") ? "vellmake broken >/dev/null && " + command
                                                   : command));
  }
  const nlohmann::json level = nlohmann::json::parse(
      RunLogged(test::VellviewPath(), {"--json", "broken"}, folder.path()).output);
  const nlohmann::json& armor = level["Cities"][0]["ArmorStore"];
  EXPECT_EQ(level["Cities"][0]["HasBank"], true);  // BANK no longer swallowed
  EXPECT_EQ(armor["Items"][1]["ItemName"], "War Axe");
  EXPECT_EQ(armor["Items"][1]["Value1"], 120);     // "War_Axe": 120 is Value1 now
  EXPECT_EQ(level["Cities"][1]["HasBank"], true);  // BNK was BANK
  // Sub-area 1: the tab of row 10 gave grass and "G" does; "≈≈≈" of row 20 is water now,
  // and the columns after it are as the designer drew them, up to the wall at column 100.
  const nlohmann::json& rows = level["SubAreas"][0]["Rows"];
  EXPECT_EQ(rows[9].get<std::string>()[31], 'G');
  EXPECT_EQ(rows[19].get<std::string>().substr(20, 5), "GWWWG");
  EXPECT_EQ(rows[19].get<std::string>()[99], 'M');
}

TEST(FixCommandTest, FixingAgainChangesNothing) {
  ScratchFolder folder;
  folder.Write("BROKEN.MAP", BrokenSource());
  ASSERT_EQ(RunLogged({"--fix", "broken"}, folder.path()).exit_code, 0);
  const std::string once = folder.Read("BROKEN.MAP");
  const LoggedRun again = RunLogged({"--fix", "broken"}, folder.path());
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.output.find(": fixed: "), std::string::npos) << again.output;
  EXPECT_EQ(again.output, RunLogged({"--check", "broken"}, folder.path()).output);
  EXPECT_EQ(folder.Read("BROKEN.MAP"), once);
}

// The map source is replaced as a whole file: a symbolic link stays one and the file it
// names is replaced, with its mode; every line keeps the CR LF of the file.
TEST(FixCommandTest, ReplacesTheFileALinkNamesKeepingItsModeAndLineEnds) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "sources");
  folder.Write("sources/broken.txt", BrokenSource());
  ASSERT_EQ(chmod((folder / "sources/broken.txt").c_str(), 0640), 0);
  std::filesystem::create_symlink("sources/broken.txt", folder / "BROKEN.MAP");
  ASSERT_EQ(RunLogged({"--fix", "broken"}, folder.path()).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "BROKEN.MAP"));
  const std::string fixed = folder.Read("sources/broken.txt");
  EXPECT_NE(fixed, BrokenSource());
  EXPECT_EQ(Count(fixed, "\n"), Count(fixed, "\r\n"));
  EXPECT_EQ(Count(fixed, "\r\n"), Count(BrokenSource(), "\r\n") + 1);  // ENDITEM came in
  struct stat status {};
  ASSERT_EQ(stat((folder / "sources/broken.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(std::filesystem::directory_iterator(folder / "sources")->path().filename(),
            "broken.txt");  // no file left beside it
}

// --dry-run writes nothing and prints the diff, which patch applies to make what --fix
// makes.
TEST(FixCommandTest, DryRunPrintsTheDiffThatPatchApplies) {
  ScratchFolder folder;
  folder.Write("BROKEN.MAP", BrokenSource());
  const LoggedRun dry = RunLogged({"--fix", "--dry-run", "broken"}, folder.path());
  EXPECT_EQ(dry.exit_code, 0);
  EXPECT_EQ(folder.Read("BROKEN.MAP"), BrokenSource());
  EXPECT_TRUE(dry.output.starts_with("--- BROKEN.MAP\n+++ BROKEN.MAP\n@@ -4,8 +4,9 @@\n"))
      << dry.output;
  EXPECT_NE(dry.output.find("-ITEM 2 War Axe 120 5\r\n+ITEM 2 War_Axe 120 5\r\n"),
            std::string::npos);
  EXPECT_NE(dry.output.find(" ITEM 3 Chain_Mail 1,200 5\r\n+ENDITEM\r\n BANK\r\n"),
            std::string::npos);
  if (!Installed("patch")) GTEST_SKIP() << "patch is not installed";
  folder.Write("fixes.diff", dry.output);
  ASSERT_EQ(std::system(
                ("cd '" + folder.path().string() + "' && patch -s -p0 < fixes.diff >/dev/null 2>&1")
                    .c_str()),
            0);
  const std::string patched = folder.Read("BROKEN.MAP");
  ASSERT_EQ(RunLogged({"--fix", "broken"}, folder.path()).exit_code, 0);
  EXPECT_EQ(folder.Read("BROKEN.MAP"), patched);  // nothing was left for --fix to do
  folder.Write("BROKEN.MAP", BrokenSource());
  ASSERT_EQ(RunLogged({"--fix", "broken"}, folder.path()).exit_code, 0);
  EXPECT_EQ(folder.Read("BROKEN.MAP"), patched);
}

// --fix writes the map source under the level's lock: while another writer of the level
// holds it (a compile, velltiled import; or an older vellmake, which locked the map source
// alone), it says that it waits, and writes nothing.
TEST(FixCommandTest, WaitsForAnotherWriterOfTheLevel) {
  for (const bool older : {false, true}) {
    ScratchFolder folder;
    folder.Write("BROKEN.MAP", BrokenSource());
    LevelLock lock;
    const int map_source = open((folder / "BROKEN.MAP").c_str(), O_RDONLY | O_CLOEXEC);
    if (older) {
      ASSERT_EQ(flock(map_source, LOCK_EX), 0);
    } else {
      lock.Take(BaseName("BROKEN", folder.path()), [] {});
    }
    const test::Child child = test::StartChild(test::VellmakePath(), {"--fix", "broken"},
                                               {.folder = folder.path(), .pipe_errors = true});
    std::string errors;
    char buffer[256];
    while (errors.find('\n') == std::string::npos) {
      const ssize_t got = read(child.errors, buffer, sizeof buffer);
      if (got <= 0) break;
      errors.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_EQ(errors, "vellmake: Waiting: another run is compiling BROKEN.MAP\n") << older;
    usleep(100000);
    EXPECT_EQ(folder.Read("BROKEN.MAP"), BrokenSource()) << older;
    close(map_source);
    lock.Release();
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    close(child.output);
    close(child.errors);
    EXPECT_EQ(test::ExitCodeOf(status), 0) << older;
    EXPECT_NE(folder.Read("BROKEN.MAP"), BrokenSource()) << older;
  }
}

// An editor saves the map source while --fix writes its own: --fix stops, and what the
// editor saved stays, to be fixed by the next --fix.
TEST(FixCommandTest, WhatAnEditorSavedMeanwhileIsKept) {
  if (!test::SyscallFaultsWork()) GTEST_SKIP() << "system calls cannot be traced here";
  ScratchFolder folder;
  folder.Write("BROKEN.MAP", BrokenSource());
  const std::string edited = "\xEF\xBB\xBF" + BrokenSource();
  test::SyscallFault slow{"BROKEN.MAP", test::SyscallFault::Call::kWrite};
  slow.delay = std::chrono::milliseconds(1);
  slow.reached = [&] {
    folder.Write("BROKEN.MAP.saving", edited);
    std::rename((folder / "BROKEN.MAP.saving").c_str(), (folder / "BROKEN.MAP").c_str());
  };
  const test::FaultRun run = test::RunWithFault({"--fix", "broken"}, folder.path(), slow);
  ASSERT_TRUE(run.hit);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "vellmake: BROKEN.MAP: it changed after it was read (another program wrote it "
            "meanwhile); it is left as it was\n");
  EXPECT_EQ(folder.Read("BROKEN.MAP"), edited);
  const LoggedRun again = RunLogged({"--fix", "broken"}, folder.path());
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_TRUE(
      again.output.starts_with("BROKEN.MAP:1:1: fixed: remove the byte order mark "
                               "[byte-order-mark]\n"))
      << again.output;
}

TEST(FixCommandTest, WhatCannotBeFixedIsSaid) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "DIR.MAP");
  ASSERT_EQ(mkfifo((folder / "PIPE.MAP").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string errors;
  };
  for (const Case& c : {
           Case{{"--fix", "missing"}, 2, "vellmake: MISSING.MAP: no such file\n"},
           Case{{"--fix", "dir"}, 5, "vellmake: DIR.MAP: is a folder\n"},
           // Not waited for: no writer comes.
           Case{{"--fix", "pipe"},
                1,
                "vellmake: PIPE.MAP: is not a plain file, which --fix rewrites\n"},
       }) {
    const LoggedRun run = RunLogged(c.arguments, folder.path());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments.back();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, c.errors);
  }
}

}  // namespace
}  // namespace vell
