#ifndef VELL_CITY_CITY_BLOCK_H_
#define VELL_CITY_CITY_BLOCK_H_

#include <cstdint>

#include "city/city_observer.h"
#include "city/city_record.h"
#include "city/city_sink.h"
#include "runtime/console.h"
#include "runtime/map_source.h"
#include "text/recovery.h"

namespace vell {

// Compiles the "DEFCITY" block that follows the driver's "DEFCITY n" line, up to and
// including its "ENDDEF", into `record`, and stores the record as city `city_number` in
// `sink`; the saved line names the sink's city file. Every other way out of the block ends the
// run. `observer` is told what the block decides.
//
// With a `recovery` (a check's reading) the block reads on as the designer meant: a store
// block ends before a command of the city block or the top level, the city block before a
// DEFCITY, DEFSUBMAP or DEFMAP (also where a name line was due; that line is left in
// `recovery` for the reading), and a command word one edit from a keyword is read as that
// keyword.
void CompileCityBlock(MapSource& source, Console& console, uint8_t city_number, CityRecord& record,
                      CitySink& sink, CityObserver& observer, Recovery* recovery = nullptr);

}  // namespace vell

#endif  // VELL_CITY_CITY_BLOCK_H_
