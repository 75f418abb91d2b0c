#ifndef VELL_RUNTIME_CONSOLE_H_
#define VELL_RUNTIME_CONSOLE_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vell {

// The colour console: a screen of character cells with a current attribute and a cursor.
// This model is the one place that decides what the screen shows; a renderer shows it
// on a terminal, in a log, or nowhere (tests read the model itself).

// Stands for the colours of the screen under the program, in force until the first
// colour call sets a colour of the 16 (or a background of the 8).
inline constexpr uint8_t kScreenColor = 0xFF;

// The 16 text colours; backgrounds are the first 8.
enum Color : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

struct Attr {
  uint8_t color = kScreenColor;       // 0 to 15, or kScreenColor
  uint8_t background = kScreenColor;  // 0 to 7, or kScreenColor
  bool blink = false;
  friend bool operator==(const Attr&, const Attr&) = default;
};

struct Cell {
  unsigned char glyph = ' ';  // a code page 437 byte
  Attr attr;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Console;

// Shows the model. The console calls it as the model changes; a renderer that cannot
// write its output throws FatalError (the I/O check of a console write).
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Whether live lines, such as a conversion's progress line, are worth drawing at all.
  virtual bool ShowsLiveLines() const = 0;
  // The cursor is about to leave its row, by a line feed or by wrapping after the last
  // column; the row holds what it will keep.
  virtual void LeavingRow(const Console& console, bool wrapping) = 0;
  // Cells or the cursor may have changed.
  virtual void Changed(const Console& console) = 0;
  virtual void Bell() = 0;
  // Shows everything the model holds now.
  virtual void Flush(const Console& console) = 0;
  // A block of the output is complete (the compile's, before it stores a record): what is
  // held for it is shown now. Nothing to do for a renderer that shows each line at once.
  virtual void BlockDone(const Console&) {}
  // The run is over: shows the rest and leaves the output as a shell expects it.
  virtual void Finish(const Console& console) = 0;
};

class Console {
 public:
  // A screen of `width` by `height` cells, blank in the screen's colours, with the
  // cursor at column 1 of row 1.
  Console(int width, int height, Renderer& renderer);

  int width() const { return width_; }
  int height() const { return height_; }
  int column() const { return column_; }
  int row() const { return row_; }
  const Attr& attr() const { return attr_; }
  bool ShowsLiveLines() const { return renderer_.ShowsLiveLines(); }

  // Text colour `color` mod 16, blinking when `color` is above 15; background kept.
  void TextColor(uint8_t color);
  // Background `color` mod 8; text colour and blink kept.
  void TextBackground(uint8_t color);
  // Background: the screen's own again, as before the first background call.
  void ScreenBackground() { attr_.background = kScreenColor; }
  // Moves the cursor to `column` of the current row; 0 or a column off the screen does
  // nothing.
  void GotoColumn(int column);
  // Blanks from the cursor to the right edge in the current attribute; the cursor stays.
  void ClearToEndOfLine();

  // Writes code page 437 bytes at the cursor: 13 goes to column 1, 10 down one row,
  // 8 one column left (not past column 1), 7 rings the bell; every other byte is drawn
  // as its glyph. After the last column the cursor wraps to the next row; going down
  // from the bottom row scrolls the screen up and blanks the new row in the current
  // attribute. A pending Ctrl-C request turns the write into a BreakStop.
  void Write(std::string_view text);
  // Writes `number` in decimal, with "-" before a negative one, without padding.
  void WriteNumber(int64_t number);
  // Writes `text`, then ends the line: CR, then LF.
  void WriteLine(std::string_view text = {});

  void Flush() { renderer_.Flush(*this); }
  void BlockDone() { renderer_.BlockDone(*this); }
  void Finish() { renderer_.Finish(*this); }
  // After this, a Ctrl-C request no longer stops a write: the run is already stopping.
  void IgnoreCtrlBreak() { checks_break_ = false; }

  // Cell at `column` and `row`, both from 1.
  const Cell& At(int column, int row) const;
  std::span<const Cell> Row(int row) const;
  std::span<const Cell> CurrentRow() const { return Row(row_); }

 private:
  Cell* RowCells(int row);
  void Put(unsigned char byte);
  void LineFeed(bool wrapping);

  int width_;
  int height_;
  Renderer& renderer_;
  std::vector<Cell> cells_;  // rows in a ring: screen row 1 starts at physical row top_
  int top_ = 0;
  int column_ = 1;
  int row_ = 1;
  Attr attr_;
  bool checks_break_ = true;
};

}  // namespace vell

#endif  // VELL_RUNTIME_CONSOLE_H_
