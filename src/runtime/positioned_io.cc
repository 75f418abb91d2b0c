/*
 * Repeats pread and pwrite until the request is met, adding the bytes done so far to the offset,
 * so the descriptor's own position is not used.
 */
#include "runtime/positioned_io.h"

#include <unistd.h>

#include <cerrno>

namespace vell {

int ReadAt(int fd, uint64_t offset, std::string& into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t n =
        ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  // At the end of the file the string shrinks: 10 bytes asked for at offset 4 of a 6-byte file
  // leave 2.
  into.resize(done);
  return 0;
}

int WriteAt(int fd, uint64_t offset, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Going on here could loop for ever, as `done` would not grow.
    if (n == 0) return ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace vell
