#ifndef VELL_CHECK_CHECK_REPORT_H_
#define VELL_CHECK_CHECK_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/map_check.h"

namespace vell {

// The forms a report takes: lines as compilers write them, one JSON document, a SARIF
// log, or the workflow commands of a CI service.
enum class ReportFormat : uint8_t { kText, kJson, kSarif, kGithub };

// The format `name` names: "text", "json", "sarif" or "github"; nullopt for any other.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);

// How `vellmake --check` shows what it found in the map source named `file`.
struct ReportStyle {
  ReportFormat format = ReportFormat::kText;
  bool warnings_are_errors = false;  // --werror
};

// The severity a problem is shown with.
Severity ShownSeverity(const Problem& problem, const ReportStyle& style);
// "error" or "warning".
std::string_view SeverityName(Severity severity);

// The report in the style's format.
std::string Report(const std::string& file, const CheckResult& result, const ReportStyle& style);

// One problem a line, as compilers show them, then "N errors, M warnings" (nothing at all
// when there are no problems):
//   LEV1.MAP:17:9: error: the store block opened at line 12 ... [store-not-closed]
// Columns count bytes from 1. Past the problems listed, a line counts those not listed.
std::string ProblemsAsText(const std::string& file, const CheckResult& result,
                           const ReportStyle& style);

// One JSON document: the file, each problem with its line, column, end column
// (exclusive), severity, check name, message, related places and, where it has one, its
// fix (a title and edits), then the counts (the unlisted problems among them).
// Columns count bytes from 1; an edit's range runs from (line, column) to (end_line,
// end_column), the end excluded. The file name is given as its bytes: valid UTF-8 as
// itself, control characters escaped, and every other byte B as the escape \udcBB, which
// Python reads back to the bytes of the name (os.fsencode).
std::string ProblemsAsJson(const std::string& file, const CheckResult& result,
                           const ReportStyle& style);

// The counts a report shows: with --werror, warnings count as errors.
int64_t ShownErrors(const CheckResult& result, const ReportStyle& style);
int64_t ShownWarnings(const CheckResult& result, const ReportStyle& style);

// What the check of several map sources found in one of them: its problems, or why it
// could not be read.
struct FileReport {
  std::string file;    // as the report names it
  std::string reason;  // why it could not be read; empty when it was
  CheckResult result;
};

// The last line of the text report of several map sources, after theirs:
//   3 map sources: 1 error, 15 warnings
//   3 map sources: 1 error, 15 warnings; 1 could not be read
std::string TotalLine(const std::vector<FileReport>& reports, const ReportStyle& style);

// The JSON report of several map sources: one document, {"files": [...], "errors": E,
// "warnings": W}, each file as ProblemsAsJson gives it, or as {"file": F, "error": REASON}
// when it could not be read.
std::string ReportsAsJson(const std::vector<FileReport>& reports, const ReportStyle& style);

// Every check with its severity and meaning, for `vellmake --check --list`.
std::string CheckList();

}  // namespace vell

#endif  // VELL_CHECK_CHECK_REPORT_H_
