#ifndef VELL_VIEW_DIFF_VIEW_H_
#define VELL_VIEW_DIFF_VIEW_H_

#include <string>
#include <vector>

#include "view/level_diff.h"

namespace vell {

// The changes as text, one line each, in UTF-8, `stem` naming the files ("LEV1"):
//   LEV1.CTY: 9495 bytes -> 18990 bytes
//   City 3: added "Ashenvale"
//   City 1 ArmorStore item 2 Value1: 250 -> 300
//   City 1: only bytes no field shows differ
//   Sub-Area 2: removed
//   Main-Area 36,78: G grass (2, 0) -> M mountain (3, 0)
std::string DiffText(const std::vector<LevelChange>& changes, const std::string& stem);

// The same as one JSON document: {"Old": ..., "New": ..., "Same": ..., "Changes": [...]},
// each change an object with its "Change" ("FileAdded", "CityField", "Cell" ...) and the
// field names of the record layout.
std::string DiffJson(const std::vector<LevelChange>& changes, const std::string& stem,
                     const std::string& old_name, const std::string& new_name);

}  // namespace vell

#endif  // VELL_VIEW_DIFF_VIEW_H_
