#ifndef VELL_AREA_MAIN_AREA_H_
#define VELL_AREA_MAIN_AREA_H_

#include "area/area_grid.h"
#include "runtime/base_name.h"
#include "runtime/console.h"
#include "runtime/map_source.h"

namespace vell {

// Converts the 100 grid lines after the "DEFMAP" line into `grid`, writes the main-area
// file afresh and shows the completion lines. Ends the run itself when the map source
// runs out or the file cannot be written.
void ConvertMainArea(MapSource& source, Console& console, const BaseName& base_name,
                     AreaGrid& grid);

}  // namespace vell

#endif  // VELL_AREA_MAIN_AREA_H_
