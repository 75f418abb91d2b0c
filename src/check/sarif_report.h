#ifndef VELL_CHECK_SARIF_REPORT_H_
#define VELL_CHECK_SARIF_REPORT_H_

#include <string>
#include <vector>

#include "check/check_report.h"

namespace vell {

// What the check found in the map source `file` as a SARIF 2.1.0 log, the form
// code-scanning services and editors read: one run of the tool "vellmake" whose rules are
// every check (its short name as id and name, its meaning, its severity as the default
// level), and a result for each problem with its rule, level, message, region (line and
// columns, the end column exclusive), related places and, where it has one, the fix that
// mends it. Columns count the bytes of the line, from 1: the characters of a map source,
// but for the UTF-8 ones that a grid row warns about. The file is named by a relative or
// "file:" URI.
std::string ProblemsAsSarif(const std::string& file, const CheckResult& result,
                            const ReportStyle& style);

// The log of several map sources: one run whose results are those of each map source
// that could be read, in turn, each with its own file.
std::string ReportsAsSarif(const std::vector<FileReport>& reports, const ReportStyle& style);

// `path` as a URI reference: each byte but letters, digits, "-._~" and "/" percent-encoded,
// and "file://" before an absolute path.
std::string PathUri(const std::string& path);

}  // namespace vell

#endif  // VELL_CHECK_SARIF_REPORT_H_
