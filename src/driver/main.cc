#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "driver/command_driver.h"
#include "runtime/console.h"
#include "runtime/ctrl_break.h"
#include "runtime/log_renderer.h"
#include "runtime/terminal_renderer.h"
#include "runtime/termination.h"

int main(int argc, char** argv) {
  vell::InstallCtrlBreakHandler();
  // A closed pipe is a failed console write, reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  vell::InstallTerminationHandlers(isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  if (isatty(STDOUT_FILENO)) {
    vell::TerminalRenderer renderer(STDOUT_FILENO, vell::TerminalWidth(STDOUT_FILENO));
    vell::Console console(vell::TerminalWidth(STDOUT_FILENO), vell::TerminalHeight(STDOUT_FILENO),
                          renderer);
    return vell::RunCompile(arguments, console, ".");
  }
  vell::LogRenderer renderer(STDOUT_FILENO);
  vell::Console console(80, 25, renderer);
  return vell::RunCompile(arguments, console, ".");
}
