#ifndef VELL_AREA_MAIN_AREA_FILE_H_
#define VELL_AREA_MAIN_AREA_FILE_H_

#include "area/area_grid.h"
#include "runtime/base_name.h"
#include "runtime/file_identity.h"
#include "runtime/io_code.h"
#include "runtime/record_store.h"

namespace vell {

// Writes `grid` as the main-area file (LEVx.MOD), afresh, through the run's `store`: exactly
// its 20000 bytes. The file is replaced atomically (ReplaceRecord): a failure leaves it as it
// was; where it is updated in place, it is cut to 20000 bytes only once they are written.
// Returns 0, or the code of the step that failed; the map source `map_source` is never
// written, and naming it fails with code 5.
IoCode WriteMainAreaFile(const AreaGrid& grid, const BaseName& base_name,
                         const FileIdentity& map_source, RecordStore& store);

}  // namespace vell

#endif  // VELL_AREA_MAIN_AREA_FILE_H_
