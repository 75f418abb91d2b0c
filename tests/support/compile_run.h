#ifndef VELL_TESTS_SUPPORT_COMPILE_RUN_H_
#define VELL_TESTS_SUPPORT_COMPILE_RUN_H_

#include <memory>
#include <string>
#include <vector>

#include "runtime/virtual_screen.h"
#include "support/scratch.h"

namespace vell::test {

// A whole compile run in-process on a virtual screen, as `vellmake` would run it in a
// terminal of that size.
struct CompileRun {
  int exit_code = -1;
  std::unique_ptr<VirtualScreen> screen;

  std::string Row(int row) const { return screen->RowText(row); }
  const Cell& At(int column, int row) const { return screen->console().At(column, row); }
};

CompileRun CompileIn(const ScratchFolder& folder, const std::vector<std::string>& arguments = {"LEV1"},
                     int width = 80, int height = 25);

// Writes `map_source` as LEV1.MAP into `folder` and compiles it.
CompileRun CompileSource(const ScratchFolder& folder, const std::string& map_source);

// The screen rows the banner takes; a run's first message is on the row after them.
inline constexpr int kBannerRows = 4;

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_COMPILE_RUN_H_
