#include "city/city_file.h"

#include "runtime/record_file.h"
#include "runtime/stop.h"

namespace vell {
namespace {

constexpr CheckSite kSeekSite{2, 1};
constexpr CheckSite kWriteSite{2, 2};
constexpr CheckSite kCloseSite{2, 3};

}  // namespace

void WriteCityRecord(const CityRecord& record, uint8_t city_number, const BaseName& base_name,
                     Console& console) {
  RecordFile file(CityRecord::kSize);
  if (file.OpenOrCreate(base_name.Path(".CTY")) != kIoOk) {
    console.WriteLine("\xFE Error writing: " + base_name.Text(".CTY"));
    throw Stop{kExitError};
  }
  CheckIo(file.Seek(city_number), kSeekSite);
  CheckIo(file.Write(record.bytes().data()), kWriteSite);
  CheckIo(file.Close(), kCloseSite);
}

}  // namespace vell
