/*
 * Describes the grid as a single whole-file update and hands it to the record store.
 */
#include "area/main_area_file.h"

#include "runtime/record_store.h"

namespace vell {

IoCode WriteMainAreaFile(const AreaGrid& grid, const BaseName& base_name,
                         const FileIdentity& map_source, RecordStore& store) {
  RecordUpdate update;
  update.path = base_name.Path(".MOD");
  update.record_size = AreaGrid::kBytes;
  update.bytes = grid.data();
  update.whole_file = true;
  update.map_source = map_source;
  const FileOutcome outcome = store.Store(update);
  if (outcome.ok()) return kIoOk;
  // A failed outcome may carry kIoOk as its code; returning that would report success.
  return outcome.code != kIoOk ? outcome.code : kIoWriteError;
}

}  // namespace vell
