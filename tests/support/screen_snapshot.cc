/*
 * Turns a console model into a snapshot of what is visible, and renders and compares such
 * snapshots for tests. SnapshotOf stores the cells row by row, the order At relies on to find
 * them; RowText and Text make readable text of them, and Difference uses RowText to show the rows
 * around a mismatch.
 */
#include "support/screen_snapshot.h"

#include <sstream>

#include "runtime/cp437.h"

namespace vell::test {

std::string ScreenSnapshot::RowText(int row) const {
  std::string text;
  // The length up to the last glyph that is not a blank, in bytes rather than columns: for "■ a"
  // and two blanks it is 5, as "■" takes three bytes in UTF-8.
  size_t kept = 0;
  for (int column = 1; column <= width; ++column) {
    text += At(column, row).glyph;
    if (At(column, row).glyph != " ") kept = text.size();
  }
  text.resize(kept);
  return text;
}

std::string ScreenSnapshot::Text() const {
  std::string text;
  size_t kept = 0;
  for (int row = 1; row <= height; ++row) {
    text += RowText(row);
    text += '\n';
    // Only trailing empty rows go: rows "A", "", "B", "" give "A\n\nB\n", with the empty row in
    // the middle kept.
    if (!RowText(row).empty()) kept = text.size();
  }
  text.resize(kept);
  return text;
}

ScreenSnapshot SnapshotOf(const Console& console) {
  ScreenSnapshot snapshot;
  snapshot.width = console.width();
  snapshot.height = console.height();
  snapshot.cursor_column = console.column();
  snapshot.cursor_row = console.row();
  for (int row = 1; row <= console.height(); ++row) {
    for (const Cell& cell : console.Row(row)) {
      SeenCell seen;
      seen.glyph = std::string(Cp437Glyph(cell.glyph));
      // The console's marker for the screen's own colour becomes -1, the value a SeenCell uses for
      // the default.
      seen.color = cell.attr.color == kScreenColor ? -1 : cell.attr.color;
      seen.background = cell.attr.background == kScreenColor ? -1 : cell.attr.background;
      seen.blink = cell.attr.blink;
      snapshot.cells.push_back(seen);
    }
  }
  return snapshot;
}

std::string Difference(const ScreenSnapshot& expected, const ScreenSnapshot& actual) {
  std::ostringstream out;
  // Sizes are compared first because the loops below index both snapshots by the expected size.
  if (expected.width != actual.width || expected.height != actual.height) {
    out << "size " << expected.width << "x" << expected.height << " vs " << actual.width << "x"
        << actual.height;
    return out.str();
  }
  for (int row = 1; row <= expected.height; ++row) {
    for (int column = 1; column <= expected.width; ++column) {
      const SeenCell& e = expected.At(column, row);
      const SeenCell& a = actual.At(column, row);
      // Two blanks with colours 7 and 4 on the same background are the same; a blank against a
      // letter is compared in full and differs by its glyph.
      bool blank = e.glyph == " " && a.glyph == " ";
      bool same = blank ? e.background == a.background
                        : e.glyph == a.glyph && e.color == a.color &&
                              e.background == a.background && e.blink == a.blink;
      if (!same) {
        out << "cell (" << column << "," << row << "): expected '" << e.glyph << "' colour "
            << e.color << " on " << e.background << (e.blink ? " blink" : "") << ", got '"
            << a.glyph << "' colour " << a.color << " on " << a.background
            << (a.blink ? " blink" : "") << "\nexpected row: " << expected.RowText(row)
            << "\nactual row:   " << actual.RowText(row);
        return out.str();
      }
    }
  }
  // Reached only when all cells agree, so a cursor difference is never reported in place of a
  // cell's.
  if (expected.cursor_column != actual.cursor_column || expected.cursor_row != actual.cursor_row) {
    out << "cursor (" << expected.cursor_column << "," << expected.cursor_row << ") vs ("
        << actual.cursor_column << "," << actual.cursor_row << ")";
  }
  return out.str();
}

}  // namespace vell::test
