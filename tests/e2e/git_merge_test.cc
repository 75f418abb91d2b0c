// vellmake --merge as git's merge driver, configured as the README says, in a real
// repository: a clean merge of two designers' changes, then a merge with conflicts that is
// resolved and committed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

const std::filesystem::path kRepository = test::ExamplesFolder().parent_path();

bool HaveGit() { return access("/usr/bin/git", X_OK) == 0; }

// The README's section on merging map sources.
std::string MergeSection() {
  const std::string readme = test::ReadFile(kRepository / "README.md");
  const size_t start = readme.find("#### Two designers on one level: merging map sources");
  const size_t end = readme.find("\n#", start + 1);
  if (start == std::string::npos) return {};
  return readme.substr(start, end - start);
}

// The indented lines of the section that begin with `start`, without their indent.
std::vector<std::string> IndentedLines(const std::string& section, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(section);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("    " + start)) lines.push_back(line.substr(4));
  }
  return lines;
}

// What the section shows a command print: the lines after "    $ COMMAND", up to the next
// command or the end of the example.
std::string ShownOutput(const std::string& section, const std::string& command) {
  const std::string prompt = "    $ " + command + "\n";
  size_t at = section.find(prompt);
  if (at == std::string::npos) return "(the README does not show " + command + ")";
  at += prompt.size();
  std::string shown;
  while (at < section.size() && section.compare(at, 4, "    ") == 0 &&
         section.compare(at, 6, "    $ ") != 0) {
    const size_t end = section.find('\n', at);
    shown += section.substr(at + 4, end - at - 4) + "\n";
    at = end + 1;
  }
  return shown;
}

// The example level with lines (from 1) replaced and cells (row, column) of the main area
// painted.
struct Painted {
  int row;
  int column;
  char glyph;
};
std::string Example(const std::vector<std::pair<int, std::string>>& lines,
                    const std::vector<Painted>& cells) {
  std::vector<std::string> rows;
  const std::string example = test::ExampleSource();
  for (size_t at = 0; at < example.size();) {
    const size_t end = example.find("\r\n", at);
    rows.push_back(example.substr(at, end - at));
    at = end + 2;
  }
  for (const auto& [number, text] : lines) rows[static_cast<size_t>(number - 1)] = text;
  const size_t main_area = 372;  // DEFMAP is line 373
  for (const Painted& cell : cells) {
    std::string& row = rows[main_area + static_cast<size_t>(cell.row)];
    EXPECT_NE(row[static_cast<size_t>(cell.column - 1)], cell.glyph);
    row[static_cast<size_t>(cell.column - 1)] = cell.glyph;
  }
  std::string source;
  for (const std::string& row : rows) source += row + "\r\n";
  return source;
}

const std::pair<int, std::string> kChainMail = {7, "ITEM 2 Chain_Mail 275 5"};
const std::pair<int, std::string> kHalberd = {15, "ITEM 4 Halberd 450 9"};
const std::vector<Painted> kWood = {{36, 10, 'F'}, {37, 10, 'F'}};
const std::vector<Painted> kHills = {{36, 60, 'M'}, {37, 60, 'M'}};

std::vector<Painted> Both(std::vector<Painted> a, const std::vector<Painted>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class GitMergeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveGit()) GTEST_SKIP() << "git is not installed (scripts/deps.sh test installs it)";
    section_ = MergeSection();
    ASSERT_FALSE(section_.empty()) << "the README has no section on merging map sources";
    ASSERT_EQ(Git("git init -q -b main && git config user.email a@b && git config user.name A"), 0);
    // The README's lines: the attribute, and the driver.
    const std::vector<std::string> attributes = IndentedLines(section_, "*.MAP merge=");
    ASSERT_EQ(attributes.size(), 1u);
    repository_.Write(".gitattributes", attributes[0] + "\n");
    const std::vector<std::string> config = IndentedLines(section_, "git config merge.vellmap.");
    ASSERT_EQ(config.size(), 2u);
    for (const std::string& line : config) ASSERT_EQ(Git(line), 0) << line;
    repository_.Write(".gitignore", "*.CTY\n*.SUB\n*.MOD\n");
    repository_.Write("LEV1.MAP", test::ExampleSource());
    ASSERT_EQ(Git("git add -A && git commit -qm level"), 0);
  }

  int Git(const std::string& command) {
    last_ = test::RunShell(repository_.path(), command);
    return last_.exit_code;
  }

  // Commits `source` as LEV1.MAP on `branch`, made from `from` when it is new.
  void Commit(const std::string& branch, const std::string& source, const std::string& from = "") {
    ASSERT_EQ(Git(from.empty() ? "git checkout -q " + branch
                               : "git checkout -q -b " + branch + " " + from),
              0)
        << last_.errors;
    repository_.Write("LEV1.MAP", source);
    ASSERT_EQ(Git("git commit -qam '" + branch + "'"), 0) << last_.errors;
  }

  ScratchFolder repository_;
  std::string section_;
  LoggedRun last_;
};

TEST_F(GitMergeTest, DifferentCellsOfTheSameRowsAndDifferentStoresMergeCleanly) {
  Commit("armor", Example({kChainMail}, kWood), "main");
  Commit("main", Example({kHalberd}, kHills));
  // git's own merge of the lines stops on the rows both painted.
  ScratchFolder aside;
  const std::string there = "'" + aside.path().string() + "/";
  ASSERT_EQ(Git("git show main~1:LEV1.MAP >" + there + "base' && git show armor:LEV1.MAP >" +
                there + "theirs' && git merge-file -p LEV1.MAP " + there + "base' " + there +
                "theirs' >/dev/null"),
            1);

  EXPECT_EQ(Git("git merge armor 2>&1"), 0);
  EXPECT_EQ(last_.output, ShownOutput(section_, "git merge armor"));
  EXPECT_EQ(Git("git rev-list --parents -n 1 HEAD | wc -w"), 0);
  EXPECT_EQ(last_.output, "3\n");  // a merge commit, with both sides as its parents

  // The merge is the source with both changes made by hand, and compiles to its files.
  const std::string by_hand = Example({kChainMail, kHalberd}, Both(kWood, kHills));
  EXPECT_TRUE(repository_.Read("LEV1.MAP") == by_hand);
  ScratchFolder hand;
  hand.Write("LEV1.MAP", by_hand);
  ASSERT_EQ(test::RunLogged({"lev1"}, repository_.path()).exit_code, 0);
  ASSERT_EQ(test::RunLogged({"lev1"}, hand.path()).exit_code, 0);
  for (const char* file : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    EXPECT_TRUE(repository_.Read(file) == hand.Read(file)) << file;
  }
  EXPECT_EQ(Git("git status --short"), 0);
  EXPECT_EQ(last_.output, "");
}

TEST_F(GitMergeTest, TheSameCellAndItemConflictUntilResolved) {
  const std::pair<int, std::string> dearer = {55, "item 1 Light 20 1 3"};
  const std::pair<int, std::string> cheaper = {55, "item 1 Light 12 1 3"};
  Commit("grotto", Example({dearer}, {{50, 50, 'D'}}), "main");
  Commit("main", Example({cheaper}, {{50, 50, 'W'}}));

  EXPECT_EQ(Git("git merge grotto 2>&1"), 1);
  EXPECT_EQ(last_.output, ShownOutput(section_, "git merge grotto"));
  EXPECT_EQ(Git("git status --short"), 0);
  EXPECT_EQ(last_.output, ShownOutput(section_, "git status --short"));
  // Ours stands in each conflicting place, and the level compiles.
  EXPECT_TRUE(repository_.Read("LEV1.MAP") == Example({cheaper}, {{50, 50, 'W'}}));
  EXPECT_EQ(test::RunLogged({"lev1"}, repository_.path()).exit_code, 0);
  LoggedRun check = test::RunLogged({"--check", "lev1"}, repository_.path());
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.output, ShownOutput(section_, "vellmake --check lev1"));

  // Resolved as the README says: theirs' price, ours' pond.
  repository_.Write("LEV1.MAP", Example({dearer}, {{50, 50, 'W'}}));
  EXPECT_EQ(Git("rm LEV1.MAP.conflicts && git add LEV1.MAP && git commit --no-edit -q"), 0)
      << last_.errors;
  EXPECT_EQ(Git("git status --short"), 0);
  EXPECT_EQ(last_.output, "");
  check = test::RunLogged({"--check", "lev1"}, repository_.path());
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.output, "");
  EXPECT_EQ(Git("git show HEAD:LEV1.MAP | grep -c 'item 1 Light 20 1 3'"), 0);
  EXPECT_EQ(last_.output, "1\n");
}

}  // namespace
}  // namespace vell
