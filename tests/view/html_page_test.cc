/*
 * Checks whole HTML pages, for one level and for the changes between two. LevelPage and DiffPage
 * put style, script and data into a single text; the tests cut the data element out again with
 * DataOf and compare it as JSON, so they do not depend on its layout. The level tests share a
 * compiled example, while the diff test compiles two sources of its own, reads both levels and
 * hands the changes from DiffLevels to the page.
 */
#include "view/html_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "support/compile_run.h"
#include "support/map_text.h"
#include "view/diff_view.h"
#include "view/html_script.h"
#include "view/view_level.h"

namespace vell {
namespace {

using nlohmann::json;

// The page's data element, read back.
json DataOf(const std::string& page) {
  // Must match the tag in the page to the letter. The data ends at the next "</script>", which is
  // enough because the page escapes every "<" inside it, as in the level name with "<LEV1>" below.
  const std::string open = "<script type=\"application/json\" id=\"page-data\">";
  const size_t start = page.find(open);
  if (start == std::string::npos) throw std::runtime_error("no data");
  const size_t end = page.find("</script>", start);
  return json::parse(page.substr(start + open.size(), end - start - open.size()));
}

// Keeps the order of the areas, so a comparison with its result checks their order as well as
// their presence.
std::vector<std::string> Ids(const json& areas) {
  std::vector<std::string> ids;
  for (const json& area : areas) ids.push_back(area["id"]);
  return ids;
}

class LevelPageTest : public testing::Test {
 protected:
  LevelPageTest() : level_(test::CompiledExample(folder_)) {}
  test::ScratchFolder folder_;
  Level level_;
};

TEST_F(LevelPageTest, HoldsItsScriptStylesAndDataAndMayLoadNothing) {
  // The null pointer means that there is no check report; the page then says null for "check"
  // instead of an empty report.
  const std::string page = LevelPage(level_, Selection{}, nullptr);
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  // The policy forbids everything and then allows only inline script and style and images in data:
  // form. A page that needed a file beside it would not work under it.
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:\">"),
            std::string::npos);
  EXPECT_NE(page.find("<title>LEV1 · vellview</title>"), std::string::npos);
  EXPECT_NE(page.find(std::string("<script>\n") + kPageScript + "</script>"), std::string::npos);
  EXPECT_NE(page.find(std::string("<style>\n") + kPageStyle + "</style>"), std::string::npos);
  // Nothing it names is elsewhere.
  EXPECT_FALSE(std::regex_search(page, std::regex("(src|href)\\s*=\\s*[\"']?(https?:|//|file:)")));
  const json data = DataOf(page);
  EXPECT_EQ(data["page"], "level");
  EXPECT_EQ(data["level"], "LEV1");
  EXPECT_EQ(Ids(data["areas"]), (std::vector<std::string>{"main", "sub1", "sub2", "sub3"}));
  EXPECT_EQ(data["cities"].size(), 5u);
  EXPECT_TRUE(data["check"].is_null());
  // One more than the kinds, for the treasure look.
  EXPECT_EQ(data["looks"].size(), CellKinds().size() + 1);
}

TEST_F(LevelPageTest, ShowsOnlyTheSelectedParts) {
  // The first member selects a city, the second a sub-area. Selecting one kind of part leaves the
  // list of the other empty, and it is still there for the script to read.
  const json area = DataOf(LevelPage(level_, Selection{std::nullopt, 2}, nullptr));
  EXPECT_EQ(Ids(area["areas"]), std::vector<std::string>{"sub2"});
  EXPECT_TRUE(area["cities"].empty());
  const json city = DataOf(LevelPage(level_, Selection{3, std::nullopt}, nullptr));
  EXPECT_TRUE(city["areas"].empty());
  ASSERT_EQ(city["cities"].size(), 1u);
  EXPECT_EQ(city["cities"][0]["CityNumber"], 3);
}

TEST_F(LevelPageTest, TheProblemsOfAReportWithTheirCells) {
  CheckReport report;
  report.file = "LEV1.MAP";
  report.warnings = 1;
  report.problems.push_back({{43, 22, 31, ""},
                             "warning",
                             "utf8",
                             "'\u2248' is 3 bytes",
                             {{40, 1, 2, "the grid opened here"}},
                             {{1, 20, 22}, {1, 20, 23}}});
  const json check = DataOf(LevelPage(level_, Selection{}, &report))["check"];
  // In the raw string the escape stays as six characters for the JSON parser to decode, while in
  // the report above the compiler has already made it the sign itself. Both end up as the same
  // text.
  EXPECT_EQ(check, json::parse(R"({"file": "LEV1.MAP", "errors": 0, "warnings": 1, "problems": [
      {"line": 43, "column": 22, "endColumn": 31, "severity": "warning", "check": "utf8",
       "message": "'\u2248' is 3 bytes",
       "related": [{"line": 40, "column": 1, "endColumn": 2, "message": "the grid opened here"}],
       "cells": [{"area": "sub1", "row": 20, "column": 22}, {"area": "sub1", "row": 20, "column": 23}],
       "city": null}]})"));
}

TEST(LevelPageNameTest, ALevelsNameIsTextInTheTitle) {
  Level level;
  // The name has characters that mean something in HTML. The title needs them as entities, but the
  // data must give them back unchanged, as the script reads it as JSON and not as markup.
  level.name = "a&b/<LEV1>";
  const std::string page = LevelPage(level, Selection{}, nullptr);
  EXPECT_NE(page.find("<title>a&amp;b/&lt;LEV1&gt; · vellview</title>"), std::string::npos);
  EXPECT_EQ(DataOf(page)["level"], "a&b/<LEV1>");
}

// Two versions: the main area's cells at 36,78 and 10,20 changed, an item's value, and
// sub-area 2 only in the new one.
TEST(DiffPageTest, HoldsTheChangedAreasFieldsAndCounts) {
  const std::string city =
      "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
      "ITEM 1 Leather_Armor 40 2\r\nENDITEM\r\nENDDEF\r\n";
  const std::string old_source =
      city + "DEFSUBMAP 1\r\n" + test::Grid() + "DEFMAP\r\n" + test::GridWith(36, 78, '1');
  // Indices count from 0 and cells from 1: rows[9][19] is the cell 10,20 and rows[35][77] the cell
  // 36,78, where the old version has a city.
  std::vector<std::string> rows(100, std::string(100, 'G'));
  rows[9][19] = 'M';
  rows[35][77] = 'W';
  const std::string new_source =
      "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
      "ITEM 1 Leather_Armor 45 2\r\nENDITEM\r\nENDDEF\r\n"
      "DEFSUBMAP 1\r\n" +
      test::Grid() + "DEFSUBMAP 2\r\n" + test::Grid() + "DEFMAP\r\n" + test::Grid(rows);
  const test::CompileRun old_run = test::Compile(old_source);
  const test::CompileRun new_run = test::Compile(new_source);
  Level old_level;
  Level new_level;
  // ReadLevel returns an empty text on success. The test stops here otherwise, as the levels would
  // not be filled for the comparison.
  ASSERT_EQ(ReadLevel(BaseName("LEV1", old_run.folder().path()), old_level), "");
  ASSERT_EQ(ReadLevel(BaseName("LEV1", new_run.folder().path()), new_level), "");
  const std::vector<LevelChange> changes = DiffLevels(old_level, new_level, Selection{});
  const json data = DataOf(DiffPage(old_level, new_level, changes, "LEV1"));
  EXPECT_EQ(data["page"], "diff");
  const json& diff = data["diff"];
  // Sub-area 1 is the same in both versions and so is not listed.
  ASSERT_EQ(Ids(diff["areas"]), (std::vector<std::string>{"main", "sub2"}));
  const json& main = diff["areas"][0];
  EXPECT_EQ(main["status"], "changed");
  EXPECT_EQ(main["changed"], json::parse("[[10, 20], [36, 78]]"));
  // Counted over the two changed cells only: one went from grass to mountain, the other from city
  // to water. The rest of the grid does not enter into it.
  EXPECT_EQ(main["counts"], json::parse(R"([{"look": "grass", "before": 1, "after": 0},
      {"look": "mountain", "before": 0, "after": 1}, {"look": "city", "before": 1, "after": 0},
      {"look": "water", "before": 0, "after": 1}])"));
  EXPECT_EQ(main["before"]["rows"][35].get<std::string>()[77], '1');
  EXPECT_EQ(main["after"]["rows"][35].get<std::string>()[77], 'W');
  const json& added = diff["areas"][1];
  EXPECT_EQ(added["status"], "added");
  // An area that is only in the new version has no earlier state, so the script gets null and not
  // an empty grid.
  EXPECT_TRUE(added["before"].is_null());
  EXPECT_EQ(added["after"]["id"], "sub2");
  EXPECT_EQ(diff["cityFields"], json::parse(R"([{"city": 1, "cityName": "Old Harbor",
      "store": "ArmorStore", "slot": 1, "field": "Value1", "old": 40, "new": 45}])"));
  // The rest as vellview --diff says it.
  std::vector<LevelChange> others;
  for (const LevelChange& change : changes) {
    // Changed cells and city fields have their own places in the page, under the areas and
    // "cityFields"; what is left has to appear in "otherChanges".
    if (change.kind != LevelChange::Kind::kCell && change.kind != LevelChange::Kind::kCityField)
      others.push_back(change);
  }
  ASSERT_EQ(others.size(), 2u);
  // The second sub-area doubles the file: 100 rows of 100 cells in 20000 bytes are 2 bytes a cell.
  EXPECT_EQ(diff["otherChanges"],
            json::array({"LEV1.SUB: 20000 bytes -> 40000 bytes", "Sub-Area 2: added"}));
  // The same two changes as the text view prints them, one to a line, so page and command cannot
  // drift apart in their wording.
  EXPECT_EQ(DiffText(others, "LEV1"), "LEV1.SUB: 20000 bytes -> 40000 bytes\nSub-Area 2: added\n");
}

}  // namespace
}  // namespace vell
