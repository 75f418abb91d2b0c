/*
 * Copies the device, inode and other stat fields into plain structs that can be compared later.
 */
#include "runtime/file_identity.h"

#include <sys/stat.h>

namespace vell {

FileIdentity IdentityOf(int fd) {
  struct stat status;
  // A negative descriptor or a failed fstat leaves `known` false, which SameFileAs matches with
  // nothing.
  if (fd < 0 || ::fstat(fd, &status) != 0) return {};
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino), true};
}

FileStamp StampOf(const struct stat& status) {
  return {true,
          static_cast<uint64_t>(status.st_dev),
          static_cast<uint64_t>(status.st_ino),
          static_cast<uint64_t>(status.st_size),
          static_cast<int64_t>(status.st_mtim.tv_sec),
          static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

}  // namespace vell
