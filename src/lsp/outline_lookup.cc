/*
 * Looks things up in a document's outline, by source point, by line or by number, and makes the
 * labels for grids and stores. The lookups return pointers into the outline they are given, or an
 * index into its grids, so a result is good only as long as that outline stays unchanged.
 */
#include "lsp/outline_lookup.h"

#include <algorithm>
#include <string>

#include "area/area_grid.h"

namespace vell::lsp {

std::optional<GridCellHit> GridCellAt(const Document& document, const LevelOutline& outline,
                                      SourcePoint point) {
  const auto row = outline.GridRowAt(point.line);
  if (!row) return std::nullopt;
  // Source lines count from 1, the document's lines from 0.
  const std::string_view line = document.Line(point.line - 1);
  const int64_t columns = std::min<int64_t>(static_cast<int64_t>(line.size()), AreaGrid::kColumns);
  if (point.byte < 0 || point.byte >= columns) return std::nullopt;
  // The character's bytes, as the editor shows them: whole UTF-8 sequences.
  const int64_t begin = ColumnOfByte(line, point.byte, PositionEncoding::kUtf8);
  // Takes in the whole character, and at least one byte. A two-byte character at bytes 4 and 5
  // gives begin 4 and after 6, so columns 5 to 6.
  const int64_t after = std::max(
      ColumnOfByte(line, point.byte + 1, PositionEncoding::kUtf8, /*after=*/true), begin + 1);
  // The last column is clamped to the grid but the place is not: a two-byte character at bytes 99
  // and 100 hits column 100 alone, and its place still covers both bytes.
  return GridCellHit{row->first, row->second, static_cast<int>(begin + 1),
                     static_cast<int>(std::min<int64_t>(after, AreaGrid::kColumns)),
                     SourcePlace{point.line, begin, after}};
}

const LevelOutline::Word* WordAt(const LevelOutline& outline, SourcePoint point) {
  const auto& words = outline.words;
  // The binary search relies on the words being ordered by line; within the line they are tried
  // one by one.
  auto at = std::lower_bound(
      words.begin(), words.end(), point.line,
      [](const LevelOutline::Word& word, int64_t line) { return word.line < line; });
  for (; at != words.end() && at->line == point.line; ++at) {
    if (point.byte >= at->begin && point.byte < at->end) return &*at;
  }
  return nullptr;
}

const GridBlock* LastSubArea(const LevelOutline& outline, int number) {
  // Runs from the back so that the last of several grids with one number wins; testing before the
  // decrement keeps the unsigned index from wrapping.
  for (size_t i = outline.grids.size(); i-- > 0;) {
    const GridBlock& grid = outline.grids[i];
    if (grid.kind == AreaKind::kSubArea && grid.number == number) return &grid;
  }
  return nullptr;
}

const LevelOutline::City* CityOpenedAt(const LevelOutline& outline, int64_t line) {
  for (const LevelOutline::City& city : outline.cities) {
    if (city.line == line) return &city;
  }
  return nullptr;
}

std::string AreaLabel(const GridBlock& grid) {
  return grid.kind == AreaKind::kMainArea ? std::string("Main area")
                                          : "Sub-area " + std::to_string(grid.number);
}

std::string StoreLabel(StoreKind store) {
  std::string label = std::string(StoreNoun(store)) + " store";
  // Shifts 'e' to 'E', which is right only for a noun that starts with a lowercase ASCII letter.
  label[0] = static_cast<char>(label[0] - 'a' + 'A');
  return label;
}

}  // namespace vell::lsp
