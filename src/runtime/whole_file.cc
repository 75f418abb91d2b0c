#include "runtime/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "runtime/file_bytes.h"
#include "runtime/write_fully.h"

namespace vell {
namespace {

std::string Problem(const std::string& path, int error_number) {
  return path + ": " + std::strerror(error_number);
}

// Holds off the signals that end a process at a key press or a logout while a temporary
// file exists, so that none is left behind; they are delivered when the file is gone.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  FileBytes file = ReadFileBytes(path, limit);
  if (!file.exists) {
    error = Problem(path, ENOENT);
  } else if (file.error == EISDIR) {
    error = path + ": is a folder, not a file";
  } else if (!file.regular) {
    // Only a plain file has an end: a device or a pipe could be read for ever.
    error = path + ": is not a plain file";
  } else if (file.error != 0) {
    error = path + ": " + file.Reason();
  } else if (file.size > limit) {
    error = path + ": longer than " + std::to_string(limit >> 20) + " MiB, more than any file " +
            "of a level can be";
  } else {
    bytes = std::move(file.bytes);
    return true;
  }
  return false;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  std::string target = path;
  struct stat link {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
      error = Problem(path, errno);
      return false;
    }
    target = resolved;
  }
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    error =
        path + (S_ISDIR(existing.st_mode) ? ": is a folder, not a file" : ": is not a plain file");
    return false;
  }
  const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();

  const std::filesystem::path target_path(target);
  // A hidden name beside the file.
  std::string temporary =
      (target_path.parent_path() / ("." + target_path.filename().string() + ".XXXXXX")).string();
  SignalsHeld held;
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = path + ": no new file can be made beside it (" + std::strerror(errno) + ")";
    return false;
  }
  int failure = WriteFully(fd, bytes.data(), bytes.size());
  if (!failure && fchmod(fd, mode) != 0) failure = errno;
  if (!failure && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && !failure) failure = errno;
  if (!failure && rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure) {
    unlink(temporary.c_str());
    error = Problem(path, failure);
    return false;
  }
  return true;
}

}  // namespace vell
