#ifndef VELL_CHECK_MAP_CHECK_H_
#define VELL_CHECK_MAP_CHECK_H_

#include <cstdint>
#include <vector>

#include "check/problem.h"
#include "reading/reading_observer.h"
#include "runtime/map_source.h"

namespace vell {

// What a check of a map source found.
struct CheckResult {
  // In the order of their places: the first ProblemList::kKept problems of the source.
  std::vector<Problem> problems;
  int64_t errors = 0;  // of all the problems found, those listed and those not
  int64_t warnings = 0;
  int64_t unlisted = 0;  // found and counted, past those listed
  // With keep_every_fix: the problems past those listed that have a fix, in order.
  std::vector<Problem> unlisted_fixes = {};
};

// Reads the open map source as the compile reads it, with a sink that keeps nothing and a
// console that shows nothing, and finds every problem: where the compile would stop or
// swallow what a block left open meets, the check reports the error and reads on as the
// designer meant (the recovering reading of source_reading.h). `also`, when given,
// hears the same reading (the language server keeps its outline so). A failed read is the
// FatalError of the compile; Ctrl-C its BreakStop. Its memory does not grow with the
// source, but for what `also` keeps.
// `keep_every_fix` keeps every problem with a fix (unlisted_fixes), for `vellmake --fix`.
CheckResult CheckMapSource(MapSource& source, ReadingObserver* also = nullptr,
                           bool keep_every_fix = false);

// The lines after the main area, which the compile never reads: how many hold more than
// blanks, tabs and ";", and the first of them (0: none). `source` is read from the line
// after the main area's last row to its end. For the Checker's Finish, where someone
// other than CheckMapSource makes the reading (the language server, which reads again
// only the blocks an edit touched and tells the checker the rest as it heard it before).
struct LinesAfterMainArea {
  int64_t first = 0;
  int64_t count = 0;
};
LinesAfterMainArea ReadLinesAfterMainArea(MapSource& source);

}  // namespace vell

#endif  // VELL_CHECK_MAP_CHECK_H_
