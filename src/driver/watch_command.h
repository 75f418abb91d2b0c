#ifndef VELL_DRIVER_WATCH_COMMAND_H_
#define VELL_DRIVER_WATCH_COMMAND_H_

#include <chrono>
#include <span>
#include <string>

#include "check/check_report.h"
#include "driver/vellmake_options.h"

namespace vell {

// What --watch does at each save: the compile, or with --check the check.
struct WatchRun {
  bool check = false;
  ReportStyle style;  // of the check
  ColorChoice color = ColorChoice::kAuto;
};

// Saves closer together than this are one.
inline constexpr std::chrono::milliseconds kQuietAfterSave{200};

// `vellmake --watch LEVEL...`: compiles (or checks) each level, then again each time its
// map source is saved (FolderWatch), until Ctrl-C. On a terminal each run redraws the
// screen: it is cleared, the compile's own screen follows, then a line saying what is
// watched. In a log each run is a separator line naming the map source and the time,
// then the run's log. A map source that is removed is said to be, and compiled again
// when it comes back. Returns 0 at Ctrl-C (also during a run), or the exit code of a
// folder that cannot be watched (3) after its message.
int RunWatchCommand(std::span<const std::string> levels, const WatchRun& run);

}  // namespace vell

#endif  // VELL_DRIVER_WATCH_COMMAND_H_
