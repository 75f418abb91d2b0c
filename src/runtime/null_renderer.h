#ifndef VELL_RUNTIME_NULL_RENDERER_H_
#define VELL_RUNTIME_NULL_RENDERER_H_

#include "runtime/console.h"

namespace vell {

// Shows the console nowhere and draws no live lines: for a reading whose screen no one
// sees (the check, the language server).
class NullRenderer : public Renderer {
 public:
  bool ShowsLiveLines() const override { return false; }
  void LeavingRow(const Console&, bool) override {}
  void Changed(const Console&) override {}
  void Bell() override {}
  void Flush(const Console&) override {}
  void Finish(const Console&) override {}
};

}  // namespace vell

#endif  // VELL_RUNTIME_NULL_RENDERER_H_
