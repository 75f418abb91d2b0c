/*
 * Runs a console whose renderer draws nothing, and turns its rows of code page 437 cells into
 * UTF-8 text.
 */
#include "runtime/virtual_screen.h"

#include "runtime/cp437.h"

namespace vell {

// renderer_ is declared before console_, so it is already constructed when passed here.
VirtualScreen::VirtualScreen(int width, int height) : console_(width, height, renderer_) {}

std::string VirtualScreen::RowText(int row) const {
  std::span<const Cell> cells = console_.Row(row);
  size_t end = cells.size();
  while (end > 0 && cells[end - 1].glyph == ' ') --end;
  std::string text;
  for (size_t i = 0; i < end; ++i) text += Cp437Glyph(cells[i].glyph);
  return text;
}

std::string VirtualScreen::Text() const {
  std::string text;
  for (int row = 1; row <= console_.height(); ++row) {
    text += RowText(row);
    text += '\n';
  }
  return text;
}

}  // namespace vell
