#ifndef VELL_DRIVER_FOLDER_WATCH_H_
#define VELL_DRIVER_FOLDER_WATCH_H_

#include <chrono>
#include <string>
#include <vector>

namespace vell {

// Watches files for saves through inotify on their folders, not on the files, so that a
// file an editor saves by renaming a new one into its place, or removes and writes anew,
// is still seen.
class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Watches the file `name` of `folder`, its name matched apart from case (the compile
  // finds lev1.map for LEV1.MAP). Returns its number for Wait, or -1 with `error` saying
  // why the folder cannot be watched.
  int Add(const std::string& folder, const std::string& name, std::string& error);

  // Waits until one or more of the files are saved (written and closed, renamed into
  // place, made, removed), then for `quiet` without any further save, so that a burst of
  // saves is one; returns their numbers, in order. Ctrl-C throws BreakStop.
  std::vector<int> Wait(std::chrono::milliseconds quiet);

 private:
  struct Watched {
    int descriptor;     // the inotify watch of its folder
    std::string upper;  // its name, upper-cased
  };

  // Reads the events there are into `saved`, after waiting up to `timeout_ms` (-1: for
  // ever) for the first. True when one of them was a save of a watched file.
  bool ReadEvents(int timeout_ms, std::vector<bool>& saved);

  int fd_;
  std::vector<Watched> files_;
};

}  // namespace vell

#endif  // VELL_DRIVER_FOLDER_WATCH_H_
