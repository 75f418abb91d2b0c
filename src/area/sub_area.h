#ifndef VELL_AREA_SUB_AREA_H_
#define VELL_AREA_SUB_AREA_H_

#include <cstdint>

#include "area/area_grid.h"
#include "area/area_observer.h"
#include "area/area_sink.h"
#include "runtime/console.h"
#include "runtime/map_source.h"
#include "text/recovery.h"

namespace vell {

// Converts the 100 grid lines after a "DEFSUBMAP n" line into `grid` and stores it as
// sub-area n in `sink`. Ends the run itself when the map source runs out or the grid
// cannot be stored. A grid that a check's `recovery` ends early is not stored.
void ConvertSubArea(MapSource& source, Console& console, int16_t sub_area_number, AreaGrid& grid,
                    AreaSink& sink, AreaObserver& observer, Recovery* recovery = nullptr);

}  // namespace vell

#endif  // VELL_AREA_SUB_AREA_H_
