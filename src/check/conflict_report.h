#ifndef VELL_CHECK_CONFLICT_REPORT_H_
#define VELL_CHECK_CONFLICT_REPORT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/map_check.h"

namespace vell {

// The report that `vellmake --merge` leaves beside a map source it merged with conflicts,
// and that `vellmake --check` reads, until it is removed, as errors at the map source's
// lines. One conflict a line, as compilers write their messages:
//   LEV1.MAP:409:10: conflict: the main area, row 36, column 10: base 'G', ours 'F', theirs 'W'

// The report's path for the map source at `map_source`: "LEV1.MAP.conflicts".
std::string ConflictReportPath(const std::string& map_source);

// One line of the report, with its line end.
std::string ConflictReportLine(const std::string& file, int64_t line, int column,
                               const std::string& text);

struct ReportedConflict {
  int64_t line = 0;  // from 1
  int column = 1;    // from 1
  std::string text;
};

// The conflicts of a report's bytes; lines of another form are passed over.
std::vector<ReportedConflict> ParseConflictReport(std::string_view bytes);

// Adds each conflict of the report `bytes` to `result` as an error at its place, among
// the problems in the order of their places; the messages name the report as `shown`
// ("LEV1.MAP.conflicts").
void AddConflictsOfReport(std::string_view bytes, const std::string& shown, CheckResult& result);

// The same with the report beside the map source at `map_source`, if there is one. A
// report that cannot be read is named on `err` with the reason.
void AddReportedConflicts(const std::string& map_source, const std::string& shown,
                          CheckResult& result, std::FILE* err);

}  // namespace vell

#endif  // VELL_CHECK_CONFLICT_REPORT_H_
