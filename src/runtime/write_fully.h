#ifndef VELL_RUNTIME_WRITE_FULLY_H_
#define VELL_RUNTIME_WRITE_FULLY_H_

#include <cstddef>

namespace vell {

// Writes all `size` bytes of `data` to `fd`, going on after short and interrupted writes.
// Returns 0, or the errno of the write that failed (ENOSPC for one that stored nothing).
int WriteFully(int fd, const void* data, size_t size);

}  // namespace vell

#endif  // VELL_RUNTIME_WRITE_FULLY_H_
