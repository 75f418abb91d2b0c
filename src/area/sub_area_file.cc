#include "area/sub_area_file.h"

#include "runtime/record_file.h"
#include "runtime/stop.h"

namespace vell {
namespace {

constexpr CheckSite kSeekSite{3, 1};
constexpr CheckSite kWriteSite{3, 2};
constexpr CheckSite kCloseSite{3, 3};

}  // namespace

void WriteSubAreaRecord(const AreaGrid& grid, int16_t number, const BaseName& base_name,
                        Console& console) {
  RecordFile file(AreaGrid::kBytes);
  if (file.OpenOrCreate(base_name.Path(".SUB")) != kIoOk) {
    // Written over the last progress line, in the colours the conversion left.
    console.WriteLine("\xFE Error writing: " + base_name.Text(".SUB"));
    throw Stop{kExitError};
  }
  CheckIo(file.Seek(static_cast<uint32_t>(number - 1)), kSeekSite);
  CheckIo(file.Write(grid.data()), kWriteSite);
  CheckIo(file.Close(), kCloseSite);
}

}  // namespace vell
