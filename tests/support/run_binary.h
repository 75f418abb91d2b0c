#ifndef VELL_TESTS_SUPPORT_RUN_BINARY_H_
#define VELL_TESTS_SUPPORT_RUN_BINARY_H_

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/screen_snapshot.h"

namespace vell::test {

// The built vellmake, vellview and velltiled, as a user runs them.
std::string VellmakePath();
std::string VellviewPath();
std::string VelltiledPath();

struct LoggedRun {
  int exit_code = -1;
  std::string output;  // standard output, a pipe
  std::string errors;  // standard error
};

// Runs the built vellmake (or `program`) with `arguments` in `folder`, its output going
// to pipes (log mode).
LoggedRun RunLogged(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
LoggedRun RunLogged(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder);

// Runs the shell command `command` in `folder` as a user's shell would, with the built
// programs first on PATH, `folder` as HOME and git's configuration of its own (none of the
// system's, no editor for a merge's message).
LoggedRun RunShell(const std::filesystem::path& folder, const std::string& command);

struct TerminalRun {
  int exit_code = -1;
  ScreenSnapshot screen;  // the final screen of the terminal emulator
  std::string bytes;      // everything the program sent to the terminal
};

// Runs the built binary in a pseudo-terminal of `width` by `height` cells, whose output
// a libvterm terminal emulator shows. `while_running`, when given, is called once with
// the pseudo-terminal's master side as soon as the program has started.
TerminalRun RunInTerminal(
    const std::vector<std::string>& arguments, const std::filesystem::path& folder, int width = 80,
    int height = 25,
    const std::function<void(int master_fd, const std::string& seen)>& while_running = {},
    const std::string& program = VellmakePath());

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_RUN_BINARY_H_
