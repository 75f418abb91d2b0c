#ifndef VELL_RUNTIME_FILE_IDENTITY_H_
#define VELL_RUNTIME_FILE_IDENTITY_H_

#include <sys/stat.h>

#include <cstdint>

namespace vell {

// Which file a name or an open descriptor leads to: its device and inode. Two names lead to
// the same file when their identities are equal, whatever symbolic or hard links lie between.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool known = false;

  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && device == other.device && inode == other.inode;
  }
};

// The identity of the file open on `fd`; not known when it cannot be told.
FileIdentity IdentityOf(int fd);

// A file as it was when it was read: its identity, length and modification time. A program
// that rewrites a file it read (the map source) compares this with the file in place before
// it writes, so that what another program wrote meanwhile is not lost.
struct FileStamp {
  bool known = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_seconds = 0;
  int64_t modified_nanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& status);

}  // namespace vell

#endif  // VELL_RUNTIME_FILE_IDENTITY_H_
