/*
 * Runs one reading of a map source past a Checker and an optional second observer, then looks at
 * what follows the main area. The order matters: the scan goes on from where the reading left the
 * source, and Finish takes the outcome of both.
 */
#include "check/map_check.h"

#include <string>

#include "check/checker.h"
#include "reading/observer_pair.h"
#include "reading/source_reading.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr CheckSite kReadAfterMainAreaSite{1, 3};

}  // namespace

CheckResult CheckMapSource(MapSource& source, ReadingObserver* also, bool keep_every_fix) {
  Checker checker(keep_every_fix);
  ReadingObserver no_one;
  ObserverPair both(checker, also ? *also : no_one);
  const ReadingEnd end = ReadQuietly(source, both);

  // The compile never reads past the main area; what stands there is lost.
  const LinesAfterMainArea after =
      end == ReadingEnd::kMainArea ? ReadLinesAfterMainArea(source) : LinesAfterMainArea{};
  checker.Finish(end, after.first, after.count);
  return checker.TakeResult();
}

LinesAfterMainArea ReadLinesAfterMainArea(MapSource& source) {
  LinesAfterMainArea after;
  std::string line;
  while (!AtEndChecked(source, kReadAfterMainAreaSite)) {
    ReadLineChecked(source, line, kReadAfterMainAreaSite);
    if (WordCount(line) == 0) continue;  // only blanks, tabs and ";"
    if (after.first == 0) after.first = source.line_number();
    ++after.count;
  }
  return after;
}

}  // namespace vell
