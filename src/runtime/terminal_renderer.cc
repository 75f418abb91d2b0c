#include "runtime/terminal_renderer.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <charconv>

#include "runtime/ansi_color.h"
#include "runtime/cp437.h"

namespace vell {
namespace {

// Never produced by the model: marks a cell whose terminal content is unknown.
constexpr Cell kUnknownCell{0, Attr{0xFE, 0xFE, false}};

void AppendNumber(std::string& out, int number) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

}  // namespace

// The start row counts as showing the model's blank screen, so that nothing the model
// leaves blank there is erased.
TerminalRenderer::TerminalRenderer(int fd, int width, bool colors)
    : out_(fd),
      width_(std::max(width, 1)),
      shown_(static_cast<size_t>(width_), Cell{}),
      colors_(colors) {}

void TerminalRenderer::LeavingRow(const Console& console, bool /*wrapping*/) {
  terminal_column_ = -1;
  DrawRow(console.CurrentRow());
  // CR also ends the pending wrap after a glyph in the last column.
  out_.buffer() += terminal_column_ == 0 ? "\n" : "\r\n";
  terminal_column_ = 0;
  ForgetRow();
  Send();
}

void TerminalRenderer::Changed(const Console& console) {
  changed_ = true;
  if (timer_.Due()) Flush(console);
}

void TerminalRenderer::Bell() {
  out_.buffer() += '\a';
  changed_ = true;
}

void TerminalRenderer::Flush(const Console& console) {
  if (changed_) Draw(console);
}

// Every drawing starts with an absolute move: keys the user types and the "^C" of
// Ctrl-C are echoed by the terminal itself and move its cursor.
void TerminalRenderer::Draw(const Console& console) {
  terminal_column_ = -1;
  DrawRow(console.CurrentRow());
  MoveTo(console.column() - 1);
  Send();
}

void TerminalRenderer::Finish(const Console& console) {
  Draw(console);
  if (colors_) out_.buffer() += "\x1b[0m";
  terminal_attr_known_ = false;
  Send();
}

// The new row's content on the terminal is unknown (an earlier program's output, or a
// blank in whatever colour the terminal scrolled in), so its first drawing is complete.
void TerminalRenderer::ForgetRow() { std::fill(shown_.begin(), shown_.end(), kUnknownCell); }

void TerminalRenderer::DrawRow(std::span<const Cell> row) {
  const int width = std::min(width_, static_cast<int>(row.size()));
  // A uniform run of blanks at the end of the row is drawn as one erase to the right edge.
  int tail = width;
  if (row[width - 1].glyph == ' ') {
    tail = width - 1;
    while (tail > 0 && row[tail - 1] == row[width - 1]) --tail;
  }
  for (int c = 0; c < tail; ++c) {
    if (row[c] == shown_[c]) continue;
    MoveTo(c);
    SetAttr(row[c].attr);
    out_.buffer() += Cp437Glyph(row[c].glyph);
    shown_[c] = row[c];
    ++terminal_column_;
  }
  if (tail < width && !std::equal(row.begin() + tail, row.begin() + width, shown_.begin() + tail)) {
    MoveTo(tail);
    SetAttr(row[tail].attr);
    out_.buffer() += "\x1b[K";
    std::fill(shown_.begin() + tail, shown_.begin() + width, row[tail]);
  }
}

void TerminalRenderer::MoveTo(int column) {
  if (column == terminal_column_) return;
  if (column == 0) {
    out_.buffer() += '\r';
  } else {
    out_.buffer() += "\x1b[";
    AppendNumber(out_.buffer(), column + 1);
    out_.buffer() += 'G';
  }
  terminal_column_ = column;
}

void TerminalRenderer::SetAttr(const Attr& attr) {
  if (!colors_ || (terminal_attr_known_ && attr == terminal_attr_)) return;
  std::string& out = out_.buffer();
  if (!terminal_attr_known_) {
    AppendSgr(out, attr);
  } else {
    out += "\x1b[";
    const char* separator = "";
    if (attr.color != terminal_attr_.color) {
      AppendColorParameter(out, attr.color);
      separator = ";";
    }
    if (attr.background != terminal_attr_.background) {
      out += separator;
      AppendBackgroundParameter(out, attr.background);
      separator = ";";
    }
    if (attr.blink != terminal_attr_.blink) {
      out += separator;
      out += attr.blink ? "5" : "25";
    }
    out += 'm';
  }
  terminal_attr_ = attr;
  terminal_attr_known_ = true;
}

void TerminalRenderer::Send() {
  timer_.Restart();
  changed_ = false;
  out_.Send();
}

int TerminalWidth(int fd) {
  winsize size = {};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

int TerminalHeight(int fd) {
  winsize size = {};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  return 25;
}

}  // namespace vell
