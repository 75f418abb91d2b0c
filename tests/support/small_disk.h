#ifndef VELL_TESTS_SUPPORT_SMALL_DISK_H_
#define VELL_TESTS_SUPPORT_SMALL_DISK_H_

#include <filesystem>
#include <string_view>

#include "support/scratch.h"

namespace vell::test {

// A folder on a file system of its own, a tmpfs of `kib` KiB, for tests of a disk that
// runs full. Mounting needs root (CI runs as root); mounted() tells whether it worked.
class SmallDisk {
 public:
  explicit SmallDisk(int kib);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const ScratchFolder& folder() const { return folder_; }

  // Fills the rest of the disk, so that no write that needs a new block succeeds.
  void Fill() const;

 private:
  ScratchFolder folder_;
  bool mounted_ = false;
};

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_SMALL_DISK_H_
