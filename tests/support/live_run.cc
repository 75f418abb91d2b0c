#include "support/live_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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

[[noreturn]] void Exec(const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  std::string program = VellmakePath();
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{program.data()};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

LiveRun::LiveRun(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const Options& options)
    : options_(options) {
  if (options.terminal) {
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(options.width);
    size.ws_row = static_cast<unsigned short>(options.height);
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) Exec(arguments, folder);
    return;
  }
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  if (options.pipe_size > 0) fcntl(ends[1], F_SETPIPE_SZ, options.pipe_size);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    Exec(arguments, folder);
  }
  close(ends[1]);
  fd_ = ends[0];
}

LiveRun::~LiveRun() {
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
    if (reading) {
      ReadSome(std::chrono::milliseconds(20));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ended_ = true;
  while (ReadSome(std::chrono::milliseconds(0))) {
  }
  return ExitCodeOf(status);
}

}  // namespace vell::test
