/*
 * Runs the shared area conversion with the sub-area wording, then passes the grid to the sink
 * under its number. Nothing is returned: the sink receives the console so that it can report a
 * failed store and end the run itself.
 */
#include "area/sub_area.h"

#include <string>

#include "area/area_conversion.h"

namespace vell {
namespace {

std::string EndOfFileMessage(int64_t line_number) {
  return "\xFE Unexpected EOF (line " + std::to_string(line_number) +
         "): I need 100 lines x 100 colums";
}

constexpr AreaStyle kSubAreaStyle{AreaKind::kSubArea,
                                  "\xFE Converting:     (X:   )  (Y:   )  SUB-AREA \xFE Line ",
                                  EndOfFileMessage};

}  // namespace

void ConvertSubArea(MapSource& source, Console& console, int16_t sub_area_number, AreaGrid& grid,
                    AreaSink& sink, AreaObserver& observer, Recovery* recovery) {
  ConvertArea(source, console, grid, kSubAreaStyle, observer, recovery);
  if (recovery && recovery->ended_early) return;
  sink.StoreSubArea(grid, sub_area_number, console);
}

}  // namespace vell
