#ifndef VELL_AREA_MAIN_AREA_FILE_H_
#define VELL_AREA_MAIN_AREA_FILE_H_

#include "area/area_grid.h"
#include "runtime/base_name.h"
#include "runtime/file_identity.h"
#include "runtime/io_code.h"

namespace vell {

// Writes `grid` as the main-area file (LEVx.MOD), afresh: exactly its 20000 bytes. The file
// is replaced atomically (ReplaceRecord): a failure leaves it as it was. Returns 0, or the
// code of the step that failed; the map source `map_source` is never written, and naming it
// fails with code 5.
IoCode WriteMainAreaFile(const AreaGrid& grid, const BaseName& base_name,
                         const FileIdentity& map_source);

}  // namespace vell

#endif  // VELL_AREA_MAIN_AREA_FILE_H_
