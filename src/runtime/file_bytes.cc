#include "runtime/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/ctrl_break.h"

namespace vell {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string FileBytes::Reason() const {
  return error != 0 ? std::strerror(error) : regular ? "" : "not a regular file";
}

FileBytes ReadFileBytes(const std::string& path, uint64_t limit) {
  FileBytes file;
  ThrowIfCtrlBreak();
  // Without O_NONBLOCK a FIFO in the level's place would hold the open until a writer came.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return file;
    file.exists = true;
    file.error = errno;
    return file;
  }
  file.exists = true;
  struct stat status = {};
  if (::fstat(fd.get(), &status) != 0) {
    file.error = errno;
    return file;
  }
  file.stamp = StampOf(status);
  if (S_ISDIR(status.st_mode)) {
    file.error = EISDIR;
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.regular = false;
    return file;
  }
  file.size = static_cast<uint64_t>(status.st_size);
  if (file.size > limit) return file;

  // The length told may be wrong (a file that grows, or a /proc file that tells 0): up to
  // one byte more than the limit is read, so that a longer file is seen as such.
  size_t have = 0;
  for (;;) {
    if (have == file.bytes.size()) {
      if (have > limit) break;
      constexpr size_t kChunk = 64 * 1024;
      const uint64_t left = limit - have;  // have <= limit here; limit + 1 may overflow
      file.bytes.resize(have + (left >= kChunk ? kChunk : static_cast<size_t>(left) + 1));
    }
    const ssize_t n = ::read(fd.get(), file.bytes.data() + have, file.bytes.size() - have);
    if (n < 0 && errno == EINTR) {
      ThrowIfCtrlBreak();
      continue;
    }
    if (n < 0) {
      file.error = errno;
      file.bytes.clear();
      return file;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
    ThrowIfCtrlBreak();
  }
  file.bytes.resize(have);
  file.size = have;
  if (have > limit) {
    file.bytes.clear();
    if (::fstat(fd.get(), &status) == 0 && static_cast<uint64_t>(status.st_size) > have)
      file.size = static_cast<uint64_t>(status.st_size);
  }
  return file;
}

}  // namespace vell
