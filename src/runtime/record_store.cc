#include "runtime/record_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include "runtime/final_name.h"
#include "runtime/spare_file.h"
#include "runtime/stop.h"

namespace vell {

void RecordStore::RemoveLeftSpare(const std::string& path) const {
  for (const auto& file : files_) {
    if (file->path() == path) return;  // its spare is this run's own
  }
  std::string target;
  if (!FinalName(path, target)) return;
  const std::string spare = SpareNameOf(target);
  struct stat status;
  if (::lstat(spare.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(spare.c_str());
}

FileOutcome RecordStore::Store(const RecordUpdate& update) {
  StoredFile* to = nullptr;
  for (const auto& file : files_) {
    if (file->path() == update.path) {
      to = file.get();
    } else {
      // One spare at a time, that of the file being written: a kill while another file is
      // written leaves none.
      file->RemoveSpare();
    }
  }
  if (to == nullptr) {
    files_.push_back(std::make_unique<StoredFile>(update.path));
    to = files_.back().get();
  }
  return to->Store(update);
}

void RecordStore::StoreChecked(const RecordUpdate& update, const RecordSites& sites,
                               std::string_view open_failure, Console& console) {
  const FileOutcome outcome = Store(update);
  if (outcome.failed == FileStep::kOpen) {
    console.WriteLine(open_failure);
    throw Stop{kExitError};
  }
  CheckRecordSteps(outcome, sites);
}

void RecordStore::Finish() {
  for (const auto& file : files_) file->Finish();
  files_.clear();
}

}  // namespace vell
