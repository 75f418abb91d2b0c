/*
 * Turns console rows into log text in a buffer and sends it on. Each row left is appended, and the
 * line is ended unless the row wrapped. Finish adds what the last row still holds. `attr_` carries
 * the colours in force from one cell and row to the next.
 */
#include "runtime/log_renderer.h"

#include "runtime/ansi_color.h"
#include "runtime/cp437.h"

namespace vell {
namespace {

constexpr size_t kMostHeld = 64 * 1024;

}  // namespace

void LogRenderer::LeavingRow(const Console& console, bool wrapping) {
  // A wrapped row goes on in the next one, so its trailing blanks lie inside the log line and must
  // stay.
  AppendRow(console.CurrentRow(), /*trim=*/!wrapping);
  line_open_ = wrapping;
  if (wrapping) return;
  EndLine();
  if (lines_ == LogLines::kSentAtOnce || out_.buffer().size() >= kMostHeld) out_.Send();
}

void LogRenderer::Flush(const Console&) { out_.Send(); }

void LogRenderer::Finish(const Console& console) {
  std::span<const Cell> row = console.CurrentRow();
  bool blank = true;
  for (const Cell& cell : row) blank = blank && cell.glyph == ' ';
  // After a wrap the log line still lacks its line end, even if the current row is blank.
  if (!blank || line_open_) {
    AppendRow(row, /*trim=*/true);
    EndLine();
  }
  Flush(console);
}

void LogRenderer::AppendRow(std::span<const Cell> row, bool trim) {
  // A blank on a background of its own shows, in colour.
  const auto invisible = [this](const Cell& cell) {
    return cell.glyph == ' ' && (!colors_ || cell.attr.background == kScreenColor);
  };
  size_t end = row.size();
  if (trim) {
    while (end > 0 && invisible(row[end - 1])) --end;
  }
  std::string& out = out_.buffer();
  for (size_t i = 0; i < end; ++i) {
    const Attr& attr = row[i].attr;
    // A blank's colour cannot be seen: only its background needs setting.
    if (colors_ && (row[i].glyph != ' ' ? attr != attr_ : attr.background != attr_.background)) {
      AppendSgr(out, attr);
      // Remembering what was sent lets a run of equal cells share one sequence.
      attr_ = attr;
    }
    out += Cp437Glyph(row[i].glyph);
  }
}

void LogRenderer::EndLine() {
  // Without colours `attr_` never changes, so a plain log gets no reset.
  if (attr_ != Attr{}) {
    out_.buffer() += "\x1b[0m";
    attr_ = Attr{};
  }
  out_.buffer() += '\n';
}

}  // namespace vell
