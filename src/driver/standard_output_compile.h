#ifndef VELL_DRIVER_STANDARD_OUTPUT_COMPILE_H_
#define VELL_DRIVER_STANDARD_OUTPUT_COMPILE_H_

#include <span>
#include <string>

#include "driver/vellmake_options.h"

namespace vell {

// Whether to colour: as asked (always, never), or unless NO_COLOR is set to something.
bool WantsColors(ColorChoice choice);

// The compile of `arguments` (RunCompile) on standard output: in a terminal its colour
// screen, at the terminal's size; elsewhere a log, in colour only when asked for by name.
// Returns its exit code.
int CompileToStandardOutput(std::span<const std::string> arguments, ColorChoice color);

}  // namespace vell

#endif  // VELL_DRIVER_STANDARD_OUTPUT_COMPILE_H_
