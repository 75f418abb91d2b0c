#ifndef VELL_AREA_MAIN_AREA_H_
#define VELL_AREA_MAIN_AREA_H_

#include "area/area_grid.h"
#include "area/area_observer.h"
#include "area/area_sink.h"
#include "runtime/console.h"
#include "runtime/map_source.h"
#include "text/recovery.h"

namespace vell {

// Converts the 100 grid lines after the "DEFMAP" line into `grid`, stores it as the main
// area in `sink` and shows the completion lines, which name the sink's main-area file. Ends the
// run itself when the map source runs out or the grid cannot be stored. A grid that a check's
// `recovery` ends early is neither stored nor completed.
void ConvertMainArea(MapSource& source, Console& console, AreaGrid& grid, AreaSink& sink,
                     AreaObserver& observer, Recovery* recovery = nullptr);

}  // namespace vell

#endif  // VELL_AREA_MAIN_AREA_H_
