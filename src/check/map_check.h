#ifndef VELL_CHECK_MAP_CHECK_H_
#define VELL_CHECK_MAP_CHECK_H_

#include <vector>

#include "reading/level_outline.h"
#include "check/problem.h"
#include "runtime/base_name.h"
#include "runtime/map_source.h"

namespace vell {

// What a check of a map source found.
struct CheckResult {
  std::vector<Problem> problems;  // in the order of their places
  LevelOutline outline;
  int errors = 0;
  int warnings = 0;
};

// Reads the open map source as the compile reads it, with a sink that keeps nothing and a
// console that shows nothing, and finds every problem: where the compile would stop, the
// check reports the error and reads on at the next top-level command. A failed read is
// the FatalError of the compile; Ctrl-C its BreakStop.
CheckResult CheckMapSource(MapSource& source, const BaseName& base_name);

}  // namespace vell

#endif  // VELL_CHECK_MAP_CHECK_H_
