#ifndef VELL_VIEW_COLOR_LOG_RENDERER_H_
#define VELL_VIEW_COLOR_LOG_RENDERER_H_

#include <span>
#include <string>

#include "runtime/console.h"
#include "runtime/output_fd.h"

namespace vell {

// Shows the console as lines of UTF-8 text in ANSI colours (SGR sequences only: no cursor
// moves, no erasing), for colours asked for into a pipe or a file, as `less -R` and other
// readers of coloured text take them. Each screen line is written when the cursor leaves
// it, without its trailing blanks on the screen's background, and ends in the terminal's
// own colours. Rows joined by wrapping make one line.
class ColorLogRenderer : public Renderer {
 public:
  explicit ColorLogRenderer(int fd) : out_(fd) {}

  bool ShowsLiveLines() const override { return false; }
  void LeavingRow(const Console& console, bool wrapping) override;
  void Changed(const Console&) override {}
  void Bell() override {}
  void Flush(const Console&) override { out_.Send(); }
  void Finish(const Console& console) override;

 private:
  void AppendRow(std::span<const Cell> row, bool trim);
  void EndLine();

  OutputFd out_;
  Attr attr_;  // in force on the output: the screen's own colours at a line's start
  bool line_open_ = false;
};

}  // namespace vell

#endif  // VELL_VIEW_COLOR_LOG_RENDERER_H_
