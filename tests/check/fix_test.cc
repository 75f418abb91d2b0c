// The fixes of the check, case by case: each source with the source its fixes make, and
// for every case the promises of a fix: it edits only the line its problem names, the
// problems fixed are gone with no new error, and fixing again changes nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "check/fix_apply.h"
#include "check/map_check.h"
#include "check/unified_diff.h"
#include "support/map_text.h"

namespace vell {
namespace {

using test::Grid;

CheckResult CheckOf(const std::string& source) {
  MapSource map_source;
  map_source.OpenText(source);
  return CheckMapSource(map_source, nullptr, /*keep_every_fix=*/true);
}

std::vector<const Problem*> WithFixes(const CheckResult& result) {
  std::vector<const Problem*> fixable;
  for (const Problem& problem : result.problems) {
    if (problem.fix) fixable.push_back(&problem);
  }
  for (const Problem& problem : result.unlisted_fixes) fixable.push_back(&problem);
  return fixable;
}

std::string Fixed(const std::string& source) {
  const CheckResult result = CheckOf(source);
  return ApplyFixes(source, WithFixes(result)).bytes;
}

std::string G(size_t count) { return std::string(count, 'G'); }

struct FixCase {
  std::string name;
  std::string source;
  std::string fixed;
};

void PrintTo(const FixCase& c, std::ostream* out) { *out << c.name; }

const std::string kHalt = "HALT\r\n";

const std::vector<FixCase>& FixCases() {
  static const auto* cases = new std::vector<FixCase>{
      {"EnditemBeforeACityCommand",
       "DEFCITY 1\r\nARMOR\r\nS\r\nITEM 1 A 1 1\r\nBANK\r\nENDDEF\r\n" + kHalt,
       "DEFCITY 1\r\nARMOR\r\nS\r\nITEM 1 A 1 1\r\nENDITEM\r\nBANK\r\nENDDEF\r\n" + kHalt},
      {"EnditemAndEnddefBeforeABlock",
       "DEFCITY 1\r\nARMOR\r\nS\r\nDEFSUBMAP 1\r\n" + Grid() + kHalt,
       "DEFCITY 1\r\nARMOR\r\nS\r\nENDITEM\r\nENDDEF\r\nDEFSUBMAP 1\r\n" + Grid() + kHalt},
      // Where a name line was due, the name is missing too: no fix.
      {"BlockWhereANameIsDue",
       "DEFCITY 1\r\nARMOR\r\nDEFCITY 2\r\nNAME\r\nDEFCITY 3\r\nBAR\r\nDEFMAP\r\n" + Grid(),
       "DEFCITY 1\r\nARMOR\r\nDEFCITY 2\r\nNAME\r\nDEFCITY 3\r\nBAR\r\nDEFMAP\r\n" + Grid()},
      // A file of LF lines gets LF lines.
      {"EnddefBeforeABlock", "DEFCITY 1\nNAME\nA\nDEFCITY 2\nENDDEF\nHALT\n",
       "DEFCITY 1\nNAME\nA\nENDDEF\nDEFCITY 2\nENDDEF\nHALT\n"},
      // And a file of CR lines CR lines.
      {"LinesOfCr", "DEFCITY 1\rEQUIP\rS\rBANK\rENDDEF\rHALT\r",
       "DEFCITY 1\rEQUIP\rS\rENDITEM\rBANK\rENDDEF\rHALT\r"},
      {"KeywordsOneEditAway",
       "defcty 1\r\nNAM\r\nA\r\nWEAPN\r\nS\r\nITM 1 Axe 1 1\r\nENDITM\r\nENDDFE\r\n" + kHalt,
       "defcity 1\r\nNAME\r\nA\r\nWEAPON\r\nS\r\nITEM 1 Axe 1 1\r\nENDITEM\r\nENDDEF\r\n" + kHalt},
      // Two keywords as near: no fix.
      {"KeywordsTooFar", "DEFCITY 1\r\nBAN\r\nWEPN\r\nENDDEF\r\n" + kHalt,
       "DEFCITY 1\r\nBAN\r\nWEPN\r\nENDDEF\r\n" + kHalt},
      {"ItemNamesWithBlanks",
       "DEFCITY 1\r\nARMOR\r\nA\r\nITEM 2 War  Axe 120 5\r\nITEM 3 Helm 1 2 3\r\nENDITEM\r\n"
       "MAGIC\r\nM\r\nITEM 1 Fire\tBall Wand 10 2 3\r\nITEM 2 Ice;Bolt 1 2 3 4\r\nENDITEM\r\n"
       "ENDDEF\r\n" +
           kHalt,
       "DEFCITY 1\r\nARMOR\r\nA\r\nITEM 2 War_Axe 120 5\r\nITEM 3 Helm 1 2 3\r\nENDITEM\r\n"
       "MAGIC\r\nM\r\nITEM 1 Fire_Ball_Wand 10 2 3\r\nITEM 2 Ice;Bolt 1 2 3 4\r\nENDITEM\r\n"
       "ENDDEF\r\n" +
           kHalt},
      {"GridBytes",
       "DEFSUBMAP 1\r\n" +
           Grid({G(40) + "\t\t" + G(58), G(10) + "\x07" + G(89), G(20) + "\u2248\u2248" + G(78),
                 G(5) + "\u00e9" + G(94), G(30) + "\xB0\xB0" + G(68), G(97), G(150), "",
                 "\u2248" + G(99), "\u2248" + G(99) + "WXYZ", "\u2248\u2248\u2248" + G(90)}) +
           kHalt,
       "DEFSUBMAP 1\r\n" +
           Grid({G(100), G(100), G(20) + "WW" + G(78), G(100), G(30) + "DD" + G(68), G(100), G(100),
                 G(100), "W" + G(99), "W" + G(99), "WWW" + G(97)}) +
           kHalt},
      // "≈" pulls the tab past column 100 into the grid: what was meant is not certain.
      {"GridBytesPastColumn100", "DEFSUBMAP 1\r\n" + Grid({"\u2248" + G(97) + "\tXYZ"}) + kHalt,
       "DEFSUBMAP 1\r\n" + Grid({"\u2248" + G(97) + "\tXYZ"}) + kHalt},
      {"ByteOrderMark",
       "\xEF\xBB\xBF"
       "DEFCITY 1\r\nENDDEF\r\n" +
           kHalt,
       "DEFCITY 1\r\nENDDEF\r\n" + kHalt},
      {"BlankLines", "\r\nDEFCITY 1\r\n\r\nENDDEF\r\n  \r\n\t\r\n" + kHalt + "\r\n",
       "DEFCITY 1\r\nENDDEF\r\n" + kHalt + "\r\n"},
      // The end of the file after a block stays an error: DEFMAP expected.
      {"BlankLinesAtTheEnd", "DEFCITY 1\r\nENDDEF\r\n\r\n  ", "DEFCITY 1\r\nENDDEF\r\n"},
      // A file of nothing else: emptying it mends nothing.
      {"OnlyBlankLines", "\r\n \r\n", "\r\n \r\n"},
  };
  return *cases;
}

class FixTest : public testing::TestWithParam<FixCase> {};

TEST_P(FixTest, MakesTheSourceMeant) { EXPECT_EQ(Fixed(GetParam().source), GetParam().fixed); }

TEST_P(FixTest, FixingAgainChangesNothing) {
  const std::string once = Fixed(GetParam().source);
  EXPECT_EQ(Fixed(once), once);
}

TEST_P(FixTest, EachFixEditsOnlyTheLineItNames) {
  const CheckResult result = CheckOf(GetParam().source);
  for (const Problem* problem : WithFixes(result)) {
    for (const TextEdit& edit : problem->fix->edits) {
      EXPECT_EQ(edit.line, problem->place.line) << problem->fix->title;
      // The line with its line end, or a stretch of it.
      EXPECT_TRUE(edit.end_line == problem->place.line ||
                  (edit.end_line == problem->place.line + 1 && edit.end == 0))
          << problem->fix->title;
    }
  }
}

// The problems fixed are gone, and no error comes in their place: the errors left are
// those that had no fix, check by check.
TEST_P(FixTest, LeavesOnlyTheErrorsWithoutAFix) {
  std::map<Check, int> unfixed;
  for (const Problem& problem : CheckOf(GetParam().source).problems) {
    if (!problem.fix && InfoOf(problem.check).severity == Severity::kError)
      ++unfixed[problem.check];
  }
  std::map<Check, int> left;
  for (const Problem& problem : CheckOf(Fixed(GetParam().source)).problems) {
    EXPECT_FALSE(problem.fix) << problem.message;
    if (InfoOf(problem.check).severity == Severity::kError) ++left[problem.check];
  }
  EXPECT_EQ(left, unfixed);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixTest, testing::ValuesIn(FixCases()),
                         [](const testing::TestParamInfo<FixCase>& info) {
                           return info.param.name;
                         });

// A fix that overlaps one applied before it is left out whole; one that names a place the
// source does not have too.
TEST(ApplyFixesTest, LeavesOutAFixThatOverlapsOrMissesTheSource) {
  const std::string source = "ab\r\ncd\r\n";
  const Problem first{Check::kTab, {1, 0, 1}, "", {}, Fix{"one", {{1, 0, 1, 1, "X"}}}};
  const Problem overlapping{
      Check::kTab, {1, 0, 2}, "", {}, Fix{"two", {{2, 0, 2, 1, "Y"}, {1, 0, 1, 2, "Z"}}}};
  const Problem beyond{Check::kTab, {2, 0, 9}, "", {}, Fix{"three", {{2, 5, 2, 6, "W"}}}};
  const Problem second_line{Check::kTab, {2, 1, 2}, "", {}, Fix{"four", {{2, 1, 2, 2, "V"}}}};
  const FixedSource fixed = ApplyFixes(source, {&first, &overlapping, &beyond, &second_line});
  EXPECT_EQ(fixed.bytes, "Xb\r\ncV\r\n");
  ASSERT_EQ(fixed.applied.size(), 2u);
  EXPECT_EQ(fixed.applied[0], &first);
  EXPECT_EQ(fixed.applied[1], &second_line);
}

TEST(UnifiedDiffTest, ShowsEachChangeWithThreeLinesAround) {
  std::string source;
  for (int line = 1; line <= 12; ++line) source += "L" + std::to_string(line) + "\n";
  const Problem insert{Check::kTab, {2, 0, 0}, "", {}, Fix{"", {{2, 0, 2, 0, "new\n"}}}};
  const Problem remove{Check::kTab, {11, 0, 0}, "", {}, Fix{"", {{11, 0, 12, 0, ""}}}};
  const Problem change{Check::kTab, {12, 1, 2}, "", {}, Fix{"", {{12, 1, 12, 3, "X"}}}};
  const FixedSource fixed = ApplyFixes(source, {&insert, &remove, &change});
  EXPECT_EQ(UnifiedDiff("LEV1.MAP", source, fixed.bytes, fixed.changes, /*exact=*/true),
            "--- LEV1.MAP\n+++ LEV1.MAP\n"
            "@@ -1,4 +1,5 @@\n L1\n+new\n L2\n L3\n L4\n"
            "@@ -8,5 +9,4 @@\n L8\n L9\n L10\n-L11\n-L12\n+LX\n");
  // For a terminal, a control byte shows as its picture and a line end is not shown.
  const std::string crlf = "A\x1B\r\nB\r\n";
  const Problem tab{Check::kTab, {2, 0, 1}, "", {}, Fix{"", {{2, 0, 2, 1, "C"}}}};
  const FixedSource changed = ApplyFixes(crlf, {&tab});
  EXPECT_EQ(UnifiedDiff("LEV1.MAP", crlf, changed.bytes, changed.changes, /*exact=*/true),
            "--- LEV1.MAP\n+++ LEV1.MAP\n@@ -1,2 +1,2 @@\n A\x1B\r\n-B\r\n+C\r\n");
  EXPECT_EQ(UnifiedDiff("LEV1.MAP", crlf, changed.bytes, changed.changes, /*exact=*/false),
            "--- LEV1.MAP\n+++ LEV1.MAP\n@@ -1,2 +1,2 @@\n A\u2190\n-B\n+C\n");
}

}  // namespace
}  // namespace vell
