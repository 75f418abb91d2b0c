/*
 * Reads a whole plain file into memory up to a size limit, and replaces a whole file's content.
 * The stamp ReadWholeFile gives can go back to ReplaceWholeFile as read_as, which then refuses to
 * write over a file that has changed since. Normally the bytes go to a temporary file that takes
 * the target's place once complete; a file that cannot be replaced that way is rewritten where it
 * stands. Failures return false with a message in error.
 */
#include "runtime/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/file_bytes.h"
#include "runtime/final_name.h"
#include "runtime/in_place.h"
#include "runtime/temp_file.h"
#include "runtime/write_fully.h"

namespace vell {
namespace {

std::string Problem(const std::string& path, int error_number) {
  return path + ": " + std::strerror(error_number);
}

std::string Changed(const std::string& path) {
  return path + ": it changed after it was read (another program wrote it meanwhile)";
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

// Whether the file named `target` is still the one stamped `read_as`.
bool StillAsRead(const std::string& target, const FileStamp& read_as) {
  struct stat status;
  return ::stat(target.c_str(), &status) == 0 && StampOf(status) == read_as;
}

bool ReplaceInPlace(const std::string& path, const std::string& target, std::string_view bytes,
                    std::string& error, const FileStamp* read_as) {
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = Problem(path, errno);
    return false;
  }
  struct stat status;
  int failure = ::fstat(fd, &status) == 0 ? 0 : errno;
  // The stamp is taken from the open descriptor, so it belongs to the very file about to be
  // rewritten, whatever the name leads to by now.
  if (!failure && read_as && !(StampOf(status) == *read_as)) {
    ::close(fd);
    error = Changed(path);
    return false;
  }
  if (!failure) {
    failure =
        RewriteInPlace(fd, 0, bytes, static_cast<uint64_t>(status.st_size), /*cut_after=*/true);
  }
  // A failed close counts as a failed write, but an earlier error is the one reported.
  if (::close(fd) != 0 && !failure) failure = errno;
  if (failure) error = Problem(path, failure);
  return !failure;
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error,
                   FileStamp* stamp) {
  // Cleared first, so that a failed read leaves it empty.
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
    // The shift rounds down to whole MiB: a limit of 1572864 bytes is reported as 1 MiB.
    error = path + ": longer than " + std::to_string(limit >> 20) + " MiB, more than any file " +
            "of a level can be";
  } else {
    bytes = std::move(file.bytes);
    if (stamp) *stamp = file.stamp;
    return true;
  }
  return false;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                      const FileStamp* read_as) {
  std::string target;
  if (!FinalName(path, target)) {
    error = Problem(path, ELOOP);
    return false;
  }
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) {
    error = Problem(path, errno);
    return false;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    error =
        path + (S_ISDIR(existing.st_mode) ? ": is a folder, not a file" : ": is not a plain file");
    return false;
  }
  // With a stamp, a file deleted since it was read also counts as changed and is not made anew.
  if (read_as && !(exists && StampOf(existing) == *read_as)) {
    error = Changed(path);
    return false;
  }

  // Declared before temp and so destroyed after it: the temporary file is gone before the signals
  // are let through.
  SignalsHeld held;
  // A new file would take over this one name only, leaving the other hard links with the old
  // content.
  if (exists && existing.st_nlink > 1) return ReplaceInPlace(path, target, bytes, error, read_as);
  TempFile temp;
  if (temp.Create(target, exists ? &existing : nullptr) != kIoOk) {
    // Creation also fails where the old owner cannot be kept; rewriting the existing file leaves
    // its owner alone.
    if (exists) return ReplaceInPlace(path, target, bytes, error, read_as);
    error = path + ": no new file can be made beside it (" + std::strerror(temp.error()) + ")";
    return false;
  }
  int failure = WriteFully(temp.fd(), bytes.data(), bytes.size());
  // Synced before the file takes its name, so that a crash does not leave the name on content that
  // never reached the disk.
  if (!failure && ::fsync(temp.fd()) != 0) failure = errno;
  if (failure) {
    error = Problem(path, failure);
    return false;
  }
  // As late as can be: what another program wrote while this file was written is kept.
  if (read_as && !StillAsRead(target, *read_as)) {
    error = Changed(path);
    return false;
  }
  if (temp.Publish(target, exists) != kIoOk) {
    error = Problem(path, temp.error());
    return false;
  }
  return true;
}

}  // namespace vell
