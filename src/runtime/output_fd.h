#ifndef VELL_RUNTIME_OUTPUT_FD_H_
#define VELL_RUNTIME_OUTPUT_FD_H_

#include <string>

namespace vell {

// The standard output of a renderer. Sending writes everything and empties the buffer;
// a failed write is the fatal error of a console write, and Ctrl-C during a write that waits
// stops it (BreakStop). After either the output is dead: nothing more is written or
// reported, so the report of the stop can neither fail too nor wait on the same output.
class OutputFd {
 public:
  explicit OutputFd(int fd) : fd_(fd) {}
  std::string& buffer() { return buffer_; }
  void Send();

 private:
  int fd_;
  bool dead_ = false;
  std::string buffer_;
};

}  // namespace vell

#endif  // VELL_RUNTIME_OUTPUT_FD_H_
