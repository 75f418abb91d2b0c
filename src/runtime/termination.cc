#include "runtime/termination.h"

#include <unistd.h>

#include <csignal>

#include "runtime/leftover_files.h"

namespace vell {
namespace {

volatile std::sig_atomic_t terminal = -1;

extern "C" void OnTermination(int signal_number) {
  RemoveLeftoverFiles();
  if (terminal >= 0) {
    static constexpr char kDefaultColours[] = "\x1b[0m";
    [[maybe_unused]] ssize_t ignored =
        ::write(terminal, kDefaultColours, sizeof kDefaultColours - 1);
  }
  // The signal is blocked while its handler runs: with the default action back, it ends the
  // process as soon as the handler returns.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

}  // namespace

void InstallTerminationHandlers(int terminal_fd) {
  terminal = terminal_fd;
  struct sigaction action = {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace vell
