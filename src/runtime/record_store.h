#ifndef VELL_RUNTIME_RECORD_STORE_H_
#define VELL_RUNTIME_RECORD_STORE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/console.h"
#include "runtime/replace_file.h"
#include "runtime/stored_file.h"

namespace vell {

// The level files of one run. Each record is stored as ReplaceRecord promises, at once: it is
// in its file when Store returns. Each file is read once, at its first record, and held in
// memory, so that a record that would not change costs no system call (the file's time is
// brought up to date once). A file that changes keeps its version before the change under a
// hidden name beside it (".LEV1.CTY.spare"), which its next change writes into and then
// exchanges with the file. Only the file written last has a spare: a record for another file
// removes it, and so does Finish. A run killed while a spare exists leaves it, and the next
// run removes it with RemoveLeftSpare.
//
// Two stores must not write one level at the same time: the level's lock (LevelLock) is held
// while a store is in use.
class RecordStore {
 public:
  RecordStore() = default;
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  ~RecordStore() { Finish(); }

  // Removes the spare that a run killed before its end may have left beside the level file
  // `path` (or where its link leads).
  void RemoveLeftSpare(const std::string& path) const;

  FileOutcome Store(const RecordUpdate& update);

  // Stores a record of the city file or the sub-area file as the compile does: a file that
  // can be neither opened nor created shows `open_failure` on `console` and stops the run;
  // a failed position, write or close is a fatal error at its site.
  void StoreChecked(const RecordUpdate& update, const RecordSites& sites,
                    std::string_view open_failure, Console& console);

  // Removes the spares and closes the files; they stay as their last records left them.
  void Finish();

 private:
  std::vector<std::unique_ptr<StoredFile>> files_;
};

}  // namespace vell

#endif  // VELL_RUNTIME_RECORD_STORE_H_
