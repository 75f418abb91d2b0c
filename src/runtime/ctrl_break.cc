/*
 * Turns SIGINT into an exception outside the handler: the handler sets a flag, and
 * ThrowIfCtrlBreak takes it.
 */
#include "runtime/ctrl_break.h"

#include <csignal>

#include "runtime/stop.h"

namespace vell {
namespace {

volatile std::sig_atomic_t break_requested = 0;

extern "C" void OnInterrupt(int) { break_requested = 1; }

}  // namespace

void InstallCtrlBreakHandler() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

void RequestCtrlBreak() { break_requested = 1; }

void ThrowIfCtrlBreak() {
  if (break_requested) {
    // Cleared before the throw, so requests that pile up before this check give one BreakStop.
    break_requested = 0;
    throw BreakStop{};
  }
}

}  // namespace vell
