/*
 * Sets up the signals, parses the command line into one set of options and hands over to the mode
 * they name, whose result becomes the exit code. The parser has already checked the number of
 * levels, so the cases index `options.levels` directly: three for --merge, one for --fix, one
 * folder for --all. Plain compiles, --all and --watch without --check share kCompile and are told
 * apart after the switch.
 */
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "check/check_command.h"
#include "check/fix_command.h"
#include "driver/all_command.h"
#include "driver/map_sources.h"
#include "driver/merge_command.h"
#include "driver/standard_output_compile.h"
#include "driver/vellmake_options.h"
#include "driver/watch_command.h"
#include "lsp/language_server.h"
#include "runtime/ctrl_break.h"
#include "runtime/termination.h"
#include "text/command_line.h"
#include "text/display_text.h"

namespace {

int UsageError(const std::string& message) { return vell::UsageError("vellmake", message); }

// Writes `text` to standard output; a text that cannot be written is a failure.
int Print(const char* text) {
  // The flush belongs to the test: stdout is buffered, so a full disk or closed pipe may show only
  // when the text is really written.
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

// This program, for --all to start once a level.
std::string ThisProgram(const char* argv0) {
  char path[4096];
  // readlink adds no terminating zero, so the string is built from the returned length. The link
  // names the running binary even when argv[0] is a bare name found through PATH; argv[0] serves
  // only where /proc cannot be read.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string(argv0);
}

// One compile a core this process may run on.
int Cores() {
  cpu_set_t cores;
  // Counts the affinity mask rather than the machine: a process bound to two cores of eight gets
  // 2. The fallback can return -1, which max raises to 1.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

int All(const vell::VellmakeOptions& options, const char* argv0) {
  // A number given with -j stands, since the parser accepts none below 1. `levels[0]` is "." when
  // no folder was named.
  vell::AllRun run{ThisProgram(argv0), {}, options.jobs > 0 ? options.jobs : Cores()};
  if (options.color == vell::ColorChoice::kAlways) run.options.push_back("--color=always");
  return vell::RunAllCommand(options.levels[0], run, STDOUT_FILENO, STDERR_FILENO);
}

// The compile reads its first argument only, as it always has; it says so after its run
// when there were more.
int Compile(const vell::VellmakeOptions& options) {
  const int exit_code = vell::CompileToStandardOutput(options.levels, options.color);
  if (options.levels.size() > 1) {
    std::string ignored;
    // For levels a, b and c this collects "b c", and the message says "were"; for a and b it says
    // "b was".
    for (size_t i = 1; i < options.levels.size(); ++i)
      ignored += (i > 1 ? " " : "") + vell::DisplayText(options.levels[i]);
    std::fprintf(stderr,
                 "vellmake: %s %s ignored: the compile reads only its first level; "
                 "vellmake --all [FOLDER] compiles every map source of a folder\n",
                 ignored.c_str(), options.levels.size() > 2 ? "were" : "was");
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  // Installed before the arguments are read, so that the handlers are in place whichever mode
  // runs.
  vell::InstallCtrlBreakHandler();
  // A closed pipe is a failed console write, reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  vell::InstallTerminationHandlers(isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1);
  // With argc 0 both ends are the same pointer, which gives an empty list rather than a range that
  // starts past its end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = vell::ParseVellmakeOptions(arguments);
  // The variant holds either a message or the options, so once this returns the get below cannot
  // throw.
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
    case Mode::kCheck: {
      const vell::ReportStyle style = {.format = options.format,
                                       .warnings_are_errors = options.werror};
      if (options.watch)
        return vell::RunWatchCommand(options.levels, {.check = true, .style = style});
      if (!options.all) return vell::RunCheckCommands(options.levels, style, ".", stdout, stderr);
      std::string error;
      const std::vector<std::string> sources = vell::MapSourcesIn(options.levels[0], error);
      if (!error.empty() || sources.empty()) {
        std::fprintf(stderr, "vellmake: %s: %s\n", vell::DisplayText(options.levels[0]).c_str(),
                     error.empty() ? "no map source (LEVEL.MAP) to check" : error.c_str());
        // 1 when the folder was read but holds no map source, 3 when it could not be read.
        return error.empty() ? 1 : 3;
      }
      return vell::RunCheckCommands(sources, style, ".", stdout, stderr);
    }
    case Mode::kFix:
      return vell::RunFixCommand(options.levels[0],
                                 {.dry_run = options.dry_run,
                                  .warnings_are_errors = options.werror,
                                  .exact_diff = !isatty(STDOUT_FILENO)},
                                 ".", stdout, stderr);
    case Mode::kLanguageServer:
      return vell::lsp::RunLanguageServer(STDIN_FILENO, STDOUT_FILENO);
    case Mode::kMerge:
      return vell::RunMergeCommand({options.levels[0], options.levels[1], options.levels[2],
                                    options.merge_output, options.merge_path},
                                   ".", stderr);
    case Mode::kCompile:
      break;
  }
  if (options.all) return All(options, argc > 0 ? argv[0] : "vellmake");
  if (options.watch) {
    vell::WatchRun run;
    run.color = options.color;
    return vell::RunWatchCommand(options.levels, run);
  }
  return Compile(options);
}
