/*
 * Sends each finished record to its level file, running BeforeStoring ahead of every write. The
 * city and sub-area writers also show their output on the console they are handed, while the main
 * area's result is reduced to true or false for the caller.
 */
#include "driver/level_file_sink.h"

#include "area/main_area_file.h"
#include "area/sub_area_file.h"
#include "city/city_file.h"

namespace vell {

void LevelFileSink::BeforeStoring() {
  console_.BlockDone();
  if (locked_) return;
  lock_.Take(
      base_name_,
      [this] {
        // Its own screen line: the progress line a conversion left gives way to it.
        console_.GotoColumn(1);
        console_.ClearToEndOfLine();
        console_.WriteLine("\xFE " + WaitingNotice(base_name_));
        console_.Flush();
      },
      source_.descriptor());
  for (const char* extension : {".CTY", ".SUB", ".MOD"}) {
    store_.RemoveLeftSpare(base_name_.Path(extension));
  }
  // Set last, so later records skip the lock and the clean-up, which must not touch spares once
  // `store_` is in use.
  locked_ = true;
}

void LevelFileSink::StoreCity(const CityRecord& record, uint8_t number, Console& console) {
  BeforeStoring();
  WriteCityRecord(record, number, base_name_, source_.identity(), store_, console);
}

void LevelFileSink::StoreSubArea(const AreaGrid& grid, int16_t number, Console& console) {
  BeforeStoring();
  WriteSubAreaRecord(grid, number, base_name_, source_.identity(), store_, console);
}

bool LevelFileSink::StoreMainArea(const AreaGrid& grid) {
  BeforeStoring();
  return WriteMainAreaFile(grid, base_name_, source_.identity(), store_) == kIoOk;
}

}  // namespace vell
