#ifndef VELL_CITY_CITY_SINK_H_
#define VELL_CITY_CITY_SINK_H_

#include <cstdint>
#include <string>

#include "city/city_record.h"
#include "runtime/console.h"

namespace vell {

// Where the city block compiler stores a finished city record: the city file in a
// compile, nowhere in a check.
class CitySink {
 public:
  virtual ~CitySink() = default;
  // Stores `record` as city `number` (0 to 9). May end the run with its own message on
  // `console` when the record cannot be stored.
  virtual void StoreCity(const CityRecord& record, uint8_t number, Console& console) = 0;
  // The city file as the saved line names it ("LEV1.CTY").
  virtual std::string CityFileName() const = 0;
};

}  // namespace vell

#endif  // VELL_CITY_CITY_SINK_H_
