/*
 * Runs one child process for each map source and gathers their output in a single thread. Run
 * starts children up to the limit, waits in WaitForOutput for any pipe to have something, and lets
 * Read collect it in the child's Job; the end of a pipe leads to Finish, which takes the exit
 * code. ShowReadyLogs then prints what is due in source order, and Summary closes the output. A
 * break or a failed write is kept in a member, which stops further starts while children already
 * running are still waited for.
 */
#include "driver/all_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "driver/map_sources.h"
#include "runtime/ctrl_break.h"
#include "runtime/io_code.h"
#include "runtime/stop.h"
#include "runtime/write_fully.h"
#include "text/display_text.h"
#include "text/level_name.h"

extern char** environ;

namespace vell {
namespace {

// The exit code of a compile whose vellmake could not be started.
constexpr int kNotStarted = 127;
// What is kept of a log once it is shown: enough for its last line.
constexpr size_t kTailBytes = 4096;

// `fd` is open exactly while the child counts in `running_`. `pending` is emptied each time it is
// shown, whereas `tail` stays for the summary.
struct Job {
  std::string source;  // the map source, as MapSourcesIn names it
  pid_t pid = -1;
  int fd = -1;          // the read end of its output, while it is open
  std::string pending;  // output not shown yet
  std::string tail;     // the last bytes of its output
  bool started = false;
  bool done = false;
  int exit_code = 0;
};

class AllCompiles {
 public:
  AllCompiles(std::vector<std::string> sources, const AllRun& run, int out_fd)
      : run_(run), out_fd_(out_fd) {
    for (std::string& source : sources) {
      Job job;
      job.source = std::move(source);
      jobs_.push_back(std::move(job));
    }
  }

  int Run();

 private:
  void Start(Job& job);
  void Read(Job& job);
  void Finish(Job& job);
  void ShowReadyLogs();
  void Show(const std::string& text);
  bool WaitForOutput();
  void StopRunning();
  std::string Summary() const;

  // Held by reference, so the AllRun must outlive this object.
  const AllRun& run_;
  int out_fd_;
  std::vector<Job> jobs_;
  size_t next_start_ = 0;
  // Jobs before this index are done and their logs have been handed to Show; the job at it may be
  // partly shown.
  size_t next_shown_ = 0;
  int running_ = 0;
  bool interrupted_ = false;
  int write_error_ = 0;
};

// A failed start becomes a job that is already done, with the error as its log, so it is shown in
// its turn and counted as failed. It never enters `running_`.
void AllCompiles::Start(Job& job) {
  job.started = true;
  int ends[2];
  // Close-on-exec keeps children started later from inheriting this pipe. A copy of the write end
  // held by another child would delay the end of file until that child ended too.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    job.done = true;
    job.exit_code = kNotStarted;
    job.pending = job.tail =
        std::string("vellmake: cannot start a compile: ") + std::strerror(errno) + "\n";
    return;
  }
  std::vector<std::string> words = {run_.vellmake};
  words.insert(words.end(), run_.options.begin(), run_.options.end());
  words.push_back("--");
  words.push_back(LevelOfMapSourcePath(job.source));
  // These pointers lead into `words`, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  // posix_spawn returns the error number itself, so the message below uses `failed` and not errno.
  const int failed =
      posix_spawn(&job.pid, run_.vellmake.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the read end would never report end of file and the
  // job would never finish.
  close(ends[1]);
  if (failed) {
    close(ends[0]);
    job.done = true;
    job.exit_code = kNotStarted;
    job.pending = job.tail =
        "vellmake: cannot start " + run_.vellmake + ": " + std::strerror(failed) + "\n";
    return;
  }
  job.fd = ends[0];
  ++running_;
}

// Reads once for each report of the poll, so one busy compile cannot hold up the others. An
// interrupted read is left to the next round; end of file and a read error both finish the job.
void AllCompiles::Read(Job& job) {
  char buffer[65536];
  const ssize_t got = read(job.fd, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return;
  if (got <= 0) {
    Finish(job);
    return;
  }
  job.pending.append(buffer, static_cast<size_t>(got));
  job.tail.append(buffer, static_cast<size_t>(got));
  // Trimming starts only above 8192 bytes and goes down to the last 4096, which avoids moving the
  // text on every small read.
  if (job.tail.size() > 2 * kTailBytes) job.tail.erase(0, job.tail.size() - kTailBytes);
}

void AllCompiles::Finish(Job& job) {
  close(job.fd);
  job.fd = -1;
  int status = 0;
  while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal gets 128 plus its number, as in a shell: SIGINT, 2, gives 130.
  job.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  job.done = true;
  --running_;
}

void AllCompiles::Show(const std::string& text) {
  if (write_error_ || text.empty()) return;
  try {
    write_error_ = WriteFully(out_fd_, text.data(), text.size());
  } catch (const BreakStop&) {
    interrupted_ = true;
    // EINTR stands for a break here: it silences later output, yet Run does not report it as a
    // write error.
    write_error_ = EINTR;
  }
}

// The log of the first map source not yet shown as it comes, and those after it that
// are done, whole.
void AllCompiles::ShowReadyLogs() {
  // If the second job ends while the first still runs, its log waits in `pending` until the first
  // is done.
  while (next_shown_ < jobs_.size()) {
    Job& job = jobs_[next_shown_];
    Show(job.pending);
    job.pending.clear();
    if (!job.done) return;
    ++next_shown_;
  }
}

// Waits until a compile has output or has ended, or Ctrl-C is pressed; false after
// Ctrl-C.
bool AllCompiles::WaitForOutput() {
  std::vector<pollfd> watched;
  std::vector<Job*> owners;
  for (Job& job : jobs_) {
    if (job.fd < 0) continue;
    watched.push_back({job.fd, POLLIN, 0});
    owners.push_back(&job);
  }
  // Ctrl-C is let in only while waiting, so that a request never falls between the look
  // at it and the wait.
  sigset_t interrupt, before;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &before);
  bool interrupted = false;
  try {
    ThrowIfCtrlBreak();
    sigset_t waiting = before;
    sigdelset(&waiting, SIGINT);
    // ppoll swaps in the mask that admits SIGINT and begins waiting in one step, with no timeout.
    // A signal makes it return -1, which skips the reads and leads to the check below.
    if (ppoll(watched.data(), watched.size(), nullptr, &waiting) > 0) {
      for (size_t i = 0; i < watched.size(); ++i) {
        // Any event counts, not just POLLIN: a pipe closed without more data may report only a
        // hang-up, and Read has to see that end.
        if (watched[i].revents) Read(*owners[i]);
      }
    }
    ThrowIfCtrlBreak();
  } catch (const BreakStop&) {
    interrupted = true;
  }
  // Reached after a break as well, since the exception is caught above, so the caller's mask
  // always returns.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return !interrupted;
}

// Ctrl-C: the running compiles get it too (in a terminal they have it already).
void AllCompiles::StopRunning() {
  for (const Job& job : jobs_) {
    // An open `fd` means the child has not been waited for yet, so its pid cannot have passed to
    // another process.
    if (job.fd >= 0) kill(job.pid, SIGINT);
  }
}

std::string AllCompiles::Summary() const {
  size_t width = 0;
  for (const Job& job : jobs_) width = std::max(width, DisplayText(job.source).size());
  std::string out = "\n";
  int compiled = 0, failed = 0, skipped = 0;
  for (const Job& job : jobs_) {
    // Only jobs never started count as skipped; one stopped midway is listed as failed with its
    // exit code.
    if (!job.started) {
      ++skipped;
      continue;
    }
    std::string name = DisplayText(job.source);
    name.resize(std::max(width, name.size()) + 2, ' ');
    if (job.exit_code == kExitOk) {
      ++compiled;
      out += name + "compiled\n";
      continue;
    }
    ++failed;
    // The last line of the log says why.
    std::string last = job.tail;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    // A log ending in "a\nb\n" gives "b"; an empty log gives no text, and the colon is left out
    // too.
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    out += name + "exit code " + std::to_string(job.exit_code) + (last.empty() ? "" : ": ") + last +
           "\n";
  }
  out += std::to_string(jobs_.size()) + " map source" + (jobs_.size() == 1 ? "" : "s") + ": " +
         std::to_string(compiled) + " compiled, " + std::to_string(failed) + " failed";
  if (skipped) out += ", " + std::to_string(skipped) + " not compiled (Ctrl-C)";
  return out + "\n";
}

int AllCompiles::Run() {
  // A limit of 0 or less would start nothing and leave the loop below turning forever.
  const int jobs = std::max(1, run_.jobs);
  while (next_start_ < jobs_.size() || running_ > 0) {
    while (!interrupted_ && !write_error_ && running_ < jobs && next_start_ < jobs_.size())
      Start(jobs_[next_start_++]);
    // With no child running there is no pipe to watch, and the wait would have nothing to end it
    // but a signal.
    if (running_ > 0 && !WaitForOutput() && !interrupted_) {
      interrupted_ = true;
      StopRunning();
    }
    ShowReadyLogs();
    // Sources not yet started would otherwise keep the loop going after a break or write error.
    if ((interrupted_ || write_error_) && running_ == 0) break;
  }
  ShowReadyLogs();
  if (!write_error_) Show(Summary());
  // A real write error outranks a break, and both outrank the compiles' own codes, of which the
  // highest wins: 0, 1 and 127 give 127.
  if (write_error_ && write_error_ != EINTR) return kIoWriteError;
  if (interrupted_) return kExitBreak;
  int worst = kExitOk;
  for (const Job& job : jobs_) worst = std::max(worst, job.exit_code);
  return worst;
}

// The write's result is dropped and a break is swallowed, so the caller's exit code stands.
void SayTo(int fd, const std::string& text) {
  try {
    WriteFully(fd, text.data(), text.size());
  } catch (const BreakStop&) {
  }
}

}  // namespace

int RunAllCommand(const std::string& folder, const AllRun& run, int out_fd, int err_fd) {
  std::string error;
  std::vector<std::string> sources = MapSourcesIn(folder, error);
  if (!error.empty()) {
    SayTo(err_fd, "vellmake: " + DisplayText(folder) + ": " + error + "\n");
    return kIoPathNotFound;
  }
  if (sources.empty()) {
    SayTo(err_fd, "vellmake: " + DisplayText(folder) + ": no map source (LEVEL.MAP) to compile\n");
    return kExitError;
  }
  return AllCompiles(std::move(sources), run, out_fd).Run();
}

}  // namespace vell
