#ifndef VELL_RUNTIME_SPARE_FILE_H_
#define VELL_RUNTIME_SPARE_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vell {

// One version of a level file, open.
struct FileVersion {
  int fd = -1;
  std::string content;  // what the file holds, where `known`
  bool known = false;
  bool quiet_lease_breaks = false;  // see SpareFile::WriteVersion
};

// The hidden name under which the version of the file `target` before its last change is
// kept: ".LEV1.CTY.spare" beside "LEV1.CTY".
std::string SpareNameOf(const std::string& target);

// The version of a level file before its last change, kept under its hidden name so that the
// next version can be written into it and the two names exchanged: no new file is made and
// no old one freed for each record. It is reused only while no one else has it open (a
// reader who opened the level file before the exchange may still be reading it), which a
// write lease proves. Removed with its name when dropped.
class SpareFile {
 public:
  SpareFile() = default;
  SpareFile(const SpareFile&) = delete;
  SpareFile& operator=(const SpareFile&) = delete;
  ~SpareFile() { Remove(); }

  bool held() const { return !name_.empty(); }

  // Keeps the file under `name`, the version `version` (opened by its name where it is not
  // open). It is removed at SIGTERM or SIGHUP, and by Remove.
  void Keep(std::string name, FileVersion version);

  // Whether `next`, of `size` bytes, can be written into it: its content is known and no
  // longer than that (a file is never cut while a reader might look).
  bool CanHold(size_t size) const;

  enum class Written { kDone, kBusy, kFailed };
  // Makes the spare hold `next`, writing only the records (of `record_size` bytes) that
  // differ from what it holds. kBusy: another process has it open, or the file system gives
  // no leases; nothing was written. kFailed: a write failed (errno in `error`), and what the
  // spare holds is no longer known.
  Written WriteVersion(std::string_view next, size_t record_size, int& error);

  // Exchanges the spare's name with `target`'s (renameat2 RENAME_EXCHANGE). True when done;
  // otherwise errno tells why, and nothing changed.
  bool ExchangeWith(const std::string& target) const;

  // After ExchangeWith: `current`, the version that was in place, becomes the spare and the
  // spare's version the one in place.
  void Trade(FileVersion& current);

  // Removes the spare's name and closes it.
  void Remove();

 private:
  std::string name_;
  FileVersion version_;
  int leftover_slot_ = -1;
};

}  // namespace vell

#endif  // VELL_RUNTIME_SPARE_FILE_H_
