/*
 * Runs the compile inside the test's own process on a virtual screen, and returns its exit code
 * together with that screen.
 */
#include "support/compile_run.h"

#include "driver/command_driver.h"

namespace vell::test {

CompileRun CompileIn(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                     int width, int height) {
  CompileRun run;
  run.screen = std::make_unique<VirtualScreen>(width, height);
  run.exit_code = RunCompile(arguments, run.screen->console(), folder.path());
  return run;
}

CompileRun CompileSource(const ScratchFolder& folder, const std::string& map_source) {
  folder.Write("LEV1.MAP", map_source);
  return CompileIn(folder);
}

CompileRun Compile(const std::string& map_source) {
  ScratchFolder folder;
  CompileRun run = CompileSource(folder, map_source);
  // The run takes over the folder, so the files can still be read after this function returns.
  run.own_folder.emplace(std::move(folder));
  return run;
}

}  // namespace vell::test
