#ifndef VELL_DRIVER_ALL_COMMAND_H_
#define VELL_DRIVER_ALL_COMMAND_H_

#include <string>
#include <vector>

namespace vell {

// How `vellmake --all` compiles: the vellmake to start for each level, the options it
// passes on (such as --color=always), and how many compiles run at a time.
struct AllRun {
  std::string vellmake;
  std::vector<std::string> options;
  int jobs = 1;
};

// `vellmake --all FOLDER`: compiles every map source of `folder` (MapSourcesIn), each by
// a vellmake of its own, `run.vellmake [options] -- LEVEL`, its output in a pipe, so that
// each compiles exactly as `vellmake LEVEL` does in log mode; up to `run.jobs` at a time.
// Their logs go to `out_fd` whole, one after the other in the order of the map sources
// (the first one's as it comes), never mixed; then a blank line and one line for each
// map source, its name and "compiled" or its exit code and the last line of its log; then
// the total, "20 map sources: 19 compiled, 1 failed". Returns the highest exit code of
// the compiles. A folder that cannot be read, or holds no map source, is named on
// `err_fd` (exit code 3, path not found, or 1). After Ctrl-C no compile is started, the
// running ones are stopped as Ctrl-C stops them (they end with "^C"), their logs are
// shown, and the total says how many were not compiled; the exit code is 255.
int RunAllCommand(const std::string& folder, const AllRun& run, int out_fd, int err_fd);

}  // namespace vell

#endif  // VELL_DRIVER_ALL_COMMAND_H_
