#ifndef VELL_RUNTIME_FILE_IDENTITY_H_
#define VELL_RUNTIME_FILE_IDENTITY_H_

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

}  // namespace vell

#endif  // VELL_RUNTIME_FILE_IDENTITY_H_
