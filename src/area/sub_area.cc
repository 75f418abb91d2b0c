#include "area/sub_area.h"

#include <string>

#include "area/area_conversion.h"
#include "runtime/record_file.h"
#include "runtime/stop.h"

namespace vell {
namespace {

constexpr CheckSite kSeekSite{3, 1};
constexpr CheckSite kWriteSite{3, 2};
constexpr CheckSite kCloseSite{3, 3};

std::string EndOfFileMessage(int64_t line_number) {
  return "\xFE Unexpected EOF (line " + std::to_string(line_number) +
         "): I need 100 lines x 100 colums";
}

constexpr AreaStyle kSubAreaStyle{AreaKind::kSubArea,
                                  "\xFE Converting:     (X:   )  (Y:   )  SUB-AREA \xFE Line ",
                                  EndOfFileMessage};

}  // namespace

void ConvertSubArea(MapSource& source, Console& console, const BaseName& base_name,
                    int16_t sub_area_number, AreaGrid& grid) {
  ConvertArea(source, console, grid, kSubAreaStyle);

  // The sub-area file is updated in place: record n - 1 holds sub-area n, and the other
  // records keep their bytes. It is created only when it does not exist.
  RecordFile file(AreaGrid::kBytes);
  if (file.OpenOrCreate(base_name.Path(".SUB")) != kIoOk) {
    // Written over the last progress line, in the colours the conversion left.
    console.WriteLine("\xFE Error writing: " + base_name.Text(".SUB"));
    throw Stop{kExitError};
  }
  CheckIo(file.Seek(static_cast<uint32_t>(sub_area_number - 1)), kSeekSite);
  CheckIo(file.Write(grid.data()), kWriteSite);
  CheckIo(file.Close(), kCloseSite);
}

}  // namespace vell
