#ifndef VELL_TESTS_SUPPORT_LIVE_RUN_H_
#define VELL_TESTS_SUPPORT_LIVE_RUN_H_

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_snapshot.h"

namespace vell::test {

// The built vellmake running while the test talks to it: what it has sent so far is read as
// a person watching it would see it, signals are sent to it as a user's keys or a system do.
class LiveRun {
 public:
  struct Options {
    bool terminal = false;  // a pseudo-terminal; otherwise a pipe (log mode)
    int width = 80;
    int height = 25;
    int pipe_size = 0;  // for a pipe: its capacity in bytes, 0 for the system's own
  };

  LiveRun(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
          const Options& options);
  // Kills the program if it still runs.
  ~LiveRun();
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  pid_t pid() const { return pid_; }
  // The pseudo-terminal's master side, or the pipe's read end.
  int output_fd() const { return fd_; }

  // Reads what the program sends until it has sent nothing for `quiet`.
  void ReadUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));
  // Reads until the output holds `text`; false when it did not within `timeout`.
  bool ReadUntil(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  const std::string& output() const { return output_; }
  // The screen of a terminal emulator fed with the output so far.
  ScreenSnapshot Screen() const;

  // Whether the program sleeps in the system (waits for input, output or a lock).
  bool Sleeping() const;
  void Signal(int signal_number) const;
  // Waits for the program to end, reading its output meanwhile unless `reading` is false,
  // and returns its exit code (128 + the signal that ended it); -1 when it did not end
  // within `timeout`, and it is then killed.
  int Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
           bool reading = true);

 private:
  // Reads what is there within `wait`; false when nothing came.
  bool ReadSome(std::chrono::milliseconds wait);

  Options options_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool ended_ = false;
  std::string output_;
};

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_LIVE_RUN_H_
