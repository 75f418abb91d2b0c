#include "area/main_area_file.h"

#include "runtime/record_file.h"

namespace vell {

IoCode WriteMainAreaFile(const AreaGrid& grid, const BaseName& base_name) {
  RecordFile file(AreaGrid::kBytes);
  PendingIo pending;
  pending.Note(file.CreateOrTruncate(base_name.Path(".MOD")));
  pending.Note(file.Seek(0));
  pending.Note(file.Write(grid.data()));
  pending.Note(file.Close());
  return pending.Result();
}

}  // namespace vell
