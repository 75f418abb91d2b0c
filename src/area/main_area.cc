/*
 * Runs the shared area conversion with the main area's wording, then stores the grid and reports
 * the outcome on the console. The completion bar comes only after the sink has accepted the grid;
 * a failed store shows an error line and ends the run by throwing Stop.
 */
#include "area/main_area.h"

#include <string>

#include "area/area_conversion.h"
#include "runtime/stop.h"

namespace vell {
namespace {

// The line number goes unused, but the parameter must stay so that the function fits the same
// AreaStyle field as the sub-area's.
std::string EndOfFileMessage(int64_t /*line_number*/) {
  return "\xFE Unexpected EOF - I need 100 lines x 100 colums";
}

constexpr AreaStyle kMainAreaStyle{
    AreaKind::kMainArea,
    "\xFE Converting:     (X:   )  (Y:   )  MAIN-AREA \xFE Line: ", EndOfFileMessage};

}  // namespace

void ConvertMainArea(MapSource& source, Console& console, AreaGrid& grid, AreaSink& sink,
                     AreaObserver& observer, Recovery* recovery) {
  ConvertArea(source, console, grid, kMainAreaStyle, observer, recovery);
  if (recovery && recovery->ended_early) return;
  const bool stored = sink.StoreMainArea(grid);

  console.GotoColumn(1);
  console.ClearToEndOfLine();
  if (!stored) {
    console.TextColor(kYellow);
    console.WriteLine("Error writing " + sink.MainAreaFileName());
    throw Stop{kExitError};
  }

  // A full-width blue bar with the completion line, and a blank line below it.
  console.TextColor(kYellow);
  // Set before the clear, so that the whole line takes the blue.
  console.TextBackground(kBlue);
  console.ClearToEndOfLine();
  console.GotoColumn(1);
  console.Write("\xFE Initialization Completed: " + sink.MainAreaFileName() + " was Written.");
  console.TextColor(kLightGrey);
  console.TextBackground(kBlack);
  console.GotoColumn(80);
  console.WriteLine();
  console.Write(std::string(64, ' '));
  console.GotoColumn(1);
}

}  // namespace vell
