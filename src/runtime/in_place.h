#ifndef VELL_RUNTIME_IN_PLACE_H_
#define VELL_RUNTIME_IN_PLACE_H_

#include <cstdint>
#include <string_view>

namespace vell {

// Writes `bytes` at `offset` into the regular file open on `fd`, which is `old_size` bytes
// long, where it stands (its other names and its owner stay as they are). With `cut_after`,
// the file then ends after them: it is cut only once they are all written, so it is never
// shorter than it was before the new content is complete. Returns 0, or the errno of the
// step that failed; the bytes it overwrote are then written back and the file is put back to
// its old length, so that a failed write or a full disk leaves the old content whole.
int RewriteInPlace(int fd, uint64_t offset, std::string_view bytes, uint64_t old_size,
                   bool cut_after);

}  // namespace vell

#endif  // VELL_RUNTIME_IN_PLACE_H_
