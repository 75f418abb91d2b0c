#include "support/run_binary.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/vterm_screen.h"

namespace vell::test {
namespace {

[[noreturn]] void ExecInFolder(std::string program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

std::string VellmakePath() { return VELLMAKE_PATH; }
std::string VellviewPath() { return VELLVIEW_PATH; }

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

LoggedRun RunLogged(const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
  return RunLogged(VellmakePath(), arguments, folder);
}

LoggedRun RunLogged(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) {
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    close(out_pipe[0]);
    close(err_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    ExecInFolder(program, arguments, folder);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  LoggedRun run;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.output : run.errors).append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit_code = ExitCodeOf(status);
  return run;
}

TerminalRun RunInTerminal(const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, int width, int height,
                          const std::function<void(int, const std::string&)>& while_running,
                          const std::string& program) {
  int master = -1;
  winsize size = {};
  size.ws_col = static_cast<unsigned short>(width);
  size.ws_row = static_cast<unsigned short>(height);
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) ExecInFolder(program, arguments, folder);

  TerminalRun run;
  bool called = !while_running;
  for (;;) {
    if (!called) {
      // Give the program its start: wait for its first output.
      pollfd fd = {master, POLLIN, 0};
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
  waitpid(pid, &status, 0);
  close(master);
  run.exit_code = ExitCodeOf(status);

  VtermScreen terminal(width, height);
  terminal.Feed(run.bytes);
  run.screen = terminal.Snapshot();
  return run;
}

}  // namespace vell::test
