#include "check/check_command.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "check/conflict_report.h"
#include "check/map_check.h"
#include "check/sarif_report.h"
#include "runtime/stop.h"
#include "text/display_text.h"
#include "text/level_name.h"

namespace vell {
namespace {

void SayCannotRead(std::FILE* err, const std::string& file, const std::string& reason) {
  std::fprintf(err, "vellmake: %s: %s\n", DisplayText(file).c_str(), reason.c_str());
}

bool WriteAll(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

// Opens and checks the map source that `level` names into `report`, with the conflicts
// a merge reported beside it (a report that cannot be read is named on `err`). Returns 0,
// the runtime error number when it cannot be read (`report.reason` says why), or 255
// after Ctrl-C.
int CheckOne(const std::string& level, const std::filesystem::path& work_folder, FileReport& report,
             std::FILE* err) {
  MapSource source;
  IoCode code;
  std::filesystem::path path;
  if (IsMapSourcePath(level)) {
    report.file = level;
    path = work_folder / level;
    code = source.Open(path.string());
  } else {
    const BaseName base_name = BaseNameFromArgument(level, work_folder);
    report.file = base_name.Text(".MAP");
    path = base_name.Path(".MAP");
    code = OpenMapSource(source, base_name, &report.file);
  }
  if (code != kIoOk) {
    report.reason = IoCodeReason(code);
    return code;
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    report.reason = "is a folder";
    return kIoAccessDenied;
  }
  try {
    report.result = CheckMapSource(source);
    // A merge's report of conflicts beside the map source, while it is there.
    const std::filesystem::path map_source =
        path.parent_path() / std::filesystem::path(report.file).filename();
    AddReportedConflicts(map_source.string(), ConflictReportPath(report.file), report.result, err);
  } catch (const FatalError& error) {
    report.reason = IoCodeReason(error.code);
    return error.code;
  } catch (const BreakStop&) {
    return kExitBreak;
  }
  return kExitOk;
}

int ExitCodeOf(const CheckResult& result, const ReportStyle& style) {
  const bool failed = result.errors > 0 || (style.warnings_are_errors && result.warnings > 0);
  return failed ? kExitError : kExitOk;
}

// Whether the report of several map sources is one document (JSON, SARIF) rather than
// theirs one after the other.
bool OneDocument(const ReportStyle& style) {
  return style.format == ReportFormat::kJson || style.format == ReportFormat::kSarif;
}

int CannotWrite(std::FILE* err) {
  std::fprintf(err, "vellmake: cannot write to standard output\n");
  return kIoWriteError;
}

}  // namespace

int RunCheckCommand(const std::string& level, const ReportStyle& style,
                    const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  FileReport report;
  if (const int code = CheckOne(level, work_folder, report, err); code != kExitOk) {
    if (!report.reason.empty()) SayCannotRead(err, report.file, report.reason);
    return code;
  }
  if (!WriteAll(out, Report(report.file, report.result, style))) return CannotWrite(err);
  return ExitCodeOf(report.result, style);
}

int RunCheckCommands(std::span<const std::string> levels, const ReportStyle& style,
                     const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  if (levels.size() == 1) return RunCheckCommand(levels[0], style, work_folder, out, err);
  std::vector<FileReport> reports;
  int worst = kExitOk;
  for (const std::string& level : levels) {
    FileReport& report = reports.emplace_back();
    int code = CheckOne(level, work_folder, report, err);
    if (code == kExitBreak) return kExitBreak;
    if (code == kExitOk) {
      code = ExitCodeOf(report.result, style);
      // A report of lines for each map source as soon as it is known, kept only for the
      // counts of the total; a document holds them all.
      if (!OneDocument(style)) {
        if (!WriteAll(out, Report(report.file, report.result, style))) return CannotWrite(err);
        report.result.problems.clear();
      }
    } else {
      SayCannotRead(err, report.file, report.reason);
    }
    worst = std::max(worst, code);
  }
  const std::string end = style.format == ReportFormat::kJson    ? ReportsAsJson(reports, style)
                          : style.format == ReportFormat::kSarif ? ReportsAsSarif(reports, style)
                                                                 : TotalLine(reports, style);
  if (!WriteAll(out, end)) return CannotWrite(err);
  return worst;
}

}  // namespace vell
