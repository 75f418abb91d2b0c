#ifndef VELL_TESTS_SUPPORT_CHILD_PROCESS_H_
#define VELL_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vell::test {

// How a program the test starts is connected.
struct ChildOptions {
  std::filesystem::path folder = ".";  // its working folder
  // A pseudo-terminal of `width` by `height` cells as its standard input, output and error;
  // otherwise pipes, as below.
  bool terminal = false;
  int width = 80;
  int height = 25;
  bool pipe_input = false;   // a pipe to its standard input; else it keeps the test's own
  bool pipe_errors = false;  // standard error a pipe of its own; else it keeps the test's own
  int output_pipe_size = 0;  // the capacity of its output pipe in bytes; 0 for the system's
  // Runs in the child right before the program starts: a trace, an environment variable.
  std::function<void()> before_exec = {};
};

// A started program and the test's ends of its standard streams (-1 where not connected).
struct Child {
  pid_t pid = -1;
  int input = -1;   // write end of its standard input
  int output = -1;  // read end of its standard output, or the terminal's master side
  int errors = -1;  // read end of its standard error
};

// Starts `program` with `arguments`. The child exits with 126 when it cannot enter the
// folder and 127 when the program cannot be started; throws std::runtime_error when the
// test's side of the start fails.
Child StartChild(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options);

// The exit code of a wait status: the code itself, or 128 + the signal number.
int ExitCodeOf(int status);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_CHILD_PROCESS_H_
