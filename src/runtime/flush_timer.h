#ifndef VELL_RUNTIME_FLUSH_TIMER_H_
#define VELL_RUNTIME_FLUSH_TIMER_H_

#include <chrono>

namespace vell {

// Tells a renderer when about 20 ms have passed since it last wrote its output, so a fast
// compile sends its final screen rather than every intermediate frame. The clock is read
// only on every 16th question: the console asks after every operation.
class FlushTimer {
 public:
  static constexpr std::chrono::milliseconds kInterval{20};

  bool Due() {
    if (++questions_ % 16 != 0) return false;
    return std::chrono::steady_clock::now() - last_ >= kInterval;
  }
  void Restart() { last_ = std::chrono::steady_clock::now(); }

 private:
  unsigned questions_ = 0;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace vell

#endif  // VELL_RUNTIME_FLUSH_TIMER_H_
