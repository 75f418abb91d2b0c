#ifndef VELL_TILED_MAP_NAMES_H_
#define VELL_TILED_MAP_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

#include "area/area_names.h"

namespace vell {

// Areas are numbered as the files number them: 0 the main area, 1 to 3 the sub-areas.

// What a level's Tiled map of an area is called after the base name: LEV1-MAIN.tmx,
// LEV1-SUB1.tmx ... this gives "-MAIN", "-SUB1" ...
std::string AreaSuffix(int area);

// A Tiled map named on the command line: "levels/lev1-sub2.tmx" is sub-area 2 of the level
// "levels/lev1" (suffix and extension in any case). Nothing for any other name.
struct MapFileName {
  std::string level;
  int area = 0;
  bool json = false;  // .tmj or .json rather than .tmx
};
std::optional<MapFileName> ParseMapFileName(std::string_view argument);

}  // namespace vell

#endif  // VELL_TILED_MAP_NAMES_H_
