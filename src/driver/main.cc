#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "check/check_command.h"
#include "driver/command_driver.h"
#include "driver/vellmake_options.h"
#include "lsp/language_server.h"
#include "runtime/console.h"
#include "runtime/ctrl_break.h"
#include "runtime/log_renderer.h"
#include "runtime/terminal_renderer.h"
#include "runtime/termination.h"
#include "text/command_line.h"

namespace {

int UsageError(const std::string& message) { return vell::UsageError("vellmake", message); }

// Writes `text` to standard output; a text that cannot be written is a failure.
int Print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

// Colours as asked for: always, never, or (auto) unless NO_COLOR is set.
bool WantsColors(vell::ColorChoice choice) {
  if (choice != vell::ColorChoice::kAuto) return choice == vell::ColorChoice::kAlways;
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || *no_color == '\0';
}

int Compile(const vell::VellmakeOptions& options) {
  const bool colors = WantsColors(options.color);
  if (isatty(STDOUT_FILENO)) {
    const int width = vell::TerminalWidth(STDOUT_FILENO);
    vell::TerminalRenderer renderer(STDOUT_FILENO, width, colors);
    vell::Console console(width, vell::TerminalHeight(STDOUT_FILENO), renderer);
    return vell::RunCompile(options.levels, console, ".");
  }
  // Into a pipe or a file: a log, in colour only when asked for by name, written a block at
  // a time.
  vell::LogRenderer renderer(STDOUT_FILENO, options.color == vell::ColorChoice::kAlways,
                             vell::LogLines::kHeldUntilFlush);
  vell::Console console(80, 25, renderer);
  return vell::RunCompile(options.levels, console, ".");
}

}  // namespace

int main(int argc, char** argv) {
  vell::InstallCtrlBreakHandler();
  // A closed pipe is a failed console write, reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  vell::InstallTerminationHandlers(isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = vell::ParseVellmakeOptions(arguments);
  if (const std::string* message = std::get_if<std::string>(&parsed)) return UsageError(*message);
  const vell::VellmakeOptions& options = std::get<vell::VellmakeOptions>(parsed);

  using Mode = vell::VellmakeOptions::Mode;
  switch (options.mode) {
    case Mode::kHelp:
      return Print(vell::kVellmakeHelp);
    case Mode::kVersion:
      return Print("vellmake 1.00\n");
    case Mode::kListChecks:
      return Print(vell::CheckList().c_str());
    case Mode::kCheck:
      return vell::RunCheckCommand(
          options.levels[0], {.format = options.format, .warnings_are_errors = options.werror}, ".",
          stdout, stderr);
    case Mode::kLanguageServer:
      return vell::lsp::RunLanguageServer(STDIN_FILENO, STDOUT_FILENO);
    case Mode::kCompile:
      break;
  }
  return Compile(options);
}
