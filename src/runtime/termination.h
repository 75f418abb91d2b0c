#ifndef VELL_RUNTIME_TERMINATION_H_
#define VELL_RUNTIME_TERMINATION_H_

namespace vell {

// SIGTERM and SIGHUP end the program at once, by the same signal, after leaving the terminal
// on `terminal_fd` (-1: none) in its default colours, as a shell expects it, and removing a
// temporary file being written.
void InstallTerminationHandlers(int terminal_fd);

}  // namespace vell

#endif  // VELL_RUNTIME_TERMINATION_H_
