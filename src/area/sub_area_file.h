#ifndef VELL_AREA_SUB_AREA_FILE_H_
#define VELL_AREA_SUB_AREA_FILE_H_

#include <cstdint>

#include "area/area_grid.h"
#include "runtime/base_name.h"
#include "runtime/console.h"
#include "runtime/file_identity.h"
#include "runtime/record_store.h"

namespace vell {

// Stores `grid` as record `number` - 1 of the sub-area file (LEVx.SUB), bytes
// (number - 1) × 20000 on, through the run's `store`: the other records keep their bytes,
// and a record written past the end lengthens the file. The file is replaced whole and
// atomically (ReplaceRecord): a failure leaves it as it was. It is created only when it does
// not exist (or where a symbolic link to no file leads); when it can be neither opened nor
// created, or is the map source `map_source`, the run stops with
// "■ Error writing: LEVx.SUB", written at the cursor in the colours the conversion left. A
// failed position, write or close is a fatal error.
void WriteSubAreaRecord(const AreaGrid& grid, int16_t number, const BaseName& base_name,
                        const FileIdentity& map_source, RecordStore& store, Console& console);

}  // namespace vell

#endif  // VELL_AREA_SUB_AREA_FILE_H_
