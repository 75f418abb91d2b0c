/*
 * Writes a text with the POSIX write call, which may take only part of it, and goes on from there
 * until nothing is left.
 */
#include "view/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/ctrl_break.h"

namespace vell {

std::string WriteToStandardOutput(std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      ThrowIfCtrlBreak();
      continue;
    }
    // A result of 0 sets no errno, hence ENOSPC.
    if (n <= 0) {
      return std::string("cannot write to standard output: ") +
             std::strerror(n < 0 ? errno : ENOSPC);
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

}  // namespace vell
