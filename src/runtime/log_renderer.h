#ifndef VELL_RUNTIME_LOG_RENDERER_H_
#define VELL_RUNTIME_LOG_RENDERER_H_

#include <cstdint>

#include "runtime/console.h"
#include "runtime/output_fd.h"

namespace vell {

// When the lines of a log are written.
enum class LogLines : uint8_t {
  // Each as soon as it is complete: a reader of the log sees it at once, and a failing output
  // stops the run at that line.
  kSentAtOnce,
  // Held until a block is done (the compile's, before it stores a record) or the console is
  // flushed (before the compile waits for more of the map source), or until they fill
  // 64 KiB: one write for the lines of a block.
  kHeldForEachBlock,
};

// Shows the console as a UTF-8 log, for output that is not a terminal: each screen line
// as it stands when the cursor leaves it, written as `lines` says. Rows joined by wrapping
// make one log line. Live lines are not drawn at all. The bytes of the log are the same
// whenever they are written.
//
// Plain (`colors` false), a line has no trailing blanks, colours or escape sequences.
// In colour (--color=always into a pipe), its glyphs come with ANSI SGR sequences only,
// no cursor moves and no erasing, as `less -R` and other readers of coloured text take
// them; trailing blanks on the screen's own background are dropped, and every line ends
// in the terminal's own colours.
class LogRenderer : public Renderer {
 public:
  explicit LogRenderer(int fd, bool colors = false, LogLines lines = LogLines::kSentAtOnce)
      : out_(fd), colors_(colors), lines_(lines) {}

  bool ShowsLiveLines() const override { return false; }
  void LeavingRow(const Console& console, bool wrapping) override;
  void Changed(const Console&) override {}
  void Bell() override {}
  void Flush(const Console& console) override;
  void BlockDone(const Console& console) override { Flush(console); }
  // Ends the log with the unfinished last line, if it shows anything.
  void Finish(const Console& console) override;

 private:
  void AppendRow(std::span<const Cell> row, bool trim);
  void EndLine();

  OutputFd out_;
  bool colors_;
  LogLines lines_;
  Attr attr_;               // in force on the output: the screen's own at a line's start
  bool line_open_ = false;  // the log's last line goes on in the current row
};

}  // namespace vell

#endif  // VELL_RUNTIME_LOG_RENDERER_H_
