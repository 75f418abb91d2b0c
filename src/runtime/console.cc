/*
 * Keeps the screen as a ring of rows and tells the renderer of changes. Write feeds its bytes to
 * Put, which draws or moves the cursor and calls LineFeed to go down; Changed follows once the
 * whole text is in. Rows are found through top_, so scrolling moves no cells.
 */
#include "runtime/console.h"

#include <algorithm>
#include <charconv>

#include "runtime/ctrl_break.h"

namespace vell {

Console::Console(int width, int height, Renderer& renderer)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      renderer_(renderer),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

void Console::TextColor(uint8_t color) {
  attr_.color = color % 16;
  attr_.blink = color > 15;
}

void Console::TextBackground(uint8_t color) { attr_.background = color % 8; }

void Console::GotoColumn(int column) {
  if (column < 1 || column > width_) return;
  column_ = column;
  renderer_.Changed(*this);
}

void Console::ClearToEndOfLine() {
  Cell* row = RowCells(row_);
  std::fill(row + column_ - 1, row + width_, Cell{' ', attr_});
  renderer_.Changed(*this);
}

void Console::Write(std::string_view text) {
  if (checks_break_) ThrowIfCtrlBreak();
  for (unsigned char byte : text) Put(byte);
  renderer_.Changed(*this);
}

void Console::WriteNumber(int64_t number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  Write(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

const Cell& Console::At(int column, int row) const {
  return Row(row)[static_cast<size_t>(column - 1)];
}

std::span<const Cell> Console::Row(int row) const {
  // With height_ 25 and top_ 3, row 1 is physical row 3 and row 25 is (3 + 24) % 25 = 2.
  size_t physical = static_cast<size_t>((top_ + row - 1) % height_);
  return {cells_.data() + physical * static_cast<size_t>(width_), static_cast<size_t>(width_)};
}

Cell* Console::RowCells(int row) {
  size_t physical = static_cast<size_t>((top_ + row - 1) % height_);
  return cells_.data() + physical * static_cast<size_t>(width_);
}

void Console::Put(unsigned char byte) {
  switch (byte) {
    case 13:
      column_ = 1;
      return;
    case 10:
      LineFeed(false);
      return;
    case 8:
      if (column_ > 1) --column_;
      return;
    case 7:
      renderer_.Bell();
      return;
    default:
      break;
  }
  RowCells(row_)[column_ - 1] = Cell{byte, attr_};
  if (column_ < width_) {
    ++column_;
  } else {
    // The wrap comes as the last column is filled, not at the next glyph, so a full row followed
    // by CR LF goes down twice.
    column_ = 1;
    LineFeed(true);
  }
}

void Console::LineFeed(bool wrapping) {
  // Told before row_ or top_ changes, while CurrentRow is still the row being left.
  renderer_.LeavingRow(*this, wrapping);
  if (row_ < height_) {
    ++row_;
    return;
  }
  // The old top row becomes the bottom one, so it is blanked after top_ moves; row_ stays at
  // height_.
  top_ = (top_ + 1) % height_;
  Cell* bottom = RowCells(height_);
  std::fill(bottom, bottom + width_, Cell{' ', attr_});
}

}  // namespace vell
