/*
 * Packs one city's bytes and position into an update of the .CTY file and hands it to the store,
 * which does all the file work.
 */
#include "city/city_file.h"

#include "runtime/record_store.h"

namespace vell {
namespace {

constexpr RecordSites kSites{{2, 1}, {2, 2}, {2, 3}};
constexpr uint32_t kCities = 10;

}  // namespace

void WriteCityRecord(const CityRecord& record, uint8_t city_number, const BaseName& base_name,
                     const FileIdentity& map_source, RecordStore& store, Console& console) {
  RecordUpdate update;
  update.path = base_name.Path(".CTY");
  update.record_size = CityRecord::kSize;
  update.record = city_number;
  // `record` owns these bytes and outlives the update, which is local to this call.
  update.bytes = record.bytes().data();
  update.max_records = kCities;
  update.map_source = map_source;
  store.StoreChecked(update, kSites, "\xFE Error writing: " + base_name.Text(".CTY"), console);
}

}  // namespace vell
