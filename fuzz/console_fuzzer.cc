// The console's renderers, driven by random console operations: the input is the list of
// operations. What the terminal renderer sends, read by a real terminal emulator (libvterm),
// must show the model's screen whenever the renderer has flushed; the log must hold every
// line the cursor has left, as it stood, as soon as it is complete.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "require.h"
#include "runtime/console.h"
#include "runtime/cp437.h"
#include "runtime/log_renderer.h"
#include "runtime/terminal_renderer.h"
#include "support/screen_snapshot.h"
#include "support/vterm_screen.h"

namespace {

// An output file in memory, read back as it grows.
class MemoryOutput {
 public:
  MemoryOutput() : fd_(memfd_create("console", MFD_CLOEXEC)) { Require(fd_ >= 0, "memfd"); }
  ~MemoryOutput() { close(fd_); }
  int fd() const { return fd_; }
  // Everything written since the last call.
  std::string New() {
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = pread(fd_, buffer, sizeof buffer, read_)) > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
      read_ += n;
    }
    return bytes;
  }

 private:
  int fd_;
  off_t read_ = 0;
};

// Both renderers on one console, each checked against the model.
class CheckedRenderers : public vell::Renderer {
 public:
  CheckedRenderers(int width, int height)
      : terminal_(terminal_out_.fd(), width), log_(log_out_.fd()), vterm_(width, height) {}

  bool ShowsLiveLines() const override { return true; }
  void LeavingRow(const vell::Console& console, bool wrapping) override {
    terminal_.LeavingRow(console, wrapping);
    log_.LeavingRow(console, wrapping);
    // The line as it stands: rows joined by wrapping, the last without trailing blanks.
    std::span<const vell::Cell> row = console.CurrentRow();
    size_t end = row.size();
    if (!wrapping) {
      while (end > 0 && row[end - 1].glyph == ' ') --end;
    }
    for (size_t i = 0; i < end; ++i) line_ += vell::Cp437Glyph(row[i].glyph);
    if (wrapping) return;
    line_ += '\n';
    log_seen_ += log_out_.New();
    Require(log_seen_ == log_expected_ + line_, "the log holds each complete line at once",
            log_seen_);
    log_expected_ += line_;
    line_.clear();
  }
  void Changed(const vell::Console& console) override {
    terminal_.Changed(console);
    log_.Changed(console);
  }
  void Bell() override {
    terminal_.Bell();
    log_.Bell();
  }
  void Flush(const vell::Console& console) override {
    terminal_.Flush(console);
    log_.Flush(console);
    CheckTerminal(console);
  }
  void Finish(const vell::Console& console) override {
    terminal_.Finish(console);
    log_.Finish(console);
    CheckTerminal(console);
    std::span<const vell::Cell> row = console.CurrentRow();
    size_t end = row.size();
    while (end > 0 && row[end - 1].glyph == ' ') --end;
    if (end > 0 || !line_.empty()) {
      for (size_t i = 0; i < end; ++i) line_ += vell::Cp437Glyph(row[i].glyph);
      log_expected_ += line_ + "\n";
    }
    log_seen_ += log_out_.New();
    Require(log_seen_ == log_expected_, "the finished log holds every line", log_seen_);
  }

 private:
  void CheckTerminal(const vell::Console& console) {
    vterm_.Feed(terminal_out_.New());
    const std::string difference =
        vell::test::Difference(vell::test::SnapshotOf(console), vterm_.Snapshot());
    Require(difference.empty(), "the terminal shows the model after a flush", difference);
  }

  MemoryOutput terminal_out_;
  MemoryOutput log_out_;
  vell::TerminalRenderer terminal_;
  vell::LogRenderer log_;
  vell::test::VtermScreen vterm_;
  std::string line_;  // the log line the cursor is on: the rows it wrapped from
  std::string log_seen_;
  std::string log_expected_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Two columns at least: libvterm loses a row scrolled on a screen one column wide.
  const int width = 2 + data[0] % 99;
  const int height = 1 + data[1] % 30;
  CheckedRenderers renderers(width, height);
  vell::Console console(width, height, renderers);
  size_t at = 2;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const uint8_t op = next();
    switch (op % 8) {
      case 0:
        console.TextColor(next());
        break;
      case 1:
        console.TextBackground(next());
        break;
      case 2:
        console.GotoColumn(next() % (width + 3));
        break;
      case 3:
        console.ClearToEndOfLine();
        break;
      case 4:
        console.WriteLine();
        break;
      case 5:
        console.WriteNumber(static_cast<int16_t>(next() | next() << 8));
        break;
      case 6:
        console.Flush();
        break;
      default: {
        const size_t length = op / 8;  // up to 31 bytes, any of them
        std::string text;
        for (size_t i = 0; i < length && at < size; ++i) text += static_cast<char>(next());
        console.Write(text);
      }
    }
  }
  console.Finish();
  return 0;
}
