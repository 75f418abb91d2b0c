#ifndef VELL_TESTS_SUPPORT_VTERM_SCREEN_H_
#define VELL_TESTS_SUPPORT_VTERM_SCREEN_H_

#include <string_view>

#include "support/screen_snapshot.h"

struct VTerm;

namespace vell::test {

// A real terminal emulator (libvterm) that the bytes sent to a terminal are fed into.
class VtermScreen {
 public:
  VtermScreen(int width, int height);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  ScreenSnapshot Snapshot() const;

 private:
  VTerm* vterm_;
  int width_;
  int height_;
};

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_VTERM_SCREEN_H_
