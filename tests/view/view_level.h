#ifndef VELL_TESTS_VIEW_VIEW_LEVEL_H_
#define VELL_TESTS_VIEW_VIEW_LEVEL_H_

#include <filesystem>
#include <string>

#include "support/compile_run.h"
#include "support/example_level.h"
#include "support/scratch.h"
#include "view/level.h"

namespace vell::test {

// The example level compiled in `folder` and read back.
inline Level CompiledExample(const ScratchFolder& folder) {
  CompileSource(folder, ExampleSource());
  Level level;
  std::string problem = ReadLevel(BaseName("LEV1", folder.path()), level);
  if (!problem.empty()) throw std::runtime_error(problem);
  return level;
}

}  // namespace vell::test

#endif  // VELL_TESTS_VIEW_VIEW_LEVEL_H_
