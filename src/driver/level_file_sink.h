#ifndef VELL_DRIVER_LEVEL_FILE_SINK_H_
#define VELL_DRIVER_LEVEL_FILE_SINK_H_

#include "area/area_sink.h"
#include "city/city_sink.h"
#include "runtime/base_name.h"

namespace vell {

// The compile's sink: every record goes to its level file, LEVx.CTY, LEVx.SUB or LEVx.MOD.
class LevelFileSink : public CitySink, public AreaSink {
 public:
  explicit LevelFileSink(const BaseName& base_name) : base_name_(base_name) {}

  void StoreCity(const CityRecord& record, uint8_t number, Console& console) override;
  void StoreSubArea(const AreaGrid& grid, int16_t number, Console& console) override;
  bool StoreMainArea(const AreaGrid& grid) override;

 private:
  const BaseName& base_name_;
};

}  // namespace vell

#endif  // VELL_DRIVER_LEVEL_FILE_SINK_H_
