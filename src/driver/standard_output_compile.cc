#include "driver/standard_output_compile.h"

#include <unistd.h>

#include <cstdlib>

#include "driver/command_driver.h"
#include "runtime/console.h"
#include "runtime/log_renderer.h"
#include "runtime/terminal_renderer.h"

namespace vell {

bool WantsColors(ColorChoice choice) {
  if (choice != ColorChoice::kAuto) return choice == ColorChoice::kAlways;
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || *no_color == '\0';
}

int CompileToStandardOutput(std::span<const std::string> arguments, ColorChoice color) {
  if (isatty(STDOUT_FILENO)) {
    const int width = TerminalWidth(STDOUT_FILENO);
    TerminalRenderer renderer(STDOUT_FILENO, width, WantsColors(color));
    Console console(width, TerminalHeight(STDOUT_FILENO), renderer);
    return RunCompile(arguments, console, ".");
  }
  // Into a pipe or a file: a log, in colour only when asked for by name, written a block at
  // a time.
  LogRenderer renderer(STDOUT_FILENO, color == ColorChoice::kAlways, LogLines::kHeldForEachBlock);
  Console console(80, 25, renderer);
  return RunCompile(arguments, console, ".");
}

}  // namespace vell
