// Three versions of some lines merged line by line, as git merges a text file.

#include "merge/line_merge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

struct LineCase {
  const char* name;
  std::string base, ours, theirs;
  std::string merged;
  // This is also the exit code expected of git for the same case, so it counts conflicts, not
  // conflicting lines.
  int conflicts;
};

// GoogleTest picks this up by argument-dependent lookup, so a failed case is shown by its name.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// Both MergeLines and git run over this table, so an expected text has to hold for both. Two
// conflicts with three common lines between them are joined into one, and the common lines then
// appear on both sides; with four between them they stay two. A last line without a line feed gets
// one inside a conflict, as "mine" does, so that the marker after it starts a line of its own.
// Lines "a\r\n" and "a\n" count as different.
const LineCase kCases[] = {
    {"OnlyOursChanged", "a\nb\nc\n", "a\nB\nc\n", "a\nb\nc\n", "a\nB\nc\n", 0},
    {"OnlyTheirsChanged", "a\nb\nc\n", "a\nb\nc\n", "a\nb\nC\n", "a\nb\nC\n", 0},
    {"BothChangedApart", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\ne\n", "a\nb\nc\nd\nE\n", "A\nb\nc\nd\nE\n",
     0},
    {"BothChangedAlike", "a\nb\nc\n", "a\nX\nc\n", "a\nX\nc\n", "a\nX\nc\n", 0},
    {"TheirsAddsAndOursRemoves", "a\nb\nc\nd\n", "a\nc\nd\n", "a\nb\nc\nd\nnew\n", "a\nc\nd\nnew\n",
     0},
    {"BothChangedOneLine", "a\nb\nc\n", "a\nours\nc\n", "a\ntheirs\nc\n",
     "a\n<<<<<<< ours\nours\n=======\ntheirs\n>>>>>>> theirs\nc\n", 1},
    {"BothInsertedAtTheSamePlace", "a\nc\n", "a\nb1\nc\n", "a\nb2\nc\n",
     "a\n<<<<<<< ours\nb1\n=======\nb2\n>>>>>>> theirs\nc\n", 1},
    {"LinesBothBeginAndEndWithStayOutside", "a\nb\nc\n", "a\nx\nmine\ny\nc\n",
     "a\nx\nother\ny\nc\n", "a\nx\n<<<<<<< ours\nmine\n=======\nother\n>>>>>>> theirs\ny\nc\n", 1},
    {"ConflictsThreeLinesApartAreOne", "1\n2\n3\n4\n5\n6\n", "1\nA\n3\n4\n5\nB\n",
     "1\nC\n3\n4\n5\nD\n",
     "1\n<<<<<<< ours\nA\n3\n4\n5\nB\n=======\nC\n3\n4\n5\nD\n>>>>>>> theirs\n", 1},
    {"ConflictsFourLinesApartAreTwo", "1\n2\n3\n4\n5\n6\n7\n", "1\nA\n3\n4\n5\n6\nB\n",
     "1\nC\n3\n4\n5\n6\nD\n",
     "1\n<<<<<<< ours\nA\n=======\nC\n>>>>>>> theirs\n3\n4\n5\n6\n<<<<<<< ours\nB\n=======\n"
     "D\n>>>>>>> theirs\n",
     2},
    {"LinesBothWroteInAConflictStandOutside", "a\nb\n", "X\ns1\ns2\ns3\ns4\nY\n",
     "Z\ns1\ns2\ns3\ns4\nW\n",
     "<<<<<<< ours\nX\n=======\nZ\n>>>>>>> theirs\ns1\ns2\ns3\ns4\n<<<<<<< ours\nY\n=======\n"
     "W\n>>>>>>> theirs\n",
     2},
    {"LineEndsCount", "a\r\nb\r\n", "a\r\nb\r\n", "a\nb\n", "a\nb\n", 0},
    {"ALastLineWithoutItsEnd", "a\nb", "a\nmine", "a\nother",
     "a\n<<<<<<< ours\nmine\n=======\nother\n>>>>>>> theirs\n", 1},
    {"AllEmpty", "", "", "", "", 0},
    {"TheirsRemovedWhatOursKept", "a\nb\n", "a\nb\n", "", "", 0},
};

class MergeLinesTest : public testing::TestWithParam<LineCase> {};

TEST_P(MergeLinesTest, MergesAsGitDoes) {
  const LineCase& c = GetParam();
  // RawLines returns string views, so the strings of the case have to outlive the merge; the
  // parameter does.
  const LineMerge merge = MergeLines(RawLines(c.base), RawLines(c.ours), RawLines(c.theirs), "\n");
  EXPECT_EQ(merge.bytes, c.merged);
  ASSERT_EQ(merge.conflicts.size(), static_cast<size_t>(c.conflicts));
  // Each offset must be the first byte of an opening marker, and that marker must begin a line:
  // either it opens the text or a line feed stands just before it.
  for (size_t offset : merge.conflicts) {
    EXPECT_EQ(merge.bytes.substr(offset, 8), "<<<<<<< ");
    EXPECT_TRUE(offset == 0 || merge.bytes[offset - 1] == '\n');
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeLinesTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same cases through git itself: `git merge-file` gives the same bytes.
TEST(MergeLinesGitTest, GitMergeFileAgrees) {
  if (access("/usr/bin/git", X_OK) != 0) {
    GTEST_SKIP() << "git is not installed (scripts/deps.sh test installs it)";
  }
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the files of one case away from the next.
    test::ScratchFolder folder;
    folder.Write("base", c.base);
    folder.Write("ours", c.ours);
    folder.Write("theirs", c.theirs);
    // With -p git prints the result instead of writing it over the file "ours". It takes the files
    // as ours, base, theirs, whereas MergeLines takes the base first. The three -L labels go in
    // git's order and give the names on the markers.
    const test::LoggedRun git = test::RunLogged(
        "/usr/bin/git",
        {"merge-file", "-p", "-L", "ours", "-L", "base", "-L", "theirs", "ours", "base", "theirs"},
        folder.path());
    // On success git merge-file exits with the number of conflicts, so 0 means a merge without
    // any.
    EXPECT_EQ(git.exit_code, c.conflicts);
    EXPECT_EQ(git.output, c.merged);
  }
}

TEST(RawLinesTest, KeepEachLineWithItsLineFeed) {
  // Four lines come out: the carriage return stays inside its line, the empty line is just "\n",
  // and the last one has no line feed. Joining them gives the input back byte for byte.
  EXPECT_EQ(RawLines("a\r\nb\n\nc"), (std::vector<std::string_view>{"a\r\n", "b\n", "\n", "c"}));
  EXPECT_TRUE(RawLines("").empty());
}

// Versions that differ in more lines than the alignment follows still merge: what both
// begin and end with stays outside the one conflict.
TEST(MergeLinesTest, VersionsThatDifferThroughoutMakeOneConflict) {
  std::string base = "top\n", ours = "top\n", theirs = "top\n";
  // The prefixes b, o and t make sure that none of the 1500 lines is shared by any two versions,
  // so only the first and last lines can be matched.
  for (int i = 0; i < 1500; ++i) {
    base += "b" + std::to_string(i) + "\n";
    ours += "o" + std::to_string(i) + "\n";
    theirs += "t" + std::to_string(i) + "\n";
  }
  base += "end\n", ours += "end\n", theirs += "end\n";
  const LineMerge merge = MergeLines(RawLines(base), RawLines(ours), RawLines(theirs), "\n");
  ASSERT_EQ(merge.conflicts.size(), 1u);
  // The text "top\n" is 4 bytes long, so the conflict opens right after it, and "end\n" follows
  // its closing marker.
  EXPECT_EQ(merge.conflicts[0], 4u);
  EXPECT_TRUE(merge.bytes.starts_with("top\n<<<<<<< ours\no0\n"));
  EXPECT_TRUE(merge.bytes.ends_with("t1499\n>>>>>>> theirs\nend\n"));
}

}  // namespace
}  // namespace vell
