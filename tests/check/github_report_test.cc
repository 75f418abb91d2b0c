/*
 * Checks how the problems of a check are turned into GitHub workflow commands, one line for each.
 * Two sample problems, an error with a note and a warning with an empty stretch, go through the
 * formatter, and the whole text or its telling parts are compared.
 */
#include "check/github_report.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

CheckResult Problems() {
  CheckResult result;
  result.problems.push_back({Check::kStoreNotClosed,
                             {9, 0, 4},
                             "the store block opened at line 4 has no ENDITEM before this BANK",
                             {{{4, 0, 5}, "the store block opened here"}}});
  // Begin and end are both 97, an empty stretch: it is written as col=98 with no endColumn, while
  // 0 to 4 above gives col=1 and endColumn=4.
  result.problems.push_back(
      {Check::kGridRowLength, {63, 97, 97}, "row 40 is 97 bytes long: 100% of it, 3 short", {}});
  result.errors = 1;
  result.warnings = 1;
  return result;
}

TEST(GithubReportTest, OneWorkflowCommandAProblem) {
  EXPECT_EQ(ProblemsAsGithub("levels/LEV1.MAP", Problems(), {}),
            "::error file=levels/LEV1.MAP,line=9,col=1,endColumn=4,title=store-not-closed::"
            "the store block opened at line 4 has no ENDITEM before this BANK%0A"
            "line 4: the store block opened here\n"
            "::warning file=levels/LEV1.MAP,line=63,col=98,title=grid-row-length::"
            "row 40 is 97 bytes long: 100%25 of it, 3 short\n");
}

TEST(GithubReportTest, WarningsAsErrorsAndNamesThatNeedEscaping) {
  const std::string report =
      ProblemsAsGithub("a,b:c/LEV1.MAP", Problems(), {.warnings_are_errors = true});
  // Commas and colons separate the parts of a command, so in the file name they become %2C and
  // %3A.
  EXPECT_EQ(report.substr(0, report.find(",line=")), "::error file=a%2Cb%3Ac/LEV1.MAP");
  EXPECT_TRUE(report.find("\n::error file=a%2Cb%3Ac/LEV1.MAP,line=63") != std::string::npos)
      << report;
}

TEST(GithubReportTest, NothingWithoutProblems) {
  EXPECT_EQ(ProblemsAsGithub("LEV1.MAP", CheckResult{}, {}), "");
}

}  // namespace
}  // namespace vell
