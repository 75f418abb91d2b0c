#ifndef VELL_AREA_AREA_SINK_H_
#define VELL_AREA_AREA_SINK_H_

#include <cstdint>
#include <string>

#include "area/area_grid.h"
#include "runtime/console.h"

namespace vell {

// Where the area conversions store a finished grid: the sub-area and main-area files in a
// compile, nowhere in a check.
class AreaSink {
 public:
  virtual ~AreaSink() = default;
  // Stores `grid` as sub-area `number` (1 to 3). May end the run with its own message on
  // `console` when it cannot be stored.
  virtual void StoreSubArea(const AreaGrid& grid, int16_t number, Console& console) = 0;
  // Stores `grid` as the main area; false when it could not be stored.
  virtual bool StoreMainArea(const AreaGrid& grid) = 0;
  // The main-area file as the completion line names it ("LEV1.MOD").
  virtual std::string MainAreaFileName() const = 0;
};

}  // namespace vell

#endif  // VELL_AREA_AREA_SINK_H_
