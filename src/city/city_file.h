#ifndef VELL_CITY_CITY_FILE_H_
#define VELL_CITY_CITY_FILE_H_

#include <cstdint>

#include "city/city_record.h"
#include "runtime/base_name.h"
#include "runtime/console.h"
#include "runtime/file_identity.h"
#include "runtime/record_store.h"

namespace vell {

// Stores `record` as record `city_number` of the city file, bytes city_number × 1899 on, through
// the run's `store`: the other records and the file's length are kept, and a record written
// past the end lengthens the file, the gap before it zero bytes. The file is replaced whole and
// atomically (ReplaceRecord): a failure leaves it as it was. It is created only when it does
// not exist (or where a symbolic link to no file leads); when it can be neither opened nor
// created, or is the map source `map_source`, the run stops with "■ Error writing: LEVx.CTY".
// A failed position, write or close is a fatal error.
void WriteCityRecord(const CityRecord& record, uint8_t city_number, const BaseName& base_name,
                     const FileIdentity& map_source, RecordStore& store, Console& console);

}  // namespace vell

#endif  // VELL_CITY_CITY_FILE_H_
