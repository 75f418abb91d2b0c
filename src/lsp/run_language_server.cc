/*
 * Runs the language server over two file descriptors until the input ends, the client exits, or a
 * failure or break stops it. Each turn of the loop publishes diagnostics if they are due, then
 * blocks in read and feeds the bytes to the server, whose answers come back through the callback
 * that frames and writes them. Diagnostics wait while more input is ready, so that a burst of
 * messages need not publish them at every step.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/language_server.h"
#include "runtime/ctrl_break.h"
#include "runtime/stop.h"
#include "runtime/write_fully.h"

namespace vell::lsp {
namespace {

// How long diagnostics may wait behind a stream of messages that does not pause.
constexpr auto kLongestWait = std::chrono::milliseconds(50);

// Said on standard error where a person, not an editor, started the server.
constexpr std::string_view kTerminalNotice =
    "vellmake --lsp is the language server for map sources. An editor starts it and\n"
    "speaks the Language Server Protocol with it on standard input and output: there\n"
    "is nothing to type here. Ctrl-D (or Ctrl-C) leaves.\n";

void WriteError(std::string_view text) { WriteFully(STDERR_FILENO, text.data(), text.size()); }

}  // namespace

int RunLanguageServer(int input, int output) {
  if (isatty(input)) WriteError(kTerminalNotice);
  bool write_failed = false;
  LanguageServer server(
      [&](const std::string& body) {
        // The callback cannot end the loop itself: it sets the flag, and later messages are
        // dropped until the loop sees it.
        if (write_failed) return;
        const std::string bytes = FrameMessage(body);
        write_failed = WriteFully(output, bytes.data(), bytes.size()) != 0;
      },
      [](const std::string& line) { WriteError(line + "\n"); });
  std::vector<char> buffer(1 << 16);
  try {
    for (;;) {
      if (server.HasPendingDiagnostics()) {
        pollfd ready{input, POLLIN, 0};
        // A timeout of 0 only asks whether input is ready; a failed poll counts as none, so the
        // diagnostics go out.
        const bool more = poll(&ready, 1, 0) > 0;
        if (!more || std::chrono::steady_clock::now() - server.pending_since() > kLongestWait) {
          server.PublishPendingDiagnostics();
        }
      }
      // Checked after publishing and before the read, which could otherwise block with nobody left
      // to answer.
      if (write_failed) return 1;
      const ssize_t got = read(input, buffer.data(), buffer.size());
      // A signal interrupted the read: a break leaves through BreakStop, anything else reads
      // again.
      if (got < 0 && errno == EINTR) {
        ThrowIfCtrlBreak();
        continue;
      }
      if (got <= 0) break;
      server.Feed(std::string_view(buffer.data(), static_cast<size_t>(got)));
      if (server.exited()) break;
    }
  } catch (const BreakStop&) {
    return kExitBreak;
  } catch (const std::bad_alloc&) {
    // Not even an answer could be made.
    WriteError(FatalReport(FatalError{kIoOutOfMemory, kMemorySite}) + "\n");
    return kIoOutOfMemory;
  }
  return server.exit_code();
}

}  // namespace vell::lsp
