#ifndef VELL_CITY_CITY_FILE_H_
#define VELL_CITY_CITY_FILE_H_

#include <cstdint>

#include "city/city_record.h"
#include "runtime/base_name.h"
#include "runtime/console.h"

namespace vell {

// Stores `record` as record `city_number` of the city file, bytes city_number × 1899 on,
// in place: the other records and the file's length are kept, and a record written past
// the end lengthens the file, the gap before it zero bytes. The file is created only when
// it does not exist; when it can be neither opened nor created the run stops with
// "■ Error writing: LEVx.CTY". A failed position, write or close is a fatal error.
void WriteCityRecord(const CityRecord& record, uint8_t city_number, const BaseName& base_name,
                     Console& console);

}  // namespace vell

#endif  // VELL_CITY_CITY_FILE_H_
