#ifndef VELL_RUNTIME_POSITIONED_IO_H_
#define VELL_RUNTIME_POSITIONED_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace vell {

// Reads and writes at a position of a regular file, going on after short and interrupted
// calls, without moving the file's position. A file on a disk does not keep a call waiting
// for long, so neither is stopped half done by Ctrl-C.

// Reads up to `into.size()` bytes from `offset` into `into`, shortened to what the file has.
// Returns 0 or the errno of the read that failed.
int ReadAt(int fd, uint64_t offset, std::string& into);

// Writes all `size` bytes of `data` at `offset`. Returns 0, or the errno of the write that
// failed (ENOSPC for one that stored nothing).
int WriteAt(int fd, uint64_t offset, const void* data, size_t size);

}  // namespace vell

#endif  // VELL_RUNTIME_POSITIONED_IO_H_
