/*
 * Turns inotify events on folders into the numbers of the watched files that were saved. Add
 * stores a folder's watch descriptor with the upper-cased name, and a file's number is its index
 * in `files_`; ReadEvents matches events against both. Wait calls ReadEvents first without a time
 * limit and then with the quiet time. Files are added before Wait, which sizes its flags from
 * `files_` when it starts.
 */
#include "driver/folder_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/ctrl_break.h"
#include "runtime/stop.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr uint32_t kSaves =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB;

}  // namespace

FolderWatch::FolderWatch() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

int FolderWatch::Add(const std::string& folder, const std::string& name, std::string& error) {
  if (fd_ < 0) {
    error = std::string("cannot watch files: ") + std::strerror(errno);
    return -1;
  }
  // inotify gives the same descriptor for a folder it already watches, so two files of one folder
  // share it and the name must tell them apart.
  const int descriptor = inotify_add_watch(fd_, folder.c_str(), kSaves | IN_ONLYDIR);
  if (descriptor < 0) {
    error = folder + ": " + std::strerror(errno);
    return -1;
  }
  files_.push_back({descriptor, UpperCase(name)});
  return static_cast<int>(files_.size()) - 1;
}

bool FolderWatch::ReadEvents(int timeout_ms, std::vector<bool>& saved) {
  // Ctrl-C is let in only while waiting, so that a request never falls between the look
  // at it and the wait.
  sigset_t interrupt, before;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &before);
  int ready = 0;
  try {
    ThrowIfCtrlBreak();
    sigset_t waiting = before;
    sigdelset(&waiting, SIGINT);
    pollfd watched = {fd_, POLLIN, 0};
    // 1500 ms becomes 1 s and 500000000 ns; a negative time passes null instead, which waits
    // without end.
    timespec timeout = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    ready = ppoll(&watched, 1, timeout_ms < 0 ? nullptr : &timeout, &waiting);
    ThrowIfCtrlBreak();
  } catch (const BreakStop&) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (ready <= 0) return false;

  alignas(inotify_event) char buffer[16384];
  ssize_t got;
  bool ours = false;
  while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Events vary in length: a fixed head, then `len` bytes of padded name.
      at += sizeof(inotify_event) + event->len;
      if (event->len == 0) continue;
      const std::string name = UpperCase(event->name);
      // No early exit on a match: a file added twice is reported under both numbers.
      for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].descriptor != event->wd || files_[i].upper != name) continue;
        saved[i] = true;
        ours = true;
      }
    }
  }
  return ours;
}

std::vector<int> FolderWatch::Wait(std::chrono::milliseconds quiet) {
  std::vector<bool> saved(files_.size());
  auto any = [&saved] {
    for (bool one : saved) {
      if (one) return true;
    }
    return false;
  };
  while (!any()) ReadEvents(-1, saved);
  // Then until the files have been quiet for a while: a burst of saves is one.
  const int quiet_ms = static_cast<int>(quiet.count());
  for (;;) {
    // Fresh flags for each batch, merged below; a batch with a watched save starts the quiet time
    // anew.
    std::vector<bool> more(files_.size());
    if (!ReadEvents(quiet_ms, more)) break;
    for (size_t i = 0; i < saved.size(); ++i) saved[i] = saved[i] || more[i];
  }
  std::vector<int> numbers;
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) numbers.push_back(static_cast<int>(i));
  }
  return numbers;
}

}  // namespace vell
