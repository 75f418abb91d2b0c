#ifndef VELL_RUNTIME_LEFTOVER_FILES_H_
#define VELL_RUNTIME_LEFTOVER_FILES_H_

#include <string>

namespace vell {

// The hidden files a run has made beside the files it writes (a temporary file being
// written, the spare of a level file) and not yet removed, so that SIGTERM or SIGHUP, which
// end the run at once, leave none of them behind.

// Remembers `name`; returns its slot for ForgetLeftover, or -1 when it cannot be kept (it
// is then simply not removed by a signal).
int RememberLeftover(const std::string& name);
// Forgets the name in `slot` (nothing for -1): it is gone, or is a file that stays.
void ForgetLeftover(int slot);

// For a SIGTERM or SIGHUP handler: removes every file remembered. Async-signal-safe.
void RemoveLeftoverFiles();

}  // namespace vell

#endif  // VELL_RUNTIME_LEFTOVER_FILES_H_
