#ifndef VELL_RUNTIME_LOG_RENDERER_H_
#define VELL_RUNTIME_LOG_RENDERER_H_

#include "runtime/console.h"
#include "runtime/output_fd.h"

namespace vell {

// Shows the console as a plain UTF-8 log, for output that is not a terminal: each screen
// line as it stands when the cursor leaves it, without trailing blanks, colours or escape
// sequences, written as soon as it is complete (a reader of the log sees it at once, and a
// failing output stops the run at that line). Rows joined by wrapping make one log line.
// Live lines are not drawn at all.
class LogRenderer : public Renderer {
 public:
  explicit LogRenderer(int fd) : out_(fd) {}

  bool ShowsLiveLines() const override { return false; }
  void LeavingRow(const Console& console, bool wrapping) override;
  void Changed(const Console&) override {}
  void Bell() override {}
  void Flush(const Console& console) override;
  // Ends the log with the unfinished last line, if it shows anything.
  void Finish(const Console& console) override;

 private:
  void AppendRow(std::span<const Cell> row, bool trim);

  OutputFd out_;
  bool line_open_ = false;  // the log's last line goes on in the current row
};

}  // namespace vell

#endif  // VELL_RUNTIME_LOG_RENDERER_H_
