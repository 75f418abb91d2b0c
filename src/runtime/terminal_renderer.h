#ifndef VELL_RUNTIME_TERMINAL_RENDERER_H_
#define VELL_RUNTIME_TERMINAL_RENDERER_H_

#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/flush_timer.h"
#include "runtime/output_fd.h"

namespace vell {

// Shows the console on an ECMA-48 terminal. It keeps what the terminal shows of the
// current row and sends only the difference: at every line end and wrap, at every stop,
// and otherwise about every 20 ms. Rows the cursor has left are final on the terminal
// as in the model. Colours are the 16 ANSI colours (30-37, 90-97; backgrounds 40-47;
// blink SGR 5); glyphs are UTF-8. The row the cursor stands on at start is left as the
// terminal shows it (a prompt, earlier output) until the model draws there. Without
// colours (`colors` false: --color=never, NO_COLOR) it sends the same characters and
// cursor moves, and no colour at all.
class TerminalRenderer : public Renderer {
 public:
  TerminalRenderer(int fd, int width, bool colors = true);

  bool ShowsLiveLines() const override { return true; }
  void LeavingRow(const Console& console, bool wrapping) override;
  void Changed(const Console& console) override;
  void Bell() override;
  // Sends what changed since the last send; nothing when nothing did.
  void Flush(const Console& console) override;
  // Restores the terminal's default colours, if it set any.
  void Finish(const Console& console) override;

 private:
  void Draw(const Console& console);
  void DrawRow(std::span<const Cell> row);
  void MoveTo(int column);
  void SetAttr(const Attr& attr);
  void Send();
  void ForgetRow();

  OutputFd out_;
  FlushTimer timer_;
  int width_;
  std::vector<Cell> shown_;   // what the terminal shows of the current row
  int terminal_column_ = -1;  // 0-based; -1 unknown; width_ after the last column
  Attr terminal_attr_;
  bool terminal_attr_known_ = false;
  bool changed_ = false;  // the model changed since the last send
  bool colors_;
};

// The width of the terminal on `fd`, 80 when it cannot be told.
int TerminalWidth(int fd);
// The height of the terminal on `fd`, 25 when it cannot be told.
int TerminalHeight(int fd);

}  // namespace vell

#endif  // VELL_RUNTIME_TERMINAL_RENDERER_H_
