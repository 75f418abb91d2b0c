/*
 * Writes console rows as text into the buffer of out_, adding an escape sequence only where a
 * visible colour changes. LeavingRow handles each row the cursor leaves, and Finish handles the
 * row it is still on at the end, then sends what is left. attr_ and line_open_ carry over between
 * calls, so wrapped rows continue one line in the colours already in force.
 */
#include "view/color_log_renderer.h"

#include "runtime/cp437.h"

namespace vell {
namespace {

// The console numbers its colours blue, green, red (1, 2, 4); ANSI numbers them red,
// green, blue.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 resets everything, so each sequence stands alone and kScreenColor needs no code.
// Colour 12, for example, gives 90 + kAnsiColor[4] = 91.
void AppendSgr(std::string& out, const Attr& attr) {
  out += "\x1b[0";
  if (attr.color != kScreenColor) {
    out += ';';
    out += std::to_string(attr.color < 8 ? 30 + kAnsiColor[attr.color]
                                         : 90 + kAnsiColor[attr.color - 8]);
  }
  if (attr.background != kScreenColor) {
    out += ';';
    out += std::to_string(40 + kAnsiColor[attr.background]);
  }
  if (attr.blink) out += ";5";
  out += 'm';
}

}  // namespace

void ColorLogRenderer::LeavingRow(const Console& console, bool wrapping) {
  // A row that wraps keeps its trailing blanks, since they fall in the middle of the joined line.
  AppendRow(console.CurrentRow(), /*trim=*/!wrapping);
  line_open_ = wrapping;
  if (wrapping) return;
  EndLine();
  if (out_.buffer().size() >= 8192) out_.Send();
}

void ColorLogRenderer::Finish(const Console& console) {
  std::span<const Cell> row = console.CurrentRow();
  bool blank = true;
  for (const Cell& cell : row) blank = blank && cell.glyph == ' ';
  if (!blank || line_open_) {
    AppendRow(row, /*trim=*/true);
    EndLine();
  }
  out_.Send();
}

void ColorLogRenderer::AppendRow(std::span<const Cell> row, bool trim) {
  size_t end = row.size();
  if (trim) {
    while (end > 0 && row[end - 1].glyph == ' ' && row[end - 1].attr.background == kScreenColor)
      --end;
  }
  std::string& out = out_.buffer();
  for (size_t i = 0; i < end; ++i) {
    // A blank's colour cannot be seen: only its background needs setting.
    const Attr& attr = row[i].attr;
    const bool seen = row[i].glyph != ' ' ? attr != attr_ : attr.background != attr_.background;
    if (seen) {
      AppendSgr(out, attr);
      attr_ = attr;
    }
    out += Cp437Glyph(row[i].glyph);
  }
}

void ColorLogRenderer::EndLine() {
  if (attr_ != Attr{}) {
    out_.buffer() += "\x1b[0m";
    attr_ = Attr{};
  }
  out_.buffer() += '\n';
}

}  // namespace vell
