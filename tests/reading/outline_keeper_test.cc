// The outline of a level, as the language server answers from it, keeps every block below
// a block left open or a misspelt keyword: the reading ends the block where the next
// command begins, or reads the keyword as meant, and goes on.

#include "reading/outline_keeper.h"

#include <gtest/gtest.h>

#include <string>

#include "support/map_text.h"
#include "support/recovery_property.h"

namespace vell {
namespace {

// The blocks of an outline, one a line: what each city stores, each grid's rows, and the
// cities and entrances placed. Line numbers are left out: the mistakes move them.
std::string Blocks(const LevelOutline& outline) {
  std::string blocks;
  for (const LevelOutline::City& city : outline.cities) {
    blocks += "city " + std::to_string(city.number) + " '" + city.name + "'";
    for (const LevelOutline::Store& store : city.stores) blocks += " store '" + store.name + "'";
    if (city.bank_line != 0) blocks += " bank";
    if (city.bar_line != 0) blocks += " bar '" + city.bar_name + "'";
    blocks += city.end_line != 0 ? " ended\n" : "\n";
  }
  for (const GridBlock& grid : outline.grids) {
    blocks += (grid.kind == AreaKind::kMainArea ? "main area " : "sub-area ") +
              std::to_string(grid.number) + ": " + std::to_string(grid.row_count()) + " rows\n";
  }
  for (const LevelOutline::Placement& placement : outline.placements) {
    blocks += "placed " + std::to_string(placement.cell.kind) + "." +
              std::to_string(placement.cell.detail) + " at " + std::to_string(placement.row) + "," +
              std::to_string(placement.column) + "\n";
  }
  return blocks + (outline.main_area ? "main area read\n" : "");
}

const std::string kRest =
    "DEFCITY 4\r\nNAME\r\nLast Keep\r\nMAGIC\r\nRunes\r\nITEM 1 Orb 1 2 3\r\n"
    "ENDITEM\r\nENDDEF\r\nDEFMAP\r\n" +
    test::GridWith(7, 8, '4');

TEST(OutlineKeeperTest, KeepsEveryBlockBelowAMistake) {
  const std::string clean = Blocks(ReadOutline(test::SourceOf(test::CleanStart(), kRest)));
  ASSERT_NE(clean.find("city 4 'Last Keep' store 'Runes' ended\n"), std::string::npos) << clean;
  ASSERT_NE(clean.find("main area 0: 100 rows\n"), std::string::npos) << clean;
  for (const test::EarlyMistake& mistake : test::EarlyMistakes()) {
    std::vector<std::string> lines = test::CleanStart();
    mistake.make(lines);
    std::string expected = clean;
    if (mistake.check == Check::kGridEndsEarly) {
      // The row left out is the one the sub-area lacks.
      expected.replace(expected.find("sub-area 1: 100 rows"), 20, "sub-area 1: 99 rows");
    }
    EXPECT_EQ(Blocks(ReadOutline(test::SourceOf(lines, kRest))), expected) << mistake.name;
  }
}

// A store block typed up to its item lines, before its ENDITEM: the city block ends at its
// ENDDEF, and the store where the city command begins.
TEST(OutlineKeeperTest, AHalfTypedStoreEndsWhereTheNextCommandBegins) {
  const LevelOutline outline = ReadOutline(
      "DEFCITY 1\r\nNAME\r\nA\r\nARMOR\r\nShop\r\nITEM 1 Helm 5 1\r\nBANK\r\nENDDEF\r\n" + kRest);
  ASSERT_EQ(outline.cities.size(), 2u);
  const LevelOutline::City& city = outline.cities[0];
  ASSERT_EQ(city.stores.size(), 1u);
  EXPECT_EQ(city.stores[0].end_line, 6);  // as if ENDITEM stood before BANK
  EXPECT_EQ(city.bank_line, 7);
  EXPECT_EQ(city.end_line, 8);
  EXPECT_EQ(outline.CityAt(10), &outline.cities[1]);
}

}  // namespace
}  // namespace vell
