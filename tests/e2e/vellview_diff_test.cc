// vellview --diff, and vellview as git's textconv in a real repository.

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::ScratchFolder;

// Compiles two versions of the example level and checks how vellview reports the differences: as
// text, JSON, an image and, through git's textconv, in git diff. The versions differ in one shop
// item and one map cell, so the expected reports can be exact. Both helpers that edit the source
// throw if the text they expect is gone, so a changed example cannot turn into a comparison of
// equal levels. The fixture keeps the versions side by side in old and new; the git test compiles
// them one after the other over the same files.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from);
  text.replace(at, from.size(), to);
  return text;
}

// Row 36 of the example's main area has grass at column 10; the change makes it forest.
std::string WithOneCellAndOneItemChanged(const std::string& source) {
  // The header takes 8 bytes and a row 102, which is 100 glyphs with CR and LF. Row 36 follows 35
  // rows, so it starts 8 + 3570 = 3578 bytes after the header's start, and column 10 is 9 bytes
  // further on.
  const size_t main_area = source.find("DEFMAP\r\n");
  const size_t row_36 = main_area + 8 + 35 * 102;
  std::string changed = source;
  if (changed[row_36 + 9] != 'G') throw std::runtime_error("row 36 column 10 is no grass");
  changed[row_36 + 9] = 'F';
  return Replaced(changed, "ITEM 2 Chain_Mail 250 5", "ITEM 2 Chain_Mail 275 5");
}

// GoogleTest builds a new fixture for each test, so a test may spoil its level files without
// touching another's.
class VellviewDiffTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"old", "new"}) std::filesystem::create_directory(folder_ / folder);
    Compile("old", test::ExampleSource());
    Compile("new", WithOneCellAndOneItemChanged(test::ExampleSource()));
  }
  // Must return void, because a failing ASSERT_EQ leaves the function with a plain return.
  void Compile(const std::string& folder, const std::string& source) {
    test::WriteFile(folder_ / folder / "LEV1.MAP", source);
    ASSERT_EQ(test::RunLogged({"lev1"}, folder_ / folder).exit_code, 0);
  }
  // Runs in the scratch folder, so arguments and the paths in messages are relative to it.
  LoggedRun View(const std::vector<std::string>& arguments) {
    return test::RunLogged(test::VellviewPath(), arguments, folder_.path());
  }
  ScratchFolder folder_;
};

// "36,10" is row, then column, both from 1. The item comes from the .CTY file and the cell from
// the .MOD file.
const char kExpected[] =
    "City 1 ArmorStore item 2 Value1: 250 -> 275\n"
    "Main-Area 36,10: G grass (2, 0) -> F forest (5, 0)\n";

TEST_F(VellviewDiffTest, ListsTheChangesAndExitsAsDiffDoes) {
  LoggedRun same = View({"--diff", "old/lev1", "old/lev1"});
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_EQ(same.output, "");
  LoggedRun changed = View({"--diff", "old/lev1", "new/lev1"});
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_EQ(changed.output, kExpected);
  EXPECT_EQ(changed.errors, "");
  // Two files of one kind.
  LoggedRun cities = View({"--diff", "old/LEV1.CTY", "new/LEV1.CTY"});
  EXPECT_EQ(cities.exit_code, 1);
  EXPECT_EQ(cities.output, "City 1 ArmorStore item 2 Value1: 250 -> 275\n");
  // The change touches no sub-area, so the .SUB files are equal and the exit code is 0.
  EXPECT_EQ(View({"--diff", "old/LEV1.SUB", "new/LEV1.SUB"}).exit_code, 0);
}

TEST_F(VellviewDiffTest, AsJson) {
  LoggedRun run = View({"--diff", "--json", "old/lev1", "new/lev1"});
  EXPECT_EQ(run.exit_code, 1);
  const nlohmann::json document = nlohmann::json::parse(run.output);
  // The file part of the name is reported in capitals, while the folder keeps its case.
  EXPECT_EQ(document["Old"], "old/LEV1");
  EXPECT_EQ(document["New"], "new/LEV1");
  EXPECT_EQ(document["Same"], false);
  ASSERT_EQ(document["Changes"].size(), 2u);
  EXPECT_EQ(document["Changes"][0]["Change"], "CityField");
  // Compared as a number, so a quoted "275" would fail.
  EXPECT_EQ(document["Changes"][0]["New"], 275);
  EXPECT_EQ(document["Changes"][1]["Change"], "Cell");
  EXPECT_EQ(document["Changes"][1]["Area"], "MainArea");
  EXPECT_EQ(document["Changes"][1]["New"]["Glyph"], "F");
  LoggedRun same = View({"--diff", "--json", "old/lev1", "old/lev1"});
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_EQ(nlohmann::json::parse(same.output)["Same"], true);
}

TEST_F(VellviewDiffTest, TroubleExitsWithTwo) {
  LoggedRun missing = View({"--diff", "old/lev1", "gone/lev1"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.errors,
            "vellview: no level files: gone/LEV1.CTY, gone/LEV1.SUB and "
            "gone/LEV1.MOD do not exist\n");
  // A .SUB file is made of whole 20000-byte records, and 100 bytes is not even one.
  test::WriteFile(folder_ / "new/LEV1.SUB", std::string(100, 'x'));
  LoggedRun bad = View({"--diff", "old/lev1", "new/lev1"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.errors,
            "vellview: new/LEV1.SUB: 100 bytes is not up to three whole 20000-byte sub-area "
            "records\n");
  // Writing to /dev/full fails with "no space left on device". The exit code must then be 2, as 1
  // would tell a script that the differences had been listed.
  LoggedRun full = test::RunLogged(
      "/bin/sh",
      {"-c", "exec '" + test::VellviewPath() + "' --diff old/lev1 new/LEV1.CTY >/dev/full"},
      folder_.path());
  EXPECT_EQ(full.exit_code, 2);
}

TEST_F(VellviewDiffTest, WritesAnImageOfEachChangedArea) {
  LoggedRun run = View({"--diff", "--png", "changes", "old/lev1", "new/lev1"});
  EXPECT_EQ(run.exit_code, 1);
  // Only the main area has a changed cell, so one image is listed, after the usual text. The
  // folder "changes" does not exist before the run.
  EXPECT_EQ(run.output, std::string(kExpected) + "changes/LEV1-MAIN-DIFF.png\n");
  // A PNG file starts with one non-text byte and then these three letters.
  EXPECT_EQ(folder_.Read("changes/LEV1-MAIN-DIFF.png").substr(1, 3), "PNG");
}

// Gives the first git that can be executed, or an empty path, on which the test below is skipped.
std::string GitPath() {
  for (const char* path : {"/usr/bin/git", "/bin/git", "/usr/local/bin/git"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return {};
}

TEST(VellviewGitTest, GitDiffOfALevelShowsTheChangedCellAndItem) {
  if (GitPath().empty()) GTEST_SKIP() << "git is not installed (scripts/deps.sh test installs it)";
  ScratchFolder repository;
  const std::filesystem::path& folder = repository.path();
  // git commit needs a name and an e-mail address, so the repository gets its own and does not
  // depend on the user's settings.
  ASSERT_EQ(
      test::RunShell(folder, "git init -q && git config user.email a@b && git config user.name A")
          .exit_code,
      0);
  // The README's lines.
  repository.Write(".gitattributes",
                   "*.CTY diff=vellmarch\n*.SUB diff=vellmarch\n*.MOD diff=vellmarch\n");
  // git runs this command on each version of a file and compares what it prints. The bare name is
  // looked up on the PATH.
  ASSERT_EQ(test::RunShell(folder, "git config diff.vellmarch.textconv vellview").exit_code, 0);

  repository.Write("LEV1.MAP", test::ExampleSource());
  ASSERT_EQ(test::RunLogged({"lev1"}, folder).exit_code, 0);
  // The first version has to be committed before the second compile overwrites the level files, or
  // git diff would have nothing to compare.
  ASSERT_EQ(test::RunShell(folder, "git add -A && git commit -qm level").exit_code, 0);
  repository.Write("LEV1.MAP", WithOneCellAndOneItemChanged(test::ExampleSource()));
  ASSERT_EQ(test::RunLogged({"lev1"}, folder).exit_code, 0);

  // Naming the three level files keeps the edited LEV1.MAP out of the diff, and colour codes would
  // hide the leading signs.
  LoggedRun diff = test::RunShell(folder, "git diff --no-color -- LEV1.CTY LEV1.SUB LEV1.MOD");
  ASSERT_EQ(diff.exit_code, 0) << diff.errors;
  std::vector<std::string> changes;
  std::istringstream lines(diff.output);
  for (std::string line; std::getline(lines, line);) {
    // Leaves out the "---" and "+++" lines that name the files.
    if ((line.starts_with("-") && !line.starts_with("---")) ||
        (line.starts_with("+") && !line.starts_with("+++"))) {
      changes.push_back(line);
    }
  }
  std::string row = "Main-Area row  36: ";
  // Two changes, each with a line before and a line after; LEV1.CTY comes ahead of LEV1.MOD.
  ASSERT_EQ(changes.size(), 4u) << diff.output;
  EXPECT_EQ(changes[0], "-City 1 ArmorStore item 2: \"Chain Mail\", Value1 250, Value2 5");
  EXPECT_EQ(changes[1], "+City 1 ArmorStore item 2: \"Chain Mail\", Value1 275, Value2 5");
  EXPECT_TRUE(changes[2].starts_with("-" + row)) << changes[2];
  EXPECT_TRUE(changes[3].starts_with("+" + row)) << changes[3];
  // The two rows differ in column 10 alone: G before, F after.
  const std::string before = changes[2].substr(1 + row.size());
  const std::string after = changes[3].substr(1 + row.size());
  ASSERT_EQ(before.size(), after.size());
  // The sign and the row label are cut off, so index 0 is column 1 and index 9 is column 10.
  for (size_t i = 0; i < before.size(); ++i) {
    if (i == 9) {
      EXPECT_EQ(before[i], 'G');
      EXPECT_EQ(after[i], 'F');
    } else {
      EXPECT_EQ(before[i], after[i]) << i;
    }
  }
  EXPECT_NE(diff.output.find("diff --git a/LEV1.MOD b/LEV1.MOD"), std::string::npos);
  // git writes "Binary files" when it compares binary files without converting them, so its
  // absence shows that the textconv was used.
  EXPECT_EQ(diff.output.find("Binary files"), std::string::npos);
}

}  // namespace
}  // namespace vell
