#include "runtime/in_place.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "runtime/positioned_io.h"

namespace vell {

int RewriteInPlace(int fd, uint64_t offset, std::string_view bytes, uint64_t old_size,
                   bool cut_after) {
  // What the write covers of the old content, to put back if it fails.
  std::string old_bytes(
      offset < old_size ? static_cast<size_t>(std::min<uint64_t>(bytes.size(), old_size - offset))
                        : 0,
      '\0');
  if (const int error = ReadAt(fd, offset, old_bytes); error != 0) return error;

  const uint64_t end = offset + bytes.size();
  int error = WriteAt(fd, offset, bytes.data(), bytes.size());
  if (error == 0 && cut_after && old_size > end && ::ftruncate(fd, static_cast<off_t>(end)) != 0) {
    error = errno;
  }
  if (error == 0) return 0;
  // Overwritten bytes need no new room on the disk: putting them back works where the write
  // ran out of it.
  WriteAt(fd, offset, old_bytes.data(), old_bytes.size());
  if (end > old_size) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(old_size));
  }
  return error;
}

}  // namespace vell
