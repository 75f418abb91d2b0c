/*
 * Stores records into one file and holds its content in memory between calls. The first Store
 * opens the file and chooses a way: replace it by a new version, rewrite it in place, or write
 * straight to a device. Each record for a file that is no device is compared with what is there,
 * and only a change goes on. A replacement reuses the spare where it can, else makes a temporary
 * file, and turns to writing in place when none can be made. Finish drops the spare and the
 * descriptor, so a later Store opens the file again.
 */
#include "runtime/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/final_name.h"
#include "runtime/in_place.h"
#include "runtime/positioned_io.h"
#include "runtime/temp_file.h"
#include "runtime/write_fully.h"

namespace vell {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

// Whether `name`, with links followed, leads to the very file described by `file`: device and
// inode must both match.
bool IsFile(const std::string& name, const struct stat& file) {
  struct stat status;
  return ::stat(name.c_str(), &status) == 0 && status.st_dev == file.st_dev &&
         status.st_ino == file.st_ino;
}

std::string_view RecordOf(const RecordUpdate& update) {
  return {static_cast<const char*>(update.bytes), update.record_size};
}

size_t OffsetOf(const RecordUpdate& update) { return size_t{update.record} * update.record_size; }

}  // namespace

FileOutcome StoredFile::Store(const RecordUpdate& update) {
  if (!open_) {
    const FileOutcome opened = Open(update);
    if (!opened.ok()) return opened;
  }
  if (way_ == Way::kDevice) return WriteToDevice(update);
  if (Unchanged(update)) {
    // Rewriting the same bytes would change nothing but the time; a build tool still sees the
    // file made anew.
    Touch();
    return {};
  }
  // Stays empty for a file too long to be held. Open sends such a file to InPlace, which writes
  // the record alone and needs no full content.
  std::string next;
  if (update.whole_file) {
    next.assign(RecordOf(update));
  } else if (current_.known) {
    next = current_.content;
    const size_t offset = OffsetOf(update);
    // With 100-byte records and 100 bytes held, record 2 grows the content to 300 bytes, and
    // record 1 becomes zeros.
    if (next.size() < offset + update.record_size) next.resize(offset + update.record_size, '\0');
    next.replace(offset, update.record_size, RecordOf(update));
  }
  const FileOutcome outcome =
      way_ == Way::kReplace ? Replace(update, std::move(next)) : InPlace(update, next);
  if (outcome.ok()) touched_ = true;
  return outcome;
}

FileOutcome StoredFile::Open(const RecordUpdate& update) {
  // Asking for write access here refuses a write-protected file, which an exchange of names alone
  // would not, since that needs rights to the directory only.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return {FileStep::kOpen, IoCodeFromErrno(errno, kIoAccessDenied)};
    // No file, or a symbolic link to one not made yet: made where the link leads.
    if (!FinalName(path_, target_)) return {FileStep::kOpen, kIoAccessDenied};
    exists_ = false;
    // A missing file counts as known and empty, so its first content is built like any other and
    // Replace hands it to Create.
    current_.known = true;
    way_ = Way::kReplace;
    open_ = true;
    return {};
  }
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    current_.fd = fd;
    way_ = Way::kDevice;
    open_ = true;
    return {};
  }
  const FileIdentity identity{static_cast<uint64_t>(status.st_dev),
                              static_cast<uint64_t>(status.st_ino), true};
  // Compared by identity, not by name, and before anything is written, so a link to the map source
  // is caught too.
  if (identity.SameFileAs(update.map_source)) {
    ::close(fd);
    return {FileStep::kOpen, kIoAccessDenied};
  }
  current_.fd = fd;
  exists_ = true;
  status_ = status;
  open_ = true;
  if (!S_ISREG(status.st_mode)) {
    way_ = Way::kDevice;
    return {};
  }
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  // With `max_records` 50 and 100-byte records the limit is 5000 bytes; a whole file may have one
  // record's length.
  const uint64_t longest =
      uint64_t{update.whole_file ? 1 : update.max_records} * update.record_size;
  const bool too_long = size > longest;
  // Exchanging names would part a file from its other hard links, and a final name that no longer
  // leads to the opened file could replace a different one. A whole file that is too long may
  // still be replaced, as none of its old content is kept.
  way_ = status.st_nlink > 1 || (!update.whole_file && too_long) || !FinalName(path_, target_) ||
                 !IsFile(target_, status)
             ? Way::kInPlace
             : Way::kReplace;
  if (!too_long) {
    current_.content.resize(size);
    if (const int error = ReadAt(fd, 0, current_.content); error != 0) {
      // Back to the unopened state, so that the next Store tries again.
      open_ = false;
      current_ = FileVersion{};
      ::close(fd);
      return {FileStep::kWrite, IoCodeFromErrno(error, kIoReadError)};
    }
    current_.known = true;
  }
  return {};
}

bool StoredFile::Unchanged(const RecordUpdate& update) {
  const std::string_view record = RecordOf(update);
  if (update.whole_file) return current_.known && current_.content == record;
  const size_t offset = OffsetOf(update);
  if (current_.known) {
    // A record past the end counts as changed even when it is all zeros, because storing it
    // lengthens the file.
    return current_.content.size() >= offset + record.size() &&
           std::string_view(current_.content).substr(offset, record.size()) == record;
  }
  // A file too long for its kind is not held: its record is read where it lies.
  std::string there(record.size(), '\0');
  // ReadAt shortens the string at the end of the file, so a record lying partly past it compares
  // as different.
  return ReadAt(current_.fd, offset, there) == 0 && there == record;
}

void StoredFile::Touch() {
  if (touched_) return;
  touched_ = true;
  // No descriptor is held after Create or a plain rename; the time is then set by name.
  if (current_.fd >= 0) {
    ::futimens(current_.fd, nullptr);
  } else {
    ::utimensat(AT_FDCWD, target_.c_str(), nullptr, 0);
  }
}

FileOutcome StoredFile::Replace(const RecordUpdate& update, std::string next) {
  if (!exists_) return Create(next);
  if (spare_.CanHold(next.size())) return ReplaceThroughSpare(update, next);
  // Must come before the new file: Keep first unlinks the name of a spare still held, and the next
  // spare is asked to take that same hidden name.
  spare_.Remove();
  return ReplaceWithNewFile(update, next);
}

FileOutcome StoredFile::ReplaceThroughSpare(const RecordUpdate& update, std::string& next) {
  int error = 0;
  switch (spare_.WriteVersion(next, update.record_size, error)) {
    case SpareFile::Written::kBusy:
      // A reader may still hold the old version: it is left to the reader, and a new file
      // takes its place as spare.
      spare_.Remove();
      return ReplaceWithNewFile(update, next);
    case SpareFile::Written::kFailed:
      spare_.Remove();
      return {FileStep::kWrite, kIoWriteError};
    case SpareFile::Written::kDone:
      break;
  }
  if (!spare_.ExchangeWith(target_)) {
    // Saved first, as the calls in Remove may change errno.
    error = errno;
    spare_.Remove();
    return {FileStep::kClose, IoCodeFromErrno(error, kIoWriteError)};
  }
  // The held versions follow the names. With A in place and B written to the spare, the exchange
  // puts B in place, and this makes B current and A the spare.
  spare_.Trade(current_);
  return {};
}

FileOutcome StoredFile::ReplaceWithNewFile(const RecordUpdate& update, std::string& next) {
  TempFile temp;
  // Create does not fill `status_`, so for a file this run made none is passed.
  if (temp.Create(target_, made_by_run_ ? nullptr : &status_) != kIoOk) {
    // No file can be made beside it, or not with its owner: it is updated where it stands.
    way_ = Way::kInPlace;
    return InPlace(update, next);
  }
  if (WriteFully(temp.fd(), next.data(), next.size()) != 0) {
    return {FileStep::kWrite, kIoWriteError};
  }
  if (can_exchange_) {
    TempFile::Exchanged exchanged = temp.ExchangeWith(target_, SpareNameOf(target_));
    if (exchanged.code == kIoOk) {
      // Keep has to take the old version before the next line overwrites `current_`.
      spare_.Keep(std::move(exchanged.name), std::move(current_));
      current_ = FileVersion{exchanged.fd, std::move(next), true};
      return {};
    }
    if (!exchanged.unsupported) return {FileStep::kClose, exchanged.code};
    // Remembered, so that later records go straight to the rename.
    can_exchange_ = false;
  }
  const IoCode code = temp.Publish(target_, /*replace=*/true);
  if (code != kIoOk) return {FileStep::kClose, code};
  if (current_.fd >= 0) ::close(current_.fd);
  // The new file is left without a descriptor; InPlace opens it by name if it needs one.
  current_ = FileVersion{-1, std::move(next), true};
  return {};
}

FileOutcome StoredFile::Create(std::string& next) {
  TempFile temp;
  if (temp.Create(target_, nullptr) != kIoOk) return CreateInPlace(next);
  if (WriteFully(temp.fd(), next.data(), next.size()) != 0) {
    return {FileStep::kWrite, kIoWriteError};
  }
  // Only where no file has the name: one made meanwhile is not written over.
  const IoCode code = temp.Publish(target_, /*replace=*/false);
  if (code != kIoOk) return {FileStep::kClose, code};
  exists_ = true;
  made_by_run_ = true;
  current_ = FileVersion{-1, std::move(next), true};
  return {};
}

FileOutcome StoredFile::CreateInPlace(std::string& next) {
  // O_EXCL fails on a file made meanwhile, so the unlink below is reached only for a file created
  // here.
  const int fd = ::open(target_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return {FileStep::kOpen, IoCodeFromErrno(errno, kIoAccessDenied)};
  if (WriteAt(fd, 0, next.data(), next.size()) != 0) {
    // The file is this run's own, and holds nothing whole.
    ::close(fd);
    ::unlink(target_.c_str());
    return {FileStep::kWrite, kIoWriteError};
  }
  exists_ = true;
  made_by_run_ = true;
  way_ = Way::kInPlace;
  current_ = FileVersion{fd, std::move(next), true};
  return {};
}

FileOutcome StoredFile::InPlace(const RecordUpdate& update, std::string& next) {
  // Happens when an earlier record was stored by Create or by a rename and a temporary file can no
  // longer be made.
  if (current_.fd < 0) {
    current_.fd = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    if (current_.fd < 0) return {FileStep::kOpen, IoCodeFromErrno(errno, kIoAccessDenied)};
  }
  uint64_t old_size = current_.content.size();
  if (!current_.known) {
    struct stat status;
    if (::fstat(current_.fd, &status) != 0) return {FileStep::kWrite, kIoWriteError};
    old_size = static_cast<uint64_t>(status.st_size);
  }
  const uint64_t offset = update.whole_file ? 0 : OffsetOf(update);
  // Only the record's bytes are handed over; `next` serves to update the held content afterwards.
  if (RewriteInPlace(current_.fd, offset, RecordOf(update), old_size, update.whole_file) != 0) {
    return {FileStep::kWrite, kIoWriteError};
  }
  // A file too long to be held stays unknown, and Unchanged goes on reading its records from the
  // file.
  if (current_.known || update.whole_file) {
    current_.content = std::move(next);
    current_.known = true;
  }
  return {};
}

// Moves the descriptor's own position before each record, and reports a failed move as a step
// apart from the write.
FileOutcome StoredFile::WriteToDevice(const RecordUpdate& update) {
  if (::lseek(current_.fd, static_cast<off_t>(OffsetOf(update)), SEEK_SET) < 0) {
    return {FileStep::kSeek, IoCodeFromErrno(errno, kIoWriteError)};
  }
  if (WriteFully(current_.fd, update.bytes, update.record_size) != 0) {
    return {FileStep::kWrite, kIoWriteError};
  }
  return {};
}

void StoredFile::Finish() {
  spare_.Remove();
  if (current_.fd >= 0) ::close(current_.fd);
  current_ = FileVersion{};
  open_ = false;
  // Lets the time be brought up to date once more after the file is opened again.
  touched_ = false;
}

}  // namespace vell
