#ifndef VELL_RUNTIME_VIRTUAL_SCREEN_H_
#define VELL_RUNTIME_VIRTUAL_SCREEN_H_

#include <string>

#include "runtime/console.h"

namespace vell {

// A console rendered nowhere, with live lines: tests, the fuzzer and the benchmarks run
// compiles on it and read what a person would see on the screen from the model.
class VirtualScreen {
 public:
  explicit VirtualScreen(int width = 80, int height = 25);
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  Console& console() { return console_; }
  const Console& console() const { return console_; }

  // The glyphs of `row` in UTF-8, without trailing blanks.
  std::string RowText(int row) const;
  // Every row's text, each followed by a line feed.
  std::string Text() const;

 private:
  class Silent : public Renderer {
   public:
    bool ShowsLiveLines() const override { return true; }
    void LeavingRow(const Console&, bool) override {}
    void Changed(const Console&) override {}
    void Bell() override {}
    void Flush(const Console&) override {}
    void Finish(const Console&) override {}
  };

  Silent renderer_;
  Console console_;
};

}  // namespace vell

#endif  // VELL_RUNTIME_VIRTUAL_SCREEN_H_
