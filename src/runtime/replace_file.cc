#include "runtime/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/record_file.h"
#include "runtime/temp_file.h"
#include "runtime/write_fully.h"

namespace vell {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr size_t kMaxLinkLength = 4096;

// Closes its descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Follows the symbolic links that `path` names, to the name of the file they lead to (which
// need not exist). Only the last part of a name can be a link worth following: the folders
// before it lead to the same place for the file and for its temporary file.
bool FinalName(const std::string& path, std::string& name) {
  name = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status;
    if (::lstat(name.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISLNK(status.st_mode)) return true;
    std::string link(kMaxLinkLength, '\0');
    const ssize_t length = ::readlink(name.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) == link.size()) return false;
    link.resize(static_cast<size_t>(length));
    const size_t slash = name.rfind('/');
    if (link.front() == '/' || slash == std::string::npos) {
      name = link;
    } else {
      name = name.substr(0, slash + 1) + link;
    }
  }
  return false;
}

bool IsFile(const std::string& name, const struct stat& file) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 && status.st_dev == file.st_dev &&
         status.st_ino == file.st_ino;
}

// Reads the first `size` bytes of the file on `fd` into `into`; a shorter file leaves the
// rest as it is. Returns 0 or the errno of the failure.
int ReadStart(int fd, char* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The record file updated where it stands, as the plain record-file operations do it.
FileOutcome InPlace(const RecordUpdate& update) {
  RecordFile file(update.record_size);
  IoCode code =
      update.whole_file ? file.CreateOrTruncate(update.path) : file.OpenOrCreate(update.path);
  if (code != kIoOk) return {FileStep::kOpen, code};
  if ((code = file.Seek(update.record)) != kIoOk) return {FileStep::kSeek, code};
  if ((code = file.Write(update.bytes)) != kIoOk) return {FileStep::kWrite, code};
  if ((code = file.Close()) != kIoOk) return {FileStep::kClose, code};
  return {};
}

// Writes `content` as the file `target`: over the file there (made like `like`) when
// `like` is given, or as a new file.
FileOutcome WriteReplacement(const RecordUpdate& update, const std::string& target,
                             const struct stat* like, const std::string& content) {
  TempFile temp;
  if (temp.Create(target, like) != kIoOk) return InPlace(update);
  if (WriteFully(temp.fd(), content.data(), content.size()) != 0) {
    return {FileStep::kWrite, kIoWriteError};
  }
  const IoCode code = temp.Publish(target, like != nullptr);
  if (code != kIoOk) return {FileStep::kClose, code};
  return {};
}

FileOutcome CreateRecordFile(const RecordUpdate& update, size_t offset) {
  std::string target = update.path;
  struct stat status;
  if (::lstat(update.path.c_str(), &status) == 0) {
    // The name is there and leads to no file: a symbolic link to nothing. The main-area file
    // is made where it leads, as creating a file through the link does; a record file is
    // created only where no file of its name exists.
    if (!update.whole_file || !FinalName(update.path, target)) {
      return {FileStep::kOpen, kIoAccessDenied};
    }
  }
  std::string content(offset + update.record_size, '\0');
  std::memcpy(content.data() + offset, update.bytes, update.record_size);
  return WriteReplacement(update, target, nullptr, content);
}

}  // namespace

FileOutcome ReplaceRecord(const RecordUpdate& update) {
  const size_t offset = size_t{update.record} * update.record_size;
  const int fd = ::open(update.path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return {FileStep::kOpen, IoCodeFromErrno(errno, kIoAccessDenied)};
    return CreateRecordFile(update, offset);
  }
  Descriptor old(fd);
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    old.Close();
    return InPlace(update);
  }
  const FileIdentity identity{static_cast<uint64_t>(status.st_dev),
                              static_cast<uint64_t>(status.st_ino), true};
  if (identity.SameFileAs(update.map_source)) return {FileStep::kOpen, kIoAccessDenied};

  const size_t old_size = static_cast<size_t>(status.st_size);
  std::string target;
  if (!S_ISREG(status.st_mode) || status.st_nlink > 1 ||
      (!update.whole_file && old_size > size_t{update.max_records} * update.record_size) ||
      !FinalName(update.path, target) || !IsFile(target, status)) {
    old.Close();
    return InPlace(update);
  }

  const char* record = static_cast<const char*>(update.bytes);
  std::string content;
  bool unchanged;
  if (update.whole_file) {
    content.assign(record, update.record_size);
    unchanged = old_size == update.record_size;
    if (unchanged) {
      std::string old_content(update.record_size, '\0');
      const int error = ReadStart(fd, old_content.data(), old_content.size());
      if (error != 0) return {FileStep::kWrite, IoCodeFromErrno(error, kIoReadError)};
      unchanged = old_content == content;
    }
  } else {
    content.assign(std::max(old_size, offset + update.record_size), '\0');
    const int error = ReadStart(fd, content.data(), old_size);
    if (error != 0) return {FileStep::kWrite, IoCodeFromErrno(error, kIoReadError)};
    unchanged = old_size >= offset + update.record_size &&
                std::memcmp(content.data() + offset, record, update.record_size) == 0;
    std::memcpy(content.data() + offset, record, update.record_size);
  }
  if (unchanged) {
    // Rewriting the same bytes would change nothing but the time; a build tool still sees the
    // file made anew.
    ::futimens(fd, nullptr);
    return {};
  }
  old.Close();
  return WriteReplacement(update, target, &status, content);
}

void CheckRecordSteps(const FileOutcome& outcome, const RecordSites& sites) {
  switch (outcome.failed) {
    case FileStep::kSeek:
      CheckIo(outcome.code, sites.seek);
      break;
    case FileStep::kWrite:
      CheckIo(outcome.code, sites.write);
      break;
    case FileStep::kClose:
      CheckIo(outcome.code, sites.close);
      break;
    case FileStep::kNone:
    case FileStep::kOpen:
      break;
  }
}

}  // namespace vell
