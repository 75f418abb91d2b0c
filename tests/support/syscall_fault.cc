/*
 * Runs a program under ptrace and makes a chosen system call fail, store too little, come late or
 * be the one at which the program is killed. RunWithFault resumes the child from one stop to the
 * next and hands each system call stop to a Tracer, which watches for the open that arms the fault
 * and then for the call to disturb. A failure takes two stops: at the entry the call is made void,
 * at the exit its result is replaced. The work is done on x86-64 registers, so other processors
 * get stubs.
 */
#include "support/syscall_fault.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vell::test {
namespace {

#if defined(__x86_64__)

// Copies a string ending in NUL from the traced program's memory, up to 4096 bytes. A path of 300
// bytes takes two reads: the first 256 hold no NUL, the second stops after 44. Where memory cannot
// be read, what was read so far is returned.
std::string ReadString(pid_t pid, uint64_t address) {
  const std::string memory = "/proc/" + std::to_string(pid) + "/mem";
  const int fd = ::open(memory.c_str(), O_RDONLY);
  std::string text;
  if (fd < 0) return text;
  char buffer[256];
  for (uint64_t at = address; text.size() < 4096; at += sizeof buffer) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(at));
    if (n <= 0) break;
    const size_t length = strnlen(buffer, static_cast<size_t>(n));
    text.append(buffer, length);
    if (length < static_cast<size_t>(n)) break;
  }
  ::close(fd);
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Holds the state of one fault between stops: armed_ once the named file was opened, hit_ once a
// matching call was reached, failing_ from the entry of a voided call to its exit, short_written_
// from a shortened write to the next one on the same descriptor. It keeps a reference to the
// fault, which must outlive it.
class Tracer {
 public:
  Tracer(pid_t pid, const SyscallFault& fault) : pid_(pid), fault_(fault) {}
  bool hit() const { return hit_; }

  void SyscallStop() {
    __ptrace_syscall_info info = {};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0) return;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      Entry(info.entry.nr, info.entry.args);
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && failing_) {
      user_regs_struct regs;
      ptrace(PTRACE_GETREGS, pid_, nullptr, &regs);
      // The kernel returns an error as a negative number, which the C library turns into -1 and
      // errno: ENOSPC, 28, is stored as -28. It must be set at the exit, as the kernel puts its
      // own result for the voided call in rax before that.
      regs.rax = static_cast<unsigned long long>(-static_cast<long long>(fault_.error));
      ptrace(PTRACE_SETREGS, pid_, nullptr, &regs);
      failing_ = false;
    }
  }

 private:
  // Decides at the entry of a call what becomes of it. A delay goes before `stored`, and that
  // before `error`, so at most one of them applies to a call.
  void Entry(uint64_t nr, const uint64_t* args) {
    if (short_written_) {
      // The next write to the file that stored part of its bytes: the disk is full.
      if (!IsWrite(nr, args) || args[0] != short_fd_) return;
      short_written_ = false;
      Fail();
      return;
    }
    // After the first hit Matches is not even asked, unless every such call is to be disturbed.
    if ((hit_ && !fault_.every) || !Matches(nr, args)) return;
    if (!hit_ && fault_.reached) fault_.reached();
    hit_ = true;
    if (fault_.delay.count() > 0) {
      // The program stays stopped at the entry while this thread sleeps, then makes its call
      // unchanged.
      std::this_thread::sleep_for(fault_.delay);
      return;
    }
    if (fault_.stored > 0) {
      user_regs_struct regs;
      ptrace(PTRACE_GETREGS, pid_, nullptr, &regs);
      // With `stored` 10 a write of 100 bytes stores 10 and returns 10; the program's next write,
      // for the other 90, then fails.
      if (regs.rdx > fault_.stored) regs.rdx = fault_.stored;  // the count of write, pwrite64
      ptrace(PTRACE_SETREGS, pid_, nullptr, &regs);
      short_written_ = true;
      short_fd_ = args[0];
      return;
    }
    if (fault_.error == 0) {
      kill(pid_, SIGKILL);
      return;
    }
    Fail();
  }

  void Fail() {
    user_regs_struct regs;
    ptrace(PTRACE_GETREGS, pid_, nullptr, &regs);
    regs.orig_rax = static_cast<unsigned long long>(-1);  // no such call: it is skipped
    ptrace(PTRACE_SETREGS, pid_, nullptr, &regs);
    failing_ = true;
  }

  // A write to a file: not to standard output or error, nor to a pipe or a socket (the
  // sanitizers' own probes of memory write to a pipe).
  bool IsWrite(uint64_t nr, const uint64_t* args) const {
    if ((nr != SYS_write && nr != SYS_pwrite64) || args[0] <= 2) return false;
    const std::string fd = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(args[0]);
    // The first character is enough: the link of an open file is an absolute path, that of a pipe
    // begins with "pipe:".
    char target[2] = {};
    return ::readlink(fd.c_str(), target, sizeof target) > 0 && target[0] == '/';
  }

  // Also moves the state on: the open that arms the fault is noticed here, so calls made before it
  // do not match.
  bool Matches(uint64_t nr, const uint64_t* args) {
    using Call = SyscallFault::Call;
    if (nr == SYS_openat || nr == SYS_open) {
      const std::string path = ReadString(pid_, nr == SYS_openat ? args[1] : args[0]);
      const auto flags = static_cast<int>(nr == SYS_openat ? args[2] : args[1]);
      if (!armed_ && EndsWith(path, fault_.armed_by)) {
        armed_ = true;
        // The arming open itself counts only for kOpen; kOpenTemp looks at the opens after it.
        return fault_.call == Call::kOpen;
      }
      return armed_ && fault_.call == Call::kOpenTemp &&
             ((flags & O_TMPFILE) == O_TMPFILE ||
              (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL));
    }
    if (!armed_) return false;
    switch (fault_.call) {
      case Call::kWrite:
        return IsWrite(nr, args);
      case Call::kLink:
        return nr == SYS_linkat || nr == SYS_link;
      case Call::kRename:
        return nr == SYS_rename || nr == SYS_renameat || nr == SYS_renameat2;
      case Call::kExchange:
        // The flags are the fifth argument of renameat2; the older rename calls have none and
        // cannot exchange.
        return nr == SYS_renameat2 && (args[4] & RENAME_EXCHANGE) != 0;
      case Call::kUnlink:
        return nr == SYS_unlink || nr == SYS_unlinkat;
      default:
        return false;
    }
  }

  pid_t pid_;
  const SyscallFault& fault_;
  bool armed_ = false;
  bool hit_ = false;
  bool failing_ = false;
  bool short_written_ = false;
  uint64_t short_fd_ = 0;
};

// Reads until each writing end is closed, so it is called after the program has ended.
std::string Drain(int fd) {
  std::string text;
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

#endif

}  // namespace

#if defined(__x86_64__)

bool SyscallFaultsWork() {
  const pid_t pid = fork();
  // A forked child tries it, so that the test process does not become traced itself; its exit code
  // carries the answer.
  if (pid == 0) _exit(ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

FaultRun RunWithFault(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const SyscallFault& fault,
                      const std::string& program) {
  ChildOptions options;
  options.folder = folder;
  options.pipe_errors = true;
  // The tracer reads the output only after the run: room for all of it.
  options.output_pipe_size = 1 << 20;
  options.before_exec = [] {
    // A leak check traces the program itself, which a traced program cannot allow.
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    // Stops the child before exec, so that the tracer can set its options before the program's
    // first call.
    raise(SIGSTOP);
  };
  const Child child = StartChild(program, arguments, options);
  const pid_t pid = child.pid;
  int status = 0;
  waitpid(pid, &status, 0);  // its SIGSTOP
  // TRACESYSGOOD marks system call stops with 0x80, apart from a real SIGTRAP; TRACEEXEC makes the
  // exec an event of its own, and EXITKILL ends the program if the tracer dies.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  Tracer tracer(pid, fault);
  int signal_number = 0;
  for (;;) {
    // Runs the program to its next entry, exit or signal; a signal number other than 0 is
    // delivered as it resumes.
    ptrace(PTRACE_SYSCALL, pid, nullptr, signal_number);
    signal_number = 0;
    if (waitpid(pid, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      tracer.SyscallStop();
    } else if (status >> 16 != PTRACE_EVENT_EXEC) {
      signal_number = WSTOPSIG(status);  // the program's own signal, delivered
    }
  }
  FaultRun run;
  run.exit_code = ExitCodeOf(status);
  run.output = Drain(child.output);
  run.errors = Drain(child.errors);
  run.hit = tracer.hit();
  return run;
}

#else

bool SyscallFaultsWork() { return false; }

// The default result has exit code -1 and no hit, so tests ask SyscallFaultsWork first.
FaultRun RunWithFault(const std::vector<std::string>&, const std::filesystem::path&,
                      const SyscallFault&, const std::string&) {
  return {};
}

#endif

}  // namespace vell::test
