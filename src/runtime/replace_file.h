#ifndef VELL_RUNTIME_REPLACE_FILE_H_
#define VELL_RUNTIME_REPLACE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/file_identity.h"
#include "runtime/io_code.h"

namespace vell {

// One record to store in a file of fixed-size records (a level file).
struct RecordUpdate {
  std::string path;
  size_t record_size = 0;
  uint32_t record = 0;          // its number: it lies at record × record_size
  const void* bytes = nullptr;  // record_size bytes
  // The file is this record alone, made afresh (the main-area file). Otherwise the file's
  // other records keep their bytes, a record past the end lengthens it with zero bytes before
  // the record, and the file is created only when no file of its name exists.
  bool whole_file = false;
  // The most records a file of this kind holds: a longer file is no such level file, and is
  // updated in place.
  uint32_t max_records = 1;
  // The map source, never written, whatever links lead to it.
  FileIdentity map_source;
};

// The step at which storing a record failed, for its writer's message.
enum class FileStep : uint8_t { kNone, kOpen, kSeek, kWrite, kClose };

struct FileOutcome {
  FileStep failed = FileStep::kNone;
  IoCode code = kIoOk;
  bool ok() const { return failed == FileStep::kNone; }
};

// Stores `update`, replacing the file atomically: the whole new content goes to a file beside
// it, which then takes the file's place by an exchange or a rename of names. A symbolic link
// is followed and its target replaced (the link stays), also a link to a file not made yet,
// which is made where it leads; the owner, group and mode are kept. A failure at any step,
// and a kill at any moment, leaves the file as it was (or, once its name is exchanged, as it
// should be). A file whose content would not change is not rewritten; its modification time
// is brought up to date. A run stores many records through one RecordStore, which keeps the
// file's version before the change as a spare; this call is a store of its own, which
// removes the old file before it returns.
//
// Where a file cannot be replaced without changing what it is, it is updated in place, as a
// plain record file is: no temporary file can be made beside it, or its owner kept; it is no
// regular file (a device); it has more than one name (hard links keep sharing it); it is
// longer than `max_records` records. The record is written over the file, which is cut only
// once it is complete (the main-area file); a write that fails, a full disk for one, puts
// back the bytes it overwrote and the old length, so the file keeps its old content whole.
// A device is written as it is.
//
// The steps: kOpen, the file cannot be opened for writing, or created, or is the map source;
// kSeek, a position that fails on a device; kWrite, the record cannot be written (or the old
// content read); kClose, the file cannot be closed or put in place.
FileOutcome ReplaceRecord(const RecordUpdate& update);

// Where a checked record write failed: the fatal-error sites of its steps.
struct RecordSites {
  CheckSite seek;
  CheckSite write;
  CheckSite close;
};

// The I/O check of a stored record: a failed position, write or close is a fatal error at
// its site. An open that failed is the writer's own message and is not checked here.
void CheckRecordSteps(const FileOutcome& outcome, const RecordSites& sites);

}  // namespace vell

#endif  // VELL_RUNTIME_REPLACE_FILE_H_
