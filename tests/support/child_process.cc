/*
 * Starts a program in a child process, connected either to a pseudo-terminal or to pipes, and
 * hands the test its ends of the streams. Both ways fork first and then replace the child with the
 * program; a wait status collected later is turned into one number by ExitCodeOf.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace vell::test {
namespace {

// Runs in the child only. The strings are copies because execv wants writable pointers. The folder
// is entered first, so a relative program path is resolved from there. Leaving by _exit skips the
// exit handlers and buffered output inherited from the test.
[[noreturn]] void Exec(std::string program, std::vector<std::string> arguments,
                       const ChildOptions& options) {
  if (chdir(options.folder.c_str()) != 0) _exit(126);
  if (options.before_exec) options.before_exec();
  std::vector<char*> argv{program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

struct Pipe {
  int read = -1;
  int write = -1;
  explicit Pipe(bool wanted) {
    int ends[2];
    if (!wanted) return;
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    read = ends[0];
    write = ends[1];
  }
  void Close() {
    for (int* end : {&read, &write}) {
      if (*end >= 0) close(*end);
      *end = -1;
    }
  }
};

}  // namespace

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

Child StartChild(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options) {
  Child child;
  if (options.terminal) {
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(options.width);
    size.ws_row = static_cast<unsigned short>(options.height);
    child.pid = forkpty(&child.output, nullptr, nullptr, &size);
    if (child.pid < 0) throw std::runtime_error("forkpty failed");
    if (child.pid == 0) Exec(program, arguments, options);
    return child;
  }
  Pipe input(options.pipe_input);
  Pipe output(true);
  Pipe errors(options.pipe_errors);
  if (options.output_pipe_size > 0) fcntl(output.write, F_SETPIPE_SZ, options.output_pipe_size);
  child.pid = fork();
  if (child.pid < 0) throw std::runtime_error("fork failed");
  if (child.pid == 0) {
    if (input.read >= 0) dup2(input.read, STDIN_FILENO);
    dup2(output.write, STDOUT_FILENO);
    if (errors.write >= 0) dup2(errors.write, STDERR_FILENO);
    // A child that kept the write end of its own input would never see that input end.
    input.Close();
    output.Close();
    errors.Close();
    Exec(program, arguments, options);
  }
  // While the test held the output's write end open, reading the output would never reach its end.
  if (input.read >= 0) close(input.read);
  close(output.write);
  if (errors.write >= 0) close(errors.write);
  child.input = input.write;
  child.output = output.read;
  child.errors = errors.read;
  return child;
}

}  // namespace vell::test
