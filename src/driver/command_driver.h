#ifndef VELL_DRIVER_COMMAND_DRIVER_H_
#define VELL_DRIVER_COMMAND_DRIVER_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "runtime/console.h"

namespace vell {

// One whole compile: start-up, the banner, the argument, the map source and its
// top-level commands with their blocks, shown on `console`. `arguments` are those after
// the program name; file names are relative to `work_folder`. Every stop, the fatal
// errors and Ctrl-C included, ends here: the console is finished and the exit code
// returned. After a stop on an error of the map source, `stop_line` (when given) is the
// line the stop is about: the line read, or the first line of the block the end of the
// source left open.
int RunCompile(std::span<const std::string> arguments, Console& console,
               const std::filesystem::path& work_folder, int64_t* stop_line = nullptr);

}  // namespace vell

#endif  // VELL_DRIVER_COMMAND_DRIVER_H_
