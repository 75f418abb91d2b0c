/*
 * Compiles pairs of map sources, reads the resulting levels back and checks the differences
 * reported between them. DiffLevels produces one list of changes, which DiffText and DiffJson then
 * render, so the table test can hold both forms against the same list. Most sources are small
 * edits of kLevel, which keeps the expected output down to the edit itself. The later tests fix
 * the exact JSON layout and the effect of a Selection.
 */
#include "view/diff_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/compile_run.h"
#include "support/map_text.h"
#include "view/level_diff.h"

namespace vell {
namespace {

// The level that each case changes.
const std::string kHarbor =
    "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
    "ITEM 1 Leather_Armor 40 2\r\nITEM 2 Chain_Mail 250 5\r\nENDITEM\r\n"
    "BANK\r\nBAR\r\nThe Salty Dog\r\nENDDEF\r\n";
const std::string kSubArea = "DEFSUBMAP 1\r\n" + test::GridWith(51, 51, '<', 'M');
// The remaining cells are grass, which the OneCell case relies on when it rebuilds this grid by
// hand.
const std::string kMainArea = "DEFMAP\r\n" + test::GridWith(36, 78, '1');
const std::string kLevel = kHarbor + kSubArea + kMainArea;

// Changes the first occurrence only. If `from` does not occur, find() gives npos and replace()
// throws std::out_of_range, so a mistyped pattern cannot pass as an unchanged source.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// `source` compiled in a folder of its own and read back.
Level Compiled(const std::string& source) {
  const test::CompileRun run = test::Compile(source);
  Level level;
  const std::string problem = ReadLevel(BaseName("LEV1", run.folder().path()), level);
  // ReadLevel reports failure as a non-empty text. It is thrown because GoogleTest's ASSERT macros
  // cannot be used in a function that returns a value.
  if (!problem.empty()) throw std::runtime_error(problem);
  return level;
}

// An empty `text` means that no change is expected, and the JSON must then say that the levels are
// the same.
struct DiffCase {
  std::string name;
  std::string new_source;  // compiled against kLevel
  std::string text;        // the diff expected
};

void PrintTo(const DiffCase& c, std::ostream* out) { *out << c.name; }

class DiffTableTest : public testing::TestWithParam<DiffCase> {};

TEST_P(DiffTableTest, ListsExactlyWhatChanged) {
  const Level old_level = Compiled(kLevel);
  const Level new_level = Compiled(GetParam().new_source);
  // An empty Selection compares the whole level, file sizes included.
  const std::vector<LevelChange> changes = DiffLevels(old_level, new_level, Selection{});
  EXPECT_EQ(DiffText(changes, "LEV1"), GetParam().text);
  // The same changes as data, one object each.
  const nlohmann::json document =
      nlohmann::json::parse(DiffJson(changes, "LEV1", "old/LEV1", "new/LEV1"));
  EXPECT_EQ(document["Old"], "old/LEV1");
  EXPECT_EQ(document["Same"], GetParam().text.empty());
  EXPECT_EQ(document["Changes"].size(), changes.size());
}

// A city record takes 3798 bytes, so a second city doubles LEV1.CTY to 7596 even though it is
// number 3; an area takes 100 * 100 * 2 = 20000. Values are compared as stored: in AStoreAdded the
// source's 300 and 70000 appear as 44 and 4464 in Value2 and Value3. In the last case the first
// NAME leaves " Town" behind the shorter second one, so the bytes differ while the fields agree.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DiffTableTest,
    testing::Values(
        DiffCase{"TheSame", kLevel, ""},
        DiffCase{"OneCell",
                 kHarbor + kSubArea + "DEFMAP\r\n" +
                     [] {
                       std::vector<std::string> rows(100, std::string(100, 'G'));
                       // Indexes count from 0 and the report from 1: this repeats the city at
                       // 36,78, so that just the cell at 10,20 differs.
                       rows[35][77] = '1';
                       // A lowercase letter compiles to the same cell as its capital; the diff
                       // shows M.
                       rows[9][19] = 'm';
                       return test::Grid(rows);
                     }(),
                 "Main-Area 10,20: G grass (2, 0) -> M mountain (3, 0)\n"},
        DiffCase{"AnItemValue", Replaced(kLevel, "Chain_Mail 250", "Chain_Mail 300"),
                 "City 1 ArmorStore item 2 Value1: 250 -> 300\n"},
        DiffCase{"AnItemName", Replaced(kLevel, "Chain_Mail", "Scale_Mail"),
                 "City 1 ArmorStore item 2 ItemName: \"Chain Mail\" -> \"Scale Mail\"\n"},
        DiffCase{"ACityAdded",
                 kHarbor + "DEFCITY 3\r\nNAME\r\nAshenvale\r\nENDDEF\r\n" + kSubArea + kMainArea,
                 "LEV1.CTY: 3798 bytes -> 7596 bytes\nCity 3: added \"Ashenvale\"\n"},
        DiffCase{"TheCitiesRemoved", kSubArea + kMainArea,
                 "LEV1.CTY: removed\nCity 1: removed \"Old Harbor\"\n"},
        DiffCase{"ASubAreaAdded", kHarbor + kSubArea + "DEFSUBMAP 2\r\n" + test::Grid() + kMainArea,
                 "LEV1.SUB: 20000 bytes -> 40000 bytes\nSub-Area 2: added\n"},
        DiffCase{"TheMainAreaRemoved", kHarbor + kSubArea + "HALT\r\n", "Main-Area: removed\n"},
        DiffCase{"TreasureInASubArea",
                 kHarbor + "DEFSUBMAP 1\r\n" +
                     [] {
                       std::vector<std::string> rows(100, std::string(100, 'M'));
                       // Keeps the exit of kSubArea at 51,51, so that the treasure is the single
                       // difference.
                       rows[50][50] = '<';
                       rows[45][45] = '$';
                       return test::Grid(rows);
                     }() +
                     kMainArea,
                 "Sub-Area 1 46,46: M mountain (3, 0) -> $ treasure (2, 3)\n"},
        DiffCase{"TheBarRemoved", Replaced(kLevel, "BAR\r\nThe Salty Dog\r\n", ""),
                 "City 1 HasBar: true -> false\n"
                 "City 1 BarName: \"The Salty Dog\" -> \"\"\n"},
        DiffCase{"AStoreAdded",
                 Replaced(kLevel, "BANK\r\n",
                          "BANK\r\nMAGIC\r\nTower\r\nITEM 9 Orb 300 300 70000\r\nENDITEM\r\n"),
                 "City 1 MagicStore HasStore: false -> true\n"
                 "City 1 MagicStore StoreName: \"\" -> \"Tower\"\n"
                 "City 1 MagicStore item 9 ItemName: \"\" -> \"Orb\"\n"
                 "City 1 MagicStore item 9 Value1: 0 -> 300\n"
                 "City 1 MagicStore item 9 Value2: 0 -> 44\n"
                 "City 1 MagicStore item 9 Value3: 0 -> 4464\n"},
        DiffCase{"OnlyBytesPastATextDiffer",
                 Replaced(kLevel, "NAME\r\nOld Harbor\r\n",
                          "NAME\r\nOld Harbor Town\r\nNAME\r\nOld Harbor\r\n"),
                 "City 1: only bytes no field shows differ\n"}),
    [](const testing::TestParamInfo<DiffCase>& info) { return info.param.name; });

TEST(DiffJsonTest, IsOneDocumentWithTheFieldNamesOfTheLayout) {
  const Level old_level = Compiled(kLevel);
  const Level new_level =
      Compiled(Replaced(kHarbor, "Chain_Mail 250", "Chain_Mail 300") + "DEFSUBMAP 1\r\n" +
               test::GridWith(51, 51, 'W', 'M') + kMainArea);
  // Compared as raw text, not parsed, so key order, spacing and line breaks count as well. Item
  // values are numbers, while a cell is an object with its glyph, kind, detail and name.
  EXPECT_EQ(DiffJson(DiffLevels(old_level, new_level, Selection{}), "LEV1", "a/LEV1", "b/LEV1"),
            "{\n"
            "  \"Old\": \"a/LEV1\",\n"
            "  \"New\": \"b/LEV1\",\n"
            "  \"Same\": false,\n"
            "  \"Changes\": [\n"
            "    {\"Change\": \"CityField\", \"City\": 1, \"Store\": \"ArmorStore\", \"Slot\": 2, "
            "\"Field\": \"Value1\", \"Old\": 250, \"New\": 300},\n"
            "    {\"Change\": \"Cell\", \"Area\": \"SubArea\", \"SubAreaNumber\": 1, \"Row\": 51, "
            "\"Column\": 51, \"Old\": {\"Glyph\": \"<\", \"Kind\": 9, \"Detail\": 0, \"Name\": "
            "\"exit\"}, \"New\": {\"Glyph\": \"W\", \"Kind\": 1, \"Detail\": 0, \"Name\": "
            "\"water\"}}\n"
            "  ]\n"
            "}\n");
  // No changes still make a complete document, with an empty array and Same true.
  EXPECT_EQ(DiffJson({}, "LEV1", "a", "b"),
            "{\n  \"Old\": \"a\",\n  \"New\": \"b\",\n  \"Same\": true,\n  \"Changes\": []\n}\n");
}

// The first member of a Selection picks a city, the second an area, where 0 is the main area. The
// new level differs in an item and in an added sub-area, so each selection must leave out the
// other's change. The size line for LEV1.SUB is left out too.
TEST(DiffSelectionTest, ASelectionListsOnlyItsPart) {
  const Level old_level = Compiled(kLevel);
  const Level new_level = Compiled(Replaced(kHarbor, "Chain_Mail 250", "Chain_Mail 300") +
                                   kSubArea + "DEFSUBMAP 2\r\n" + test::Grid() + kMainArea);
  EXPECT_EQ(DiffText(DiffLevels(old_level, new_level, Selection{1, std::nullopt}), "LEV1"),
            "City 1 ArmorStore item 2 Value1: 250 -> 300\n");
  // Sub-area 1 is the same in both levels, so the result is empty although other parts differ.
  EXPECT_EQ(DiffText(DiffLevels(old_level, new_level, Selection{std::nullopt, 1}), "LEV1"), "");
  EXPECT_EQ(DiffText(DiffLevels(old_level, new_level, Selection{std::nullopt, 2}), "LEV1"),
            "Sub-Area 2: added\n");
  // Sub-area 1 is missing from this new level as well, but selecting area 0 reports the main area
  // alone.
  EXPECT_EQ(
      DiffText(DiffLevels(old_level, Compiled(kHarbor + "HALT\r\n"), Selection{std::nullopt, 0}),
               "LEV1"),
      "Main-Area: removed\n");
}

}  // namespace
}  // namespace vell
