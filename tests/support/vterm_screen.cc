/*
 * Runs terminal output through the libvterm emulator and reads back what it shows. The constructor
 * prepares a screen of the given size, Feed hands bytes to the emulator, which keeps its state
 * from one call to the next, and Snapshot copies the cells row by row. On the way out AppendUtf8
 * turns code points into text, and ColorIndex turns libvterm's colours into numbers.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

namespace vell::test {
namespace {

void AppendUtf8(std::string& out, uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// The console colour of an ANSI colour number: ANSI counts red, green, blue (1, 2, 4),
// the console blue, green, red.
int ConsoleColor(int ansi) {
  // Colours 8 to 15 repeat the first eight with 8 added: ANSI 9, bright red, gives 8 + 4 = 12.
  constexpr int kConsoleColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi < 8 ? kConsoleColor[ansi] : ansi < 16 ? 8 + kConsoleColor[ansi - 8] : 1000 + ansi;
}

// Gives -1 for the default colour, 0 to 15 for a console colour and 1000 or more for the rest. The
// default is a flag beside the colour's value, so it must be tested first.
int ColorIndex(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&color)) return ConsoleColor(color.indexed.idx);
  return 1000 + color.rgb.red * 65536 + color.rgb.green * 256 + color.rgb.blue;  // never ours
}

}  // namespace

VtermScreen::VtermScreen(int width, int height)
    : vterm_(vterm_new(height, width)), width_(width), height_(height) {
  vterm_set_utf8(vterm_, 1);
  VTermScreen* screen = vterm_obtain_screen(vterm_);
  // libvterm wants its screen reset before use; 1 asks for a hard reset.
  vterm_screen_reset(screen, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vterm_); }

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

ScreenSnapshot VtermScreen::Snapshot() const {
  VTermScreen* screen = vterm_obtain_screen(vterm_);
  ScreenSnapshot snapshot;
  snapshot.width = width_;
  snapshot.height = height_;
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
  // libvterm counts from 0, the snapshot from 1.
  snapshot.cursor_column = cursor.col + 1;
  snapshot.cursor_row = cursor.row + 1;
  for (int row = 0; row < height_; ++row) {
    for (int column = 0; column < width_; ++column) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      SeenCell seen;
      seen.glyph.clear();
      if (cell.chars[0] == 0) {
        seen.glyph = " ";
      } else {
        // Combining marks share the cell of their base character; a 0 ends the list unless it is
        // full.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
          AppendUtf8(seen.glyph, cell.chars[i]);
        }
      }
      seen.color = ColorIndex(cell.fg, true);
      seen.background = ColorIndex(cell.bg, false);
      seen.blink = cell.attrs.blink;
      snapshot.cells.push_back(seen);
    }
  }
  return snapshot;
}

}  // namespace vell::test
