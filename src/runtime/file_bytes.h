#ifndef VELL_RUNTIME_FILE_BYTES_H_
#define VELL_RUNTIME_FILE_BYTES_H_

#include <cstdint>
#include <string>

#include "runtime/file_identity.h"

namespace vell {

// What reading one level file found.
struct FileBytes {
  bool exists = false;
  uint64_t size = 0;    // the file's length
  std::string bytes;    // all of it; left empty for a file longer than the limit
  int error = 0;        // the system's error number for a file that cannot be read
  bool regular = true;  // false for a device, a pipe or a socket, which is not read
  FileStamp stamp;      // the file opened, before it was read

  bool readable() const { return error == 0 && regular; }
  // Why a file that exists cannot be read: the system's message, or "not a regular file".
  std::string Reason() const;
};

// Reads the file at `path`, but only a regular file of at most `limit` bytes: the length
// of a longer one is told without a byte of it being read, so no file can take more
// memory than a level file. No file of that name is no error. A pending Ctrl-C, and one
// that interrupts a read, throws BreakStop.
FileBytes ReadFileBytes(const std::string& path, uint64_t limit);

}  // namespace vell

#endif  // VELL_RUNTIME_FILE_BYTES_H_
