// The names of a level's Tiled maps.

#include "tiled/map_names.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

// Checks the texts made from an area number, 0 for the main area and above 0 for a sub-area, and
// the way back from a map's file name to level, area and format.
TEST(MapNamesTest, AreaNames) {
  EXPECT_EQ(AreaSuffix(0), "-MAIN");
  EXPECT_EQ(AreaSuffix(3), "-SUB3");
  EXPECT_EQ(AreaTitle(0), "Main-Area");
  EXPECT_EQ(AreaTitle(2), "Sub-Area 2");
  EXPECT_EQ(AreaBlockHeader(0), "DEFMAP");
  EXPECT_EQ(AreaBlockHeader(1), "DEFSUBMAP 1");
}

TEST(MapNamesTest, AMapNamedOnTheCommandLine) {
  struct Case {
    std::string argument;
    // Empty where the argument must not be taken for a map's name.
    std::optional<MapFileName> name;
  };
  // Suffix and extension match in either case, while the level keeps its folder and case:
  // "levels/lev1-sub2.TMX" gives "levels/lev1", area 2, not JSON.
  for (const Case& c : {
           Case{"LEV1-MAIN.tmx", MapFileName{"LEV1", 0, false}},
           Case{"levels/lev1-sub2.TMX", MapFileName{"levels/lev1", 2, false}},
           Case{"a-b/LEV1-SUB3.tmj", MapFileName{"a-b/LEV1", 3, true}},
           Case{"LEV1-SUB1.json", MapFileName{"LEV1", 1, true}},
           Case{"LEV1-SUB4.tmx", std::nullopt},
           Case{"LEV1.tmx", std::nullopt},
           Case{"-MAIN.tmx", std::nullopt},
           Case{"levels/-MAIN.tmx", std::nullopt},
           Case{"LEV1-MAIN.tsx", std::nullopt},
           Case{"LEV1-MAIN", std::nullopt},
           Case{"lev1", std::nullopt},
           Case{"x.tmx/LEV1-MAIN", std::nullopt},
       }) {
    const std::optional<MapFileName> name = ParseMapFileName(c.argument);
    // Has to stop the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(name.has_value(), c.name.has_value()) << c.argument;
    if (!name) continue;
    EXPECT_EQ(name->level, c.name->level) << c.argument;
    EXPECT_EQ(name->area, c.name->area) << c.argument;
    EXPECT_EQ(name->json, c.name->json) << c.argument;
  }
}

}  // namespace
}  // namespace vell
