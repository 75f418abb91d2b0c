/*
 * Writes out the collected output in one piece and empties the buffer whatever the result, so text
 * that could not be written is not kept for a later send.
 */
#include "runtime/output_fd.h"

#include "runtime/stop.h"
#include "runtime/write_fully.h"

namespace vell {

constexpr CheckSite kConsoleWriteSite{4, 1};

void OutputFd::Send() {
  if (dead_) {
    buffer_.clear();
    return;
  }
  int error;
  try {
    error = WriteFully(fd_, buffer_.data(), buffer_.size());
  } catch (const BreakStop&) {
    dead_ = true;
    buffer_.clear();
    throw;
  }
  buffer_.clear();
  if (error != 0) {
    dead_ = true;
    throw FatalError{IoCodeFromErrno(error, kIoWriteError), kConsoleWriteSite};
  }
}

}  // namespace vell
