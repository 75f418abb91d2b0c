#include "view/map_view.h"

#include "area/glyph_table.h"
#include "view/city_write_back.h"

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

MapSourceText LevelMapSource(const Level& level, const Selection& selection) {
  CitiesWrittenBack cities = WriteBackCities(level, selection);
  MapSourceText out{std::move(cities.text) + AreaMapSource(level, selection),
                    std::move(cities.problems)};
  // A compile writes every cell of a sub-area, so a last record of zero bytes is no
  // sub-area; the records before the last one written are zero bytes by themselves.
  const int last = level.sub_area_records;
  if (selection.Everything() && last > 0 && !level.FindArea(last)) {
    out.problems.push_back(level.name + ".SUB: sub-area " + std::to_string(last) +
                           " is zero bytes, which no map source gives; the sub-area file it "
                           "gives is shorter");
  }
  return out;
}

std::string AreaMapSource(const Level& level, const Selection& selection) {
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
