// The report of conflicts a merge leaves beside a map source, and its reading by the check.

#include "check/conflict_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scratch.h"

namespace vell {
namespace {

TEST(ConflictReportTest, ALineIsReadBackWithItsPlaceAndText) {
  // The path and the text both hold colons, and the path a blank too, so splitting the line at its
  // first colon would not find the line number.
  const std::string line = ConflictReportLine(
      "a:b/LEV 1.MAP", 409, 10, "the main area, row 36, column 10: base 'G', ours ':', theirs 'W'");
  EXPECT_EQ(line,
            "a:b/LEV 1.MAP:409:10: conflict: the main area, row 36, column 10: base 'G', ours ':', "
            "theirs 'W'\n");
  // The line brings its own line end, so two of them joined read back as two conflicts.
  const std::vector<ReportedConflict> read = ParseConflictReport(line + line);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].line, 409);
  EXPECT_EQ(read[0].column, 10);
  EXPECT_EQ(read[0].text, "the main area, row 36, column 10: base 'G', ours ':', theirs 'W'");
}

TEST(ConflictReportTest, LinesOfAnotherFormArePassedOver) {
  for (const char* line :
       {"LEV1.MAP:x:1: conflict: a", "LEV1.MAP:0:1: conflict: a", "LEV1.MAP:3: conflict: a",
        "LEV1.MAP:3:1: error: a", "", "LEV1.MAP:99999999999:1: conflict: a"}) {
    EXPECT_TRUE(ParseConflictReport(line).empty()) << line;
  }
}

// The report is read from beside the map source the check reads, as long as it is there.
TEST(ConflictReportTest, TheCheckReadsTheReportBesideTheMapSource) {
  test::ScratchFolder folder;
  const std::string map_source = (folder / "LEV1.MAP").string();
  CheckResult result;
  // With no report there yet, nothing is added; the same result is passed again below, so its one
  // problem can only come from the report.
  AddReportedConflicts(map_source, "LEV1.MAP.conflicts", result, stderr);
  EXPECT_TRUE(result.problems.empty());

  folder.Write("LEV1.MAP.conflicts", "LEV1.MAP:2:5: conflict: sub-area 1, row 1, column 5: x\n");
  AddReportedConflicts(map_source, "LEV1.MAP.conflicts", result, stderr);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.errors, 1);
  EXPECT_EQ(result.problems[0].check, Check::kMergeConflict);
  EXPECT_EQ(result.problems[0].place.line, 2);
  // The report counts columns from 1, a place from 0 with its end past the last byte: column 5
  // becomes the stretch from 4 to 5.
  EXPECT_EQ(result.problems[0].place.begin, 4);
  EXPECT_EQ(result.problems[0].place.end, 5);
}

TEST(ConflictReportTest, AReportThatCannotBeReadIsNamed) {
  test::ScratchFolder folder;
  // A directory under the report's name is there but cannot be read as a file, which, unlike a
  // missing report, must give a message.
  std::filesystem::create_directory(folder / "LEV1.MAP.conflicts");
  std::FILE* err = std::tmpfile();
  CheckResult result;
  AddReportedConflicts((folder / "LEV1.MAP").string(), "LEV1.MAP.conflicts", result, err);
  EXPECT_TRUE(result.problems.empty());
  std::rewind(err);
  char text[200] = {};
  const size_t read = std::fread(text, 1, sizeof text - 1, err);
  std::fclose(err);
  EXPECT_EQ(std::string(text, read), "vellmake: LEV1.MAP.conflicts: Is a directory\n");
}

}  // namespace
}  // namespace vell
