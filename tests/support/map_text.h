#ifndef VELL_TESTS_SUPPORT_MAP_TEXT_H_
#define VELL_TESTS_SUPPORT_MAP_TEXT_H_

#include <string>
#include <vector>

namespace vell::test {

// 100 grid lines of `fill`, each ended by CR LF, with `rows` (from row 1) in their place
// as given. Rows shorter or longer than 100 characters stay so.
std::string Grid(const std::vector<std::string>& rows = {}, char fill = 'G');

// A grid whose cell (row, column) holds `glyph` and every other cell `fill`.
std::string GridWith(int row, int column, char glyph, char fill = 'G');

// The two bytes of cell (row, column), both from 1, in a 20000-byte grid record.
std::string CellBytes(const std::string& record, int row, int column);

// Kind and Detail as a two-byte string.
std::string Cell(int kind, int detail);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_MAP_TEXT_H_
