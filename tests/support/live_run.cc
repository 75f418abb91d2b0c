/*
 * Starts the built program as a child process and gathers its output in one string, which grows
 * only through ReadSome. ReadUntil and Screen work on that string, so what still waits in the pipe
 * or terminal is not seen until a read fetches it. Wait reaps the child and sets ended_, which
 * tells the destructor that there is nothing left to kill.
 */
#include "support/live_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/vterm_screen.h"

namespace vell::test {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

LiveRun::LiveRun(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const Options& options)
    : options_(options) {
  ChildOptions child_options;
  child_options.folder = folder;
  child_options.terminal = options.terminal;
  child_options.width = options.width;
  child_options.height = options.height;
  child_options.output_pipe_size = options.pipe_size;
  const Child child = StartChild(VellmakePath(), arguments, child_options);
  pid_ = child.pid;
  fd_ = child.output;
}

LiveRun::~LiveRun() {
  // Once the child has been reaped, its pid may belong to another process and must not be
  // signalled.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

bool LiveRun::ReadSome(std::chrono::milliseconds wait) {
  pollfd ready = {fd_, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

void LiveRun::ReadUntilQuiet(std::chrono::milliseconds quiet) {
  while (ReadSome(quiet)) {
  }
}

bool LiveRun::ReadUntil(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (output_.find(text) == std::string::npos) {
    if (Clock::now() >= end) return false;
    ReadSome(std::chrono::milliseconds(50));
  }
  return true;
}

ScreenSnapshot LiveRun::Screen() const {
  VtermScreen terminal(options_.width, options_.height);
  terminal.Feed(output_);
  return terminal.Snapshot();
}

bool LiveRun::Sleeping() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program's name stands in parentheses and may hold ')' itself, so the last one counts: in
  // "12 (vellmake) S" it is at 12 and the state at 14.
  const size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S';
}

void LiveRun::Signal(int signal_number) const { kill(pid_, signal_number); }

int LiveRun::Wait(std::chrono::milliseconds timeout, bool reading) {
  const auto end = Clock::now() + timeout;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      ended_ = true;
      return -1;
    }
    // Unread output can fill the pipe and block the child, which then runs into the timeout.
    if (reading) {
      ReadSome(std::chrono::milliseconds(20));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ended_ = true;
  // What the child wrote just before it ended may still be in the pipe or terminal; it is fetched
  // before the exit code is returned.
  while (ReadSome(std::chrono::milliseconds(0))) {
  }
  return ExitCodeOf(status);
}

}  // namespace vell::test
