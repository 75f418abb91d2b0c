#include "area/sub_area_file.h"

#include "runtime/record_store.h"

namespace vell {
namespace {

constexpr RecordSites kSites{{3, 1}, {3, 2}, {3, 3}};
constexpr uint32_t kSubAreas = 3;

}  // namespace

void WriteSubAreaRecord(const AreaGrid& grid, int16_t number, const BaseName& base_name,
                        const FileIdentity& map_source, RecordStore& store, Console& console) {
  RecordUpdate update;
  update.path = base_name.Path(".SUB");
  update.record_size = AreaGrid::kBytes;
  update.record = static_cast<uint32_t>(number - 1);
  update.bytes = grid.data();
  update.max_records = kSubAreas;
  update.map_source = map_source;
  // Written over the last progress line, in the colours the conversion left.
  store.StoreChecked(update, kSites, "\xFE Error writing: " + base_name.Text(".SUB"), console);
}

}  // namespace vell
