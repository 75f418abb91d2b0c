/*
 * Stores a single record through a store of its own, and turns a failed step into an I/O check at
 * that step's site.
 */
#include "runtime/replace_file.h"

#include "runtime/record_store.h"

namespace vell {

FileOutcome ReplaceRecord(const RecordUpdate& update) {
  RecordStore store;
  // The store's destructor runs Finish once the outcome is made.
  return store.Store(update);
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
