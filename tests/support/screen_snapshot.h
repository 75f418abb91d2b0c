#ifndef VELL_TESTS_SUPPORT_SCREEN_SNAPSHOT_H_
#define VELL_TESTS_SUPPORT_SCREEN_SNAPSHOT_H_

#include <string>
#include <vector>

#include "runtime/console.h"

namespace vell::test {

// What a person sees on one cell: the glyph in UTF-8 and its colours. A colour of -1 is
// the terminal's own (default) colour.
struct SeenCell {
  std::string glyph = " ";
  int color = -1;
  int background = -1;
  bool blink = false;
};

// A whole screen as a person sees it, taken from the console model or from a terminal
// emulator, so the two can be compared.
struct ScreenSnapshot {
  int width = 0;
  int height = 0;
  int cursor_column = 1;  // from 1
  int cursor_row = 1;
  std::vector<SeenCell> cells;

  const SeenCell& At(int column, int row) const {
    return cells[static_cast<size_t>((row - 1) * width + (column - 1))];
  }
  // The glyphs of `row` without trailing blanks.
  std::string RowText(int row) const;
  // Every row's text followed by a line feed, trailing empty rows left out.
  std::string Text() const;
};

ScreenSnapshot SnapshotOf(const Console& console);

// Empty when both screens look the same (blanks compare by background only, since
// their colour and blink cannot be seen); otherwise a description of the first
// difference.
std::string Difference(const ScreenSnapshot& expected, const ScreenSnapshot& actual);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_SCREEN_SNAPSHOT_H_
