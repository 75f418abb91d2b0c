#include "runtime/level_lock.h"

#include <sys/file.h>

#include <cerrno>

#include "runtime/ctrl_break.h"

namespace vell {

void LockLevel(int fd, const std::function<void()>& before_waiting) {
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  before_waiting();
  // The handler of Ctrl-C interrupts the wait (it is installed without SA_RESTART).
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return;
    ThrowIfCtrlBreak();
  }
}

}  // namespace vell
