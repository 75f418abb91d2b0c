#include "driver/level_file_sink.h"

#include "area/main_area_file.h"
#include "area/sub_area_file.h"
#include "city/city_file.h"

namespace vell {

void LevelFileSink::StoreCity(const CityRecord& record, uint8_t number, Console& console) {
  WriteCityRecord(record, number, base_name_, console);
}

void LevelFileSink::StoreSubArea(const AreaGrid& grid, int16_t number, Console& console) {
  WriteSubAreaRecord(grid, number, base_name_, console);
}

bool LevelFileSink::StoreMainArea(const AreaGrid& grid) {
  return WriteMainAreaFile(grid, base_name_) == kIoOk;
}

}  // namespace vell
