#ifndef VELL_AREA_AREA_NAMES_H_
#define VELL_AREA_AREA_NAMES_H_

#include <string>

#include "area/glyph_table.h"

namespace vell {

// An area is numbered 0 for the main area and 1 to 3 for the sub-areas.
inline AreaKind KindOfArea(int area) {
  return area == 0 ? AreaKind::kMainArea : AreaKind::kSubArea;
}

// The area as the compile announces it: "Main-Area", "Sub-Area 2".
std::string AreaTitle(int area);

// The line that opens the area's grid block: "DEFMAP", "DEFSUBMAP 2".
std::string AreaBlockHeader(int area);

// The area in a sentence: "the main area", "sub-area 2".
std::string AreaInProse(int area);

}  // namespace vell

#endif  // VELL_AREA_AREA_NAMES_H_
