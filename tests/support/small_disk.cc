/*
 * Mounts a small tmpfs over a scratch folder and can fill it up, so that tests meet a full disk.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace vell::test {

SmallDisk::SmallDisk(int kib) {
  const std::string options = "size=" + std::to_string(kib) + "k";
  // A failed mount does not throw: the folder then stays an ordinary one, so check mounted()
  // before calling Fill, which would otherwise fill the disk beneath.
  mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // Runs before folder_ is destroyed, so the folder is unmounted when it is removed; MNT_DETACH
  // works even while files on it are open.
  if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
}

void SmallDisk::Fill() const {
  int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Single bytes use up what room is left once a whole block no longer fits.
  const char one = 'f';
  while (::write(fd, &one, 1) > 0) {
  }
  ::close(fd);
}

}  // namespace vell::test
