#ifndef VELL_RUNTIME_STOP_H_
#define VELL_RUNTIME_STOP_H_

#include <cstdint>
#include <string>

#include "runtime/io_code.h"

namespace vell {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitBreak = 255;

// A stop ends the run. Whoever ends it throws one of these; the run's edge catches it,
// shows what the stop owes the screen and returns the exit code. Nothing calls exit().

// A stop the compiler makes itself, after its own message. `line` is the line of the map
// source the stop is about: the line read, or the first line of the block that the end of
// the source left open (0 where no line is).
struct Stop {
  int exit_code;
  int64_t line = 0;
};

// A fatal runtime error: the edge shows the report line and exits with the code.
struct FatalError {
  IoCode code;
  CheckSite site;
};

// Ctrl-C: the edge shows "^C" and exits with 255.
struct BreakStop {};

// The report line of a fatal error, without its line end: "Runtime error 002 at 0001:0001."
std::string FatalReport(const FatalError& error);

}  // namespace vell

#endif  // VELL_RUNTIME_STOP_H_
