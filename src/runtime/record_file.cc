/*
 * Keeps one descriptor for writing records: an open call sets it, Seek turns a record number into
 * a byte position, and Write stores a record there and moves on by its length. A descriptor of -1
 * means no file is open, which Seek, Write and Close test first.
 */
#include "runtime/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/write_fully.h"

namespace vell {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

}  // namespace

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

IoCode RecordFile::OpenForUpdate(const std::string& path) {
  if (fd_ >= 0) Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  return fd_ < 0 ? IoCodeFromErrno(errno, kIoAccessDenied) : kIoOk;
}

IoCode RecordFile::CreateNew(const std::string& path) {
  if (fd_ >= 0) Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  return fd_ < 0 ? IoCodeFromErrno(errno, kIoAccessDenied) : kIoOk;
}

IoCode RecordFile::CreateOrTruncate(const std::string& path) {
  if (fd_ >= 0) Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  return fd_ < 0 ? IoCodeFromErrno(errno, kIoAccessDenied) : kIoOk;
}

IoCode RecordFile::OpenOrCreate(const std::string& path) {
  IoCode code = OpenForUpdate(path);
  // A file made by someone else between the two calls is not emptied: O_EXCL makes this one fail.
  if (code == kIoFileNotFound) code = CreateNew(path);
  return code;
}

IoCode RecordFile::Seek(uint32_t record) {
  if (fd_ < 0) return kIoFileNotOpen;
  // Record 3 of 100-byte records starts at byte 300.
  off_t offset = static_cast<off_t>(record) * static_cast<off_t>(record_size_);
  return ::lseek(fd_, offset, SEEK_SET) < 0 ? IoCodeFromErrno(errno, kIoWriteError) : kIoOk;
}

IoCode RecordFile::Write(const void* data) {
  if (fd_ < 0) return kIoFileNotOpen;
  return WriteFully(fd_, data, record_size_) == 0 ? kIoOk : kIoWriteError;
}

IoCode RecordFile::Close() {
  if (fd_ < 0) return kIoFileNotOpen;
  int result = ::close(fd_);
  // Forgotten even when the close failed, so that the destructor does not close a number that may
  // by then belong to another file.
  fd_ = -1;
  return result < 0 ? IoCodeFromErrno(errno, kIoWriteError) : kIoOk;
}

}  // namespace vell
