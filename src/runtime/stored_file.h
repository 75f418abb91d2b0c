#ifndef VELL_RUNTIME_STORED_FILE_H_
#define VELL_RUNTIME_STORED_FILE_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "runtime/replace_file.h"
#include "runtime/spare_file.h"

namespace vell {

// One level file while a run stores records in it, as ReplaceRecord promises. It is read
// once, when its first record comes, and then held in memory: a record is compared with what
// the file holds without a system call. Where the file is replaced, each new version is
// written into the spare (the version before) and the two names exchanged; where the file
// system cannot exchange names, or the spare is busy, a new file is made and renamed into
// place, as the first time.
class StoredFile {
 public:
  explicit StoredFile(std::string path) : path_(std::move(path)) {}
  StoredFile(const StoredFile&) = delete;
  StoredFile& operator=(const StoredFile&) = delete;
  ~StoredFile() { Finish(); }

  const std::string& path() const { return path_; }

  FileOutcome Store(const RecordUpdate& update);

  // Removes the spare, if there is one; the next change makes a new file.
  void RemoveSpare() { spare_.Remove(); }

  // Removes the spare and closes the file; it stays as the last record left it.
  void Finish();

 private:
  // How the file is written: replaced whole (or made, where it does not exist), updated where
  // it stands (see ReplaceRecord), or written as a device, without reading it.
  enum class Way : uint8_t { kReplace, kInPlace, kDevice };

  FileOutcome Open(const RecordUpdate& update);
  bool Unchanged(const RecordUpdate& update);
  void Touch();
  FileOutcome Replace(const RecordUpdate& update, std::string next);
  FileOutcome ReplaceThroughSpare(const RecordUpdate& update, std::string& next);
  FileOutcome ReplaceWithNewFile(const RecordUpdate& update, std::string& next);
  FileOutcome Create(std::string& next);
  FileOutcome CreateInPlace(std::string& next);
  FileOutcome InPlace(const RecordUpdate& update, std::string& next);
  FileOutcome WriteToDevice(const RecordUpdate& update);

  std::string path_;
  bool open_ = false;
  Way way_ = Way::kReplace;
  bool exists_ = false;
  bool made_by_run_ = false;  // created by this run: a new version gets a new file's mode
  std::string target_;        // where its links lead
  struct stat status_ = {};   // as it was found: its owner and mode
  FileVersion current_;       // the file in place
  SpareFile spare_;
  bool can_exchange_ = true;
  bool touched_ = false;  // its time brought up to date, or the file written, in this run
};

}  // namespace vell

#endif  // VELL_RUNTIME_STORED_FILE_H_
