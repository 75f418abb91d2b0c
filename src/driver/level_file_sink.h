#ifndef VELL_DRIVER_LEVEL_FILE_SINK_H_
#define VELL_DRIVER_LEVEL_FILE_SINK_H_

#include "area/area_sink.h"
#include "city/city_sink.h"
#include "runtime/base_name.h"
#include "runtime/console.h"
#include "runtime/map_source.h"

namespace vell {

// The compile's sink: every record goes to its level file, LEVx.CTY, LEVx.SUB or LEVx.MOD.
// Before the first record is stored, the level is locked for this run (LockLevel on the map
// source `source`); a run that must wait for another says so on `console`. No level file is
// ever written over the map source itself.
class LevelFileSink : public CitySink, public AreaSink {
 public:
  LevelFileSink(const BaseName& base_name, const MapSource& source, Console& console)
      : base_name_(base_name), source_(source), console_(console) {}

  void StoreCity(const CityRecord& record, uint8_t number, Console& console) override;
  void StoreSubArea(const AreaGrid& grid, int16_t number, Console& console) override;
  bool StoreMainArea(const AreaGrid& grid) override;
  std::string CityFileName() const override { return base_name_.Text(".CTY"); }
  std::string MainAreaFileName() const override { return base_name_.Text(".MOD"); }

 private:
  void Lock();

  const BaseName& base_name_;
  const MapSource& source_;
  Console& console_;
  bool locked_ = false;
};

}  // namespace vell

#endif  // VELL_DRIVER_LEVEL_FILE_SINK_H_
