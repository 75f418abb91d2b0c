#ifndef VELL_CHECK_GRID_ROW_CHECK_H_
#define VELL_CHECK_GRID_ROW_CHECK_H_

#include <span>
#include <string_view>
#include <vector>

#include "area/area_grid.h"
#include "area/glyph_table.h"
#include "check/problem.h"
#include "runtime/map_source.h"

namespace vell {

// The problems of grid row `row` of an area of `kind`, the line `line` whose text as read
// is `text`, which gave `cells`: its bytes (tabs, control bytes, UTF-8 characters, glyphs
// that give grass against the designer's probable intent) and its length, each with its
// fix where the intended edit is certain. The fixes of a row go together: where UTF-8
// characters become one glyph each, the row is then filled or cut to 100 columns, and
// where that would pull bytes that were past column 100 into the grid unchecked, neither
// the characters nor the row's length have a fix.
std::vector<Problem> GridRowProblems(const SourceLine& line, std::string_view text, AreaKind kind,
                                     int row, std::span<const MapCell> cells);

}  // namespace vell

#endif  // VELL_CHECK_GRID_ROW_CHECK_H_
