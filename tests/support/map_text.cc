/*
 * Builds level grids as text and picks cells out of grid records.
 */
#include "support/map_text.h"

namespace vell::test {

std::string Grid(const std::vector<std::string>& rows, char fill) {
  std::string text;
  for (size_t row = 0; row < 100; ++row) {
    text += row < rows.size() ? rows[row] : std::string(100, fill);
    text += "\r\n";
  }
  return text;
}

std::string GridWith(int row, int column, char glyph, char fill) {
  std::vector<std::string> rows(100, std::string(100, fill));
  // Both numbers count from 1 and must not pass 100.
  rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = glyph;
  return Grid(rows, fill);
}

std::string CellBytes(const std::string& record, int row, int column) {
  // A row takes 200 bytes: row 2, column 3 starts at 200 + 4 = 204.
  return record.substr(static_cast<size_t>((row - 1) * 200 + (column - 1) * 2), 2);
}

std::string Cell(int kind, int detail) {
  return std::string{static_cast<char>(kind), static_cast<char>(detail)};
}

}  // namespace vell::test
