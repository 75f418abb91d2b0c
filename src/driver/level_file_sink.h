#ifndef VELL_DRIVER_LEVEL_FILE_SINK_H_
#define VELL_DRIVER_LEVEL_FILE_SINK_H_

#include "area/area_sink.h"
#include "city/city_sink.h"
#include "runtime/base_name.h"
#include "runtime/console.h"
#include "runtime/level_lock.h"
#include "runtime/map_source.h"
#include "runtime/record_store.h"

namespace vell {

// The compile's sink: every record goes to its level file, LEVx.CTY, LEVx.SUB or LEVx.MOD,
// through one RecordStore for the run. Before the first record is stored, the level is
// locked for this run (LevelLock, with the map source `source`), and what a run killed before
// left of the files' spares is removed; a run that must wait for another says so on
// `console`. Each record ends a block of the console's output (BlockDone), so that a log gets
// each block's lines before its record is stored, and an output that fails stops the run
// before the record. No level file is ever written over the map source itself. The spares go when
// the sink does, before the lock.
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
  void BeforeStoring();

  const BaseName& base_name_;
  const MapSource& source_;
  Console& console_;
  bool locked_ = false;
  LevelLock lock_;
  RecordStore store_;  // after the lock: destroyed first
};

}  // namespace vell

#endif  // VELL_DRIVER_LEVEL_FILE_SINK_H_
