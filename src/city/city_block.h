#ifndef VELL_CITY_CITY_BLOCK_H_
#define VELL_CITY_CITY_BLOCK_H_

#include <cstdint>

#include "city/city_observer.h"
#include "city/city_record.h"
#include "city/city_sink.h"
#include "runtime/console.h"
#include "runtime/map_source.h"

namespace vell {

// Compiles the "DEFCITY" block that follows the driver's "DEFCITY n" line, up to and
// including its "ENDDEF", into `record`, and stores the record as city `city_number` in
// `sink`; the saved line names the sink's city file. Every other way out of the block ends the
// run. `observer` is told what the block decides.
void CompileCityBlock(MapSource& source, Console& console, uint8_t city_number, CityRecord& record,
                      CitySink& sink, CityObserver& observer);

}  // namespace vell

#endif  // VELL_CITY_CITY_BLOCK_H_
