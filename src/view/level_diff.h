#ifndef VELL_VIEW_LEVEL_DIFF_H_
#define VELL_VIEW_LEVEL_DIFF_H_

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "area/area_grid.h"
#include "city/city_record.h"
#include "view/level.h"
#include "view/selection.h"

namespace vell {

// One difference between two versions of a level.
struct LevelChange {
  enum class Kind : uint8_t {
    kFileAdded,    // the city or sub-area `file` is there only in the new version
    kFileRemoved,  // only in the old one
    kFileLength,   // its length changed: `old_value` and `new_value` in bytes
    kCityAdded,    // city `number`, whose name is `new_value` (`old_value` when removed)
    kCityRemoved,
    kCityField,  // `field` of city `number`, of `store` and item `slot` where it has them
    kCityBytes,  // only bytes that no field shows differ: past the texts, a bar name
                 // without a bar
    kAreaAdded,  // area `number`: a sub-area, or the main area and its file
    kAreaRemoved,
    kCell,  // cell `row`, `column` of area `number` (0 the main area)
  };
  using Value = std::variant<std::string, int64_t, bool>;  // a text is code page 437

  LevelChange(Kind kind_of_change, LevelFile in_file) : kind(kind_of_change), file(in_file) {}

  Kind kind;
  LevelFile file;
  int number = 0;
  std::optional<StoreKind> store;
  int slot = 0;       // 1 to 9 for an item's field
  std::string field;  // "CityName", "HasStore", "StoreName", "ItemName", "Value1" ...
  Value old_value;
  Value new_value;
  int row = 0;
  int column = 0;
  MapCell old_cell;
  MapCell new_cell;
};

// What changed from `old_level` to `new_level`, in file order: the files, then city by
// city each field that differs (a bar name only where a city has a bar), then each area
// cell by cell, row by row. Nothing is listed exactly when the files are the same byte
// for byte. Only changes of the selected parts are listed, and the files' own changes
// only when everything is selected.
std::vector<LevelChange> DiffLevels(const Level& old_level, const Level& new_level,
                                    const Selection& selection);

}  // namespace vell

#endif  // VELL_VIEW_LEVEL_DIFF_H_
