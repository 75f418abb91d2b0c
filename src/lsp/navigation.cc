/*
 * Answers go-to-definition and find-references from the outline of a map source. Both requests
 * turn the editor's position into a source point first. Definition then reads the grid cell there
 * and looks up the block it names, while references tries the point's line as a DEFCITY line
 * before it tries a grid cell. Places stay in source lines and bytes until LocationJson converts
 * them for the editor.
 */
#include "lsp/navigation.h"

#include "area/cell_kind.h"
#include "lsp/outline_lookup.h"
#include "lsp/protocol_places.h"

namespace vell::lsp {
namespace {

// The placed cell under `point`: a city or an entrance.
std::optional<MapCell> PlacedCellAt(const Document& document, const LevelOutline& outline,
                                    SourcePoint point) {
  const auto hit = GridCellAt(document, outline, point);
  // A character of several bytes covers several cells, so no single cell can be meant.
  if (!hit || hit->last_column != hit->first_column) return std::nullopt;
  const MapCell cell = outline.grids[hit->grid].CellAt(hit->row, hit->first_column);
  if (cell.kind != kCity && cell.kind != kEntrance) return std::nullopt;
  return cell;
}

SourcePlace DefcityLine(const LevelOutline::City& city) { return {city.line, 0, city.length}; }

}  // namespace

nlohmann::json DefinitionAt(Document& document, Position position, PositionEncoding encoding) {
  const LevelOutline& outline = document.Outline();
  const auto cell = PlacedCellAt(document, outline, PointAt(document, position, encoding));
  if (!cell) return nullptr;
  if (cell->kind == kCity) {
    const LevelOutline::City* city = outline.LastCity(cell->detail);
    if (!city) return nullptr;
    return LocationJson(document, DefcityLine(*city), encoding);
  }
  const GridBlock* grid = LastSubArea(outline, cell->detail);
  if (!grid) return nullptr;
  return LocationJson(document, {grid->line(), 0, grid->header.length}, encoding);
}

nlohmann::json ReferencesAt(Document& document, Position position, bool include_declaration,
                            PositionEncoding encoding) {
  const LevelOutline& outline = document.Outline();
  const SourcePoint point = PointAt(document, position, encoding);
  // Stays -1 when the point is on neither a DEFCITY line nor a city digit, which gives the null
  // answer below.
  int number = -1;
  const LevelOutline::City* city = CityOpenedAt(outline, point.line);
  if (city) {
    number = city->number;
  } else if (const auto cell = PlacedCellAt(document, outline, point);
             cell && cell->kind == kCity) {
    number = cell->detail;
    // May be null for a digit without a block: its placements are still listed, only the
    // declaration is left out.
    city = outline.LastCity(number);
  }
  if (number < 0) return nullptr;
  nlohmann::json locations = nlohmann::json::array();
  if (include_declaration && city)
    locations.push_back(LocationJson(document, DefcityLine(*city), encoding));
  for (const LevelOutline::Placement& placement : outline.placements) {
    if (placement.cell.kind != kCity || placement.cell.detail != number) continue;
    // Placement columns count from 1: column 7 becomes bytes 6 to 7, just the digit.
    locations.push_back(
        LocationJson(document, {placement.line, placement.column - 1, placement.column}, encoding));
  }
  return locations;
}

}  // namespace vell::lsp
