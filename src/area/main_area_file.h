#ifndef VELL_AREA_MAIN_AREA_FILE_H_
#define VELL_AREA_MAIN_AREA_FILE_H_

#include "area/area_grid.h"
#include "runtime/base_name.h"
#include "runtime/io_code.h"

namespace vell {

// Writes `grid` as the main-area file (LEVx.MOD), afresh: exactly its 20000 bytes.
// Returns the code of the first step that failed, or 0; the steps are checked once, after
// the file is closed.
IoCode WriteMainAreaFile(const AreaGrid& grid, const BaseName& base_name);

}  // namespace vell

#endif  // VELL_AREA_MAIN_AREA_FILE_H_
