// examples/ci/review-levels.sh, the review recipe's script, in a real git repository: a
// change that edits one level and adds a broken one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/example_level.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::LoggedRun;

TEST(ReviewRecipeTest, ChecksEveryLevelAndDrawsTheChangedOnes) {
  // GTEST_SKIP returns from the test body, so without git none of the shell commands below run.
  if (access("/usr/bin/git", X_OK) != 0) GTEST_SKIP() << "git is not installed";
  test::ScratchFolder repository;
  const std::filesystem::path& folder = repository.path();
  std::filesystem::create_directory(folder / "levels");
  // A commit needs a name and an address; setting them in this repository lets the commits below
  // work on a machine with no git identity.
  ASSERT_EQ(
      test::RunShell(folder, "git init -q && git config user.email a@b && git config user.name A")
          .exit_code,
      0);
  const std::string source = test::ExampleSource();
  repository.Write("levels/LEV1.MAP", source);
  ASSERT_EQ(test::RunShell(folder, "git add -A && git commit -qm levels").exit_code, 0);
  // Row 36 of the main area: column 10, grass, becomes forest.
  std::string changed = source;
  // The 8 skips DEFMAP and its CR LF. A row takes 102 bytes, 100 glyphs and CR LF, so 35 * 102
  // passes over rows 1 to 35, and column 10 is then at offset 9.
  const size_t row_36 = changed.find("DEFMAP\r\n") + 8 + 35 * 102;
  ASSERT_EQ(changed[row_36 + 9], 'G');
  changed[row_36 + 9] = 'F';
  repository.Write("levels/LEV1.MAP", changed);
  repository.Write("levels/BROKEN.MAP", test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"));
  ASSERT_EQ(
      test::RunShell(folder, "git add -A && git commit -qm 'a forest, a broken level'").exit_code,
      0);

  const std::string script = (test::ExamplesFolder() / "ci/review-levels.sh").string();
  const LoggedRun run = test::RunShell(folder, "sh '" + script + "' HEAD~1 levels review");
  // One broken level is enough for exit code 1, yet the files checked below must still be there
  // for both levels.
  EXPECT_EQ(run.exit_code, 1) << "BROKEN.MAP has an error";
  EXPECT_NE(run.output.find("::error file=levels/BROKEN.MAP,line=9,col=1,endColumn=4,"
                            "title=store-not-closed::"),
            std::string::npos)
      << run.output << run.errors;
  EXPECT_EQ(run.output.find("file=levels/LEV1.MAP"), std::string::npos) << "LEV1 has none";

  for (const char* file : {"LEV1.sarif", "BROKEN.sarif", "LEV1.json", "BROKEN.json"}) {
    EXPECT_NO_THROW(nlohmann::json::parse(repository.Read(std::string("review/") + file))) << file;
  }
  // The changed level before and after, and the added one as it is.
  const std::string changes = repository.Read("review/LEV1-changes.html");
  // The pair is row, then column, both counted from 1, unlike the offsets 35 and 9 used for the
  // edit.
  EXPECT_NE(changes.find("\"changed\":[[36,10]]"), std::string::npos);
  EXPECT_NE(repository.Read("review/BROKEN.html").find("\"check\":\"store-not-closed\""),
            std::string::npos);
  EXPECT_TRUE(repository.Exists("review/LEV1.html"));
  // The parent commit has no BROKEN.MAP, so there is nothing to compare the added level with.
  EXPECT_FALSE(repository.Exists("review/BROKEN-changes.html"));
  for (const char* picture :
       {"LEV1-MAIN.png", "LEV1-OVERVIEW.png", "LEV1-MAIN-DIFF.png", "BROKEN-MAIN.png"}) {
    // A PNG file starts with the byte 0x89 and then these three letters, hence the offset of 1.
    EXPECT_EQ(repository.Read(std::string("review/pictures/") + picture).substr(1, 3), "PNG")
        << picture;
  }
  EXPECT_FALSE(repository.Exists("review/pictures/LEV1-SUB1-DIFF.png")) << "no change there";
}

}  // namespace
}  // namespace vell
