#include "runtime/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>

namespace vell {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
constexpr mode_t kPrivateMode = 0600;  // until the file has its owner and mode
constexpr int kNameTries = 100;

// The hidden name of the temporary file being written, for a signal handler to remove.
char unfinished_name[4096];
volatile std::sig_atomic_t unfinished_set = 0;

void Register(const std::string& name) {
  unfinished_set = 0;
  if (name.size() >= sizeof unfinished_name) return;
  std::memcpy(unfinished_name, name.c_str(), name.size() + 1);
  unfinished_set = 1;
}

void Unregister() { unfinished_set = 0; }

std::string RandomSuffix() {
  static std::minstd_rand random(
      static_cast<unsigned>(::getpid()) ^
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

// An unnamed file is given a name through /proc, or by root through the descriptor itself.
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
  return can;
}

// Returns 0 or the errno of the failure.
int LinkUnnamed(int fd, const std::string& name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT || ::access("/proc/self/fd", X_OK) == 0) return errno;
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives the file on `fd` the owner and group of `like`; false when they cannot be kept.
bool KeepOwner(int fd, const struct stat& like) {
  struct stat own;
  if (::fstat(fd, &own) != 0) return false;
  if (own.st_uid == like.st_uid && own.st_gid == like.st_gid) return true;
  return ::fchown(fd, like.st_uid, like.st_gid) == 0;
}

}  // namespace

TempFile::~TempFile() { Forget(); }

void TempFile::Forget() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!name_.empty()) {
    Unregister();
    ::unlink(name_.c_str());
    name_.clear();
  }
}

IoCode TempFile::Create(const std::string& target, const struct stat* like) {
  Forget();
  const size_t slash = target.rfind('/');
  const std::string file_name = slash == std::string::npos ? target : target.substr(slash + 1);
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  hidden_prefix_ =
      (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + "." + file_name + ".";
  const mode_t mode = like ? kPrivateMode : kNewFileMode;
  unnamed_ = false;
  if (CanNameUnnamedFiles()) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      unnamed_ = true;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return IoCodeFromErrno(errno, kIoAccessDenied);
    }
  }
  if (fd_ < 0) {
    const IoCode code = CreateNamed(mode);
    if (code != kIoOk) return code;
  }
  // Owner first: a change of owner may clear mode bits.
  if (like && (!KeepOwner(fd_, *like) || ::fchmod(fd_, like->st_mode & 07777) != 0)) {
    Forget();
    return kIoAccessDenied;
  }
  return kIoOk;
}

IoCode TempFile::CreateNamed(mode_t mode) {
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = hidden_prefix_ + RandomSuffix();
    fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      name_ = std::move(name);
      Register(name_);
      return kIoOk;
    }
    if (errno != EEXIST) return IoCodeFromErrno(errno, kIoAccessDenied);
  }
  return kIoAccessDenied;
}

IoCode TempFile::NameUnnamed(const std::string& prefix) {
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = prefix + RandomSuffix();
    const int error = LinkUnnamed(fd_, name);
    if (error == 0) {
      name_ = std::move(name);
      Register(name_);
      unnamed_ = false;
      return kIoOk;
    }
    if (error != EEXIST) return IoCodeFromErrno(error, kIoWriteError);
  }
  return kIoWriteError;
}

IoCode TempFile::Publish(const std::string& target, bool replace) {
  if (fd_ < 0) return kIoFileNotOpen;
  if (unnamed_ && !replace) {
    // A new file: named at once with its own name, and only where no file has it.
    const int error = LinkUnnamed(fd_, target);
    if (error != 0) return IoCodeFromErrno(error, kIoWriteError);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      const int close_error = errno;
      ::unlink(target.c_str());
      return IoCodeFromErrno(close_error, kIoWriteError);
    }
    return kIoOk;
  }
  if (unnamed_) {
    const IoCode code = NameUnnamed(hidden_prefix_);
    if (code != kIoOk) return code;
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return IoCodeFromErrno(errno, kIoWriteError);
  if (replace) {
    if (::rename(name_.c_str(), target.c_str()) != 0) return IoCodeFromErrno(errno, kIoWriteError);
  } else if (::link(name_.c_str(), target.c_str()) == 0) {
    ::unlink(name_.c_str());
  } else if (errno == EEXIST || ::rename(name_.c_str(), target.c_str()) != 0) {
    // A file of that name appeared, or the file system has no hard links and the rename
    // failed too.
    return IoCodeFromErrno(errno, kIoWriteError);
  }
  Unregister();
  name_.clear();
  return kIoOk;
}

void RemoveUnfinishedTempFile() {
  if (unfinished_set) ::unlink(unfinished_name);
}

}  // namespace vell
