#include "view/map_view.h"

#include "area/glyph_table.h"

namespace vell {
namespace {

void AppendGrid(std::string& out, const AreaGrid& grid, AreaKind kind) {
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column)
      out += GlyphForCell(grid.at(row, column), kind);
    out += "\r\n";
  }
}

}  // namespace

std::string LevelMapSource(const Level& level, const Selection& selection) {
  std::string out;
  for (const Level::Area& area : level.sub_areas) {
    if (!selection.ShowsArea(area.number)) continue;
    out += "DEFSUBMAP " + std::to_string(area.number) + "\r\n";
    AppendGrid(out, area.grid, AreaKind::kSubArea);
  }
  if (level.main_area && (selection.Everything() || selection.area == 0)) {
    out += "DEFMAP\r\n";
    AppendGrid(out, level.main_area->grid, AreaKind::kMainArea);
  } else {
    out += "HALT\r\n";
  }
  return out;
}

}  // namespace vell
