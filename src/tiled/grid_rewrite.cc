#include "tiled/grid_rewrite.h"

#include <algorithm>

#include "area/glyph_table.h"

namespace vell {

std::vector<RowChange> ChangedRows(std::string_view source, const GridBlock& block,
                                   const TileGrid& tiles) {
  std::vector<RowChange> changes;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const SourceLine& line = block.rows[static_cast<size_t>(row - 1)];
    bool changed = false;
    for (int column = 1; column <= AreaGrid::kColumns && !changed; ++column) {
      const MapCell wanted =
          LookUpGlyph(static_cast<unsigned char>(tiles.at(row, column)), block.kind).cell;
      changed = block.CellAt(row, column) != wanted;
    }
    if (!changed) continue;

    RowChange change{row, line, {}};
    const std::string_view old_line =
        source.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const char glyph = tiles.at(row, column);
      const MapCell wanted = LookUpGlyph(static_cast<unsigned char>(glyph), block.kind).cell;
      const bool keep = column <= line.length && block.CellAt(row, column) == wanted;
      change.new_line += keep ? old_line[static_cast<size_t>(column - 1)] : glyph;
    }
    if (old_line.size() > static_cast<size_t>(AreaGrid::kColumns))
      change.new_line += old_line.substr(static_cast<size_t>(AreaGrid::kColumns));
    changes.push_back(std::move(change));
  }
  return changes;
}

std::string ApplyRowChanges(std::string_view source, std::vector<RowChange> changes) {
  std::sort(changes.begin(), changes.end(),
            [](const RowChange& a, const RowChange& b) { return a.line.start < b.line.start; });
  std::string result;
  result.reserve(source.size() + changes.size() * AreaGrid::kColumns);
  size_t at = 0;
  for (const RowChange& change : changes) {
    result.append(source.substr(at, static_cast<size_t>(change.line.start) - at));
    result += change.new_line;
    at = static_cast<size_t>(change.line.start + change.line.length);
  }
  result.append(source.substr(at));
  return result;
}

}  // namespace vell
