/*
 * Turns a tile grid into text rows, picks out the rows that differ from the block's present ones,
 * and splices the new text into the map source by byte offset. The offsets come from the block's
 * own line records, so they fit only the source text that block was read from.
 */
#include "tiled/grid_rewrite.h"

#include <algorithm>

namespace vell {

GridRows RowsOfTiles(const TileGrid& tiles) {
  GridRows rows(AreaGrid::kRows, std::string(AreaGrid::kColumns, 'G'));
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column)
      rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = tiles.at(row, column);
  }
  return rows;
}

std::vector<RowChange> ChangedRows(const GridBlock& block, const GridRows& ours,
                                   const GridRows& rows) {
  std::vector<RowChange> changes;
  for (size_t i = 0; i < rows.size() && i < block.rows.size(); ++i) {
    // `ours` is indexed without a bound of its own, so it needs a row for each index reached here.
    if (rows[i] != ours[i]) changes.push_back({static_cast<int>(i) + 1, block.rows[i], rows[i]});
  }
  return changes;
}

std::string ApplyRowChanges(std::string_view source, std::vector<RowChange> changes) {
  // `at` below only moves forward, so the changes must run by start.
  std::sort(changes.begin(), changes.end(),
            [](const RowChange& a, const RowChange& b) { return a.line.start < b.line.start; });
  std::string result;
  result.reserve(source.size() + changes.size() * AreaGrid::kColumns);
  size_t at = 0;
  for (const RowChange& change : changes) {
    result.append(source.substr(at, static_cast<size_t>(change.line.start) - at));
    result += change.new_line;
    // With start 3 and length 2, copying resumes at byte 5.
    at = static_cast<size_t>(change.line.start + change.line.length);
  }
  result.append(source.substr(at));
  return result;
}

}  // namespace vell
