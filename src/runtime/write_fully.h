#ifndef VELL_RUNTIME_WRITE_FULLY_H_
#define VELL_RUNTIME_WRITE_FULLY_H_

#include <cstddef>

namespace vell {

// Writes all `size` bytes of `data` to `fd`, going on after short and interrupted writes.
// Returns 0, or the errno of the write that failed (ENOSPC for one that stored nothing). A
// write that a signal interrupted goes on only when no Ctrl-C request is pending: with one,
// the call throws BreakStop, so a write that never completes (an output nobody reads) can be
// stopped.
int WriteFully(int fd, const void* data, size_t size);

}  // namespace vell

#endif  // VELL_RUNTIME_WRITE_FULLY_H_
