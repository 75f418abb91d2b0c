/*
 * Checks the SARIF log made from a check result, and the turning of file paths into URI
 * references. Each log is parsed back and compared as JSON values, so the order of keys and the
 * spacing of the text don't matter. An empty result shows the frame and the rule table; a problem
 * built by hand is then followed into its result object, with its region, related place and fix.
 * No map source is read: the results are filled in directly.
 */
#include "check/sarif_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace vell {
namespace {

using nlohmann::json;

// A place here is line, column and length; an edit is start line and column, end line and column,
// and the new text. Columns count from 0, but in SARIF from 1 with the end column exclusive, so
// {21, 0, 3} must come out as startColumn 1 and endColumn 4.
CheckResult OneProblem() {
  CheckResult result;
  result.problems.push_back({Check::kUnknownCityCommand,
                             {21, 0, 3},
                             "unknown city command 'BNK': skipped (did you mean BANK?)",
                             {{{14, 0, 9}, "the city block opened here"}},
                             Fix{"replace BNK with BANK", {{21, 0, 21, 3, "BANK"}}}});
  result.warnings = 1;
  return result;
}

TEST(SarifReportTest, OneRunOfVellmakeWithEveryCheckAsARule) {
  const json log = json::parse(ProblemsAsSarif("levels/LEV1.MAP", CheckResult{}, {}));
  EXPECT_EQ(log["version"], "2.1.0");
  EXPECT_EQ(log["$schema"],
            "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
            "sarif-schema-2.1.0.json");
  ASSERT_EQ(log["runs"].size(), 1u);
  const json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"], "vellmake");
  EXPECT_EQ(run["columnKind"], "unicodeCodePoints");
  EXPECT_EQ(run["results"], json::array());
  const json& rules = run["tool"]["driver"]["rules"];
  // Stops the test here on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(rules.size(), AllChecks().size());
  for (size_t i = 0; i < rules.size(); ++i) {
    const CheckInfo& check = AllChecks()[i];
    EXPECT_EQ(rules[i],
              json({{"id", check.name},
                    {"name", check.name},
                    {"shortDescription", {{"text", check.meaning}}},
                    {"defaultConfiguration",
                     {{"level", check.severity == Severity::kError ? "error" : "warning"}}}}));
  }
}

TEST(SarifReportTest, AProblemWithItsRegionRelatedPlaceAndFix) {
  const json log = json::parse(ProblemsAsSarif("levels/LEV1.MAP", OneProblem(), {}));
  const json expected = json::parse(R"json({
    "ruleId": "unknown-city-command",
    "ruleIndex": 10,
    "level": "warning",
    "message": {"text": "unknown city command 'BNK': skipped (did you mean BANK?)"},
    "locations": [{"physicalLocation": {"artifactLocation": {"uri": "levels/LEV1.MAP"},
                   "region": {"startLine": 21, "startColumn": 1, "endColumn": 4}}}],
    "relatedLocations": [{"physicalLocation": {"artifactLocation": {"uri": "levels/LEV1.MAP"},
                          "region": {"startLine": 14, "startColumn": 1, "endColumn": 10}},
                          "id": 1, "message": {"text": "the city block opened here"}}],
    "fixes": [{"description": {"text": "replace BNK with BANK"},
               "artifactChanges": [{"artifactLocation": {"uri": "levels/LEV1.MAP"},
                 "replacements": [{"deletedRegion": {"startLine": 21, "startColumn": 1, "endColumn": 4},
                                   "insertedContent": {"text": "BANK"}}]}]}]
  })json");
  EXPECT_EQ(log["runs"][0]["results"], json::array({expected}));
  // Ties the literal ruleIndex 10 to its check. A check put in before this one in AllChecks()
  // moves it, and then the 10 in the JSON above and in the rule lookup below must follow.
  EXPECT_EQ(AllChecks()[10].check, Check::kUnknownCityCommand);
  // With --werror the result is an error; its rule's default stays what it is.
  const json werror =
      json::parse(ProblemsAsSarif("LEV1.MAP", OneProblem(), {.warnings_are_errors = true}));
  EXPECT_EQ(werror["runs"][0]["results"][0]["level"], "error");
  EXPECT_EQ(werror["runs"][0]["tool"]["driver"]["rules"][10]["defaultConfiguration"]["level"],
            "warning");
}

TEST(SarifReportTest, AFixOverLinesNamesItsEndLine) {
  CheckResult result = OneProblem();
  result.problems[0].fix = Fix{"insert ENDITEM", {{9, 0, 10, 0, "ENDITEM\r\n"}}};
  const json log = json::parse(ProblemsAsSarif("LEV1.MAP", result, {}));
  EXPECT_EQ(log["runs"][0]["results"][0]["fixes"][0]["artifactChanges"][0]["replacements"][0]
               ["deletedRegion"],
            json::parse(R"({"startLine": 9, "startColumn": 1, "endLine": 10, "endColumn": 1})"));
}

struct UriCase {
  std::string path;
  std::string uri;
};

class PathUriTest : public testing::TestWithParam<UriCase> {};

TEST_P(PathUriTest, IsAUriReference) { EXPECT_EQ(PathUri(GetParam().path), GetParam().uri); }

INSTANTIATE_TEST_SUITE_P(Paths, PathUriTest,
                         testing::Values(UriCase{"LEV1.MAP", "LEV1.MAP"},
                                         UriCase{"levels/old-1_a~b/LEV1.MAP",
                                                 "levels/old-1_a~b/LEV1.MAP"},
                                         UriCase{"my levels/LEV#1.MAP", "my%20levels/LEV%231.MAP"},
                                         UriCase{"50%,a:b?/L.MAP", "50%25%2Ca%3Ab%3F/L.MAP"},
                                         UriCase{"\xc3\xa9t\xe9/L.MAP", "%C3%A9t%E9/L.MAP"},
                                         UriCase{"/home/me/LEV1.MAP", "file:///home/me/LEV1.MAP"}));

}  // namespace
}  // namespace vell
