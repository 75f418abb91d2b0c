#ifndef VELL_AREA_AREA_CONVERSION_H_
#define VELL_AREA_AREA_CONVERSION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "area/area_grid.h"
#include "area/area_observer.h"
#include "area/glyph_table.h"
#include "runtime/console.h"
#include "runtime/map_source.h"
#include "text/recovery.h"

namespace vell {

// What tells one area's conversion from the other's.
struct AreaStyle {
  AreaKind kind;
  // The progress line's caption; the map-source line number follows it.
  std::string_view caption;
  // The message of the end-of-file stop, for the line number of the missing line.
  std::string (*end_of_file_message)(int64_t line_number);
};

// Converts the next 100 lines of the map source into `grid`, one cell for each of the
// first 100 characters of a line; columns past a line's end are the default cell. While
// it converts, a live console shows the progress line. When the map source has no line
// left for a row, or a read fails, the run stops with the style's end-of-file message.
// `observer` is told of every row converted. With a `recovery` (a check's reading), a
// DEFCITY, DEFSUBMAP, DEFMAP or HALT line before the 100th row ends the grid early: it is
// left in `recovery` for the reading to read as a command.
void ConvertArea(MapSource& source, Console& console, AreaGrid& grid, const AreaStyle& style,
                 AreaObserver& observer, Recovery* recovery = nullptr);

}  // namespace vell

#endif  // VELL_AREA_AREA_CONVERSION_H_
