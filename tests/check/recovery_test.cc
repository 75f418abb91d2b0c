// The check reads on as the designer meant: one early mistake (an ENDITEM, an ENDDEF or a
// grid row left out, a keyword misspelt) is reported once, and every problem later in the
// map source exactly as without it, at its moved line.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "check/map_check.h"
#include "support/example_level.h"
#include "support/recovery_property.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::EarlyMistake;
using Lines = std::vector<std::string>;

std::string Row(char fill, int column = 0, char glyph = 0) {
  std::string row(100, fill);
  if (glyph) row[static_cast<size_t>(column - 1)] = glyph;
  return row;
}

// The rest of a clean level after test::CleanStart: city 4, sub-area 2 (where cities 3
// and 4 are), the main area (with the entrances to sub-areas 1 and 2).
Lines CleanRest() {
  Lines lines = {"DEFCITY 4", "NAME", "Ashenvale",    "EQUIP",  "Gear",       "ITEM 1 Rope 5 1 20",
                 "ENDITEM",   "BAR",  "The Last Inn", "ENDDEF", "DEFSUBMAP 2"};
  for (int row = 1; row <= 100; ++row) {
    lines.push_back(row == 5 ? Row('G', 10, '3') : row == 6 ? Row('F', 20, '4') : Row('G'));
  }
  lines.push_back("DEFMAP");
  for (int row = 1; row <= 100; ++row) {
    lines.push_back(row == 20 ? Row('G', 30, 'A') : row == 21 ? Row('M', 30, 'B') : Row('W'));
  }
  return lines;
}

// The index of the line `text` in `lines`, from `after` on.
size_t Find(const Lines& lines, const std::string& text, size_t after = 0) {
  for (size_t i = after; i < lines.size(); ++i) {
    if (lines[i] == text) return i;
  }
  ADD_FAILURE() << "no line " << text;
  return 0;
}

// A problem late in the level: what it changes of CleanRest.
struct LateProblem {
  std::string name;
  std::function<void(Lines&)> make;
};

const std::vector<LateProblem>& LateProblems() {
  static const auto* problems = new std::vector<LateProblem>{
      {"TabInTheMainArea", [](Lines& l) { l[Find(l, "DEFMAP") + 30][40] = '\t'; }},
      {"Utf8CityName", [](Lines& l) { l[Find(l, "Ashenvale")] = "Fr\u00f8stg\u00e5te"; }},
      {"GridOf99Rows", [](Lines& l) { l.erase(l.begin() + Find(l, "DEFMAP") - 1); }},
      {"UndefinedCityDigit", [](Lines& l) { l[Find(l, "DEFMAP") + 40][50] = '7'; }},
      {"BadNumber", [](Lines& l) { l[Find(l, "ITEM 1 Rope 5 1 20")] = "ITEM 1 Rope 5 1,5 20"; }},
      {"StoreKeywordMisspelt",
       [](Lines& l) {
         const size_t end = Find(l, "ENDDEF");
         l.insert(l.begin() + end, {"WEAPN", "Smithy", "ITEM 1 Axe 9 2", "ENDITEM"});
       }},
      {"StoreLeftOpen", [](Lines& l) { l.erase(l.begin() + Find(l, "ENDITEM")); }},
      {"CityLeftOpen", [](Lines& l) { l.erase(l.begin() + Find(l, "ENDDEF")); }},
      {"ControlByte", [](Lines& l) { l[Find(l, "DEFSUBMAP 2") + 7][60] = '\x07'; }},
      {"NameCut", [](Lines& l) { l[Find(l, "Ashenvale")] = "Ashenvale of the Long Winters"; }},
      {"EntranceToNoSubArea", [](Lines& l) { l[Find(l, "DEFMAP") + 50][5] = 'C'; }},
      {"TextAfterTheMainArea", [](Lines& l) { l.push_back("HALT"); }},
      {"ItemSlotTwice",
       [](Lines& l) { l.insert(l.begin() + Find(l, "ENDITEM"), "ITEM 1 Net 3 1 4"); }},
      {"ItemWithoutValues", [](Lines& l) { l[Find(l, "ITEM 1 Rope 5 1 20")] = "ITEM 1 Rope"; }},
      {"BlankLineBeforeTheMainArea", [](Lines& l) { l.insert(l.begin() + Find(l, "DEFMAP"), ""); }},
  };
  return *problems;
}

std::string RestWith(const LateProblem* problem) {
  Lines lines = CleanRest();
  if (problem) problem->make(lines);
  return test::SourceOf(lines);
}

std::string ReportOf(const std::string& source) {
  MapSource map_source;
  map_source.OpenText(source);
  const CheckResult result = CheckMapSource(map_source);
  std::string report;
  for (const Problem& problem : result.problems) {
    report += std::to_string(problem.place.line) + ": " + problem.message + "\n";
  }
  return report;
}

TEST(RecoveryTest, TheCleanLevelHasNoProblemAndEachLateProblemShows) {
  EXPECT_EQ(ReportOf(test::SourceOf(test::CleanStart(), RestWith(nullptr))), "");
  for (const LateProblem& late : LateProblems()) {
    EXPECT_NE(ReportOf(test::SourceOf(test::CleanStart(), RestWith(&late))), "") << late.name;
  }
}

class RecoveryTest
    : public testing::TestWithParam<std::tuple<const EarlyMistake*, const LateProblem*>> {};

TEST_P(RecoveryTest, TheEarlyMistakeOnceAndEveryLateProblemAsBefore) {
  const auto [mistake, late] = GetParam();
  EXPECT_EQ(test::RecoveryDisagreement(RestWith(late), *mistake, /*exact_messages=*/true), "");
}

std::vector<const EarlyMistake*> Mistakes() {
  std::vector<const EarlyMistake*> all;
  for (const EarlyMistake& mistake : test::EarlyMistakes()) all.push_back(&mistake);
  return all;
}

std::vector<const LateProblem*> Lates() {
  std::vector<const LateProblem*> all;
  for (const LateProblem& late : LateProblems()) all.push_back(&late);
  return all;
}

INSTANTIATE_TEST_SUITE_P(EachAgainstEach, RecoveryTest,
                         testing::Combine(testing::ValuesIn(Mistakes()),
                                          testing::ValuesIn(Lates())),
                         [](const testing::TestParamInfo<RecoveryTest::ParamType>& info) {
                           return std::get<0>(info.param)->name + "_" +
                                  std::get<1>(info.param)->name;
                         });

// The same with anything as the rest of the level: the fuzz seeds and the example levels,
// as the compile fuzzer holds it for any input.
TEST(RecoveryTest, AfterTheMistakeAnyRestReadsAsBefore) {
  std::vector<std::string> rests;
  for (const auto& entry : std::filesystem::directory_iterator(test::ExamplesFolder() / ".." /
                                                               "fuzz" / "seeds" / "compile")) {
    rests.push_back(test::ReadFile(entry.path()));
  }
  for (const auto& entry : std::filesystem::directory_iterator(test::ExamplesFolder())) {
    // examples/ also holds the CI recipe's folder.
    if (entry.path().extension() == ".MAP") rests.push_back(test::ReadFile(entry.path()));
  }
  for (const std::string& rest : rests) {
    for (const EarlyMistake& mistake : test::EarlyMistakes()) {
      EXPECT_EQ(test::RecoveryDisagreement(rest, mistake, /*exact_messages=*/false), "")
          << mistake.name << "\n"
          << rest.substr(0, 300);
    }
  }
}

}  // namespace
}  // namespace vell
