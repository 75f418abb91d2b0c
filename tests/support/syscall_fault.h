#ifndef VELL_TESTS_SUPPORT_SYSCALL_FAULT_H_
#define VELL_TESTS_SUPPORT_SYSCALL_FAULT_H_

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace vell::test {

// A system call of the built vellmake that fails, or at which the program is killed. The
// program is traced (ptrace), so the binary is the one a user runs, linked statically or not.
struct SyscallFault {
  enum class Call {
    kOpen,      // the open of the file itself (the call that arms the fault)
    kOpenTemp,  // the next open that makes a file: an unnamed one, or one only if absent
    kWrite,     // the next write to a file other than standard output and error
    kLink,      // the next hard link
    kRename,    // the next rename
  };
  // The fault is armed by the first open of a path that ends in this name.
  std::string armed_by;
  Call call = Call::kOpen;
  // The errno the call fails with; 0: the program is killed (SIGKILL) as it makes the call.
  int error = 0;
};

struct FaultRun : LoggedRun {
  bool hit = false;  // the program reached the call
};

// Whether faults can be injected here (a traceable x86-64 Linux).
bool SyscallFaultsWork();

// Runs the built vellmake with `arguments` in `folder`, its output going to pipes (log
// mode), with `fault` injected.
FaultRun RunWithFault(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const SyscallFault& fault);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_SYSCALL_FAULT_H_
