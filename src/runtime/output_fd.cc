#include "runtime/output_fd.h"

#include <unistd.h>

#include <cerrno>

#include "runtime/stop.h"

namespace vell {

constexpr CheckSite kConsoleWriteSite{4, 1};

void OutputFd::Send() {
  if (dead_) {
    buffer_.clear();
    return;
  }
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      IoCode code = n < 0 ? IoCodeFromErrno(errno, kIoWriteError) : kIoWriteError;
      dead_ = true;
      buffer_.clear();
      throw FatalError{code, kConsoleWriteSite};
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

}  // namespace vell
