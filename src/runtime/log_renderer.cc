#include "runtime/log_renderer.h"

#include "runtime/cp437.h"

namespace vell {

void LogRenderer::LeavingRow(const Console& console, bool wrapping) {
  AppendRow(console.CurrentRow(), /*trim=*/!wrapping);
  line_open_ = wrapping;
  if (wrapping) return;
  out_.buffer() += '\n';
  out_.Send();
}

void LogRenderer::Flush(const Console&) { out_.Send(); }

void LogRenderer::Finish(const Console& console) {
  std::span<const Cell> row = console.CurrentRow();
  bool blank = true;
  for (const Cell& cell : row) blank = blank && cell.glyph == ' ';
  if (!blank || line_open_) {
    AppendRow(row, /*trim=*/true);
    out_.buffer() += '\n';
  }
  Flush(console);
}

void LogRenderer::AppendRow(std::span<const Cell> row, bool trim) {
  size_t end = row.size();
  if (trim) {
    while (end > 0 && row[end - 1].glyph == ' ') --end;
  }
  for (size_t i = 0; i < end; ++i) out_.buffer() += Cp437Glyph(row[i].glyph);
}

}  // namespace vell
