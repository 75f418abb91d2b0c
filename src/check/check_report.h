#ifndef VELL_CHECK_CHECK_REPORT_H_
#define VELL_CHECK_CHECK_REPORT_H_

#include <string>

#include "check/map_check.h"

namespace vell {

// How `vellmake --check` shows what it found in the map source named `file`.
struct ReportStyle {
  bool json = false;
  bool warnings_are_errors = false;  // --werror
};

// The severity a problem is shown with.
Severity ShownSeverity(const Problem& problem, const ReportStyle& style);

// One problem a line, as compilers show them, then "N errors, M warnings" (nothing at all
// when there are no problems):
//   LEV1.MAP:17:9: error: the store block opened at line 12 ... [store-not-closed]
// Columns count bytes from 1.
std::string ProblemsAsText(const std::string& file, const CheckResult& result,
                           const ReportStyle& style);

// One JSON document: the file, each problem with its line, column, end column
// (exclusive), severity, check name, message and related places, and the counts.
std::string ProblemsAsJson(const std::string& file, const CheckResult& result,
                           const ReportStyle& style);

// Every check with its severity and meaning, for `vellmake --check --list`.
std::string CheckList();

}  // namespace vell

#endif  // VELL_CHECK_CHECK_REPORT_H_
