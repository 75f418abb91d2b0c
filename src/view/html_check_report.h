#ifndef VELL_VIEW_HTML_CHECK_REPORT_H_
#define VELL_VIEW_HTML_CHECK_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/html_level_data.h"

namespace vell {

// What `vellmake --check --format=json` wrote about a map source, for the level page.
struct CheckReport {
  struct Place {
    int64_t line = 0;
    int64_t column = 0;      // from 1
    int64_t end_column = 0;  // the column after the last one
    std::string message;     // of a related place
  };
  // A cell of a drawing that a problem is about.
  struct Cell {
    int area = 0;  // 0 the main area, 1 to 3 a sub-area
    int row = 0;
    int column = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  struct Problem {
    Place place;
    std::string severity;  // "error" or "warning"
    std::string check;     // its short name, "grid-row-length"
    std::string message;
    std::vector<Place> related;
    std::vector<Cell> cells;  // none for a line that is no grid row
    int city = -1;            // the city whose block holds the line; -1 for none
  };

  std::string file;  // the map source, as the check named it
  std::vector<Problem> problems;
  int64_t errors = 0;
  int64_t warnings = 0;
};

// Reads the report at `path` into `report`. False with `error` when the file cannot be
// read or is no report of `vellmake --check --format=json` (naming what is missing).
bool ReadCheckReport(const std::string& path, CheckReport& report, std::string& error);

// Places each problem whose line is a row of a grid block of the map source `source` on
// the cells of its stretch of that row (a stretch past the 100th column on the row's last
// cell), and each problem in a city block in that city. The blocks are found as the check
// reads them.
void PlaceProblems(std::string_view source, CheckReport& report);

// The report as the page script shows it.
PageData CheckReportData(const CheckReport& report);

}  // namespace vell

#endif  // VELL_VIEW_HTML_CHECK_REPORT_H_
