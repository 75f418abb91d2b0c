#ifndef VELL_AREA_SUB_AREA_H_
#define VELL_AREA_SUB_AREA_H_

#include <cstdint>

#include "area/area_grid.h"
#include "runtime/base_name.h"
#include "runtime/console.h"
#include "runtime/map_source.h"

namespace vell {

// Converts the 100 grid lines after a "DEFSUBMAP n" line into `grid` and stores it as
// record n - 1 of the sub-area file. Ends the run itself when the map source runs out or
// the file cannot be written.
void ConvertSubArea(MapSource& source, Console& console, const BaseName& base_name,
                    int16_t sub_area_number, AreaGrid& grid);

}  // namespace vell

#endif  // VELL_AREA_SUB_AREA_H_
