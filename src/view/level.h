#ifndef VELL_VIEW_LEVEL_H_
#define VELL_VIEW_LEVEL_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area/area_grid.h"
#include "city/city_record.h"
#include "runtime/base_name.h"

namespace vell {

// A compiled level as its three files hold it, decoded with the same record layout and
// glyph table that the compiler writes them with.
struct Level {
  struct City {
    int number;
    CityRecord record;
  };
  struct Area {
    int number;  // 1 to 3 for a sub-area, 0 for the main area
    AreaGrid grid;
  };

  std::string name;  // the base name as messages show it, "LEV1" or "levels/LEV1"
  bool has_city_file = false;
  bool has_sub_area_file = false;
  std::vector<City> cities;     // the records that are not all zero bytes
  std::vector<Area> sub_areas;  // the records that are not all zero bytes
  std::optional<Area> main_area;
};

// Decodes the files' bytes (nullopt where a file does not exist) into `level`. Returns
// the empty text, or the first thing the compiler could not have written: a file of the
// wrong length, a city record's field out of range, a cell no glyph gives.
std::string DecodeLevel(std::optional<std::string_view> city_file,
                        std::optional<std::string_view> sub_area_file,
                        std::optional<std::string_view> main_area_file, Level& level);

// Names `level` after the base name, then reads and decodes its files, base name +
// ".CTY", ".SUB" and ".MOD"; a missing file is no error, an unreadable one is.
std::string ReadLevel(const BaseName& base_name, Level& level);

}  // namespace vell

#endif  // VELL_VIEW_LEVEL_H_
