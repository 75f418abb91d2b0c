#ifndef VELL_RUNTIME_LEVEL_LOCK_H_
#define VELL_RUNTIME_LEVEL_LOCK_H_

#include <functional>
#include <string>

#include "runtime/base_name.h"

namespace vell {

// One writer of a level at a time: the compile, and every program that rewrites the map
// source (velltiled import, and the like). The lock belongs to the level, its folder and its
// base name, not to the map source's file, so it holds while the map source is replaced by a
// rename (an editor's save, an import). It is a name the system keeps for the holder (an
// abstract socket address made of the folder's device and inode and the level's name): no
// file is made for it, and a run that ends in any way, killed too, lets it go.
class LevelLock {
 public:
  LevelLock() = default;
  LevelLock(const LevelLock&) = delete;
  LevelLock& operator=(const LevelLock&) = delete;
  ~LevelLock() { Release(); }

  // Takes the lock of the level `base_name`, waiting while another run holds it. With
  // `map_source_fd`, an open map source, an exclusive flock on it is taken too, as earlier
  // versions of vellmake took it alone, so that such a run is waited for as well. When it
  // must wait, `before_waiting` is called once first; a Ctrl-C request stops the wait
  // (BreakStop). Where the lock cannot be had at all (no folder, no sockets, a file system
  // without locks), the run goes on without it.
  void Take(const BaseName& base_name, const std::function<void()>& before_waiting,
            int map_source_fd = -1);

  bool held() const { return socket_ >= 0; }

  void Release();

 private:
  int socket_ = -1;
};

// The notice of a run that must wait for the level's lock: "Waiting: another run is
// compiling LEV1.MAP".
std::string WaitingNotice(const BaseName& base_name);

}  // namespace vell

#endif  // VELL_RUNTIME_LEVEL_LOCK_H_
