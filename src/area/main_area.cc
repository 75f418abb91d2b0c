#include "area/main_area.h"

#include <string>

#include "area/area_conversion.h"
#include "runtime/record_file.h"
#include "runtime/stop.h"

namespace vell {
namespace {

std::string EndOfFileMessage(int64_t /*line_number*/) {
  return "\xFE Unexpected EOF - I need 100 lines x 100 colums";
}

constexpr AreaStyle kMainAreaStyle{
    AreaKind::kMainArea,
    "\xFE Converting:     (X:   )  (Y:   )  MAIN-AREA \xFE Line: ", EndOfFileMessage};

}  // namespace

void ConvertMainArea(MapSource& source, Console& console, const BaseName& base_name,
                     AreaGrid& grid) {
  ConvertArea(source, console, grid, kMainAreaStyle);

  // The main-area file is written afresh; its steps are checked once, after the close.
  RecordFile file(AreaGrid::kBytes);
  PendingIo pending;
  pending.Note(file.CreateOrTruncate(base_name.Path(".MOD")));
  pending.Note(file.Seek(0));
  pending.Note(file.Write(grid.data()));
  pending.Note(file.Close());

  console.GotoColumn(1);
  console.ClearToEndOfLine();
  if (pending.Result() != kIoOk) {
    console.TextColor(kYellow);
    console.WriteLine("Error writing " + base_name.Text(".MOD"));
    throw Stop{kExitError};
  }

  // A full-width blue bar with the completion line, and a blank line below it.
  console.TextColor(kYellow);
  console.TextBackground(kBlue);
  console.ClearToEndOfLine();
  console.GotoColumn(1);
  console.Write("\xFE Initialization Completed: " + base_name.Text(".MOD") + " was Written.");
  console.TextColor(kLightGrey);
  console.TextBackground(kBlack);
  console.GotoColumn(80);
  console.WriteLine();
  console.Write(std::string(64, ' '));
  console.GotoColumn(1);
}

}  // namespace vell
