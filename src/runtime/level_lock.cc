#include "runtime/level_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <ctime>

#include "runtime/ctrl_break.h"

namespace vell {
namespace {

// A Ctrl-C that comes just before a blocking wait would be seen only at the wait's end, so
// the lock is tried again in short steps.
constexpr timespec kStep{0, 50'000'000};

}  // namespace

void LockLevel(int fd, const std::function<void()>& before_waiting) {
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  before_waiting();
  for (;;) {
    ThrowIfCtrlBreak();
    ::nanosleep(&kStep, nullptr);  // a signal ends it early
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  }
}

}  // namespace vell
