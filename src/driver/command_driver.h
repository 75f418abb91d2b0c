#ifndef VELL_DRIVER_COMMAND_DRIVER_H_
#define VELL_DRIVER_COMMAND_DRIVER_H_

#include <filesystem>
#include <span>
#include <string>

#include "runtime/console.h"

namespace vell {

// One whole compile: start-up, the banner, the argument, the map source and its
// top-level commands with their blocks, shown on `console`. `arguments` are those after
// the program name; file names are relative to `work_folder`. Every stop, the fatal
// errors and Ctrl-C included, ends here: the console is finished and the exit code
// returned.
int RunCompile(std::span<const std::string> arguments, Console& console,
               const std::filesystem::path& work_folder);

}  // namespace vell

#endif  // VELL_DRIVER_COMMAND_DRIVER_H_
