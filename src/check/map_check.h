#ifndef VELL_CHECK_MAP_CHECK_H_
#define VELL_CHECK_MAP_CHECK_H_

#include <vector>

#include "check/problem.h"
#include "reading/reading_observer.h"
#include "runtime/map_source.h"

namespace vell {

// What a check of a map source found.
struct CheckResult {
  std::vector<Problem> problems;  // in the order of their places
  int errors = 0;
  int warnings = 0;
};

// Reads the open map source as the compile reads it, with a sink that keeps nothing and a
// console that shows nothing, and finds every problem: where the compile would stop, the
// check reports the error and reads on at the next top-level command. `also`, when given,
// hears the same reading (the language server keeps its outline so). A failed read is the
// FatalError of the compile; Ctrl-C its BreakStop.
CheckResult CheckMapSource(MapSource& source, ReadingObserver* also = nullptr);

}  // namespace vell

#endif  // VELL_CHECK_MAP_CHECK_H_
