#ifndef VELL_TESTS_SUPPORT_COMPILE_RUN_H_
#define VELL_TESTS_SUPPORT_COMPILE_RUN_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/virtual_screen.h"
#include "support/scratch.h"
#include "support/screen_text.h"

namespace vell::test {

// A whole compile run in-process on a virtual screen, as `vellmake` would run it in a
// terminal of that size.
struct CompileRun {
  int exit_code = -1;
  std::unique_ptr<VirtualScreen> screen;
  // The folder the run compiled in, when the run has one of its own (Compile).
  std::optional<ScratchFolder> own_folder;

  std::string Row(int row) const { return screen->RowText(row); }
  const Cell& At(int column, int row) const { return screen->console().At(column, row); }
  const Console& console() const { return screen->console(); }
  const ScratchFolder& folder() const { return *own_folder; }
};

CompileRun CompileIn(const ScratchFolder& folder,
                     const std::vector<std::string>& arguments = {"LEV1"}, int width = 80,
                     int height = 25);

// Writes `map_source` as LEV1.MAP into `folder` and compiles it.
CompileRun CompileSource(const ScratchFolder& folder, const std::string& map_source);

// Compiles `map_source` as LEV1.MAP in a fresh folder of its own, which lives as long as
// the run: run.folder() holds the files it wrote.
CompileRun Compile(const std::string& map_source);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_COMPILE_RUN_H_
