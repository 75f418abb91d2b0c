#include "runtime/temp_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>

#include "runtime/hidden_name.h"
#include "runtime/leftover_files.h"

namespace vell {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
constexpr mode_t kPrivateMode = 0600;  // until the file has its owner and mode
constexpr int kNameTries = 100;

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

// The errors of a file system that cannot exchange two names, or of a kernel without the call.
bool ExchangeUnsupported(int error_number) {
  return error_number == EINVAL || error_number == ENOSYS || error_number == EOPNOTSUPP;
}

}  // namespace

TempFile::~TempFile() { Forget(); }

void TempFile::Forget() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!name_.empty()) {
    ::unlink(name_.c_str());
    ForgetLeftover(leftover_slot_);
    leftover_slot_ = -1;
    name_.clear();
  }
}

IoCode TempFile::Failed(int error_number, IoCode fallback) {
  error_ = error_number;
  return IoCodeFromErrno(error_number, fallback);
}

void TempFile::Named(std::string name) {
  name_ = std::move(name);
  leftover_slot_ = RememberLeftover(name_);
  unnamed_ = false;
}

IoCode TempFile::Create(const std::string& target, const struct stat* like) {
  Forget();
  target_ = target;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target.substr(0, slash);
  const mode_t mode = like ? kPrivateMode : kNewFileMode;
  unnamed_ = false;
  if (CanNameUnnamedFiles()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      unnamed_ = true;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return Failed(errno, kIoAccessDenied);
    }
  }
  if (fd_ < 0) {
    const IoCode code = CreateNamed(mode);
    if (code != kIoOk) return code;
  }
  // Owner first: a change of owner may clear mode bits.
  if (like && (!KeepOwner(fd_, *like) || ::fchmod(fd_, like->st_mode & 07777) != 0)) {
    const int error_number = errno;
    Forget();
    return Failed(error_number, kIoAccessDenied);
  }
  return kIoOk;
}

IoCode TempFile::CreateNamed(mode_t mode) {
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = HiddenNameBeside(target_, RandomSuffix());
    fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      Named(std::move(name));
      return kIoOk;
    }
    if (errno != EEXIST) return Failed(errno, kIoAccessDenied);
  }
  return Failed(EEXIST, kIoAccessDenied);
}

IoCode TempFile::NameUnnamed(const std::string* wanted) {
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = wanted && i == 0 ? *wanted : HiddenNameBeside(target_, RandomSuffix());
    const int error = LinkUnnamed(fd_, name);
    if (error == 0) {
      Named(std::move(name));
      return kIoOk;
    }
    if (error != EEXIST) return Failed(error, kIoWriteError);
  }
  return Failed(EEXIST, kIoWriteError);
}

IoCode TempFile::Publish(const std::string& target, bool replace) {
  if (fd_ < 0) return kIoFileNotOpen;
  if (unnamed_ && !replace) {
    // A new file: named at once with its own name, and only where no file has it.
    const int error = LinkUnnamed(fd_, target);
    if (error != 0) return Failed(error, kIoWriteError);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      const int close_error = errno;
      ::unlink(target.c_str());
      return Failed(close_error, kIoWriteError);
    }
    return kIoOk;
  }
  if (unnamed_) {
    const IoCode code = NameUnnamed(nullptr);
    if (code != kIoOk) return code;
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return Failed(errno, kIoWriteError);
  if (replace) {
    if (::rename(name_.c_str(), target.c_str()) != 0) return Failed(errno, kIoWriteError);
  } else if (::link(name_.c_str(), target.c_str()) == 0) {
    ::unlink(name_.c_str());
  } else if (errno == EEXIST || ::rename(name_.c_str(), target.c_str()) != 0) {
    // A file of that name appeared, or the file system has no hard links and the rename
    // failed too.
    return Failed(errno, kIoWriteError);
  }
  ForgetLeftover(leftover_slot_);
  leftover_slot_ = -1;
  name_.clear();
  return kIoOk;
}

TempFile::Exchanged TempFile::ExchangeWith(const std::string& target,
                                           const std::string& spare_name) {
  Exchanged result;
  if (fd_ < 0) {
    result.code = kIoFileNotOpen;
    return result;
  }
  if (unnamed_) {
    result.code = NameUnnamed(&spare_name);
    if (result.code != kIoOk) return result;
  }
  if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    result.unsupported = ExchangeUnsupported(errno);
    result.code = Failed(errno, kIoWriteError);
    return result;
  }
  // The name is the old file's now: the caller's to keep or remove.
  ForgetLeftover(leftover_slot_);
  leftover_slot_ = -1;
  result.name = std::move(name_);
  name_.clear();
  result.fd = fd_;
  fd_ = -1;
  return result;
}

}  // namespace vell
