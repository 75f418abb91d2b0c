#include "check/map_check.h"

#include <string>

#include "check/checker.h"
#include "reading/source_reading.h"
#include "runtime/null_renderer.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr CheckSite kReadAfterMainAreaSite{1, 3};

// The check's sink: every record is dropped.
class KeepNothing : public CitySink, public AreaSink {
 public:
  void StoreCity(const CityRecord&, uint8_t, Console&) override {}
  void StoreSubArea(const AreaGrid&, int16_t, Console&) override {}
  bool StoreMainArea(const AreaGrid&) override { return true; }
};

}  // namespace

CheckResult CheckMapSource(MapSource& source, const BaseName& base_name) {
  ReadingState state = ReserveReadingState();
  NullRenderer nowhere;
  Console console(80, 25, nowhere);
  KeepNothing nothing;
  Checker checker;
  const ReadingEnd end = ReadMapSource(
      {source, console, base_name, nothing, nothing, checker, /*recover=*/true}, state);

  // The compile never reads past the main area; what stands there is lost.
  int64_t first_after = 0;
  int64_t lines_after = 0;
  if (end == ReadingEnd::kMainArea) {
    std::string line;
    while (!AtEndChecked(source, kReadAfterMainAreaSite)) {
      ReadLineChecked(source, line, kReadAfterMainAreaSite);
      if (WordCount(line) == 0) continue;  // only blanks, tabs and ";"
      if (first_after == 0) first_after = source.line_number();
      ++lines_after;
    }
  }
  checker.Finish(end, first_after, lines_after);

  CheckResult result{checker.problems(), checker.outline()};
  for (const Problem& problem : result.problems) {
    (InfoOf(problem.check).severity == Severity::kError ? result.errors : result.warnings)++;
  }
  return result;
}

}  // namespace vell
