#ifndef VELL_TESTS_SUPPORT_SYSCALL_FAULT_H_
#define VELL_TESTS_SUPPORT_SYSCALL_FAULT_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace vell::test {

// A system call of a built program that fails, is slow, or at which the program is killed.
// The program is traced (ptrace), so the binary is the one a user runs, linked statically or
// not.
struct SyscallFault {
  enum class Call {
    kOpen,      // the open of the file itself (the call that arms the fault)
    kOpenTemp,  // the next open that makes a file: an unnamed one, or one only if absent
    kWrite,     // the next write (or positioned write) to a file, not to standard output or
                // error, a pipe or a socket
    kLink,      // the next hard link
    kRename,    // the next rename, of any kind
    kExchange,  // the next rename that exchanges two names (renameat2 RENAME_EXCHANGE)
    kUnlink,    // the next removal of a name
  };
  // The fault is armed by the first open of a path that ends in this name.
  std::string armed_by;
  Call call = Call::kOpen;
  // The errno the call fails with; 0: the program is killed (SIGKILL) as it makes the call.
  int error = 0;
  // Every such call fails, not only the next (a file system that has no such call).
  bool every = false;
  // kWrite: the write stores only this many bytes (a disk that runs full in the middle of
  // it); the next write to the same file fails with `error`.
  size_t stored = 0;
  // The call is made, only that long after it was reached (a slow disk): `error` is not used.
  std::chrono::milliseconds delay{0};
  // Called, on the tracing thread, when the program reaches the call.
  std::function<void()> reached = nullptr;
};

struct FaultRun : LoggedRun {
  bool hit = false;  // the program reached the call
};

// Whether faults can be injected here (a traceable x86-64 Linux).
bool SyscallFaultsWork();

// Runs the built `program` (vellmake unless told) with `arguments` in `folder`, its output
// going to pipes (log mode), with `fault` injected.
FaultRun RunWithFault(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const SyscallFault& fault,
                      const std::string& program = VellmakePath());

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_SYSCALL_FAULT_H_
