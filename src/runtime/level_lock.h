#ifndef VELL_RUNTIME_LEVEL_LOCK_H_
#define VELL_RUNTIME_LEVEL_LOCK_H_

#include <functional>

namespace vell {

// One compile of a level at a time: an exclusive advisory lock (flock) on its open map source
// `fd`, held until the file is closed. When another run holds it, `before_waiting` is called
// once and the call waits for the lock; a Ctrl-C request stops the wait (BreakStop). Where
// the file cannot be locked at all (no descriptor, a file system without locks), the run goes
// on without the lock.
void LockLevel(int fd, const std::function<void()>& before_waiting);

}  // namespace vell

#endif  // VELL_RUNTIME_LEVEL_LOCK_H_
