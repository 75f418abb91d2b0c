#ifndef VELL_RUNTIME_CTRL_BREAK_H_
#define VELL_RUNTIME_CTRL_BREAK_H_

namespace vell {

// Ctrl-C is the console's Ctrl-Break. The signal handler only records the request; the
// next console write (or a read of the map source that the signal interrupts) turns it
// into a BreakStop.

// Installs the SIGINT handler, without SA_RESTART, so that a blocked read returns.
void InstallCtrlBreakHandler();

// Records a request, as the handler does.
void RequestCtrlBreak();

// Throws BreakStop when a request is pending, and takes the request.
void ThrowIfCtrlBreak();

}  // namespace vell

#endif  // VELL_RUNTIME_CTRL_BREAK_H_
