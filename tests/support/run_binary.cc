/*
 * Starts the built programs as child processes and collects what they print and the code they exit
 * with. Runs on pipes end in the RunLogged that takes a program, which the shorter overload and
 * RunShell call; RunInTerminal uses a pseudo-terminal instead and replays the bytes through an
 * emulator to get the final screen. Both ways read the output to its end before they wait for the
 * child, since a child that writes to a full pipe or terminal blocks and would not exit.
 */
#include "support/run_binary.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/vterm_screen.h"

namespace vell::test {

std::string VellmakePath() { return VELLMAKE_PATH; }
std::string VellviewPath() { return VELLVIEW_PATH; }
std::string VelltiledPath() { return VELLTILED_PATH; }

LoggedRun RunLogged(const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
  return RunLogged(VellmakePath(), arguments, folder);
}

LoggedRun RunLogged(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
  ChildOptions options;
  options.folder = folder;
  options.pipe_errors = true;
  const Child child = StartChild(program, arguments, options);
  LoggedRun run;
  // Both pipes are polled together: reading one to its end first could hang, with the child
  // blocked on the other.
  pollfd fds[2] = {{child.output, POLLIN, 0}, {child.errors, POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hangup counts as well as data: it announces the end of a pipe, and the read that then
      // returns 0 closes this entry.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.output : run.errors).append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips a negative descriptor, so a finished pipe no longer wakes the loop while the
        // other is still open.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  run.exit_code = ExitCodeOf(status);
  return run;
}

LoggedRun RunShell(const std::filesystem::path& folder, const std::string& command) {
  const std::string bin = std::filesystem::path(VellmakePath()).parent_path().string();
  // The single quotes keep spaces in both paths from splitting them, while $PATH stands outside so
  // that the shell expands it.
  return RunLogged("/bin/sh",
                   {"-c", "export HOME='" + folder.string() +
                              "' GIT_CONFIG_NOSYSTEM=1 GIT_MERGE_AUTOEDIT=no PATH='" + bin +
                              "':$PATH; " + command},
                   folder);
}

TerminalRun RunInTerminal(const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, int width, int height,
                          const std::function<void(int, const std::string&)>& while_running,
                          const std::string& program) {
  ChildOptions options;
  options.folder = folder;
  options.terminal = true;
  options.width = width;
  options.height = height;
  const Child child = StartChild(program, arguments, options);
  const int master = child.output;

  TerminalRun run;
  bool called = !while_running;
  for (;;) {
    if (!called) {
      // Give the program its start: wait for its first output.
      pollfd fd = {master, POLLIN, 0};
      // Waits five seconds at most; the callback is then called even if nothing came, with no
      // bytes seen.
      if (poll(&fd, 1, 5000) > 0 && (fd.revents & POLLIN)) {
        char buffer[65536];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) run.bytes.append(buffer, static_cast<size_t>(n));
      }
      while_running(master, run.bytes);
      called = true;
      continue;
    }
    char buffer[65536];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.bytes.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO: the program has closed the terminal
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(master);
  run.exit_code = ExitCodeOf(status);

  VtermScreen terminal(width, height);
  terminal.Feed(run.bytes);
  run.screen = terminal.Snapshot();
  return run;
}

}  // namespace vell::test
