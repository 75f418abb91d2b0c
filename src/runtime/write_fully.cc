#include "runtime/write_fully.h"

#include <unistd.h>

#include <cerrno>

#include "runtime/ctrl_break.h"

namespace vell {

int WriteFully(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) {
      ThrowIfCtrlBreak();
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += static_cast<size_t>(n);
    // A blocking write stops short only when a signal interrupts it.
    if (done < size) ThrowIfCtrlBreak();
  }
  return 0;
}

}  // namespace vell
